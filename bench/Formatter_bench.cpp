// FormatValue and Parse of the library beside the straightforward formatter
// (testing/) and the hand-written limit (HandWritten.h), job by job,
// in one run. Each job is registered three times under the names
// "<job>/library", "<job>/straightforward" and "<job>/limit"; before anything
// is measured the three are run once and must give the same result.

#include "HandWritten.h"
#include "testing/StraightforwardFormatter.h"
#include "TableReporter.h"

#include <Gui/Interfaces/UIValueFormatter.h>

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

template <typename Call>
void Register(const std::string& name, Call call, bool threads, std::int64_t bytes = 0)
{
    auto* benchmark = benchmark::RegisterBenchmark(name.c_str(), [call, bytes](benchmark::State& state) {
        for (auto _ : state) {
            auto result = call();
            benchmark::DoNotOptimize(result);
        }
        state.SetItemsProcessed(state.iterations());
        if (bytes != 0)
            state.SetBytesProcessed(state.iterations() * bytes);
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
    RegisterLongJobs();
    guiint_bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
