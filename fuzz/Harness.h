#pragma once

// What the fuzz targets share: how an input becomes formatter settings,
// values and texts, and the properties every input is checked against.
//
// An input is read front to back. Once it runs out every read gives zero
// bytes, so every input, the empty one included, decodes to something, and a
// small change of the input changes little of what it decodes to.

#include "testing/Outcome.h"
#include "testing/StraightforwardFormatter.h"

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

#include <boost/lexical_cast.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <locale>
#include <memory>
#include <new>
#include <regex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace fuzzing {

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;

class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return position_ >= size_; }
    std::uint8_t Byte();
    std::uint64_t Word(); // eight bytes, least significant first
    bool Flag() { return (Byte() & 1) != 0; }
    // A length byte, then that many bytes (fewer when the input ends first).
    std::string Bytes(std::size_t maxLength);
    // A text that may be long: a length byte below 254 gives that many bytes,
    // 254 gives the rest of the input, 255 repeats a short piece up to a
    // length read from the input, so that huge texts cost the fuzzer no huge
    // inputs. Lengths are spread evenly over their orders of magnitude, up to
    // 256 KiB for the first repeated text of an input and 4 KiB for later
    // ones: far beyond every length limit of the library, and short enough
    // that the reference formatter's searches, one per match, finish well
    // within the hang limit under the sanitizers.
    std::string LongText();

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool longTextTaken_ = false;
};

// The settings of the formatter under test, and the prefix and suffix of its
// decorated variant.
struct Settings {
    std::int32_t scale = 0;
    std::string point;
    std::string pattern;
    std::string separator;
    bool regional = false;
    std::string prefix;
    std::string suffix;
    std::vector<std::pair<Property, std::string>> markers;
    std::vector<std::pair<std::string, Property>> preparsed;
    // The global locale the library and the straightforward formatter are
    // compared under; see InstallLocale.
    std::size_t locale = 0;
};

Settings ReadSettings(InputReader& input);
// A value of any kind; String values may be up to 1 MiB long when `longText`.
Property ReadValue(InputReader& input, bool longText);
// Mostly Double, Int64 and String, sometimes any other number.
PropertyTypes ReadKind(InputReader& input);

// The global locales inputs run under: 0 is the classic locale, 1 a copy of it
// that is not the classic locale object (so the library leaves its fast paths
// for the stream-based ones and must answer the same), the others group digits
// or use "," as the decimal mark.
std::size_t LocaleCount();
// Whether the straightforward formatter follows the library under the
// locale of that index.
bool ReferenceModels(std::size_t index);
void InstallLocale(std::size_t index);
// The locale the straightforward formatter runs under in place of the fuzz
// locale `index`: that one with the marks that cannot serve replaced, as the
// library reads it (testsupport::ServingMarksLocale); null where nothing is.
const std::locale* ReferenceLocale(std::size_t index);

// A formatter the way a host derives one: a prefix and a suffix around the
// shown text, taken off again when reading. Counts the calls of its
// transforms, which regional settings must skip.
class DecoratedFormatter : public UIValueFormatter {
public:
    DecoratedFormatter(const UIValueFormatter& settings, std::string prefix, std::string suffix);
    int TransformCalls() const { return calls_; }
    const std::string& Prefix() const { return prefix_; }
    const std::string& Suffix() const { return suffix_; }

protected:
    std::string DoPrefix(const std::string& text) const override;
    std::string UndoPrefix(const std::string& text) const override;
    std::string DoSuffix(const std::string& text) const override;
    std::string UndoSuffix(const std::string& text) const override;
    std::string DoSeparator(const std::string& text) const override;
    std::string UndoSeparator(const std::string& text) const override;
    std::string DoScale(const std::string& text, PropertyTypes kind) const override;
    std::string UndoScale(const std::string& text, PropertyTypes kind) const override;

private:
    std::string prefix_;
    std::string suffix_;
    mutable int calls_ = 0;
};

// Every formatter an input is run through.
struct Formatters {
    explicit Formatters(const Settings& settings);

    UIValueFormatter fuzzed;                         // the decoded settings, lists included
    testsupport::StraightforwardFormatter reference; // the same settings, the plain way
    UIValueFormatter bare;                           // the decoded settings without the lists
    DecoratedFormatter decorated;                    // `bare` with prefix and suffix
    std::unique_ptr<UIValueFormatter> bitrate;
    std::unique_ptr<UIValueFormatter> sampleRate;
    UIValueFormatter plain; // default settings
};

using testsupport::Describe;
using testsupport::Outcome;
using testsupport::Quoted;
using testsupport::Same;

// Prints the report and aborts, which the fuzzer and the replay tool both
// record as a crash of this input.
[[noreturn]] void Fail(const std::string& what, const std::string& detail);

// What one call gave: a text, a value, or one of the exceptions the formatter
// may let through. Any other exception stops the run with a report.
template <typename Call>
Outcome Run(const char* what, Call&& call)
{
    Outcome outcome = testsupport::Capture(std::forward<Call>(call));
    if (outcome.kind == Outcome::Kind::OtherException)
        Fail(what, "unexpected exception " + outcome.exceptionType);
    return outcome;
}

// Run for the straightforward formatter while the locale `installed` is in
// force, under its ReferenceLocale for the call alone where there is one.
template <typename Call>
Outcome RunReferenceUnder(std::size_t installed, const char* what, Call&& call)
{
    const std::locale* reference = ReferenceLocale(installed);
    if (reference == nullptr)
        return Run(what, std::forward<Call>(call));
    std::locale::global(*reference);
    Outcome outcome = Run(what, std::forward<Call>(call));
    InstallLocale(installed);
    return outcome;
}

// RunReferenceUnder the settings' own locale.
template <typename Call>
Outcome RunReference(const Settings& settings, const char* what, Call&& call)
{
    return RunReferenceUnder(settings.locale, what, std::forward<Call>(call));
}

void ExpectSame(const char* what, const Outcome& expected, const Outcome& actual);

// The properties that hold for every value, whatever the settings.
void CheckInt64RoundTrip(const Settings& settings, std::int64_t value);
void CheckDoubleRoundTrip(double value);
// Both of the above, as the kind of `value` calls for.
void CheckRoundTrips(const Settings& settings, const Property& value);

// glog set up as a host would, with a sink that checks every record the
// library writes; called once before the first input.
void InitializeHarness();

} // namespace fuzzing
