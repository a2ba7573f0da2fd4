#include "Commands.h"

#include "Batch.h"
#include "Options.h"
#include "Sweep.h"
#include "ValueText.h"

#include <Gui/Interfaces/StrictReading.h>

#include <boost/lexical_cast.hpp>
#include <glog/logging.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <locale>
#include <optional>
#include <regex>
#include <utility>

#if defined(_WIN32)
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace Valuefmt {
namespace {

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;

void Report(const std::string& message)
{
    std::cerr << "valuefmt: " << message << '\n';
}

// What one item gives: the line to print, or nothing when the item failed,
// with the reason for standard error; and a note for standard error that
// belongs after the line.
struct Outcome {
    std::optional<std::string> line;
    std::string error;
    std::string note;
};

Outcome Failed(std::string error)
{
    return {std::nullopt, std::move(error), {}};
}

// Runs `one` on every item, from the arguments or else from the lines of
// standard input, and prints each result on a line of its own. In batch mode
// a failed item still gets its (empty) line, so that output line N belongs
// to input line N, and its message names line N.
int ForEachItem(const std::vector<std::string>& arguments, const std::function<Outcome(const std::string&)>& one)
{
    int status = 0;
    // A program that feeds valuefmt one line at a time gets each answer as
    // soon as valuefmt would wait for the next line; where results and
    // messages share one file, each line goes out at once so that they stay
    // in order. Elsewhere the results leave in blocks.
    LineWriter out(ResultsLineByLine());
    auto handle = [&](const std::string& item, std::size_t line) {
        const Outcome outcome = one(item);
        const std::string where = line > 0 ? "line " + std::to_string(line) + ": " : std::string();
        if (!outcome.line) {
            status = 1;
            Report(where + outcome.error);
        }
        if (outcome.line || line > 0)
            out.Line(outcome.line ? *outcome.line : std::string_view());
        if (!outcome.note.empty())
            Report(where + outcome.note);
    };
    if (!arguments.empty()) {
        for (const auto& item : arguments)
            handle(item, 0);
    } else {
        LineReader in;
        std::string line;
        std::size_t number = 0;
        for (;;) {
            if (!out.EachLine() && in.WouldWait())
                out.Flush();
            if (!in.Next(line))
                break;
            handle(line, ++number);
        }
    }
    out.Flush();
    return status;
}

// Why Parse of `text` as int64 failed: the formatter only says "bad lexical
// cast", so the same text is read once more as a double to tell a number
// outside the 64-bit range or with a fraction from one that is no number at
// all. The second reading's log records would only repeat the first's.
std::string Int64FailureReason(const UIValueFormatter& formatter, const std::string& text)
{
    const int minLogLevel = FLAGS_minloglevel;
    FLAGS_minloglevel = google::GLOG_FATAL;
    std::optional<double> value;
    try {
        const Property asDouble = formatter.Parse(text, PropertyTypes::Double);
        if (asDouble.Type() == PropertyTypes::Double)
            value = asDouble.GetDouble();
    } catch (const std::exception&) {
    }
    FLAGS_minloglevel = minLogLevel;

    if (!value || std::isnan(*value))
        return "not a number";
    // Integral doubles this close to the limits only fail as int64 when the
    // exact number lies beyond them.
    constexpr double kNearLimit = 4611686018427387904.0; // 2^62
    if (std::isinf(*value) || (std::trunc(*value) == *value && std::fabs(*value) >= kNearLimit))
        return "outside the int64 range";
    return "not an integer";
}

// Parse, with a failure turned into ItemError with the reason.
Property ParseItem(const UIValueFormatter& formatter, const std::string& text, PropertyTypes kind)
{
    try {
        return formatter.Parse(text, kind);
    } catch (const Quillon::Gui::RefusedText& error) {
        throw ItemError(error.Reason());
    } catch (const boost::bad_lexical_cast&) {
        throw ItemError(kind == PropertyTypes::Int64 ? Int64FailureReason(formatter, text) : "not a number");
    } catch (const std::regex_error& error) {
        throw ItemError(error.what());
    }
}

struct Shown {
    std::string text;
    std::string readBack; // the described value, or "error: reason"
};

Shown ShowAndReadBack(const UIValueFormatter& formatter, const Property& value)
{
    Shown shown{formatter.FormatValue(value), {}};
    try {
        shown.readBack = DescribeValue(ParseItem(formatter, shown.text, value.Type()));
    } catch (const ItemError& error) {
        shown.readBack = std::string("error: ") + error.what();
    }
    return shown;
}

void PrintTable(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size())
                line.append(widths[column] - row[column].size() + 2, ' ');
        }
        std::cout << line << '\n';
    }
}

} // namespace

int RunFormat(const UIValueFormatter& formatter, PropertyTypes kind, const std::vector<std::string>& values, bool check)
{
    bool flagged = false;
    const int status = ForEachItem(values, [&](const std::string& item) -> Outcome {
        std::optional<Property> value;
        std::string shown;
        try {
            value = ReadValue(item, kind);
        } catch (const ItemError& error) {
            return Failed(CannotRead(item, kind, error.what()));
        }
        try {
            shown = formatter.FormatValue(*value);
        } catch (const std::exception& error) {
            return Failed("cannot format " + Echo(item) + " as " + KindName(kind) + ": " + error.what());
        }
        if (!check)
            return {shown, {}, {}};
        const std::string what = "check: " + EchoValue(*value) + " shows as " + Echo(shown);
        try {
            const Property back = ParseItem(formatter, shown, kind);
            if (SameValue(back, *value))
                return {shown, {}, {}};
            flagged = true;
            return {shown, {}, what + " and reads back as " + EchoValue(back)};
        } catch (const ItemError& error) {
            flagged = true;
            return {shown, {}, what + " and does not read back: " + error.what()};
        }
    });
    return flagged ? 1 : status;
}

int RunParse(const UIValueFormatter& formatter, PropertyTypes kind, const std::vector<std::string>& texts)
{
    return ForEachItem(texts, [&](const std::string& text) -> Outcome {
        try {
            return {DescribeValue(ParseItem(formatter, text, kind)), {}, {}};
        } catch (const ItemError& error) {
            return Failed(CannotRead(text, kind, error.what()));
        }
    });
}

int RunDemo()
{
    struct Sample {
        const char* preset;
        std::int64_t value;
    };
    static constexpr Sample kSamples[] = {{"bitrate", 128000},   {"bitrate", 128500},   {"bitrate", 320000},
                                          {"bitrate", 1411200},  {"samplerate", 8000},  {"samplerate", 44100},
                                          {"samplerate", 48000}, {"samplerate", 192000}};

    std::vector<std::vector<std::string>> rows{
        {"preset", "stored value", "shown", "read back", "shown (regional)", "read back"}};
    for (const auto& sample : kSamples) {
        auto formatter = MakePreset(sample.preset);
        const Property value(sample.value);
        const Shown plain = ShowAndReadBack(*formatter, value);
        formatter->UseRegionalSettings(true);
        const Shown regional = ShowAndReadBack(*formatter, value);
        rows.push_back({sample.preset, DescribeValue(value), Quote(plain.text), plain.readBack, Quote(regional.text),
                        regional.readBack});
    }
    std::cout << "How the two presets show int64 settings, and what the shown text reads back as:\n\n";
    PrintTable(rows);

    std::cout << "\nAn empty field reads back as:\n";
    std::vector<std::vector<std::string>> empty;
    for (const char* preset : {"bitrate", "samplerate"}) {
        std::string readBack;
        try {
            readBack = DescribeValue(ParseItem(*MakePreset(preset), "", PropertyTypes::Int64));
        } catch (const ItemError& error) {
            readBack = std::string("error: ") + error.what();
        }
        empty.push_back({std::string("  ") + preset, readBack});
    }
    PrintTable(empty);
    std::cout.flush();
    return 0;
}

namespace {

bool StderrIsTerminal()
{
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

// One line on standard error, rewritten in place: locales done of all and
// values per second.
class Progress {
public:
    Progress(std::size_t total, bool shown) : total_(total), shown_(shown), start_(Clock::now()) {}
    void Update(std::size_t done, std::size_t values)
    {
        if (!shown_)
            return;
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        constexpr std::size_t kWidth = 30;
        const std::size_t filled = total_ == 0 ? kWidth : done * kWidth / total_;
        const auto perSecond = static_cast<long long>(seconds > 0 ? static_cast<double>(values) / seconds : 0.0);
        std::string line = "\rsweep [" + std::string(filled, '#') + std::string(kWidth - filled, ' ') + "] " +
                           std::to_string(done) + "/" + std::to_string(total_) + " locales, " +
                           std::to_string(perSecond) + " values/s ";
        std::cerr << line << std::flush;
        width_ = line.size();
    }
    void Done()
    {
        if (shown_ && width_ > 0)
            std::cerr << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::size_t total_;
    bool shown_;
    Clock::time_point start_;
    std::size_t width_ = 0;
};

std::vector<Property> ReadValues(std::istream& in, PropertyTypes kind, const std::string& source)
{
    std::vector<Property> values;
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        try {
            values.push_back(ReadValue(line, kind));
        } catch (const ItemError& error) {
            throw UsageError("--values-from " + source + ", line " + std::to_string(number) + ": " +
                             CannotRead(line, kind, error.what()));
        }
    }
    return values;
}

} // namespace

int RunSweep(const UIValueFormatter& formatter, PropertyTypes kind, const SweepCommand& command)
{
    namespace Sweep = Quillon::Gui::Sweep;
    Sweep::Options options;
    options.kind = kind;
    options.cLocale = command.cLocale;
    if (command.valuesFrom) {
        if (*command.valuesFrom == "-") {
            options.values = ReadValues(std::cin, kind, "standard input");
        } else {
            std::ifstream file(*command.valuesFrom);
            if (!file)
                throw UsageError("--values-from " + QuoteAsTyped(*command.valuesFrom) + ": cannot open the file");
            options.values = ReadValues(file, kind, QuoteAsTyped(*command.valuesFrom));
        }
    } else {
        // The markers' values between the edge cases and the generated ones.
        std::int32_t scale = 0;
        formatter.GetScale(&scale);
        std::vector<Property> values = Sweep::EdgeValues(kind, scale);
        values.insert(values.end(), command.extraValues.begin(), command.extraValues.end());
        const auto generated = Sweep::GeneratedValues(kind, command.generated, command.seed);
        values.insert(values.end(), generated.begin(), generated.end());
        options.values = std::move(values);
    }

    // Names given on the command line must all be there; of the system's
    // list, those that do not load are counted in the report.
    for (const auto& name : command.locales) {
        try {
            std::locale{name};
        } catch (const std::runtime_error&) {
            throw UsageError("--locale " + QuoteAsTyped(name) + ": the locale is not available on this machine");
        }
    }
    if (command.cLocale) {
        if (std::setlocale(LC_NUMERIC, command.cLocale->c_str()) == nullptr)
            throw UsageError("--c-locale " + QuoteAsTyped(*command.cLocale) +
                             ": the C library does not have this locale on this machine");
        std::setlocale(LC_NUMERIC, "C");
    }
    options.locales = command.locales.empty() ? Sweep::SystemLocaleNames() : command.locales;

    // The formatter's records of failed readings would only repeat, thousands
    // of times, what the report counts.
    const int minLogLevel = FLAGS_minloglevel;
    FLAGS_minloglevel = std::max(minLogLevel, static_cast<int>(google::GLOG_ERROR));
    const auto start = std::chrono::steady_clock::now();
    Progress progress(options.locales.size(), StderrIsTerminal());
    std::size_t swept = 0;
    options.progress = [&](const Sweep::LocaleResult& result, std::size_t done, std::size_t) {
        swept += result.values;
        progress.Update(done, swept);
    };
    const Sweep::Report report = Sweep::SweepLocales(formatter, options);
    progress.Done();
    FLAGS_minloglevel = minLogLevel;

    SweepRun run;
    run.configuration = command.configuration;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (command.json)
        PrintSweepJson(std::cout, report, run);
    else
        Sweep::PrintReport(std::cout, report, run.configuration);
    std::cout.flush();
    return report.Status();
}

} // namespace Valuefmt
