#include "Options.h"

#include "ValueText.h"

#include <clocale>
#include <locale>
#include <map>
#include <regex>

namespace Valuefmt {
namespace {

using Quillon::PropertyTypes;
using Quillon::Gui::UIValueFormatter;

struct Entry {
    std::string left;
    std::string right;
};

// A marker's VALUE comes first and a preparsed TEXT first, so each splits at
// the '=' that leaves the free-form TEXT whole: a marker at the first '=', a
// preparsed value at the last.
Entry Split(const std::string& argument, bool atLast, const char* option)
{
    const auto at = atLast ? argument.rfind('=') : argument.find('=');
    if (at == std::string::npos)
        throw UsageError(std::string(option) + " " + Quote(argument) + ": expected " +
                         (atLast ? "TEXT=VALUE" : "VALUE=TEXT"));
    return {argument.substr(0, at), argument.substr(at + 1)};
}

Quillon::Core::Property ReadOptionValue(const std::string& value, PropertyTypes kind, const char* option,
                                        const std::string& argument)
{
    try {
        return ReadValue(value, kind);
    } catch (const ItemError& error) {
        throw UsageError(std::string(option) + " " + Quote(argument) + ": " + CannotRead(value, kind, error.what()));
    }
}

} // namespace

void AddFormatterOptions(CLI::App& command, FormatterOptions& options, const std::string& kindHelp)
{
    const std::string group = "Formatter";
    command.add_option("--preset", options.preset, "The formatter to start from (default: default)")
        ->check(CLI::IsMember({"default", "bitrate", "samplerate"}))
        ->type_name("NAME")
        ->group(group);
    command
        .add_option_function<std::string>(
            "--kind",
            [&options](const std::string& name) {
                static const std::map<std::string, PropertyTypes> kinds{{"double", PropertyTypes::Double},
                                                                        {"int64", PropertyTypes::Int64},
                                                                        {"string", PropertyTypes::String}};
                options.kind = kinds.at(name);
            },
            kindHelp + " (default: int64)")
        ->check(CLI::IsMember({"double", "int64", "string"}))
        ->type_name("KIND")
        ->group(group);
    options.scaleOption = command.add_option("--scale", options.scale, "Show numbers divided by 10^N")
                              ->type_name("N")
                              ->group(group);
    options.pointOption =
        command.add_option("--point", options.point, "The decimal mark of --scale")->type_name("TEXT")->group(group);
    options.patternOption = command
                                .add_option("--pattern", options.pattern,
                                            "The digit groups to join (ECMAScript regular expression)")
                                ->type_name("REGEX")
                                ->group(group);
    options.separatorOption = command.add_option("--separator", options.separator, "The text between digit groups")
                                  ->type_name("TEXT")
                                  ->group(group);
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
}

void AddLocaleOption(CLI::App& command, std::string& locale)
{
    command.add_option("--locale", locale,
                       "Install this system locale for the run, e.g. de_DE.UTF-8")
        ->type_name("NAME");
}

std::unique_ptr<UIValueFormatter> MakePreset(const std::string& preset)
{
    if (preset == "bitrate")
        return std::unique_ptr<UIValueFormatter>(Quillon::Gui::CreateBitrateUIValueFormatter());
    if (preset == "samplerate")
        return std::unique_ptr<UIValueFormatter>(Quillon::Gui::CreateSampleRateUIValueFormatter());
    return std::make_unique<UIValueFormatter>();
}

std::unique_ptr<UIValueFormatter> BuildFormatter(const FormatterOptions& options)
{
    auto formatter = MakePreset(options.preset);

    if (options.scaleOption->count() > 0 || options.pointOption->count() > 0) {
        std::int32_t scale = 0;
        std::string point = formatter->GetScale(&scale);
        if (options.scaleOption->count() > 0)
            scale = options.scale;
        if (options.pointOption->count() > 0)
            point = options.point;
        formatter->SetScale(scale, point);
    }

    if (options.patternOption->count() > 0 || options.separatorOption->count() > 0) {
        std::string pattern;
        std::string separator = formatter->GetSeparator(&pattern);
        if (options.patternOption->count() > 0)
            pattern = options.pattern;
        if (options.separatorOption->count() > 0)
            separator = options.separator;
        // The formatter only compiles its pattern when it first shows a
        // value; a bad pattern is the command line's fault, so say so here,
        // with the grammar and the global locale the formatter uses.
        try {
            std::regex(pattern, std::regex::ECMAScript);
        } catch (const std::regex_error& error) {
            throw UsageError("invalid --pattern " + Quote(pattern) + ": " + error.what());
        }
        formatter->SetSeparator(pattern, separator);
    }

    for (const auto& argument : options.markers) {
        const Entry entry = Split(argument, false, "--marker");
        formatter->AddMarkerValue(ReadOptionValue(entry.left, options.kind, "--marker", argument), entry.right);
    }
    for (const auto& argument : options.preparsed) {
        const Entry entry = Split(argument, true, "--preparsed");
        formatter->AddPreparsedValue(entry.left, ReadOptionValue(entry.right, options.kind, "--preparsed", argument));
    }

    formatter->UseRegionalSettings(options.regional);
    return formatter;
}

void InstallLocale(const std::string& name)
{
    std::locale locale;
    try {
        locale = std::locale(name);
    } catch (const std::runtime_error&) {
        throw UsageError("locale " + Quote(name) + " is not available on this machine");
    }
    if (std::setlocale(LC_NUMERIC, name.c_str()) == nullptr)
        throw UsageError("locale " + Quote(name) + " is not available to the C library on this machine");
    std::locale::global(locale);
}

} // namespace Valuefmt
