#pragma once

// The value formatter written a second time, from the contract's words, as a
// yardstick for the library. It shares no code with the library and, where
// the library has an exact method of its own, takes another route to the same
// result, so that one fault cannot hide on both sides of a comparison:
//   - number texts are written with the C library's printf family ("%g" and
//     "%.17g"), with the global locale's decimal mark and digit grouping put in
//     by hand;
//   - powers of ten come from reading "1e<scale>" with strtof (with strtod
//     where no normal float holds the power); beyond the range of a double
//     the product is formed on decimal text and read back;
//   - Int64 scaling is digit arithmetic on text: the decimal point moves
//     along a string of digits, and the range check compares digit strings;
//   - DoSeparator is the contract's loop of std::regex searches, and
//     UndoSeparator a std::regex_replace of the separator spelled as a
//     pattern.
// Where the contract leaves the choice to the implementer, it makes the
// library's documented choices:
//   - DoSeparator keeps characters that no match covers in place and puts the
//     separator only between two non-empty matches that touch; after an empty
//     match it copies one character and searches on behind it. It has no
//     length bound: it searches whatever it is given.
//   - UndoSeparator drops non-overlapping occurrences, left to right.
//   - DoScale shows a Double divided by the factor UndoScale multiplies by
//     (for a scale whose float power is no normal float: times the factor of
//     the opposite scale), shows an Int64 of fewer digits than the scale
//     behind zeros (".05"), appends zeros for a negative scale, drops the
//     digit-group separators of the global locale first and uses its decimal
//     mark when the scale point is empty.
//   - UndoScale reads a point that is the global locale's digit-group
//     separator as the decimal point where the text lacks the locale's own
//     mark, and throws boost::bad_lexical_cast for an Int64 that is infinite,
//     NaN or outside the 64-bit range.
// No log records are written. Not safe for concurrent use: it keeps the last
// expression UndoSeparator built.

#include "testing/Outcome.h"
#include "testing/Patterns.h"

#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Where the library runs the regex engine, it refuses with std::regex_error
// (error_complexity) texts too long to search within a bounded stack and
// searches that run past its work budget; the straightforward formatter
// searches whatever it is given, without a bound. Texts of up to this many
// bytes are never refused for their length, and under a pattern whose work
// does not explode, as the tests' patterns are chosen, they stay within the
// budget: a refusal of such a text is a disagreement.
inline constexpr std::size_t kAlwaysSearchedText = 64;

// True when `library`, what the library gave for a text of `length` bytes
// under `pattern`, is such a refusal, and so no disagreement. The shapes the
// library recognises are never refused, so the refusal is never seen there.
inline bool IsLengthRefusal(const Outcome& library, const std::string& pattern, std::size_t length)
{
    return library.IsComplexityError() && length > kAlwaysSearchedText && pattern != kDigitTriples &&
           pattern != kWholeLine;
}

// A separator pattern compiled as the ECMAScript grammar without
// `multiline` has it on every standard library, for every search position
// but the start of the text: "$" at the end of the text only, "^" nowhere.
// Microsoft's <regex> also matches them at line breaks; there each "$"
// outside a class is searched as an end that no character follows, and each
// "^" as a character that does not exist.
std::regex ContractRegex(const std::string& pattern);
// With Microsoft's <regex>, for a pattern with "^": the pattern for a match
// at the start of the text (match_continuous), "^" kept. None elsewhere.
std::optional<std::regex> ContractRegexAtStart(const std::string& pattern);

class StraightforwardFormatter {
public:
    StraightforwardFormatter();
    StraightforwardFormatter(const StraightforwardFormatter&) = default;
    StraightforwardFormatter& operator=(const StraightforwardFormatter&) = default;
    virtual ~StraightforwardFormatter();

    static StraightforwardFormatter Bitrate();
    static StraightforwardFormatter SampleRate();

    std::string FormatValue(const Quillon::Core::Property& value) const;
    Quillon::Core::Property Parse(const std::string& text, Quillon::PropertyTypes kind) const;

    void AddMarkerValue(const Quillon::Core::Property& value, const std::string& text);
    void AddPreparsedValue(const std::string& text, const Quillon::Core::Property& value);
    void SetScale(std::int32_t scale, const std::string& point);
    void SetSeparator(const std::string& pattern, const std::string& separator);
    void UseRegionalSettings(bool use);

    const std::string& SeparatorPattern() const { return separatorPattern_; }

    std::string DoScale(const std::string& text, Quillon::PropertyTypes kind) const;
    std::string UndoScale(const std::string& text, Quillon::PropertyTypes kind) const;
    std::string DoSeparator(const std::string& text) const;
    std::string UndoSeparator(const std::string& text) const;

protected:
    // Builds the expression DoSeparator searches with, anew at every call. A
    // test that runs millions of calls may hand out one built in advance.
    virtual std::regex CompileSeparatorPattern(const std::string& pattern) const;

private:
    struct SeparatorExpression;

    std::vector<std::pair<Quillon::Core::Property, std::string>> markerValues_;
    std::vector<std::pair<std::string, Quillon::Core::Property>> preparsedValues_;
    std::string separatorPattern_;
    std::string separator_;
    std::int32_t scale_ = 0;
    std::string scalePoint_;
    bool useRegionalSettings_ = false;
    mutable std::shared_ptr<SeparatorExpression> undoExpression_;
};

// The straightforward formatter with its separator expression built once,
// from the settings it is given, instead of at every call: for tests that run
// millions of calls. An invalid pattern is left to the base class, which
// throws at every call.
class PrecompiledFormatter : public StraightforwardFormatter {
public:
    explicit PrecompiledFormatter(const StraightforwardFormatter& settings);

protected:
    std::regex CompileSeparatorPattern(const std::string& pattern) const override;

private:
    std::optional<std::regex> compiled_;
};

} // namespace testsupport
