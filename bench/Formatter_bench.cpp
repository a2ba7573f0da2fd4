// FormatValue and Parse of the library beside the straightforward formatter
// (testing/), the hand-written limit (HandWritten.h) and the peers
// (peers/), job by job, in one run. The jobs are rows of a table: each row
// is registered under "<job>/library" and, where it has them, "<job>/limit",
// "<job>/straightforward" and "<job>/<peer>"; before anything is measured
// every form of a row runs once and must give the library's result.

#include "HandWritten.h"
#include "testing/Locales.h"
#include "testing/StraightforwardFormatter.h"
#include "TableReporter.h"
#include "peers/Peers.h"

#include <Gui/Interfaces/UIValueFormatter.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#  include <sys/types.h>
#  include <sys/wait.h>
#  include <unistd.h>
#endif

namespace {

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;
using testsupport::StraightforwardFormatter;

// UndoSeparator of any formatter, called on its own: the class keeps it for
// itself and derived formatters.
class SeparatorAccess : public UIValueFormatter {
public:
    static std::string Undo(const UIValueFormatter& formatter, const std::string& text)
    {
        return (formatter.*&SeparatorAccess::UndoSeparator)(text);
    }
};

// A formatter of a derived class that replaces nothing: it takes the staged
// calls through the virtual transforms, as any derived formatter does.
class Derived : public UIValueFormatter {
public:
    explicit Derived(const UIValueFormatter& settings) : UIValueFormatter(settings) {}
};

// A derived formatter that shows a unit behind the number.
class WithUnit : public UIValueFormatter {
public:
    static constexpr const char* kUnit = " Hz";

    explicit WithUnit(const UIValueFormatter& settings) : UIValueFormatter(settings) {}

protected:
    std::string DoSuffix(const std::string& text) const override { return text + kUnit; }
    std::string UndoSuffix(const std::string& text) const override
    {
        return text.ends_with(kUnit) ? text.substr(0, text.size() - std::char_traits<char>::length(kUnit)) : text;
    }
};

enum class Preset { Bitrate, SampleRate, Default };

UIValueFormatter LibraryPreset(Preset preset, bool regional)
{
    std::unique_ptr<UIValueFormatter> made;
    if (preset == Preset::Bitrate)
        made.reset(Quillon::Gui::CreateBitrateUIValueFormatter());
    else if (preset == Preset::SampleRate)
        made.reset(Quillon::Gui::CreateSampleRateUIValueFormatter());
    UIValueFormatter formatter = made ? *made : UIValueFormatter();
    formatter.UseRegionalSettings(regional);
    return formatter;
}

StraightforwardFormatter ReferencePreset(Preset preset, bool regional)
{
    StraightforwardFormatter formatter = preset == Preset::Bitrate      ? StraightforwardFormatter::Bitrate()
                                         : preset == Preset::SampleRate ? StraightforwardFormatter::SampleRate()
                                                                        : StraightforwardFormatter();
    formatter.UseRegionalSettings(regional);
    return formatter;
}

// The sample-rate pattern spelt with a capturing group: the same groups,
// which the library recognises as a shape it groups without the engine.
template <typename Formatter>
Formatter WithCustomPattern(Formatter formatter)
{
    formatter.SetSeparator(R"(\d{1,3}(?=(\d{3})*$))", " ");
    return formatter;
}

// The Indian 3;2 grouping, another shape the library recognises.
template <typename Formatter>
Formatter WithIndianPattern(Formatter formatter)
{
    formatter.SetSeparator(R"(\d{1,2}(?=(?:\d{2})*\d{3}$)|\d{1,3}$)", ",");
    return formatter;
}

// The sample-rate pattern spelt so that the expression engine finds it.
template <typename Formatter>
Formatter WithEnginePattern(Formatter formatter)
{
    formatter.SetSeparator(testsupport::kDigitTriplesThroughTheEngine, " ");
    return formatter;
}

// The formatters the jobs use, each shared by every thread of a run as the
// contract allows for the const operations. Index: [preset][regional].
struct Formatters {
    UIValueFormatter library[3][2] = {
        {LibraryPreset(Preset::Bitrate, false), LibraryPreset(Preset::Bitrate, true)},
        {LibraryPreset(Preset::SampleRate, false), LibraryPreset(Preset::SampleRate, true)},
        {LibraryPreset(Preset::Default, false), LibraryPreset(Preset::Default, true)}};
    StraightforwardFormatter straightforward[3][2] = {
        {ReferencePreset(Preset::Bitrate, false), ReferencePreset(Preset::Bitrate, true)},
        {ReferencePreset(Preset::SampleRate, false), ReferencePreset(Preset::SampleRate, true)},
        {ReferencePreset(Preset::Default, false), ReferencePreset(Preset::Default, true)}};
    Derived derivedBitrate{library[0][0]};
    Derived derivedSampleRate{library[1][0]};
    WithUnit unitSampleRate{library[1][0]};
    UIValueFormatter customPattern = WithCustomPattern(library[1][0]);
    StraightforwardFormatter customPatternReference = WithCustomPattern(straightforward[1][0]);
    UIValueFormatter indianPattern = WithIndianPattern(library[1][0]);
    StraightforwardFormatter indianPatternReference = WithIndianPattern(straightforward[1][0]);
    UIValueFormatter enginePattern = WithEnginePattern(library[1][0]);
    StraightforwardFormatter enginePatternReference = WithEnginePattern(straightforward[1][0]);
};

const Formatters& Shared()
{
    static const Formatters formatters;
    return formatters;
}

std::string Canonical(const std::string& text)
{
    return "text " + text;
}

std::string Canonical(const Property& value)
{
    switch (value.Type()) {
    case PropertyTypes::Double:
        return "double " + std::to_string(std::bit_cast<std::uint64_t>(value.GetDouble()));
    case PropertyTypes::Int64:
        return "int64 " + std::to_string(value.GetInt64());
    case PropertyTypes::String:
        return "string " + value.GetString();
    default:
        return "kind " + std::to_string(static_cast<int>(value.Type()));
    }
}

std::string Canonical(const std::locale& locale)
{
    return "locale " + locale.name();
}

// Digits grouped by three with "." and the decimal mark ",", as a host
// application installs a user's locale.
struct GroupingPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

const std::locale& GroupingLocale()
{
    static const std::locale locale(std::locale::classic(), new GroupingPunct);
    return locale;
}

// Installs `locale` (the classic one when null) as the global locale, unless
// it is already.
void UseGlobalLocale(const std::locale* locale)
{
    const std::locale& wanted = locale != nullptr ? *locale : std::locale::classic();
    if (std::locale() != wanted)
        std::locale::global(wanted);
}

template <typename Call>
void Register(const std::string& name, Call call, bool threads, std::int64_t bytes = 0,
              const std::locale* locale = nullptr)
{
    auto* benchmark = benchmark::RegisterBenchmark(name.c_str(), [call, bytes, locale](benchmark::State& state) {
        // Before the threads meet at the start of the loop, so that every
        // thread measures under it.
        if (state.thread_index() == 0)
            UseGlobalLocale(locale);
        for (auto _ : state) {
            auto result = call();
            benchmark::DoNotOptimize(result);
        }
        state.SetItemsProcessed(state.iterations());
        if (bytes != 0)
            state.SetBytesProcessed(state.iterations() * bytes);
        // A system locale sets the C library's locale too, which the
        // reporters print their figures in.
        if (state.thread_index() == 0)
            UseGlobalLocale(nullptr);
    });
    benchmark->Unit(benchmark::kNanosecond)->UseRealTime();
    if (threads)
        benchmark->Threads(1)->Threads(8);
}

enum class Operation { FormatValue, Parse, UndoSeparator, CopyGlobalLocale, Rotate };

// Calls that go round a list, as a settings page of many fields or a host
// that installs locale after locale makes them: each call takes the next
// formatter and, where there are locales, installs the next as the global
// locale first (a custom one, which libstdc++ installs without setlocale).
// The first call goes round the whole list once, so that the counted calls
// find whatever the library keeps of them.
struct Rotation {
    std::vector<std::shared_ptr<const UIValueFormatter>> formatters;
    std::vector<std::locale> locales;
    Property value;
    // Parse of what FormatValue showed, of the value's kind; else FormatValue.
    bool roundTrip = false;
    mutable std::size_t next = 0;
    mutable bool warm = false;

    Property Call() const
    {
        if (!warm) {
            warm = true;
            for (std::size_t i = 0; i < std::max(formatters.size(), locales.size()); ++i)
                (void)Call();
            next = 0;
        }
        const std::size_t turn = next++;
        if (!locales.empty())
            std::locale::global(locales[turn % locales.size()]);
        const UIValueFormatter& formatter = *formatters[turn % formatters.size()];
        std::string shown = formatter.FormatValue(value);
        return roundTrip ? formatter.Parse(shown, value.Type()) : Property(std::move(shown));
    }
};

// What a job calls, with its input: the value it formats or the text it
// reads.
struct Call {
    Operation operation = Operation::FormatValue;
    Property value;
    std::string text;
    PropertyTypes kind = PropertyTypes::String;
    std::shared_ptr<const Rotation> rotation = nullptr;
};

Call Formats(Property value)
{
    return {Operation::FormatValue, std::move(value), {}, PropertyTypes::String};
}

Call Parses(std::string text, PropertyTypes kind)
{
    return {Operation::Parse, Property(), std::move(text), kind};
}

Call UndoesSeparator(std::string text)
{
    return {Operation::UndoSeparator, Property(), std::move(text), PropertyTypes::String};
}

// One copy of the global locale: what any code pays that reads it.
Call CopiesGlobalLocale()
{
    return {Operation::CopyGlobalLocale, Property(), {}, PropertyTypes::String};
}

Call Rotates(Rotation rotation)
{
    return {Operation::Rotate,
            Property(),
            {},
            PropertyTypes::String,
            std::make_shared<const Rotation>(std::move(rotation))};
}

// A library formatter and the straightforward one with its settings.
struct Formatter {
    const UIValueFormatter* library = nullptr;
    const StraightforwardFormatter* reference = nullptr;
    // What the library formatter's DoSuffix shows behind the number and its
    // UndoSuffix takes off; the straightforward formatter has no such hook.
    std::string unit;
};

// How the straightforward formatter takes part in a job.
enum class Straightforward {
    Measured, // checked against the library, then measured beside it
    Checked,  // checked against the library only
    None,     // cannot run at this size
};

// The operation of a peers::Peer that does the job.
enum class PeerJob { None, FormatSampleRate, ParseSampleRate, FormatBitrate, ParseBitrate };

struct Row;

// The hand-written form of a job: a function of the job's input, the value
// for FormatValue and the text otherwise. The benchmark calls it directly,
// not through this wrapper.
class Limit {
public:
    Limit() = default;
    template <typename Form>
    Limit(Form form); // NOLINT(google-explicit-constructor): the rows read better without the type

    explicit operator bool() const { return static_cast<bool>(result_); }
    std::string Result(const Row& row) const { return result_(row); }
    void Register(const std::string& name, const Row& row) const { register_(name, row); }

private:
    std::function<std::string(const Row&)> result_;
    std::function<void(const std::string&, const Row&)> register_;
};

struct Row {
    std::string job; // the name in front of "/library", "/limit", ...
    Formatter formatter{};
    Call call{};
    // The global locale the job runs under; null for the classic one.
    const std::locale* locale = nullptr;
    Straightforward straightforward = Straightforward::Measured;
    Limit limit{};
    PeerJob peers = PeerJob::None;
    // Run again under each of UserLocales(), the library only.
    bool userLocales = false;
    // On eight threads sharing the formatter as well as on one; the peers
    // run on one.
    bool threads = true;
    // Bytes a call goes through, for the long texts.
    std::int64_t bytes = 0;
};

// `form` bound to the input of `row`'s job, as a call without arguments.
template <typename Form>
auto Bind(Form form, const Row& row)
{
    if constexpr (std::is_invocable_v<Form, const Property&>)
        return [form, value = row.call.value] { return form(value); };
    else
        return [form, text = row.call.text] { return form(text); };
}

template <typename Form>
Limit::Limit(Form form)
    : result_([form](const Row& row) { return Canonical(Bind(form, row)()); })
    , register_([form](const std::string& name, const Row& row) {
        ::Register(name, Bind(form, row), row.threads, row.bytes, row.locale);
    })
{
}

// Each With* function hands `use` the call of one form of `row`'s job, a
// callable without arguments, so that the benchmark's loop calls it without
// a detour.
template <typename Use>
void WithLibrary(const Row& row, Use use)
{
    const UIValueFormatter* formatter = row.formatter.library;
    const Call& call = row.call;
    switch (call.operation) {
    case Operation::FormatValue:
        use([formatter, value = call.value] { return formatter->FormatValue(value); });
        return;
    case Operation::Parse:
        use([formatter, text = call.text, kind = call.kind] { return formatter->Parse(text, kind); });
        return;
    case Operation::UndoSeparator:
        use([formatter, text = call.text] { return SeparatorAccess::Undo(*formatter, text); });
        return;
    case Operation::CopyGlobalLocale:
        use([] { return std::locale(); });
        return;
    case Operation::Rotate:
        use([rotation = call.rotation] { return rotation->Call(); });
        return;
    }
}

// Nothing for a job without a straightforward form.
template <typename Use>
void WithStraightforward(const Row& row, Use use)
{
    const StraightforwardFormatter* reference = row.formatter.reference;
    const Call& call = row.call;
    const std::string& unit = row.formatter.unit;
    switch (call.operation) {
    case Operation::FormatValue:
        if (unit.empty())
            use([reference, value = call.value] { return reference->FormatValue(value); });
        else
            use([reference, value = call.value, unit] { return reference->FormatValue(value) + unit; });
        return;
    case Operation::Parse: {
        std::string text = call.text;
        if (!unit.empty() && text.ends_with(unit))
            text.erase(text.size() - unit.size());
        use([reference, text, kind = call.kind] { return reference->Parse(text, kind); });
        return;
    }
    case Operation::UndoSeparator:
        use([reference, text = call.text] { return reference->UndoSeparator(text); });
        return;
    case Operation::CopyGlobalLocale:
    case Operation::Rotate:
        return;
    }
}

// Nothing where `peer` has no operation for the job (parsing, for {fmt}). A
// parsed number is wrapped in the Property a control stores, as the library
// and the limit give it.
template <typename Use>
void WithPeer(const Row& row, const peers::Peer& peer, Use use)
{
    const auto format = [&](std::string (*function)(std::int64_t)) {
        if (function != nullptr)
            use([function, value = row.call.value.GetInt64()] { return function(value); });
    };
    const auto parse = [&](std::int64_t (*function)(const std::string&)) {
        if (function != nullptr)
            use([function, text = row.call.text] { return Property(function(text)); });
    };
    switch (row.peers) {
    case PeerJob::None:
        return;
    case PeerJob::FormatSampleRate:
        return format(peer.formatSampleRate);
    case PeerJob::ParseSampleRate:
        return parse(peer.parseSampleRate);
    case PeerJob::FormatBitrate:
        return format(peer.formatBitrate);
    case PeerJob::ParseBitrate:
        return parse(peer.parseBitrate);
    }
}

// Every form of `row`'s job must give the library's result, under the job's
// locale; the binary stops otherwise.
void Check(const Row& row)
{
    UseGlobalLocale(row.locale);
    std::string expected;
    WithLibrary(row, [&](auto call) { expected = Canonical(call()); });
    const auto compare = [&](const std::string& form, const std::string& got) {
        if (got == expected)
            return;
        std::fprintf(stderr, "%s: the library gives %s, the %s form %s\n", row.job.c_str(), expected.c_str(),
                     form.c_str(), got.c_str());
        std::exit(EXIT_FAILURE);
    };
    if (row.straightforward != Straightforward::None)
        WithStraightforward(row, [&](auto call) { compare("straightforward", Canonical(call())); });
    if (row.limit)
        compare("limit", row.limit.Result(row));
    for (const peers::Peer& peer : peers::Available())
        WithPeer(row, peer, [&](auto call) { compare(peer.id, Canonical(call())); });
    UseGlobalLocale(nullptr);
}

void RegisterRow(const Row& row)
{
    Check(row);
    WithLibrary(row, [&](auto call) { Register(row.job + "/library", call, row.threads, row.bytes, row.locale); });
    if (row.straightforward == Straightforward::Measured)
        WithStraightforward(
            row, [&](auto call) { Register(row.job + "/straightforward", call, row.threads, row.bytes, row.locale); });
    if (row.limit)
        row.limit.Register(row.job + "/limit", row);
    for (const peers::Peer& peer : peers::Available())
        WithPeer(row, peer, [&](auto call) { Register(row.job + "/" + peer.id, call, false, row.bytes, row.locale); });
}

// A global locale of a user, as a host application installs it, under which
// the rows marked `userLocales` run again as "<job><suffix>".
struct UserLocale {
    std::string suffix;
    const std::locale* locale;
    // Texts that a job reads there in place of its own, by job.
    std::map<std::string, std::string> texts;
};

std::vector<UserLocale> UserLocales()
{
    std::vector<UserLocale> locales = {{".grouping", &GroupingLocale(), {}}};
    // glibc's own German locale: "." groups digits, "," is the mark. The
    // sample-rate preset shows 44100 as "44.100", which its Parse reads back.
    static const std::optional<std::locale> german = testsupport::SystemLocale("de_DE");
    if (german)
        locales.push_back({".de_DE", &*german, {{"SampleRate.Parse.Int64.off", "44.100"}}});
    else
        std::fprintf(stderr, "no locale de_DE.UTF-8 (scripts/setup-deps.sh bench makes it): its jobs are left out\n");
    return locales;
}

// `row` under `user`: the library only, checked against the straightforward
// formatter there.
Row UnderUserLocale(Row row, const UserLocale& user)
{
    if (const auto text = user.texts.find(row.job); text != user.texts.end())
        row.call.text = text->second;
    row.job += user.suffix;
    row.locale = user.locale;
    if (row.straightforward != Straightforward::None)
        row.straightforward = Straightforward::Checked;
    row.limit = Limit();
    row.peers = PeerJob::None;
    row.userLocales = false;
    return row;
}

std::string RandomText(std::size_t length, const char* alphabet, std::size_t alphabetSize)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(length));
    std::string text(length, ' ');
    for (char& c : text)
        c = alphabet[random() % alphabetSize];
    return text;
}

// "123 456 789 ...": digit groups as the sample-rate formatter shows them.
std::string GroupedDigits(std::size_t length)
{
    std::string text = RandomText(length, "0123456789", 10);
    for (std::size_t i = 3; i < length; i += 4)
        text[i] = ' ';
    return text;
}

std::vector<Row> Jobs()
{
    const Formatters& f = Shared();
    const auto preset = [&f](Preset which, bool regional) {
        const auto p = static_cast<int>(which);
        const int r = regional ? 1 : 0;
        return Formatter{&f.library[p][r], &f.straightforward[p][r], {}};
    };
    constexpr Preset kB = Preset::Bitrate;
    constexpr Preset kS = Preset::SampleRate;
    constexpr Preset kD = Preset::Default;
    constexpr bool kOff = false;
    constexpr bool kOn = true;
    constexpr PropertyTypes kInt64 = PropertyTypes::Int64;
    constexpr PropertyTypes kDouble = PropertyTypes::Double;
    constexpr PropertyTypes kString = PropertyTypes::String;
    using V = const Property&;
    using T = const std::string&;
    const auto copy = [](V v) { return std::string(v.GetString()); };
    const auto same = [](T t) { return Property(t); };
    const auto plainDouble = [](T t) { return Property(limit::ReadDouble(t)); };
    const auto fullDouble = [](V v) { return limit::DoubleText(v.GetDouble(), 17); };

    // The rows keep their fields in the lines they are grouped in, several a line.
    // clang-format off
    // Short texts: the values a control shows and the texts a user types
    // back, under each preset and the default formatter, with regional
    // settings off and on. The texts parsed are those FormatValue shows in
    // that mode.
    std::vector<Row> rows = {
        {.job = "BitRate.FormatValue.Int64.off", .formatter = preset(kB, kOff), .call = Formats(std::int64_t{128500}),
         .limit = [](V v) { return limit::Int64Scaled(v.GetInt64(), 3, '.'); }, .peers = PeerJob::FormatBitrate,
         .userLocales = true},
        {.job = "BitRate.FormatValue.Int64.on", .formatter = preset(kB, kOn), .call = Formats(std::int64_t{128500}),
         .limit = [](V v) { return limit::Int64Text(v.GetInt64()); }},
        {.job = "SampleRate.FormatValue.Int64.off", .formatter = preset(kS, kOff), .call = Formats(std::int64_t{44100}),
         .limit = [](V v) { return limit::Int64Grouped(v.GetInt64(), ' '); }, .peers = PeerJob::FormatSampleRate,
         .userLocales = true},
        {.job = "SampleRate.FormatValue.Int64.on", .formatter = preset(kS, kOn), .call = Formats(std::int64_t{44100}),
         .limit = [](V v) { return limit::Int64Text(v.GetInt64()); }},
        {.job = "Default.FormatValue.Int64.off", .formatter = preset(kD, kOff), .call = Formats(std::int64_t{128000}),
         .limit = [](V v) { return limit::Int64Text(v.GetInt64()); }},
        {.job = "Default.FormatValue.Int64.on", .formatter = preset(kD, kOn), .call = Formats(std::int64_t{128000}),
         .limit = [](V v) { return limit::Int64Text(v.GetInt64()); }},

        {.job = "BitRate.FormatValue.Double.off", .formatter = preset(kB, kOff), .call = Formats(128500.0),
         .limit = [](V v) { return limit::DoubleText(limit::ReadDouble(limit::DoubleText(v.GetDouble(), 6)) / 1000.0, 6); }},
        {.job = "BitRate.FormatValue.Double.on", .formatter = preset(kB, kOn), .call = Formats(128500.0),
         .limit = fullDouble},
        {.job = "SampleRate.FormatValue.Double.off", .formatter = preset(kS, kOff), .call = Formats(44100.0),
         .limit = [](V v) { return limit::GroupTrailingDigits(limit::DoubleText(v.GetDouble(), 6), ' '); }},
        {.job = "SampleRate.FormatValue.Double.on", .formatter = preset(kS, kOn), .call = Formats(44100.0),
         .limit = fullDouble},
        {.job = "Default.FormatValue.Double.off", .formatter = preset(kD, kOff), .call = Formats(44.1),
         .limit = [](V v) { return limit::DoubleText(v.GetDouble(), 6); }},
        {.job = "Default.FormatValue.Double.on", .formatter = preset(kD, kOn), .call = Formats(44.1), .limit = fullDouble},

        {.job = "BitRate.FormatValue.String.off", .formatter = preset(kB, kOff), .call = Formats("128500"), .limit = copy},
        {.job = "BitRate.FormatValue.String.on", .formatter = preset(kB, kOn), .call = Formats("128500"), .limit = copy},
        {.job = "SampleRate.FormatValue.String.off", .formatter = preset(kS, kOff), .call = Formats("44100"),
         .limit = [](V v) { return limit::GroupTrailingDigits(v.GetString(), ' '); }},
        {.job = "SampleRate.FormatValue.String.on", .formatter = preset(kS, kOn), .call = Formats("44100"), .limit = copy},
        {.job = "Default.FormatValue.String.off", .formatter = preset(kD, kOff), .call = Formats("hello"), .limit = copy},
        {.job = "Default.FormatValue.String.on", .formatter = preset(kD, kOn), .call = Formats("hello"), .limit = copy},

        {.job = "BitRate.Parse.Int64.off", .formatter = preset(kB, kOff), .call = Parses("128.5", kInt64),
         .limit = [](T t) { return limit::Int64Decimal(t, 3); }, .peers = PeerJob::ParseBitrate, .userLocales = true},
        {.job = "BitRate.Parse.Int64.on", .formatter = preset(kB, kOn), .call = Parses("128500", kInt64),
         .limit = [](T t) { return limit::Int64Plain(t); }},
        {.job = "SampleRate.Parse.Int64.off", .formatter = preset(kS, kOff), .call = Parses("44 100", kInt64),
         .limit = [](T t) { return limit::Int64Ungrouped(t, ' '); }, .peers = PeerJob::ParseSampleRate,
         .userLocales = true},
        {.job = "SampleRate.Parse.Int64.on", .formatter = preset(kS, kOn), .call = Parses("44100", kInt64),
         .limit = [](T t) { return limit::Int64Plain(t); }},
        {.job = "Default.Parse.Int64.off", .formatter = preset(kD, kOff), .call = Parses("128000", kInt64),
         .limit = [](T t) { return limit::Int64Decimal(t, 0); }},
        {.job = "Default.Parse.Int64.on", .formatter = preset(kD, kOn), .call = Parses("128000", kInt64),
         .limit = [](T t) { return limit::Int64Plain(t); }},

        {.job = "BitRate.Parse.Double.off", .formatter = preset(kB, kOff), .call = Parses("128.5", kDouble),
         .limit = [](T t) { return limit::DoubleSixDigits(t, 1000.0); }},
        {.job = "BitRate.Parse.Double.on", .formatter = preset(kB, kOn), .call = Parses("128500", kDouble),
         .limit = plainDouble},
        {.job = "SampleRate.Parse.Double.off", .formatter = preset(kS, kOff), .call = Parses("44 100", kDouble),
         .limit = [](T t) { return limit::DoubleSixDigits(limit::WithoutSeparator(t, ' '), 1.0); }},
        {.job = "SampleRate.Parse.Double.on", .formatter = preset(kS, kOn), .call = Parses("44100", kDouble),
         .limit = plainDouble},
        {.job = "Default.Parse.Double.off", .formatter = preset(kD, kOff), .call = Parses("44.1", kDouble),
         .limit = [](T t) { return limit::DoubleSixDigits(t, 1.0); }},
        {.job = "Default.Parse.Double.on", .formatter = preset(kD, kOn), .call = Parses("44.100000000000001", kDouble),
         .limit = plainDouble},

        {.job = "BitRate.Parse.String.off", .formatter = preset(kB, kOff), .call = Parses("128.5", kString), .limit = same},
        {.job = "BitRate.Parse.String.on", .formatter = preset(kB, kOn), .call = Parses("128.5", kString), .limit = same},
        {.job = "SampleRate.Parse.String.off", .formatter = preset(kS, kOff), .call = Parses("44 100", kString),
         .limit = [](T t) { return Property(limit::WithoutSeparator(t, ' ')); }},
        {.job = "SampleRate.Parse.String.on", .formatter = preset(kS, kOn), .call = Parses("44 100", kString), .limit = same},
        {.job = "Default.Parse.String.off", .formatter = preset(kD, kOff), .call = Parses("hello", kString), .limit = same},
        {.job = "Default.Parse.String.on", .formatter = preset(kD, kOn), .call = Parses("hello", kString), .limit = same},

        // Library only, checked once against the straightforward formatter:
        // derived formatters and a custom separator pattern through the
        // expression engine, compared with the same binary built against an
        // earlier library.
        {.job = "Derived.SampleRate.FormatValue.Int64.off", .formatter = {&f.derivedSampleRate, preset(kS, kOff).reference, {}},
         .call = Formats(std::int64_t{44100}), .straightforward = Straightforward::Checked, .threads = false},
        {.job = "Derived.SampleRate.Parse.Int64.off", .formatter = {&f.derivedSampleRate, preset(kS, kOff).reference, {}},
         .call = Parses("44 100", kInt64), .straightforward = Straightforward::Checked, .threads = false},
        {.job = "Derived.BitRate.FormatValue.Int64.off", .formatter = {&f.derivedBitrate, preset(kB, kOff).reference, {}},
         .call = Formats(std::int64_t{128500}), .straightforward = Straightforward::Checked, .threads = false},
        {.job = "Derived.BitRate.Parse.Int64.off", .formatter = {&f.derivedBitrate, preset(kB, kOff).reference, {}},
         .call = Parses("128.5", kInt64), .straightforward = Straightforward::Checked, .threads = false},
        {.job = "WithUnit.SampleRate.FormatValue.Int64.off",
         .formatter = {&f.unitSampleRate, preset(kS, kOff).reference, WithUnit::kUnit}, .call = Formats(std::int64_t{44100}),
         .straightforward = Straightforward::Checked, .threads = false},
        {.job = "WithUnit.SampleRate.Parse.Int64.off",
         .formatter = {&f.unitSampleRate, preset(kS, kOff).reference, WithUnit::kUnit}, .call = Parses("44 100 Hz", kInt64),
         .straightforward = Straightforward::Checked, .threads = false},
        {.job = "CustomPattern.FormatValue.Int64.off", .formatter = {&f.customPattern, &f.customPatternReference, {}},
         .call = Formats(std::int64_t{44100}), .straightforward = Straightforward::Checked},
        {.job = "IndianPattern.FormatValue.Int64.off", .formatter = {&f.indianPattern, &f.indianPatternReference, {}},
         .call = Formats(std::int64_t{44100}), .straightforward = Straightforward::Checked},
        {.job = "EnginePattern.FormatValue.Int64.off", .formatter = {&f.enginePattern, &f.enginePatternReference, {}},
         .call = Formats(std::int64_t{44100}), .straightforward = Straightforward::Checked},

        // The floor of every call under a user's locale. Under a locale other
        // than the classic one, libstdc++ takes a process-wide mutex and
        // counts a shared reference for each copy.
        {.job = "GlobalLocale.Read", .call = CopiesGlobalLocale(), .straightforward = Straightforward::None,
         .userLocales = true},
    };

    // Texts from 1 KiB to 16 MiB. The straightforward forms stop where they
    // would exhaust the stack (std::regex recurses for every character) or
    // run for minutes (erasing separators one by one is quadratic).
    constexpr const char* kAnyText = "abcdefghijklmnopqrstuvwxyz0123456789 .,-";
    for (std::size_t size = std::size_t{1} << 10; size <= std::size_t{1} << 24; size *= 4) {
        const auto bytes = static_cast<std::int64_t>(size);
        const std::string suffix = "/" + std::to_string(size);
        const auto upTo = [size](std::size_t largest) {
            return size <= largest ? Straightforward::Measured : Straightforward::None;
        };
        const Straightforward regexFits = upTo(std::size_t{16} << 10);
        const Straightforward regexLookAheadFits = upTo(std::size_t{4} << 10);
        const Straightforward eraseLoopFits = upTo(std::size_t{64} << 10);
        rows.push_back({.job = "Default.FormatValue.String.long" + suffix, .formatter = preset(kD, kOff),
                        .call = Formats(RandomText(size, kAnyText, 40)), .straightforward = regexFits, .limit = copy,
                        .threads = false, .bytes = bytes});
        rows.push_back({.job = "Default.Parse.String.long" + suffix, .formatter = preset(kD, kOff),
                        .call = Parses(RandomText(size, kAnyText, 40), kString), .limit = same, .threads = false,
                        .bytes = bytes});
        rows.push_back({.job = "SampleRate.FormatValue.String.long" + suffix, .formatter = preset(kS, kOff),
                        .call = Formats(RandomText(size, "0123456789", 10)), .straightforward = regexLookAheadFits,
                        .limit = [](V v) { return limit::GroupTrailingDigits(v.GetString(), ' '); }, .threads = false,
                        .bytes = bytes});
        rows.push_back({.job = "SampleRate.UndoSeparator.long" + suffix, .formatter = preset(kS, kOff),
                        .call = UndoesSeparator(GroupedDigits(size)), .straightforward = eraseLoopFits,
                        .limit = [](T t) { return limit::WithoutSeparator(t, ' '); }, .threads = false,
                        .bytes = bytes});
        rows.push_back({.job = "SampleRate.Parse.String.long" + suffix, .formatter = preset(kS, kOff),
                        .call = Parses(GroupedDigits(size), kString), .straightforward = eraseLoopFits,
                        .limit = [](T t) { return Property(limit::WithoutSeparator(t, ' ')); }, .threads = false,
                        .bytes = bytes});
    }

    // Rotations: one locale against many, the presets' round trip and a
    // custom pattern; a few patterns against many. Library only: a rotation
    // is what the library keeps between calls.
    const auto locales = [](std::size_t count) {
        std::vector<std::locale> made;
        for (std::size_t i = 0; i < count; ++i)
            made.emplace_back(std::locale::classic(), new GroupingPunct);
        return made;
    };
    const auto patterns = [](std::size_t count) {
        std::vector<std::shared_ptr<const UIValueFormatter>> made;
        for (std::size_t k = 0; k < count; ++k) {
            auto formatter = std::make_shared<UIValueFormatter>();
            formatter->SetSeparator(R"(\d{1,3}(?=(\d{3})*$)|z)" + std::to_string(k), " ");
            made.push_back(std::move(formatter));
        }
        return made;
    };
    const std::shared_ptr<const UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    for (const std::size_t count : {std::size_t{1}, std::size_t{64}, std::size_t{300}, std::size_t{1000}})
        rows.push_back({.job = "Rotation.Locales." + std::to_string(count) + ".BitRate.RoundTrip.Int64",
                        .call = Rotates({.formatters = {bitrate}, .locales = locales(count),
                                         .value = Property(std::int64_t{128500}), .roundTrip = true}),
                        .straightforward = Straightforward::None, .threads = false});
    for (const std::size_t count : {std::size_t{1}, std::size_t{64}})
        rows.push_back({.job = "Rotation.Locales." + std::to_string(count) + ".CustomPattern.FormatValue.Int64",
                        .call = Rotates({.formatters = patterns(1), .locales = locales(count),
                                         .value = Property(std::int64_t{44100})}),
                        .straightforward = Straightforward::None, .threads = false});
    for (const std::size_t count : {std::size_t{2}, std::size_t{9}, std::size_t{64}})
        rows.push_back({.job = "Rotation.Patterns." + std::to_string(count) + ".FormatValue.Int64",
                        .call = Rotates({.formatters = patterns(count), .locales = {},
                                         .value = Property(std::int64_t{44100})}),
                        .straightforward = Straightforward::None, .threads = false});

    const std::vector<UserLocale> users = UserLocales();
    // clang-format on
    for (std::size_t i = 0, base = rows.size(); i < base; ++i)
        if (rows[i].userLocales)
            for (const UserLocale& user : users)
                rows.push_back(UnderUserLocale(rows[i], user));
    return rows;
}

#if defined(_MSC_VER) && !defined(__clang__)
#  define GUIINT_BENCH_NOINLINE __declspec(noinline)
#else
#  define GUIINT_BENCH_NOINLINE __attribute__((noinline))
#endif

// `calls` calls of a job's form, as the benchmark's loop makes them. Neither
// function is inlined: bench/instructions.sh has callgrind count inside
// CountedLoop and nowhere else, and write what it counted when CountedCalls
// returns (one option per function is all callgrind takes).
template <typename Call>
GUIINT_BENCH_NOINLINE void CountedLoop(const Call& call, std::int64_t calls)
{
    for (std::int64_t i = 0; i < calls; ++i) {
        auto result = call();
        benchmark::DoNotOptimize(result);
    }
}

template <typename Call>
GUIINT_BENCH_NOINLINE void CountedCalls(const Call& call, std::int64_t calls)
{
    CountedLoop(call, calls);
    benchmark::ClobberMemory();
}

// `calls` and 2 × `calls` calls from a frame at the start of a page of the
// stack, with a copy of the call's captures in it. The string functions of
// the C library take other paths near the end of a page, so without this a
// short text kept in place moves with the program's arguments and
// environment, and so does the count of a call.
template <typename Call>
GUIINT_BENCH_NOINLINE void CallsFromPageStart(const Call& call, std::int64_t calls)
{
    alignas(4096) volatile char pageStart = 0;
    const Call copy = call;
    CountedCalls(copy, calls);
    CountedCalls(copy, 2 * calls);
    pageStart = pageStart + 1;
}

// The library form of `row`'s job, checked and called once under the job's
// global locale, then `calls` and 2 × `calls` times in CountedCalls. The
// difference of the two counts is what `calls` calls cost, without the fixed
// costs of the process, the locale and the first call.
void CountJob(const Row& row, std::int64_t calls)
{
    Check(row);
    UseGlobalLocale(row.locale);
    WithLibrary(row, [calls](auto call) {
        {
            auto first = call();
            benchmark::DoNotOptimize(first);
        }
        CallsFromPageStart(call, calls);
    });
    UseGlobalLocale(nullptr);
}

// Each job named from `firstJob` to `lastJob` counted by CountJob, `calls`
// times (for a long text `calls` per KiB of it, at least once); its name,
// that number and the process that made the calls go to the standard output,
// in order. Where the heap puts a job's texts changes how many instructions
// the C library's string and copy functions take, so each job runs in a
// child process (but on Windows) that starts from the heap as it is once the
// jobs are made, and nothing before takes memory from the heap that depends
// on the jobs named or on what was printed.
int CountCalls(std::int64_t calls, char** firstJob, char** lastJob)
{
    static char output[BUFSIZ];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    const std::vector<Row> rows = Jobs();
    for (char** name = firstJob; name != lastJob; ++name) {
        const char* const job = *name;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.job == job; });
        if (row == rows.end()) {
            std::fprintf(stderr, "no job %s\n", job);
            return EXIT_FAILURE;
        }
        const std::int64_t kibibytes = std::max<std::int64_t>(1, row->bytes / 1024);
        const std::int64_t n = std::max<std::int64_t>(1, calls / kibibytes);
#if defined(_WIN32)
        CountJob(*row, n);
        const long long process = 0;
#else
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return EXIT_FAILURE;
        }
        if (child == 0) {
            CountJob(*row, n);
            std::fflush(stderr);
            _exit(EXIT_SUCCESS);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS) {
            std::fprintf(stderr, "%s: its calls failed\n", job);
            return EXIT_FAILURE;
        }
        const long long process = child;
#endif
        std::printf("%s\t%lld\t%lld\n", row->job.c_str(), static_cast<long long>(n), process);
        std::fflush(stdout);
    }
    return EXIT_SUCCESS;
}

} // namespace

// `GuiIntBench --count_calls=N JOB...` makes the calls bench/instructions.sh
// counts, and measures nothing; any other arguments go to the benchmark.
int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]).starts_with("--count_calls=")) {
        const std::string_view number = std::string_view(argv[1]).substr(std::string_view("--count_calls=").size());
        std::int64_t calls = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), calls);
        if (error != std::errc() || end != number.data() + number.size() || calls < 1) {
            std::fprintf(stderr, "--count_calls takes a number of calls, at least 1\n");
            return EXIT_FAILURE;
        }
        return CountCalls(calls, argv + 2, argv + argc);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const Row& row : Jobs())
        RegisterRow(row);
    guiint_bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    UseGlobalLocale(nullptr);
    benchmark::Shutdown();
    return 0;
}
