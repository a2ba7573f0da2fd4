// FormatValue and Parse of the library beside the straightforward formatter
// (testing/) and the hand-written limit (HandWritten.h), job by job,
// in one run. Each job is registered three times under the names
// "<job>/library", "<job>/straightforward" and "<job>/limit"; before anything
// is measured the three are run once and must give the same result.

#include "HandWritten.h"
#include "testing/Locales.h"
#include "testing/StraightforwardFormatter.h"
#include "TableReporter.h"
#include "peers/Peers.h"

#include <Gui/Interfaces/UIValueFormatter.h>

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace {

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;
using testsupport::StraightforwardFormatter;

// A formatter whose UndoSeparator can be called on its own.
class ExposedFormatter : public UIValueFormatter {
public:
    explicit ExposedFormatter(const UIValueFormatter& settings) : UIValueFormatter(settings) {}
    using UIValueFormatter::UndoSeparator;
};

enum class Preset { Bitrate, SampleRate, Default };

const char* PresetName(Preset preset)
{
    switch (preset) {
    case Preset::Bitrate:
        return "BitRate";
    case Preset::SampleRate:
        return "SampleRate";
    default:
        return "Default";
    }
}

// One formatter of each preset and mode, shared by every thread of a run as
// the contract allows for the const operations.
struct Formatters {
    UIValueFormatter library[3][2];
    StraightforwardFormatter straightforward[3][2];

    Formatters()
    {
        const std::unique_ptr<UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
        const std::unique_ptr<UIValueFormatter> sampleRate(Quillon::Gui::CreateSampleRateUIValueFormatter());
        const UIValueFormatter presets[3] = {*bitrate, *sampleRate, UIValueFormatter()};
        const StraightforwardFormatter references[3] = {StraightforwardFormatter::Bitrate(),
                                                        StraightforwardFormatter::SampleRate(),
                                                        StraightforwardFormatter()};
        for (int p = 0; p < 3; ++p)
            for (int regional = 0; regional < 2; ++regional) {
                library[p][regional] = presets[p];
                library[p][regional].UseRegionalSettings(regional != 0);
                straightforward[p][regional] = references[p];
                straightforward[p][regional].UseRegionalSettings(regional != 0);
            }
    }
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

// Registers the three forms of one job after checking that they agree. A
// null straightforward form is one that cannot run at that size.
template <typename Library, typename Straightforward, typename Limit>
void Job(const std::string& job, Library library, Straightforward straightforward, Limit limit, bool threads,
         bool withStraightforward = true, std::int64_t bytes = 0)
{
    const std::string expected = Canonical(library());
    const bool limitAgrees = Canonical(limit()) == expected;
    const bool straightforwardAgrees = !withStraightforward || Canonical(straightforward()) == expected;
    if (!limitAgrees || !straightforwardAgrees) {
        std::fprintf(stderr, "%s: the %s form gives another result than the library\n", job.c_str(),
                     limitAgrees ? "straightforward" : "limit");
        std::exit(EXIT_FAILURE);
    }
    Register(job + "/library", library, threads, bytes);
    if (withStraightforward)
        Register(job + "/straightforward", straightforward, threads, bytes);
    Register(job + "/limit", limit, threads, bytes);
}

std::string JobName(Preset preset, const char* operation, const char* kind, bool regional)
{
    return std::string(PresetName(preset)) + "." + operation + "." + kind + (regional ? ".on" : ".off");
}

void RegisterShortJobs()
{
    const Formatters& f = Shared();
    constexpr int kB = static_cast<int>(Preset::Bitrate);
    constexpr int kS = static_cast<int>(Preset::SampleRate);
    constexpr int kD = static_cast<int>(Preset::Default);
    for (const bool regional : {false, true}) {
        const int r = regional ? 1 : 0;
        const auto& lb = f.library[kB][r];
        const auto& ls = f.library[kS][r];
        const auto& ld = f.library[kD][r];
        const auto& sb = f.straightforward[kB][r];
        const auto& ss = f.straightforward[kS][r];
        const auto& sd = f.straightforward[kD][r];

        // FormatValue, Int64.
        {
            const Property v(std::int64_t{128500});
            Job(JobName(Preset::Bitrate, "FormatValue", "Int64", regional), [&lb, v] { return lb.FormatValue(v); },
                [&sb, v] { return sb.FormatValue(v); },
                [v, regional] { return regional ? limit::Int64Text(v.GetInt64()) : limit::Int64Scaled(v.GetInt64(), 3, '.'); },
                true);
        }
        {
            const Property v(std::int64_t{44100});
            Job(JobName(Preset::SampleRate, "FormatValue", "Int64", regional), [&ls, v] { return ls.FormatValue(v); },
                [&ss, v] { return ss.FormatValue(v); },
                [v, regional] { return regional ? limit::Int64Text(v.GetInt64()) : limit::Int64Grouped(v.GetInt64(), ' '); },
                true);
        }
        {
            const Property v(std::int64_t{128000});
            Job(JobName(Preset::Default, "FormatValue", "Int64", regional), [&ld, v] { return ld.FormatValue(v); },
                [&sd, v] { return sd.FormatValue(v); }, [v] { return limit::Int64Text(v.GetInt64()); }, true);
        }

        // FormatValue, Double.
        {
            const Property v(128500.0);
            Job(JobName(Preset::Bitrate, "FormatValue", "Double", regional), [&lb, v] { return lb.FormatValue(v); },
                [&sb, v] { return sb.FormatValue(v); },
                [v, regional] {
                    if (regional)
                        return limit::DoubleText(v.GetDouble(), 17);
                    const std::string shown = limit::DoubleText(v.GetDouble(), 6);
                    return limit::DoubleText(limit::ReadDouble(shown) / 1000.0, 6);
                },
                true);
        }
        {
            const Property v(44100.0);
            Job(JobName(Preset::SampleRate, "FormatValue", "Double", regional), [&ls, v] { return ls.FormatValue(v); },
                [&ss, v] { return ss.FormatValue(v); },
                [v, regional] {
                    return regional ? limit::DoubleText(v.GetDouble(), 17)
                                    : limit::GroupTrailingDigits(limit::DoubleText(v.GetDouble(), 6), ' ');
                },
                true);
        }
        {
            const Property v(44.1);
            Job(JobName(Preset::Default, "FormatValue", "Double", regional), [&ld, v] { return ld.FormatValue(v); },
                [&sd, v] { return sd.FormatValue(v); },
                [v, regional] { return limit::DoubleText(v.GetDouble(), regional ? 17 : 6); }, true);
        }

        // FormatValue, String.
        {
            const Property v("128500");
            Job(JobName(Preset::Bitrate, "FormatValue", "String", regional), [&lb, v] { return lb.FormatValue(v); },
                [&sb, v] { return sb.FormatValue(v); }, [v] { return std::string(v.GetString()); }, true);
        }
        {
            const Property v("44100");
            Job(JobName(Preset::SampleRate, "FormatValue", "String", regional), [&ls, v] { return ls.FormatValue(v); },
                [&ss, v] { return ss.FormatValue(v); },
                [v, regional] {
                    return regional ? std::string(v.GetString()) : limit::GroupTrailingDigits(v.GetString(), ' ');
                },
                true);
        }
        {
            const Property v("hello");
            Job(JobName(Preset::Default, "FormatValue", "String", regional), [&ld, v] { return ld.FormatValue(v); },
                [&sd, v] { return sd.FormatValue(v); }, [v] { return std::string(v.GetString()); }, true);
        }

        // Parse, Int64: the texts FormatValue shows in that mode.
        {
            const std::string t = regional ? "128500" : "128.5";
            Job(JobName(Preset::Bitrate, "Parse", "Int64", regional), [&lb, t] { return lb.Parse(t, PropertyTypes::Int64); },
                [&sb, t] { return sb.Parse(t, PropertyTypes::Int64); },
                [t, regional] { return regional ? limit::Int64Plain(t) : limit::Int64Decimal(t, 3); }, true);
        }
        {
            const std::string t = regional ? "44100" : "44 100";
            Job(JobName(Preset::SampleRate, "Parse", "Int64", regional),
                [&ls, t] { return ls.Parse(t, PropertyTypes::Int64); },
                [&ss, t] { return ss.Parse(t, PropertyTypes::Int64); },
                [t, regional] { return regional ? limit::Int64Plain(t) : limit::Int64Ungrouped(t, ' '); }, true);
        }
        {
            const std::string t = "128000";
            Job(JobName(Preset::Default, "Parse", "Int64", regional), [&ld, t] { return ld.Parse(t, PropertyTypes::Int64); },
                [&sd, t] { return sd.Parse(t, PropertyTypes::Int64); },
                [t, regional] { return regional ? limit::Int64Plain(t) : limit::Int64Decimal(t, 0); }, true);
        }

        // Parse, Double.
        {
            const std::string t = regional ? "128500" : "128.5";
            Job(JobName(Preset::Bitrate, "Parse", "Double", regional),
                [&lb, t] { return lb.Parse(t, PropertyTypes::Double); },
                [&sb, t] { return sb.Parse(t, PropertyTypes::Double); },
                [t, regional] {
                    return regional ? Property(limit::ReadDouble(t)) : limit::DoubleSixDigits(t, 1000.0);
                },
                true);
        }
        {
            const std::string t = regional ? "44100" : "44 100";
            Job(JobName(Preset::SampleRate, "Parse", "Double", regional),
                [&ls, t] { return ls.Parse(t, PropertyTypes::Double); },
                [&ss, t] { return ss.Parse(t, PropertyTypes::Double); },
                [t, regional] {
                    return regional ? Property(limit::ReadDouble(t))
                                    : limit::DoubleSixDigits(limit::WithoutSeparator(t, ' '), 1.0);
                },
                true);
        }
        {
            const std::string t = regional ? "44.100000000000001" : "44.1";
            Job(JobName(Preset::Default, "Parse", "Double", regional),
                [&ld, t] { return ld.Parse(t, PropertyTypes::Double); },
                [&sd, t] { return sd.Parse(t, PropertyTypes::Double); },
                [t, regional] { return regional ? Property(limit::ReadDouble(t)) : limit::DoubleSixDigits(t, 1.0); },
                true);
        }

        // Parse, String.
        {
            const std::string t = "128.5";
            Job(JobName(Preset::Bitrate, "Parse", "String", regional),
                [&lb, t] { return lb.Parse(t, PropertyTypes::String); },
                [&sb, t] { return sb.Parse(t, PropertyTypes::String); }, [t] { return Property(t); }, true);
        }
        {
            const std::string t = "44 100";
            Job(JobName(Preset::SampleRate, "Parse", "String", regional),
                [&ls, t] { return ls.Parse(t, PropertyTypes::String); },
                [&ss, t] { return ss.Parse(t, PropertyTypes::String); },
                [t, regional] { return Property(regional ? t : limit::WithoutSeparator(t, ' ')); }, true);
        }
        {
            const std::string t = "hello";
            Job(JobName(Preset::Default, "Parse", "String", regional),
                [&ld, t] { return ld.Parse(t, PropertyTypes::String); },
                [&sd, t] { return sd.Parse(t, PropertyTypes::String); }, [t] { return Property(t); }, true);
        }
    }
}

// The four jobs of the presets, done by each peer. Its result must be the
// library's before it is measured. A parsed number is measured as the
// Property a control stores, as the library and the limit give it.
void RegisterPeers()
{
    const Formatters& f = Shared();
    const auto check = [](const std::string& name, const std::string& library, const std::string& peer) {
        if (library == peer)
            return;
        std::fprintf(stderr, "%s gives another result than the library\n", name.c_str());
        std::exit(EXIT_FAILURE);
    };
    // One preset's two jobs for one peer: the value it shows and the text it
    // reads, each checked against the library before it is measured.
    const auto addJobs = [&](const std::string& id, Preset preset, std::int64_t value, const std::string& text,
                             std::string (*format)(std::int64_t), std::int64_t (*parse)(const std::string&)) {
        const auto& library = f.library[static_cast<int>(preset)][0];
        if (format != nullptr) {
            const std::string job = JobName(preset, "FormatValue", "Int64", false) + id;
            check(job, library.FormatValue(Property(value)), format(value));
            Register(job, [format, value] { return format(value); }, false);
        }
        if (parse != nullptr) {
            const std::string job = JobName(preset, "Parse", "Int64", false) + id;
            check(job, Canonical(library.Parse(text, PropertyTypes::Int64)), Canonical(Property(parse(text))));
            Register(job, [parse, text] { return Property(parse(text)); }, false);
        }
    };
    for (const peers::Peer& peer : peers::Available()) {
        const std::string id = std::string("/") + peer.id;
        addJobs(id, Preset::SampleRate, 44100, "44 100", peer.formatSampleRate, peer.parseSampleRate);
        addJobs(id, Preset::Bitrate, 128500, "128.5", peer.formatBitrate, peer.parseBitrate);
    }
}

// A formatter of a derived class that replaces nothing: it takes the staged
// calls through the virtual transforms, as any derived formatter does.
class Derived : public UIValueFormatter {
public:
    explicit Derived(const UIValueFormatter& settings) : UIValueFormatter(settings) {}
};

// A derived formatter that shows a unit behind the number.
class WithUnit : public UIValueFormatter {
public:
    explicit WithUnit(const UIValueFormatter& settings) : UIValueFormatter(settings) {}

protected:
    std::string DoSuffix(const std::string& text) const override { return text + " Hz"; }
    std::string UndoSuffix(const std::string& text) const override
    {
        return text.ends_with(" Hz") ? text.substr(0, text.size() - 3) : text;
    }
};

// Library-only jobs that the straightforward formatter checks once: derived
// formatters, a custom separator pattern through the expression engine,
// regional settings, and the four preset jobs under a grouping global
// locale. The ".grouping" jobs compare with the same jobs under the classic
// locale; the others with the same binary built against an earlier library.
void RegisterOtherJobs()
{
    const Formatters& f = Shared();
    const auto& bitrate = f.library[static_cast<int>(Preset::Bitrate)][0];
    const auto& sampleRate = f.library[static_cast<int>(Preset::SampleRate)][0];
    const auto& bitrateReference = f.straightforward[static_cast<int>(Preset::Bitrate)][0];
    const auto& sampleRateReference = f.straightforward[static_cast<int>(Preset::SampleRate)][0];

    static const Derived derivedSampleRate(sampleRate);
    static const Derived derivedBitrate(bitrate);
    static const WithUnit unitSampleRate(sampleRate);
    static UIValueFormatter custom = sampleRate;
    static StraightforwardFormatter customReference = sampleRateReference;
    // The sample-rate pattern spelt with a capturing group: the same groups,
    // found by the expression engine.
    const std::string customPattern = R"(\d{1,3}(?=(\d{3})*$))";
    custom.SetSeparator(customPattern, " ");
    customReference.SetSeparator(customPattern, " ");

    const auto only = [](const std::string& job, auto library, auto reference, bool threads,
                         const std::locale* locale = nullptr) {
        UseGlobalLocale(locale);
        const std::string got = Canonical(library());
        const std::string expected = Canonical(reference());
        UseGlobalLocale(nullptr);
        if (got != expected) {
            std::fprintf(stderr, "%s: the library gives %s, the straightforward formatter %s\n", job.c_str(),
                         got.c_str(), expected.c_str());
            std::exit(EXIT_FAILURE);
        }
        Register(job + "/library", library, threads, 0, locale);
    };
    const Property sampleRateValue(std::int64_t{44100});
    const Property bitrateValue(std::int64_t{128500});
    const std::string sampleRateText = "44 100";
    const std::string bitrateText = "128.5";

    only("Derived.SampleRate.FormatValue.Int64.off", [sampleRateValue] { return derivedSampleRate.FormatValue(sampleRateValue); },
         [&sampleRateReference, sampleRateValue] { return sampleRateReference.FormatValue(sampleRateValue); }, false);
    only("Derived.SampleRate.Parse.Int64.off",
         [sampleRateText] { return derivedSampleRate.Parse(sampleRateText, PropertyTypes::Int64); },
         [&sampleRateReference, sampleRateText] { return sampleRateReference.Parse(sampleRateText, PropertyTypes::Int64); },
         false);
    only("Derived.BitRate.FormatValue.Int64.off", [bitrateValue] { return derivedBitrate.FormatValue(bitrateValue); },
         [&bitrateReference, bitrateValue] { return bitrateReference.FormatValue(bitrateValue); }, false);
    only("Derived.BitRate.Parse.Int64.off",
         [bitrateText] { return derivedBitrate.Parse(bitrateText, PropertyTypes::Int64); },
         [&bitrateReference, bitrateText] { return bitrateReference.Parse(bitrateText, PropertyTypes::Int64); }, false);
    only("WithUnit.SampleRate.FormatValue.Int64.off", [sampleRateValue] { return unitSampleRate.FormatValue(sampleRateValue); },
         [&sampleRateReference, sampleRateValue] { return sampleRateReference.FormatValue(sampleRateValue) + " Hz"; },
         false);
    only("WithUnit.SampleRate.Parse.Int64.off",
         [] { return unitSampleRate.Parse("44 100 Hz", PropertyTypes::Int64); },
         [&sampleRateReference, sampleRateText] { return sampleRateReference.Parse(sampleRateText, PropertyTypes::Int64); },
         false);
    only("CustomPattern.FormatValue.Int64.off", [sampleRateValue] { return custom.FormatValue(sampleRateValue); },
         [sampleRateValue] { return customReference.FormatValue(sampleRateValue); }, true);

    const std::locale* grouping = &GroupingLocale();
    only("SampleRate.FormatValue.Int64.off.grouping", [&sampleRate, sampleRateValue] { return sampleRate.FormatValue(sampleRateValue); },
         [&sampleRateReference, sampleRateValue] { return sampleRateReference.FormatValue(sampleRateValue); }, true,
         grouping);
    only("SampleRate.Parse.Int64.off.grouping",
         [&sampleRate, sampleRateText] { return sampleRate.Parse(sampleRateText, PropertyTypes::Int64); },
         [&sampleRateReference, sampleRateText] { return sampleRateReference.Parse(sampleRateText, PropertyTypes::Int64); },
         true, grouping);
    only("BitRate.FormatValue.Int64.off.grouping", [&bitrate, bitrateValue] { return bitrate.FormatValue(bitrateValue); },
         [&bitrateReference, bitrateValue] { return bitrateReference.FormatValue(bitrateValue); }, true, grouping);
    only("BitRate.Parse.Int64.off.grouping",
         [&bitrate, bitrateText] { return bitrate.Parse(bitrateText, PropertyTypes::Int64); },
         [&bitrateReference, bitrateText] { return bitrateReference.Parse(bitrateText, PropertyTypes::Int64); }, true,
         grouping);

    // What any code pays that reads the global locale: one copy of it. Under
    // a locale other than the classic one, libstdc++ takes a process-wide
    // mutex and counts a shared reference for each copy.
    Register("GlobalLocale.Read/library", [] { return std::locale(); }, true);
    Register("GlobalLocale.Read.grouping/library", [] { return std::locale(); }, true, 0, grouping);

    // The same under glibc's own German locale, as a desktop application
    // installs it: "." groups digits, "," is the mark. The sample-rate
    // preset shows 44100 as "44.100", which its Parse reads back.
    static const std::optional<std::locale> german = testsupport::SystemLocale("de_DE");
    if (!german) {
        std::fprintf(stderr, "no locale de_DE.UTF-8 (scripts/setup-deps.sh bench makes it): its jobs are left out\n");
        return;
    }
    const std::locale* user = &*german;
    const std::string germanSampleRateText = "44.100";
    only("SampleRate.FormatValue.Int64.off.de_DE", [&sampleRate, sampleRateValue] { return sampleRate.FormatValue(sampleRateValue); },
         [&sampleRateReference, sampleRateValue] { return sampleRateReference.FormatValue(sampleRateValue); }, true,
         user);
    only("SampleRate.Parse.Int64.off.de_DE",
         [&sampleRate, germanSampleRateText] { return sampleRate.Parse(germanSampleRateText, PropertyTypes::Int64); },
         [&sampleRateReference, germanSampleRateText] {
             return sampleRateReference.Parse(germanSampleRateText, PropertyTypes::Int64);
         },
         true, user);
    only("BitRate.FormatValue.Int64.off.de_DE", [&bitrate, bitrateValue] { return bitrate.FormatValue(bitrateValue); },
         [&bitrateReference, bitrateValue] { return bitrateReference.FormatValue(bitrateValue); }, true, user);
    only("BitRate.Parse.Int64.off.de_DE",
         [&bitrate, bitrateText] { return bitrate.Parse(bitrateText, PropertyTypes::Int64); },
         [&bitrateReference, bitrateText] { return bitrateReference.Parse(bitrateText, PropertyTypes::Int64); }, true,
         user);
    Register("GlobalLocale.Read.de_DE/library", [] { return std::locale(); }, true, 0, user);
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

// Texts from 1 KiB to 16 MiB. The straightforward forms stop where they
// would exhaust the stack (std::regex recurses for every character) or run
// for minutes (erasing separators one by one is quadratic).
void RegisterLongJobs()
{
    const Formatters& f = Shared();
    const auto& defaultLibrary = f.library[static_cast<int>(Preset::Default)][0];
    const auto& defaultReference = f.straightforward[static_cast<int>(Preset::Default)][0];
    const auto& sampleLibrary = f.library[static_cast<int>(Preset::SampleRate)][0];
    const auto& sampleReference = f.straightforward[static_cast<int>(Preset::SampleRate)][0];
    static const ExposedFormatter exposedSample(sampleLibrary);

    for (std::size_t size = std::size_t{1} << 10; size <= std::size_t{1} << 24; size *= 4) {
        const auto bytes = static_cast<std::int64_t>(size);
        const std::string suffix = "/" + std::to_string(size);
        const bool regexFits = size <= (std::size_t{16} << 10);
        const bool regexLookAheadFits = size <= (std::size_t{4} << 10);
        const bool eraseLoopFits = size <= (std::size_t{64} << 10);

        {
            const Property v(RandomText(size, "abcdefghijklmnopqrstuvwxyz0123456789 .,-", 40));
            Job("Default.FormatValue.String.long" + suffix, [&defaultLibrary, v] { return defaultLibrary.FormatValue(v); },
                [&defaultReference, v] { return defaultReference.FormatValue(v); },
                [v] { return std::string(v.GetString()); }, false, regexFits, bytes);
        }
        {
            const std::string t = RandomText(size, "abcdefghijklmnopqrstuvwxyz0123456789 .,-", 40);
            Job("Default.Parse.String.long" + suffix,
                [&defaultLibrary, t] { return defaultLibrary.Parse(t, PropertyTypes::String); },
                [&defaultReference, t] { return defaultReference.Parse(t, PropertyTypes::String); },
                [t] { return Property(t); }, false, true, bytes);
        }
        {
            const Property v(RandomText(size, "0123456789", 10));
            Job("SampleRate.FormatValue.String.long" + suffix, [&sampleLibrary, v] { return sampleLibrary.FormatValue(v); },
                [&sampleReference, v] { return sampleReference.FormatValue(v); },
                [v] { return limit::GroupTrailingDigits(v.GetString(), ' '); }, false, regexLookAheadFits, bytes);
        }
        {
            const std::string t = GroupedDigits(size);
            Job("SampleRate.UndoSeparator.long" + suffix, [t] { return exposedSample.UndoSeparator(t); },
                [&sampleReference, t] { return sampleReference.UndoSeparator(t); },
                [t] { return limit::WithoutSeparator(t, ' '); }, false, eraseLoopFits, bytes);
        }
        {
            const std::string t = GroupedDigits(size);
            Job("SampleRate.Parse.String.long" + suffix,
                [&sampleLibrary, t] { return sampleLibrary.Parse(t, PropertyTypes::String); },
                [&sampleReference, t] { return sampleReference.Parse(t, PropertyTypes::String); },
                [t] { return Property(limit::WithoutSeparator(t, ' ')); }, false, eraseLoopFits, bytes);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterShortJobs();
    RegisterPeers();
    RegisterOtherJobs();
    RegisterLongJobs();
    guiint_bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    UseGlobalLocale(nullptr);
    benchmark::Shutdown();
    return 0;
}
