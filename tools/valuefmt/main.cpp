// valuefmt: shows and reads setting values from a shell the way the settings
// controls do, with any formatter configuration.

#include "Commands.h"
#include "Options.h"
#include "ValueText.h"

#include <Gui/Interfaces/Version.h>

#include <CLI/CLI.hpp>
#include <glog/logging.h>

#include <cctype>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Both the parser's refusals and a thrown Valuefmt::UsageError end with this status. The help
// texts below promise the number 2 to scripts, so they have to change with it.
constexpr int kUsageStatus = 2;

// The help texts are raw strings: a backslash stands for itself, and the text ends at the first
// closing parenthesis directly followed by a double quote, so that pair cannot occur inside it.
const char* const kMainFooter = R"(
Exit status: 0 when every item succeeded; 1 when an item failed (or format
--check flagged one); 2 for a usage error; sweep: 0 when nothing was lost, 1
when a value came back changed or a text is invalid, 3 when only loud
failures occurred.

Examples:
  valuefmt demo
  valuefmt format --preset bitrate 128500 1411200    prints 128.5 and 1411.2
  valuefmt parse --preset samplerate "44 100"        prints int64 44100
  valuefmt format --kind double --check 1234567      flags 1.23457e+06
  valuefmt sweep --preset bitrate                    every locale of the machine

Run "valuefmt COMMAND --help" for the options of a command.)";

// Appended to the footers of format and parse, the two commands that take items. The 64 and 48
// bytes named here are kLongest and kKept of Valuefmt::Echo and have to follow them.
const char* const kItemsFooter = R"(
With no arguments, items are read from standard input, one a line (a
trailing CR is dropped), and one result is written a line. An item that
fails is reported on standard error, for example
  valuefmt: line 2: cannot read "abc" as int64: not a number
(the line number in batch mode; an item longer than 64 bytes cut to its
first 48 and its length) and prints nothing on standard output, except an
empty line in batch mode, so that output line N always belongs to input
line N. The other items are still processed; the exit status is then 1.
The results of a batch leave in blocks; each line goes out at once where
standard output is a terminal or the file standard error writes to, and
whenever the next input line is not there yet, so that a program that
writes a line and waits gets its answer. Put -- before items that start
with '-' but are not plain numbers (valuefmt format --kind double -- -inf).

The formatter's own log records go to standard error; a text it reads only
at the second attempt, or not at all, leaves an information record there.
GLOG_minloglevel=1 in the environment hides those.

--marker VALUE=TEXT splits at the first '=' (TEXT may contain '='), and
--preparsed TEXT=VALUE at the last one (TEXT may contain '=' but VALUE may
not). Their VALUEs are read as --kind, like the VALUEs of format.
--scale and --point, and --pattern and --separator, change only the half of
the preset's pair that is given. --unit shows TEXT behind the number and
takes it off again (UnitFormatter); --decimals shows N decimals
(FixedDecimalsFormatter, with --unit as its unit); either is made from the
formatter the other options configure. --strict makes that formatter read
strictly (StrictReading): an int64 text with a fraction and a double "nan"
or "inf" are refused, with the reason.)";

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

// Used without kItemsFooter, since sweep takes its values from options and not as items. The exit
// statuses are also listed in kMainFooter.
const char* const kSweepFooter = R"(
Shows every value under each locale with the formatter, reads the text back
and counts what read back, what failed loudly (the text cannot be typed
back: Parse refuses it), what came back changed (silently lost) and the
shown texts that are not valid in the locale's character set, with a few
examples of each and the reason where it is known. A number shown with
fewer digits than it has reads back when the text reads as the value
rounded at its last digit; a text with a digit the value does not have
("12345.70" for 12345.678) comes back changed. With --regional, a value
must come back exactly. The locales are every locale of the machine
(locale -a and the directories of LOCPATH on glibc, the system's list on
Windows), or those of --locale. Each is installed as the global C++ locale
and as the C library's numeric locale, or with --c-locale, the C library's
numeric locale is kept at NAME.

The values are the edge cases of --kind (0, +-1, the limits, powers of ten
and their neighbours, values with as many digits as the scale and one
fewer, -0 and the special doubles), the --marker values and --values N
generated ones of every magnitude; or, with --values-from, those of a file
in the notation of format's VALUE.

A table goes to standard output, with --json the whole result; a progress
line goes to standard error while it runs on a terminal.

Exit status: 0 when every value read back; 1 when a value came back changed
or a shown text is not valid; 3 when only loud failures occurred; 2 for a
usage error.

Examples:
  valuefmt sweep --preset bitrate                    every locale of the machine
  valuefmt sweep --locale C --scale 2 --point ,      3: "57,64" fails loudly
  valuefmt sweep --locale C --kind double --separator .
                                                     1: 2.5 reads back as 25
  valuefmt sweep --preset bitrate --json > report.json
  valuefmt sweep --kind double --decimals 1 --unit " dB"
                                                     a gain field's formatter)";

const char* const kDemoFooter = R"(
Shows real bit rates and sample rates under their presets, with regional
settings off and on, and the value each shown text reads back as.)";

// Logs to standard error only: no log files from a command-line run.
struct Logging {
    explicit Logging(const char* program)
    {
        // Set before glog starts, so that no record can go to a file first.
        FLAGS_logtostderr = true;
        google::InitGoogleLogging(program);
    }
    ~Logging() { google::ShutdownGoogleLogging(); }
    Logging(const Logging&) = delete;
    Logging& operator=(const Logging&) = delete;
};

// Writes the message and a hint at the right help to standard error, and returns the status for
// main to pass on. With sweep selected the hint names "valuefmt sweep --help"; with no command
// recognised it is "valuefmt --help". The exception type Valuefmt::UsageError is something else:
// main hands its text to this function.
int UsageError(const std::string& message, const CLI::App& app)
{
    std::string command = "valuefmt";
    const auto selected = app.get_subcommands();
    if (!selected.empty())
        command += " " + selected.front()->get_name();
    std::cerr << "valuefmt: " << message << '\n' << "Run \"" << command << " --help\" for the options.\n";
    return kUsageStatus;
}

// Tells a negative number from an option: "-5" and "-.5" pass, "-x", "-inf" and a lone "-" do not.
// A number without a minus gives false too, so callers ask only about texts that start with one.
// The cast is needed because isdigit is undefined for negative char values, which UTF-8 bytes can
// be.
bool IsNumber(const std::string& text)
{
    return text.size() > 1 && text.front() == '-' &&
           (std::isdigit(static_cast<unsigned char>(text[1])) != 0 || text[1] == '.');
}

// What a command line that the parser refused got wrong, in the tool's words:
// the parser's own texts name its internals ("1 required N missing").
std::string Explain(const CLI::ParseError& error, const CLI::App& app, const std::vector<std::string>& arguments)
{
    // The cases are tried in turn and the first that fits gives the message: no command, an option
    // without its value, leftover arguments, a flag with a value, and at last the parser's own
    // text. The arguments are in typed order, after main has split off empty values.
    const auto selected = app.get_subcommands();
    if (selected.empty()) {
        if (arguments.empty())
            return "no command given; the commands are format, parse, sweep and demo";
        if (arguments.front().rfind('-', 0) == 0)
            return "unknown option " + Valuefmt::QuoteAsTyped(arguments.front()) +
                   " before the command; the commands are format, parse, sweep and demo";
        return "unknown command " + Valuefmt::QuoteAsTyped(arguments.front()) +
               "; the commands are format, parse, sweep and demo";
    }
    const CLI::App& command = *selected.front();
    const std::string name = command.get_name();
    // An option whose value is missing: the last argument, or one followed
    // by another option.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option with its value attached, as in --scale=3, cannot lack one. "--point=" has
        // already become two arguments, so its empty value is found as the next one.
        if (argument.rfind("--", 0) != 0 || argument.find('=') != std::string::npos)
            continue;
        const CLI::Option* option = command.get_option_no_throw(argument);
        // A maximum of 0 marks a flag. Names the command does not know are left to the check for
        // leftovers below.
        if (option == nullptr || option->get_expected_max() == 0)
            continue;
        // The next argument counts as a value unless it looks like an option. A negative number
        // counts, and so does the lone "-" that --values-from takes for standard input; "--check"
        // does not.
        const bool next = i + 1 < arguments.size() && (arguments[i + 1].rfind('-', 0) != 0 ||
                                                       IsNumber(arguments[i + 1]) || arguments[i + 1] == "-");
        // The error type is tested as well, because the refusal may be about something else on the
        // line. "format --scale --check" gives "--scale needs a value".
        if (!next && dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr)
            return argument + " needs a value: " + Valuefmt::OptionExpects(argument);
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        std::vector<std::string> extras;
        // An argument nobody took may be held by the command or by the app, so both are asked; the
        // command's own come first and decide the message.
        for (const CLI::App* level : {&command, &app})
            for (const auto& extra : level->remaining())
                extras.push_back(extra);
        if (!extras.empty()) {
            const std::string& first = extras.front();
            if (first.rfind('-', 0) == 0 && !IsNumber(first))
                return name + " has no option " + Valuefmt::QuoteAsTyped(first);
            return name + " takes no argument " + Valuefmt::QuoteAsTyped(first);
        }
    }
    // A flag given a value: --regional=yes.
    for (const auto& argument : arguments) {
        const auto equals = argument.find('=');
        if (argument.rfind("--", 0) != 0 || equals == std::string::npos)
            continue;
        // Cut at the first '=', so --regional=yes is looked up as --regional. Options that do take
        // a value are passed over.
        const CLI::Option* option = command.get_option_no_throw(argument.substr(0, equals));
        if (option != nullptr && option->get_expected_max() == 0)
            return argument.substr(0, equals) + " takes no value";
    }
    return "the command line cannot be read (" + std::string(error.what()) + ")";
}

} // namespace

// Declares the four commands, parses the arguments into the variables below, then runs the one
// command chosen, whose result becomes the exit status. Parsing and running have separate try
// blocks: the first puts the parser's exceptions into the tool's words, the second catches usage
// errors that show only once the options are put together.
int main(int argc, char** argv)
{
    // The first local of main and so the last destroyed: glog stays up until the options and
    // formatters are gone.
    const Logging logging(argv[0]);

    CLI::App app("Shows setting values as the settings controls show them, and reads typed text back.", "valuefmt");
    // Exactly one command is required. The get_subcommands().front() after parsing and the final
    // fall-through to demo rest on this.
    app.require_subcommand(1);
    app.set_version_flag("--version", "valuefmt (GuiInt) " GUIINT_VERSION_STRING, "Print the version and exit");
    app.footer(kMainFooter);

    // Options are bound to variables by reference and filled in by app.parse, so the variables
    // have to outlive that call. Each command has formatter options of its own, while format,
    // parse and demo can share locale because only one of them runs.
    Valuefmt::FormatterOptions formatOptions;
    Valuefmt::FormatterOptions parseOptions;
    Valuefmt::FormatterOptions sweepOptions;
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

    Valuefmt::SweepCommand sweepCommand;
    std::vector<std::string> sweepLocales;
    std::string cLocale;
    // Taken as text, so the parser accepts any word here; ReadCount converts both numbers after
    // parsing.
    std::string generated;
    std::string seed;
    std::string valuesFrom;
    CLI::App* sweep = app.add_subcommand(
        "sweep", "Show and read back many values under every locale; report what reads back and what is lost");
    Valuefmt::AddFormatterOptions(*sweep, sweepOptions, "The kind of the values");
    sweep->add_option("--locale", sweepLocales, "Sweep these locales only")->type_name("NAME");
    bool everyLocale = false;
    const CLI::Option* allLocales =
        sweep->add_flag("--all-locales", everyLocale, "Sweep every locale of the machine (the default)");
    // The Option pointers, owned by the app, are kept because their count tells an option that was
    // not given from one given an empty text. With TakeLast a repeated option is no error: of
    // "--values 10 --values 20" the 20 counts.
    const CLI::Option* cLocaleOption =
        sweep->add_option("--c-locale", cLocale, "Set the C library's numeric locale to NAME, apart from the swept one")
            ->type_name("NAME")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    const CLI::Option* generatedOption =
        sweep->add_option("--values", generated, "Generate N values besides the edge cases (default: 3000)")
            ->type_name("N")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    const CLI::Option* seedOption = sweep->add_option("--seed", seed, "The seed of the generated values (default: 1)")
                                        ->type_name("S")
                                        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    const CLI::Option* valuesFromOption =
        sweep->add_option("--values-from", valuesFrom, "Sweep the values of FILE, one a line (-: standard input)")
            ->type_name("FILE")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sweep->add_flag("--json", sweepCommand.json, "Print the whole result as JSON");
    sweep->footer(kSweepFooter);

    CLI::App* demo = app.add_subcommand("demo", "Print a table of bit rates and sample rates under the presets");
    Valuefmt::AddLocaleOption(*demo, locale);
    demo->footer(kDemoFooter);

    // "--point=" is the empty text, as "--point ''" is; the parser would
    // take the next argument for it.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Splits only a name with nothing after its single '=': "--point=" becomes "--point" and
        // an empty argument. "--marker=0=" stays whole, since its first '=' is not its last
        // character, and so does "--=", which has no name.
        if (argument.size() > 3 && argument.rfind("--", 0) == 0 && argument.back() == '=' &&
            argument.find('=') == argument.size() - 1) {
            arguments.push_back(argument.substr(0, argument.size() - 1));
            arguments.emplace_back();
        } else {
            arguments.push_back(argument);
        }
    }
    try {
        // The parser takes the arguments last first.
        app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::ParseError& error) {
        // --help and --version also arrive as exceptions, with the exit code for success; app.exit
        // prints their text and returns 0.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(error);
        return UsageError(Explain(error, app, arguments), app);
    }

    try {
        // Several commands fill the one locale variable, so the option is looked up in the command
        // that ran. The branches for format, parse and demo rely on their command having
        // registered --locale.
        const CLI::Option* localeOption = app.get_subcommands().front()->get_option_no_throw("--locale");
        if (*format) {
            Valuefmt::ResolveFormatterOptions(formatOptions);
            Valuefmt::RequireShowableScale(formatOptions);
            // The count is tested and not the text, so that an empty name given on purpose still
            // reaches InstallLocale. Without the option nothing is installed, and the
            // environment's locale is not taken up here.
            if (localeOption->count() > 0)
                Valuefmt::InstallLocale(locale);
            const auto formatter = Valuefmt::BuildFormatter(formatOptions);
            return Valuefmt::RunFormat(*formatter, formatOptions.kind, values, check);
        }
        if (*parse) {
            // RequireShowableScale is called for format and sweep only; parse reads texts with the
            // formatter and shows no numbers through it.
            Valuefmt::ResolveFormatterOptions(parseOptions);
            if (localeOption->count() > 0)
                Valuefmt::InstallLocale(locale);
            const auto formatter = Valuefmt::BuildFormatter(parseOptions);
            return Valuefmt::RunParse(*formatter, parseOptions.kind, texts);
        }
        if (*sweep) {
            Valuefmt::ResolveFormatterOptions(sweepOptions);
            Valuefmt::RequireShowableScale(sweepOptions);
            if (allLocales->count() > 0 && !sweepLocales.empty())
                throw Valuefmt::UsageError("--locale and --all-locales exclude each other");
            // What matters is whether an option was given, not its value: "--seed 1" beside
            // --values-from is refused although 1 is the default.
            if (valuesFromOption->count() > 0 && (generatedOption->count() > 0 || seedOption->count() > 0))
                throw Valuefmt::UsageError("--values-from excludes --values and --seed");
            sweepCommand.locales = sweepLocales;
            // This and the three settings below are copied only when given, so that sweepCommand
            // otherwise keeps its own defaults.
            if (cLocaleOption->count() > 0)
                sweepCommand.cLocale = cLocale;
            if (generatedOption->count() > 0)
                sweepCommand.generated = Valuefmt::ReadCount(generated, "--values");
            if (seedOption->count() > 0)
                sweepCommand.seed = Valuefmt::ReadCount(seed, "--seed");
            if (valuesFromOption->count() > 0)
                sweepCommand.valuesFrom = valuesFrom;
            sweepCommand.configuration = Valuefmt::DescribeFormatterOptions(sweepOptions);
            const auto formatter = Valuefmt::BuildFormatter(sweepOptions);
            sweepCommand.extraValues = Valuefmt::MarkerValues(sweepOptions);
            return Valuefmt::RunSweep(*formatter, sweepOptions.kind, sweepCommand);
        }
        // Only demo is left at this point. A new command needs a branch of its own above, or it
        // would run the demo.
        if (localeOption->count() > 0)
            Valuefmt::InstallLocale(locale);
        return Valuefmt::RunDemo();
    } catch (const Valuefmt::UsageError& error) {
        // The unqualified name is the function above, so these errors get the same form and status
        // as the parser's.
        return UsageError(error.what(), app);
    }
}
