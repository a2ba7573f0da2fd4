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

struct FormatterOptions {
    std::string preset = "default";
    Quillon::PropertyTypes kind = Quillon::PropertyTypes::Int64;
    std::int32_t scale = 0;
    std::string point;
    std::string pattern;
    std::string separator;
    std::vector<std::string> markers;
    std::vector<std::string> preparsed;
    bool regional = false;

    // Set when the option was given, so that a preset's setting is only
    // replaced on request.
    const CLI::Option* scaleOption = nullptr;
    const CLI::Option* pointOption = nullptr;
    const CLI::Option* patternOption = nullptr;
    const CLI::Option* separatorOption = nullptr;
};

// --preset, --kind, --scale, --point, --pattern, --separator, --marker,
// --preparsed, --regional. `kindHelp` says what --kind means for the command.
void AddFormatterOptions(CLI::App& command, FormatterOptions& options, const std::string& kindHelp);

// --locale NAME.
void AddLocaleOption(CLI::App& command, std::string& locale);

// The preset, then the scale, the separator, the markers and preparsed
// values in the order given, then the regional flag. Throws UsageError.
std::unique_ptr<Quillon::Gui::UIValueFormatter> BuildFormatter(const FormatterOptions& options);

// A new formatter of one of the presets "default", "bitrate", "samplerate".
std::unique_ptr<Quillon::Gui::UIValueFormatter> MakePreset(const std::string& preset);

// Installs the named system locale as the global C++ locale and as the C
// library's numeric locale. Throws UsageError when the machine lacks it.
void InstallLocale(const std::string& name);

} // namespace Valuefmt
