// valuefmt: shows and reads setting values from a shell the way the settings
// controls do, with any formatter configuration.

#include "Commands.h"
#include "Options.h"
#include "ValueText.h"

#include <CLI/CLI.hpp>
#include <glog/logging.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kUsageStatus = 2;

const char* const kMainFooter = R"(
Exit status: 0 when every item succeeded; 1 when an item failed (or format
--check flagged one); 2 for a usage error.

Examples:
  valuefmt demo
  valuefmt format --preset bitrate 128500 1411200    prints 128.5 and 1411.2
  valuefmt parse --preset samplerate "44 100"        prints int64 44100
  valuefmt format --kind double --check 1234567      flags 1.23457e+06

Run "valuefmt COMMAND --help" for the options of a command.)";

const char* const kItemsFooter = R"(
With no arguments, items are read from standard input, one a line (a
trailing CR is dropped), and one result is written a line. An item that
fails is reported on standard error, for example
  valuefmt: cannot read "abc" as int64: not a number
and prints nothing on standard output, except an empty line in batch mode,
so that output line N always belongs to input line N. The other items are
still processed; the exit status is then 1. Put -- before items that start
with '-' but are not plain numbers (valuefmt format --kind double -- -inf).

The formatter's own log records go to standard error; a text it reads only
at the second attempt, or not at all, leaves an information record there.
GLOG_minloglevel=1 in the environment hides those.

--marker VALUE=TEXT splits at the first '=' (TEXT may contain '='), and
--preparsed TEXT=VALUE at the last one (TEXT may contain '=' but VALUE may
not). Their VALUEs are read as --kind, like the VALUEs of format.
--scale and --point, and --pattern and --separator, change only the half of
the preset's pair that is given.)";

const char* const kFormatFooter = R"(
VALUE is read as --kind in the C locale's notation, whatever --locale says:
int64: 128500, -5, +7; double: 2.5, 1e-05, -0, inf, nan; string: the text
as it is. Each VALUE prints the text a control shows for it.

--check reads each shown text back with the same formatter and kind and
flags on standard error each value that does not come back unchanged:
  valuefmt: check: double 1234567 shows as "1.23457e+06" and reads back as double 1234570

Examples:
  valuefmt format --preset bitrate 128000 128500     128 / 128.5
  valuefmt format --preset samplerate 44100          44 100
  valuefmt format --preset bitrate --regional 128500 128500
  valuefmt format --marker 0=auto 0 5                auto / 5
  valuefmt format --pattern '\d{1,3}(?=(?:\d{3})*$)' --separator , 1234567
                                                     1,234,567
  printf '44100\n48000\n' | valuefmt format --preset samplerate)";

const char* const kParseFooter = R"(
Each TEXT prints the kind and the value of the result: int64 128500,
double 128.5 (the fewest digits that read back to the same double; inf,
nan), string "abc" (in double quotes, with " \ and control characters
escaped as \" \\ \n \t \r \xHH). The kind printed is the one the result
has, which for a preparsed value or the bitrate preset's empty field may
differ from --kind.

Examples:
  valuefmt parse --preset bitrate 128.5 1411.2       int64 128500 / int64 1411200
  valuefmt parse --preset bitrate ""                 string ""
  valuefmt parse --preset samplerate "44 100"        int64 44100
  valuefmt parse --kind double --regional 1e3        double 1000
  valuefmt parse --preparsed auto=0 auto             int64 0
  valuefmt parse abc                                 fails: not a number)";

const char* const kDemoFooter = R"(
Shows real bit rates and sample rates under their presets, with regional
settings off and on, and the value each shown text reads back as.)";

// Logs to standard error only: no log files from a command-line run.
struct Logging {
    explicit Logging(const char* program)
    {
        FLAGS_logtostderr = true;
        google::InitGoogleLogging(program);
    }
    ~Logging() { google::ShutdownGoogleLogging(); }
    Logging(const Logging&) = delete;
    Logging& operator=(const Logging&) = delete;
};

int UsageError(const std::string& message, const CLI::App& app)
{
    std::string command = "valuefmt";
    const auto selected = app.get_subcommands();
    if (!selected.empty())
        command += " " + selected.front()->get_name();
    std::cerr << "valuefmt: " << message << '\n' << "Run \"" << command << " --help\" for the options.\n";
    return kUsageStatus;
}

} // namespace

int main(int argc, char** argv)
{
    const Logging logging(argv[0]);

    CLI::App app("Shows setting values as the settings controls show them, and reads typed text back.",
                 "valuefmt");
    app.require_subcommand(1);
    app.footer(kMainFooter);

    Valuefmt::FormatterOptions formatOptions;
    Valuefmt::FormatterOptions parseOptions;
    std::vector<std::string> values;
    std::vector<std::string> texts;
    bool check = false;
    std::string locale;

    CLI::App* format = app.add_subcommand("format", "Show each VALUE as FormatValue does");
    Valuefmt::AddFormatterOptions(*format, formatOptions, "How VALUE is read");
    format->add_flag("--check", check, "Read each shown text back; flag values that change");
    Valuefmt::AddLocaleOption(*format, locale);
    format->add_option("VALUE", values, "Values to show (none: read lines from standard input)")->type_name("");
    format->footer(std::string(kFormatFooter) + '\n' + kItemsFooter);

    CLI::App* parse = app.add_subcommand("parse", "Read each TEXT as Parse does and print the kind and value");
    Valuefmt::AddFormatterOptions(*parse, parseOptions, "The kind to read");
    Valuefmt::AddLocaleOption(*parse, locale);
    parse->add_option("TEXT", texts, "Texts to read (none: read lines from standard input)")->type_name("");
    parse->footer(std::string(kParseFooter) + '\n' + kItemsFooter);

    CLI::App* demo = app.add_subcommand("demo", "Print a table of bit rates and sample rates under the presets");
    Valuefmt::AddLocaleOption(*demo, locale);
    demo->footer(kDemoFooter);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(error);
        // CLI11 says only that a command is missing, also when one was
        // misspelt.
        if (app.get_subcommands().empty() && argc > 1)
            return UsageError("unknown command " + Valuefmt::Quote(argv[1]) + "; the commands are format, parse and demo",
                              app);
        return UsageError(error.what(), app);
    }

    try {
        const CLI::Option* localeOption = app.get_subcommands().front()->get_option_no_throw("--locale");
        if (localeOption != nullptr && localeOption->count() > 0)
            Valuefmt::InstallLocale(locale);
        if (*format)
            return Valuefmt::RunFormat(*Valuefmt::BuildFormatter(formatOptions), formatOptions.kind, values, check);
        if (*parse)
            return Valuefmt::RunParse(*Valuefmt::BuildFormatter(parseOptions), parseOptions.kind, texts);
        return Valuefmt::RunDemo();
    } catch (const Valuefmt::UsageError& error) {
        return UsageError(error.what(), app);
    }
}
