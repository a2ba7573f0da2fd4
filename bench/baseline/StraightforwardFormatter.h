#pragma once

// The value formatter written the plain way, as a yardstick for the library:
// every separator call builds its std::regex, numbers are written with
// std::ostringstream and boost::lexical_cast and read with boost::lexical_cast,
// and the transforms copy and erase text without any shortcut. It gives the
// same texts, values and exception types as Quillon::Gui::UIValueFormatter,
// including the library's own choices where the contract leaves room:
//   - DoSeparator keeps characters that no match covers in place and puts the
//     separator only between two non-empty matches that touch; after an empty
//     match it copies one character and searches on behind it. Patterns other
//     than the two the presets use refuse texts longer than the engine can
//     search within a bounded stack, and patterns longer than 1024
//     characters (std::regex_error, error_complexity).
//   - UndoSeparator drops non-overlapping occurrences in one left-to-right pass.
//   - DoScale divides a Double by the same single-precision factor that
//     UndoScale multiplies by, shifts an Int64 of fewer digits than the scale
//     behind zeros (".05"), appends zeros for a negative scale, and uses the
//     global locale's decimal mark when the scale point is empty.
//   - UndoScale for an Int64 is exact decimal arithmetic on the text and
//     throws boost::bad_lexical_cast for infinity, NaN and results outside
//     the 64-bit range.
// No log records are written.

#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

#include <cstdint>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace baseline {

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
    std::vector<std::pair<Quillon::Core::Property, std::string>> markerValues_;
    std::vector<std::pair<std::string, Quillon::Core::Property>> preparsedValues_;
    std::string separatorPattern_;
    std::string separator_;
    std::int32_t scale_ = 0;
    std::string scalePoint_;
    bool useRegionalSettings_ = false;
};

// The sample-rate pattern and the default one, as the presets set them.
extern const std::string kDigitTriplesPattern;
extern const std::string kWholeLinePattern;

} // namespace baseline
