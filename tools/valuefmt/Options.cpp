/*
 * Turns the formatter options of a command line into a configured UIValueFormatter.
 * AddFormatterOptions binds each option to a text or flag in FormatterOptions, and
 * ResolveFormatterOptions then reads kind, scale and decimals from those texts. BuildFormatter,
 * MarkerValues and RequireShowableScale rely on these results, so they must come after it. The
 * stored CLI::Option pointers tell an option that was given from one left out, which lets a preset
 * keep what was not asked for. Bad input surfaces as UsageError, with the expected form taken from
 * OptionExpects.
 */
#include "Options.h"

#include "ValueText.h"

#include <Gui/Interfaces/FixedDecimalsFormatter.h>
#include <Gui/Interfaces/StrictReading.h>
#include <Gui/Interfaces/UnitFormatter.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <clocale>
#include <limits>
#include <locale>
#include <map>
#include <regex>

namespace Valuefmt {
namespace {

using Quillon::PropertyTypes;
using Quillon::Gui::UIValueFormatter;

// The two halves of an argument without the '=' between them. Either may be empty, as Split
// insists on the '=' alone.
struct Entry {
    std::string left;
    std::string right;
};

// A marker's VALUE comes first and a preparsed TEXT first, so each splits at
// the '=' that leaves the free-form TEXT whole: a marker at the first '=', a
// preparsed value at the last.
Entry Split(const std::string& argument, bool atLast, const char* option)
{
    // With a marker, "0=a=b" gives "0" and "a=b"; with a preparsed value, "a=b=0" gives "a=b" and
    // "0".
    const auto at = atLast ? argument.rfind('=') : argument.find('=');
    if (at == std::string::npos)
        throw UsageError(std::string(option) + " " + QuoteAsTyped(argument) + ": expected " + OptionExpects(option));
    // An '=' at the very end is fine: at + 1 then equals the size, and substr returns an empty
    // right half.
    return {argument.substr(0, at), argument.substr(at + 1)};
}

// Reads one half of an argument as `kind`. The ItemError of ReadValue becomes a UsageError that
// quotes the whole argument, so the user sees which of several markers is wrong.
Quillon::Core::Property ReadOptionValue(const std::string& value, PropertyTypes kind, const char* option,
                                        const std::string& argument)
{
    try {
        return ReadValue(value, kind);
    } catch (const ItemError& error) {
        throw UsageError(std::string(option) + " " + QuoteAsTyped(argument) + ": " +
                         CannotRead(value, kind, error.what()));
    }
}

} // namespace

// The options write straight into the members of `options` during the parse, so that object must
// stay in place until then. The pointers kept in it belong to `command`, which must live as long
// as count() is asked of them.
void AddFormatterOptions(CLI::App& command, FormatterOptions& options, const std::string& kindHelp)
{
    const std::string group = "Formatter";
    // An option that takes one value, the last one given winning.
    const auto single = [&](const char* name, std::string& target, const std::string& description,
                            const char* typeName) {
        // CLI11 by default refuses a second value for a single-valued option; with TakeLast,
        // "--scale 3 --scale 6" leaves "6".
        return command.add_option(name, target, description)
            ->type_name(typeName)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
            ->group(group);
    };
    single("--preset", options.preset, "The formatter to start from: default, bitrate or samplerate", "NAME");
    options.kindOption =
        single("--kind", options.kindName, kindHelp + ": double, int64 (the default) or string", "KIND");
    options.scaleOption = single("--scale", options.scaleText, "Show numbers divided by 10^N", "N");
    options.pointOption = single("--point", options.point, "The decimal mark of --scale", "TEXT");
    options.patternOption =
        single("--pattern", options.pattern, "The digit groups to join (ECMAScript regular expression)", "REGEX");
    options.separatorOption = single("--separator", options.separator, "The text between digit groups", "TEXT");
    // A vector option would otherwise go on taking the arguments behind it. With extra arguments
    // off, "--marker 0=off 5" takes "0=off" and leaves 5 for the command's own values.
    command.add_option("--marker", options.markers, "Show VALUE as TEXT (repeatable; first match wins)")
        ->type_name("VALUE=TEXT")
        ->allow_extra_args(false)
        ->group(group);
    command.add_option("--preparsed", options.preparsed, "Read TEXT as VALUE (repeatable; first match wins)")
        ->type_name("TEXT=VALUE")
        ->allow_extra_args(false)
        ->group(group);
    command.add_flag("--regional", options.regional, "Use regional settings: full-precision numbers, no transforms")
        ->group(group);
    options.unitOption = single("--unit", options.unit, "Show TEXT behind the number (UnitFormatter)", "TEXT");
    options.decimalsOption =
        single("--decimals", options.decimalsText, "Show N decimals (FixedDecimalsFormatter)", "N");
    command
        .add_flag("--strict", options.strict, "Refuse a fraction in an int64, nan and inf in a double (StrictReading)")
        ->group(group);
}

// Stores the name and changes nothing yet; the locale takes effect when InstallLocale is called
// with it.
void AddLocaleOption(CLI::App& command, std::string& locale)
{
    command.add_option("--locale", locale, "Install this system locale for the run, e.g. de_DE.UTF-8")
        ->type_name("NAME")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// The lookup needs the name with its dashes. The text is worded to follow "expected " in a
// message, so a new option that reports errors this way needs an entry here too.
std::string OptionExpects(const std::string& option)
{
    static const std::map<std::string, std::string> expects{
        {"--preset", "NAME, one of default, bitrate and samplerate"},
        {"--kind", "KIND, one of double, int64 and string"},
        {"--scale", "N, a whole number, the power of ten that values are divided by"},
        {"--point", "TEXT, the decimal mark of --scale (--point '' for none)"},
        {"--pattern", "REGEX, an ECMAScript regular expression of the digit groups"},
        {"--separator", "TEXT, the text between digit groups (--separator '' for none)"},
        {"--marker", "VALUE=TEXT, a value and the text it shows as"},
        {"--preparsed", "TEXT=VALUE, a text and the value it reads as"},
        {"--locale", "NAME, a locale of this machine such as de_DE.UTF-8"},
        {"--c-locale", "NAME, a locale of this machine such as de_DE.UTF-8"},
        {"--values", "N, the number of values to generate, a whole number from 0"},
        {"--seed", "S, the seed of the generated values, a whole number from 0"},
        {"--values-from", "FILE, a file of values one a line, or - for standard input"},
        {"--unit", "TEXT, the unit shown behind the number, such as ' dB'"},
        {"--decimals", "N, the number of decimals shown, a whole number from 0 to " + std::to_string(kLargestDecimals)},
    };
    const auto found = expects.find(option);
    return found == expects.end() ? std::string() : found->second;
}

// Checks in the order preset, kind, scale, decimals and throws at the first bad one. Scale and
// decimals stay 0 when their options are absent.
void ResolveFormatterOptions(FormatterOptions& options)
{
    static const std::map<std::string, PropertyTypes> kinds{
        {"double", PropertyTypes::Double}, {"int64", PropertyTypes::Int64}, {"string", PropertyTypes::String}};
    // Checked here because MakePreset takes any name it does not know for the default.
    if (options.preset != "default" && options.preset != "bitrate" && options.preset != "samplerate")
        throw UsageError("--preset " + QuoteAsTyped(options.preset) + ": expected " + OptionExpects("--preset"));
    const auto kind = kinds.find(options.kindName);
    if (kind == kinds.end())
        throw UsageError("--kind " + QuoteAsTyped(options.kindName) + ": expected " + OptionExpects("--kind"));
    options.kind = kind->second;
    if (options.scaleOption->count() > 0) {
        // The lambda keeps the try block around the reading alone while `scale` can still be
        // const.
        const Quillon::Core::Property scale = [&] {
            try {
                return ReadValue(options.scaleText, PropertyTypes::Int64);
            } catch (const ItemError&) {
                throw UsageError("--scale " + QuoteAsTyped(options.scaleText) + ": expected " +
                                 OptionExpects("--scale"));
            }
        }();
        const std::int64_t value = scale.GetInt64();
        // Tested before the cast, which would otherwise change the number: 3000000000 fits an
        // int64 but lies above the int32 limit of 2147483647.
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            throw UsageError("--scale " + QuoteAsTyped(options.scaleText) + ": expected a whole number from " +
                             std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
                             std::to_string(std::numeric_limits<std::int32_t>::max()));
        options.scale = static_cast<std::int32_t>(value);
    }
    if (options.decimalsOption->count() > 0) {
        // Reading into an unsigned type makes from_chars refuse "-1"; it takes no '+' or leading
        // blank either.
        std::uint64_t decimals = 0;
        const char* const end = options.decimalsText.data() + options.decimalsText.size();
        const auto [stop, ec] = std::from_chars(options.decimalsText.data(), end, decimals);
        // `stop` must reach the end, or "2x" and "1.5" would pass as 2 and 1. A number too large
        // for 64 bits is caught through `ec`, and 1000 is the last one accepted.
        if (options.decimalsText.empty() || ec != std::errc() || stop != end ||
            decimals > static_cast<std::uint64_t>(kLargestDecimals))
            throw UsageError("--decimals " + QuoteAsTyped(options.decimalsText) + ": expected " +
                             OptionExpects("--decimals"));
        options.decimals = static_cast<std::int32_t>(decimals);
    }
}

// Compares the resolved scale, so ResolveFormatterOptions has to run first. The limit itself
// passes: 16777216 is accepted and 16777217 refused. A scale that comes from the preset is not
// examined.
void RequireShowableScale(const FormatterOptions& options)
{
    if (options.kind == PropertyTypes::Int64 && options.scaleOption->count() > 0 &&
        (options.scale > kLargestTextScale || options.scale < -kLargestTextScale))
        throw UsageError("--scale " + QuoteAsTyped(options.scaleText) +
                         ": an int64 cannot be shown at a scale beyond -" + std::to_string(kLargestTextScale) + " to " +
                         std::to_string(kLargestTextScale) + ", where its text would be millions of zeros");
}

// Splits and reads the markers as BuildFormatter does, so a bad one throws the same message from
// either. Order and duplicates are kept.
std::vector<Quillon::Core::Property> MarkerValues(const FormatterOptions& options)
{
    std::vector<Quillon::Core::Property> values;
    for (const auto& argument : options.markers) {
        const Entry entry = Split(argument, false, "--marker");
        values.push_back(ReadOptionValue(entry.left, options.kind, "--marker", argument));
    }
    return values;
}

// The whole text must be decimal digits. 18446744073709551615 is the largest value; one more
// overflows and is reported like any other bad text.
std::uint64_t ReadCount(const std::string& text, const std::string& option)
{
    std::uint64_t count = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, count);
    if (text.empty() || ec != std::errc() || stop != end)
        throw UsageError(option + " " + QuoteAsTyped(text) + ": expected " + OptionExpects(option));
    return count;
}

// Works from the texts as typed, not from the resolved numbers, and puts the options in a fixed
// order whatever order they were given in. An explicit "--preset default" is left out, as it
// changes nothing.
std::string DescribeFormatterOptions(const FormatterOptions& options)
{
    // As a shell reads it back: plain words bare, anything else in single
    // quotes.
    const auto word = [](const std::string& text) {
        // An empty text counts as not plain, so it comes out as '' and the option keeps its value.
        // The cast is needed because isalnum is undefined for a negative char.
        const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-' || c == '+' ||
                   c == '=' || c == '/' || c == ':';
        });
        if (plain)
            return text;
        // A shell has no escape inside single quotes, so each quote closes the string, adds an
        // escaped quote and opens it again: it's becomes 'it'\''s'.
        std::string quoted = "'";
        for (const char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    };
    std::string text;
    const auto add = [&](const std::string& option, const std::string& value) {
        text += (text.empty() ? "" : " ") + option + " " + word(value);
    };
    if (options.preset != "default")
        add("--preset", options.preset);
    if (options.kindOption->count() > 0)
        add("--kind", options.kindName);
    if (options.scaleOption->count() > 0)
        add("--scale", options.scaleText);
    if (options.pointOption->count() > 0)
        add("--point", options.point);
    if (options.patternOption->count() > 0)
        add("--pattern", options.pattern);
    if (options.separatorOption->count() > 0)
        add("--separator", options.separator);
    for (const auto& marker : options.markers)
        add("--marker", marker);
    for (const auto& preparsed : options.preparsed)
        add("--preparsed", preparsed);
    // Flags bypass `add`, which would put a quoted empty value behind them.
    if (options.regional)
        text += text.empty() ? "--regional" : " --regional";
    if (options.unitOption->count() > 0)
        add("--unit", options.unit);
    if (options.decimalsOption->count() > 0)
        add("--decimals", options.decimalsText);
    if (options.strict)
        text += text.empty() ? "--strict" : " --strict";
    return text.empty() ? "the default formatter" : text;
}

// The caller owns the result. Any name but the two tested gives a plain UIValueFormatter, so
// callers check the name beforehand.
std::unique_ptr<UIValueFormatter> MakePreset(const std::string& preset)
{
    if (preset == "bitrate")
        return std::unique_ptr<UIValueFormatter>(Quillon::Gui::CreateBitrateUIValueFormatter());
    if (preset == "samplerate")
        return std::unique_ptr<UIValueFormatter>(Quillon::Gui::CreateSampleRateUIValueFormatter());
    return std::make_unique<UIValueFormatter>();
}

// Each step changes the preset's formatter in place; the wrapping at the end depends on all of
// them being done.
std::unique_ptr<UIValueFormatter> BuildFormatter(const FormatterOptions& options)
{
    auto formatter = MakePreset(options.preset);

    // SetScale takes scale and mark together, so the current pair is read first and only the given
    // half replaced. "--preset bitrate --point ','" thus keeps the preset's scale.
    if (options.scaleOption->count() > 0 || options.pointOption->count() > 0) {
        std::int32_t scale = 0;
        std::string point = formatter->GetScale(&scale);
        if (options.scaleOption->count() > 0)
            scale = options.scale;
        if (options.pointOption->count() > 0)
            point = options.point;
        formatter->SetScale(scale, point);
    }

    // Pattern and separator are paired in the same way: GetSeparator returns the one and fills in
    // the other. The options are tested by count(), since an empty separator is a valid request.
    if (options.patternOption->count() > 0 || options.separatorOption->count() > 0) {
        std::string pattern;
        std::string separator = formatter->GetSeparator(&pattern);
        if (options.patternOption->count() > 0)
            pattern = options.pattern;
        if (options.separatorOption->count() > 0)
            separator = options.separator;
        // The formatter only compiles its pattern when it first shows a
        // value; a bad pattern is the command line's fault, so say so here.
        // A probe shows one text with it, so that the library's own bounds
        // on compiling apply, not an unbounded compile of the tool's.
        try {
            UIValueFormatter probe;
            probe.SetSeparator(pattern, separator);
            static_cast<void>(probe.FormatValue(Quillon::Core::Property(std::string("0"))));
        } catch (const std::regex_error& error) {
            // error_complexity marks a pattern that is well formed but too expensive, which
            // deserves a different message from a syntax error.
            const bool tooCostly = error.code() == std::regex_constants::error_complexity;
            throw UsageError(
                "--pattern " + QuoteAsTyped(pattern) +
                (tooCostly ? ": beyond the bounds of the separator stage: " : ": not a valid regular expression: ") +
                error.what());
        }
        formatter->SetSeparator(pattern, separator);
    }

    // Added in the order typed, because the first match wins when two markers share a value.
    for (const auto& argument : options.markers) {
        const Entry entry = Split(argument, false, "--marker");
        formatter->AddMarkerValue(ReadOptionValue(entry.left, options.kind, "--marker", argument), entry.right);
    }
    for (const auto& argument : options.preparsed) {
        const Entry entry = Split(argument, true, "--preparsed");
        formatter->AddPreparsedValue(entry.left, ReadOptionValue(entry.right, options.kind, "--preparsed", argument));
    }

    // Called without a test, so the preset's flag is overwritten even when --regional is absent. A
    // setting added below this point would have to come before the copies are made.
    formatter->UseRegionalSettings(options.regional);
    // Derived formatters copy the settings made so far; the tool then holds
    // them through the base class, as a settings backend does.
    using Quillon::Gui::FixedDecimalsFormatter;
    using Quillon::Gui::StrictReading;
    using Quillon::Gui::UnitFormatter;
    // Tested before --unit because this formatter takes the unit as well: "--unit ' dB' --decimals
    // 2" ends here, with an empty unit when none was given.
    if (options.decimalsOption->count() > 0) {
        const FixedDecimalsFormatter fixed(*formatter, options.decimals, options.unit);
        if (options.strict)
            return std::make_unique<StrictReading<FixedDecimalsFormatter>>(fixed);
        return std::make_unique<FixedDecimalsFormatter>(fixed);
    }
    if (options.unitOption->count() > 0) {
        const UnitFormatter unit(*formatter, options.unit);
        if (options.strict)
            return std::make_unique<StrictReading<UnitFormatter>>(unit);
        return std::make_unique<UnitFormatter>(unit);
    }
    // Neither decimals nor unit was asked for, so strict reading wraps the plain formatter.
    if (options.strict)
        return std::make_unique<StrictReading<UIValueFormatter>>(*formatter);
    return formatter;
}

// Changes the whole process. Both libraries are asked for the locale before the global C++ one is
// replaced, and a failed setlocale changes nothing, so a UsageError leaves the earlier settings in
// force.
void InstallLocale(const std::string& name)
{
    std::locale locale;
    try {
        locale = std::locale(name);
    } catch (const std::runtime_error&) {
        throw UsageError("--locale " + QuoteAsTyped(name) + ": the locale is not available on this machine");
    }
    if (std::setlocale(LC_NUMERIC, name.c_str()) == nullptr)
        throw UsageError("--locale " + QuoteAsTyped(name) +
                         ": the C library does not have this locale on this machine");
    // For a named locale this also sets every category of the C library's locale. Streams that
    // already exist keep the locale they had.
    std::locale::global(locale);
}

} // namespace Valuefmt
