#pragma once

// The options that configure the formatter a command runs with, and the
// process-wide settings the tool changes on request.

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/PropertyTypes.h>

#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Valuefmt {

// A command line that parsed but asks for something impossible (an invalid
// pattern, a marker that is not VALUE=TEXT, a locale the machine lacks).
// what() is the whole message without the "valuefmt: " prefix.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options are taken as texts and read by the tool itself, so that a bad
// one is reported in the tool's words (ResolveFormatterOptions).
struct FormatterOptions {
    std::string preset = "default";
    std::string kindName = "int64";
    std::string scaleText;
    std::string point;
    std::string pattern;
    std::string separator;
    std::vector<std::string> markers;
    std::vector<std::string> preparsed;
    bool regional = false;
    std::string unit;
    std::string decimalsText;
    bool strict = false;

    // Read from the texts above by ResolveFormatterOptions.
    Quillon::PropertyTypes kind = Quillon::PropertyTypes::Int64;
    std::int32_t scale = 0;
    std::int32_t decimals = 0;

    // Set when the option was given, so that a preset's setting is only
    // replaced on request.
    const CLI::Option* kindOption = nullptr;
    const CLI::Option* scaleOption = nullptr;
    const CLI::Option* pointOption = nullptr;
    const CLI::Option* patternOption = nullptr;
    const CLI::Option* separatorOption = nullptr;
    const CLI::Option* unitOption = nullptr;
    const CLI::Option* decimalsOption = nullptr;
};

// --preset, --kind, --scale, --point, --pattern, --separator, --marker,
// --preparsed, --regional, --unit, --decimals, --strict. `kindHelp` says what --kind means for the command.
void AddFormatterOptions(CLI::App& command, FormatterOptions& options, const std::string& kindHelp);

// --locale NAME.
void AddLocaleOption(CLI::App& command, std::string& locale);

// What the value of an option is expected to be, for usage errors:
// "--scale N, a whole number: the power of ten values are divided by".
// Empty for an option the tool does not know.
std::string OptionExpects(const std::string& option);

// Reads --preset, --kind, --scale and --decimals. Throws UsageError.
void ResolveFormatterOptions(FormatterOptions& options);

// Refuses an --scale at which an int64 cannot be shown. Throws UsageError.
void RequireShowableScale(const FormatterOptions& options);

// The values of the --marker options, read as --kind.
std::vector<Quillon::Core::Property> MarkerValues(const FormatterOptions& options);

// A count or a seed: a whole number from 0. Throws UsageError naming
// `option`.
std::uint64_t ReadCount(const std::string& text, const std::string& option);

// The formatter options that were given, as a command line would have them:
// "--preset bitrate --point ','"; "the default formatter" when none was.
std::string DescribeFormatterOptions(const FormatterOptions& options);

// The largest scale, either way, at which an Int64 or a String can be
// shown: beyond it the text would be millions of zeros.
inline constexpr std::int32_t kLargestTextScale = 16'777'216;

// The largest --decimals: more decimals than a double has digits only pad.
inline constexpr std::int32_t kLargestDecimals = 1000;

// The preset, then the scale, the separator, the markers and preparsed
// values in the order given, then the regional flag; with --decimals a
// FixedDecimalsFormatter made from that, with --unit alone a UnitFormatter;
// with --strict that formatter reading strictly (StrictReading). Throws
// UsageError.
std::unique_ptr<Quillon::Gui::UIValueFormatter> BuildFormatter(const FormatterOptions& options);

// A new formatter of one of the presets "default", "bitrate", "samplerate".
std::unique_ptr<Quillon::Gui::UIValueFormatter> MakePreset(const std::string& preset);

// Installs the named system locale as the global C++ locale and as the C
// library's numeric locale. Throws UsageError when the machine lacks it.
void InstallLocale(const std::string& name);

} // namespace Valuefmt
