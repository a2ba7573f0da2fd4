// The library against the straightforward formatter (testing/): the same
// settings, values and texts must give the same texts, the same values and
// the same exception types, whatever shortcut the library takes. The cases
// are generated from a fixed seed for each shard, so a failure reproduces.

#include "testing/TestSupport.h"
#include "testing/StraightforwardFormatter.h"

#include <Gui/Interfaces/UIValueFormatter.h>

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;
using testsupport::Describe;
using testsupport::Quoted;

// Cases per locale: a million in all over the locales below, in shards of
// kCasesPerShard that run as tests of their own. Sanitizer builds run a tenth
// of each shard.
#if defined(GUIINT_DIFFERENTIAL_FEWER_CASES)
constexpr int kCaseDivisor = 10;
#else
constexpr int kCaseDivisor = 1;
#endif
// A locale gets share * 1000 / kCasesPerShard shards in integer division, so a share should be a
// multiple of 20: a share of 100 gives 5 shards, while one of 10 would give none and the locale
// would go untested.
constexpr int kCasesPerShard = 20'000;
// One Settings serves this many cases before the next is drawn. A full shard of 20,000 cases thus
// goes through 625 settings.
constexpr int kCasesPerSetting = 32;

// A derived class that replaces nothing: it takes the staged virtual calls,
// which a plain UIValueFormatter skips. Both must give the same results.
class StagedFormatter : public UIValueFormatter {
public:
    explicit StagedFormatter(const UIValueFormatter& settings) : UIValueFormatter(settings) {}
};

// Three formatters holding one configuration: the library's, the reference it is measured against,
// and the derived copy. The description goes into failure messages, so it has to name whatever
// MakeSettings chose.
struct Settings {
    std::string description;
    UIValueFormatter library;
    testsupport::PrecompiledFormatter reference;
    // Copied from the library member, which must stay declared above it: members are initialized
    // in declaration order. MakeSettings supplies just the first three members and leaves this one
    // to its initializer.
    StagedFormatter staged{library};
};

// Draws settings, values and texts from a single random engine. Since each choice advances that
// engine, adding, removing or moving a draw, or changing the length of a table, changes the cases
// that follow it for the same seed.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    // Gives a number from 0 to n - 1. n must be at least 1: for 0 the bound n - 1 wraps round to
    // the largest std::size_t.
    std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }
    // Picks each entry with equal chance, so an entry repeated in a table is a weight: in kScales,
    // 0 and 3 stand three times each among 17 entries and come up three times as often as the
    // others.
    template <typename T, std::size_t N>
    const T& Pick(const T (&choices)[N])
    {
        return choices[Below(N)];
    }

    // Makes every setting twice, on the library's formatter and on the reference, with the same
    // arguments. A setting added to one side alone would show up as differences in nearly every
    // case that uses it.
    Settings MakeSettings()
    {
        static const std::int32_t kScales[] = {0, 0, 0, 1, 2, 3, 3, 3, 6, 11, 17, 20, -1, -3, 39, -38, 40};
        // Points of more than one byte, among them ones that begin with a
        // locale's group separator.
        static const char* const kPoints[] = {"", ".", ".", ",", "::", " ", "e", "..", ", "};
        // Besides usable patterns there are two that are not valid regular expressions, an
        // unclosed group and a{2,1} with its bounds reversed, and some that can match empty text,
        // such as \d* and x?. The SetSeparator calls below run outside Capture, so an exception
        // from them would end the test instead of being compared; one thrown while formatting or
        // parsing is compared.
        static const char* const kPatterns[] = {"(.+)",
                                                R"(\d{1,3}(?=(?:\d{3})*$))",
                                                R"((\d)\d)",
                                                R"(^\d|\d\d)",
                                                R"(\d*)",
                                                R"(\d{1,3})",
                                                "[0-9]+",
                                                R"(\d{1,3}(?=(\d{3})+$))",
                                                R"(\b\d)",
                                                ".",
                                                "(",
                                                "a{2,1}",
                                                "[[:digit:]]{2}",
                                                "x?",
                                                "(.+)$",
                                                R"(\d{1,2}(?=(?:\d{2})*\d{3}$)|\d{1,3}$)",
                                                R"([0-9]{1,3}(?=([0-9]{3})*(?![0-9])))"};
        // Some separators are hard to tell from the number itself, such as a point, a comma or the
        // digit 0. The empty one joins groups with nothing between them, and others are longer
        // than one byte.
        static const char* const kSeparators[] = {"", " ", " ", "-", ", ", "..", "ab", ".", "\xc2\xa0", ",", "0"};

        std::unique_ptr<UIValueFormatter> library;
        testsupport::StraightforwardFormatter reference;
        std::ostringstream description;
        // The four sources are equally likely. The presets replace the reference as a whole, while
        // the third case leaves both sides as they were constructed.
        switch (Below(4)) {
        case 0:
            library.reset(Quillon::Gui::CreateBitrateUIValueFormatter());
            reference = testsupport::StraightforwardFormatter::Bitrate();
            description << "bit-rate preset";
            break;
        case 1:
            library.reset(Quillon::Gui::CreateSampleRateUIValueFormatter());
            reference = testsupport::StraightforwardFormatter::SampleRate();
            description << "sample-rate preset";
            break;
        case 2:
            library = std::make_unique<UIValueFormatter>();
            description << "default settings";
            break;
        default: {
            library = std::make_unique<UIValueFormatter>();
            const std::int32_t scale = Pick(kScales);
            const std::string point = Pick(kPoints);
            const std::string pattern = Pick(kPatterns);
            const std::string separator = Pick(kSeparators);
            library->SetScale(scale, point);
            reference.SetScale(scale, point);
            library->SetSeparator(pattern, separator);
            reference.SetSeparator(pattern, separator);
            description << "scale " << scale << " point " << Quoted(point) << " pattern " << Quoted(pattern)
                        << " separator " << Quoted(separator);
            break;
        }
        }
        // Applies to any of the four sources, presets included. Both "auto" and "12" are also
        // among the tokens of MakeText, so parsing does meet them. The text 12 would read as a
        // number too, yet it is mapped to 12.5, so a lookup that is passed over gives a different
        // value.
        if (OneIn(4)) {
            library->AddMarkerValue(Property(std::int64_t{0}), "auto");
            reference.AddMarkerValue(Property(std::int64_t{0}), "auto");
            library->AddMarkerValue(Property(0.5), "half");
            reference.AddMarkerValue(Property(0.5), "half");
            library->AddPreparsedValue("auto", Property(std::int64_t{0}));
            reference.AddPreparsedValue("auto", Property(std::int64_t{0}));
            library->AddPreparsedValue("12", Property(12.5));
            reference.AddPreparsedValue("12", Property(12.5));
            description << ", markers and preparsed values";
        }
        // Drawn apart from the other choices and set on both sides even when false, so the outcome
        // does not rest on either side's default.
        const bool regional = OneIn(3);
        library->UseRegionalSettings(regional);
        reference.UseRegionalSettings(regional);
        description << (regional ? ", regional settings on" : ", regional settings off");
        // The library's formatter is copied into the result, as the unique_ptr dies here. The
        // precompiled reference is made from the finished one, so every setting has to be made
        // before this line.
        return Settings{description.str(), *library, testsupport::PrecompiledFormatter(reference)};
    }

    // A quarter of the values come from the table, a quarter are raw 64-bit patterns, which are
    // mostly very large, and half have a length chosen first, so that short numbers are common
    // too.
    std::int64_t MakeInt64()
    {
        // Besides everyday rates the table holds both ends of the range. The smallest value has no
        // positive counterpart in 64 bits, so code that negates before writing digits meets its
        // edge case here.
        static const std::int64_t kCommon[] = {0,
                                               1,
                                               -1,
                                               8000,
                                               11025,
                                               22050,
                                               44100,
                                               48000,
                                               96000,
                                               192000,
                                               32000,
                                               128000,
                                               128500,
                                               320000,
                                               1411200,
                                               1001,
                                               100,
                                               -500,
                                               50,
                                               std::numeric_limits<std::int64_t>::min(),
                                               std::numeric_limits<std::int64_t>::max()};
        switch (Below(4)) {
        case 0:
            return Pick(kCommon);
        case 1:
            return static_cast<std::int64_t>(random_());
        default: {
            // A random number of digits, often with zeros at the end.
            std::int64_t magnitude = 1;
            // At most 18, so magnitude reaches 10^18 and the value stays below 2 * 10^18, which
            // fits in a signed 64-bit integer. With 4 the value lies between 10000 and 19999; with
            // 0 it is 1.
            const std::size_t digits = Below(19);
            for (std::size_t i = 0; i < digits; ++i)
                magnitude *= 10;
            std::int64_t value = static_cast<std::int64_t>(Below(static_cast<std::size_t>(magnitude))) + magnitude;
            // Rounds down to a multiple of 1, 10, 100 or 1000: 14327 with a drawn 2 becomes 14300.
            // A value smaller than the divisor becomes 0.
            if (OneIn(2))
                value -= value % static_cast<std::int64_t>(std::pow(10, Below(4)));
            return OneIn(4) ? -value : value;
        }
        }
    }

    // One fifth of the values come from the table, one fifth are raw bit patterns, one fifth are
    // fractions with an exact binary form, and two fifths are spread over many powers of ten.
    double MakeDouble()
    {
        // Includes both signs of zero, infinity and NaN, the limits of the type, and numbers that
        // gain a digit when rounded, as 999999.5 does when it goes to 1000000.
        static const double kCommon[] = {0.0,
                                         -0.0,
                                         0.1,
                                         2.5,
                                         44.1,
                                         128.5,
                                         1234567,
                                         1e21,
                                         1e-5,
                                         -5,
                                         1.0 / 3,
                                         999999.5,
                                         9.999995,
                                         0.00012345,
                                         123456.5,
                                         1e16,
                                         1e17,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN(),
                                         -std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::denorm_min(),
                                         std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::lowest(),
                                         std::numeric_limits<double>::min()};
        switch (Below(5)) {
        case 0:
            return Pick(kCommon);
        case 1:
            // Any 64 bits form some double, so this also yields subnormal numbers and NaNs with
            // unusual payloads, which arithmetic seldom produces.
            return std::bit_cast<double>(random_());
        case 2:
            // Dividing a number below ten million by a power of two up to 2048 is exact, so the
            // decimal expansion ends: 44100 / 8 is 5512.5. Such values can fall exactly halfway
            // between two shorter decimals and test how ties are rounded.
            return static_cast<double>(MakeInt64() % 10'000'000) / static_cast<double>(1 << Below(12));
        default: {
            const double mantissa = std::uniform_real_distribution<double>(-10, 10)(random_);
            // The exponent runs from -30 to 30, so small and large magnitudes are equally common,
            // which a uniform draw over the whole range would not give.
            return mantissa * std::pow(10.0, static_cast<int>(Below(61)) - 30);
        }
        }
    }

    // A third of the texts are tokens chosen for an edge, the rest are random characters that
    // resemble a number.
    std::string MakeText()
    {
        // Many tokens come in pairs on either side of a limit: 9223372036854775807 is the largest
        // 64-bit integer and the next token is one more. 1e400 is too large for a double, 1e-400
        // too small, and 4e-320 is subnormal. Others place signs, exponents, spaces or group marks
        // where a number may or may not have them.
        static const char* const kTokens[] = {"+-5",
                                              "-",
                                              "+",
                                              "",
                                              " ",
                                              "   ",
                                              "1e",
                                              "1e+",
                                              "1E-",
                                              ".5",
                                              "5.",
                                              "-.5",
                                              "inf",
                                              "-Infinity",
                                              "INF",
                                              "infinit",
                                              "nan",
                                              "-nan",
                                              "nan(x)",
                                              "nan()",
                                              "nan(",
                                              "0x10",
                                              "1,234",
                                              "12345,678",
                                              ",234",
                                              "1,23",
                                              "9223372036854775807",
                                              "9223372036854775808",
                                              "-9223372036854775808",
                                              "-9223372036854775809",
                                              "1e19",
                                              "1e-400",
                                              "1e400",
                                              "4e-320",
                                              "00000000000000000000000000001",
                                              "1.0019",
                                              "128.50",
                                              "1 000",
                                              "12.5 ",
                                              " 12",
                                              "44 100",
                                              "4 4100",
                                              "1 000 000",
                                              "128.5",
                                              "1411.2",
                                              "128,5",
                                              "1.001",
                                              "7.9",
                                              "-7.9",
                                              "1e3",
                                              "0.5",
                                              "3.14159265",
                                              "auto",
                                              "12",
                                              "1.2.3",
                                              "1..2",
                                              "1e5e5",
                                              "e5",
                                              "--1",
                                              "1-",
                                              "1+1",
                                              "0e999999999999999999999",
                                              "1e-99999999999999999999",
                                              "1\n2",
                                              "\t7\t",
                                              "12345678901234567890123"};
        if (OneIn(3))
            return Pick(kTokens);
        // The ten digits stand four times, making 40 of 57 characters, so that many texts get some
        // way into a number before they go wrong.
        static const char kAlphabet[] = "0123456789012345678901234567890123456789  ..,,-+eEaxni\n\t'";
        std::size_t length = Below(24);
        // Ordinary texts have 0 to 23 characters. One random text in 64 gets 200 to 599 instead,
        // to reach the lengths at which the engine's bound may refuse a search.
        if (OneIn(64))
            length = 200 + Below(400);
        std::string text;
        // The index stops at sizeof - 1, which leaves out the literal's terminating zero byte.
        for (std::size_t i = 0; i < length; ++i)
            text += kAlphabet[Below(sizeof kAlphabet - 1)];
        return text;
    }

    // Out of 16 draws one is a bool, three are texts, five are doubles and the remaining seven are
    // integers.
    Property MakeValue()
    {
        switch (Below(16)) {
        case 0:
            return Property(true); // an unsupported kind
        case 1:
        case 2:
        case 3:
            return Property(MakeText());
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            return Property(MakeDouble());
        default:
            return Property(MakeInt64());
        }
    }

    // A text as a user might have edited a shown one.
    std::string Mutate(std::string text)
    {
        static const char kInserted[] = "0123456789 .,-+eE";
        const std::size_t edits = 1 + Below(2);
        for (std::size_t i = 0; i < edits; ++i) {
            // May equal the size, so that an insertion can also append, and an empty text still
            // has one valid position. It is drawn anew for each edit because the one before may
            // have changed the length.
            const std::size_t at = Below(text.size() + 1);
            switch (Below(4)) {
            case 0:
                text.insert(at, 1, kInserted[Below(sizeof kInserted - 1)]);
                break;
            case 1:
                // At the end of the text there is nothing to erase, and this edit leaves the text
                // as it was.
                if (at < text.size())
                    text.erase(at, 1);
                break;
            case 2:
                // Changes only the first point, as if the user typed a decimal comma: 128.5
                // becomes 128,5. A text without a point stays unchanged.
                if (const auto point = text.find('.'); point != std::string::npos)
                    text[point] = ',';
                break;
            default:
                text.insert(at, " ");
                break;
            }
        }
        return text;
    }

    // Integers and doubles are each asked for twice as often as strings. About one call in 200
    // asks for Guid, to compare how both sides treat a kind outside those three.
    PropertyTypes MakeKind()
    {
        static const PropertyTypes kKinds[] = {PropertyTypes::Int64, PropertyTypes::Int64, PropertyTypes::Double,
                                               PropertyTypes::Double, PropertyTypes::String};
        return OneIn(200) ? PropertyTypes::Guid : Pick(kKinds);
    }

private:
    std::mt19937_64 random_;
};

struct LocaleCase {
    const char* name;
    int share; // of the million cases, in thousands
    // Returns no locale where the global one is to stay as it is, and also for a system locale
    // that is not installed. The test tells the two apart by IsSystemLocale.
    std::optional<std::locale> (*make)();
};

// The name selects the row's handling (see IsSystemLocale) and enters the seed, so renaming a row
// changes its cases. For ZeroGroupSize the string's length is given explicitly, as the zero byte
// would otherwise end it.
const LocaleCase kLocales[] = {
    {"Classic", 600, [] { return std::optional<std::locale>(); }},
    {"CommaDecimalDotGroups", 100, [] { return std::optional(testsupport::NumpunctLocale(',', '.', "\3")); }},
    {"DotDecimalCommaGroups", 100, [] { return std::optional(testsupport::NumpunctLocale('.', ',', "\3")); }},
    {"CommaDecimalSpaceGroups", 100, [] { return std::optional(testsupport::NumpunctLocale(',', ' ', "\3\2")); }},
    {"CommaDecimalNoGrouping", 100, [] { return std::optional(testsupport::NumpunctLocale(',', '.', "")); }},
    // Marks that cannot serve, which the library replaces: the reference
    // runs under the locale with them replaced (testsupport::ServingMarksLocale).
    {"DigitGroupSeparator", 20, [] { return std::optional(testsupport::NumpunctLocale('.', '5', "\3")); }},
    {"MarkAsGroupSeparator", 20, [] { return std::optional(testsupport::NumpunctLocale(',', ',', "\3")); }},
    {"DigitDecimalMark", 20, [] { return std::optional(testsupport::NumpunctLocale('5', ',', "\3")); }},
    {"MinusGroupSeparator", 20, [] { return std::optional(testsupport::NumpunctLocale('.', '-', "\3")); }},
    {"NulGroupSeparator", 20, [] { return std::optional(testsupport::NumpunctLocale(',', '\0', "\3")); }},
    {"ZeroGroupSize", 20, [] { return std::optional(testsupport::NumpunctLocale(',', '.', std::string("\3\0", 2))); }},
    // glibc's own user locales, as a host installs them.
    {"de_DE", 40, [] { return testsupport::SystemLocale("de_DE"); }},
    {"en_US", 40, [] { return testsupport::SystemLocale("en_US"); }},
    {"hi_IN", 40, [] { return testsupport::SystemLocale("hi_IN"); }},
    {"fr_FR", 40, [] { return testsupport::SystemLocale("fr_FR"); }},
    {"de_CH", 40, [] { return testsupport::SystemLocale("de_CH"); }},
};

// Tells the rows by the case of the first letter: de_DE is a system locale, Classic is not. A new
// system locale must keep to this, or its absence would go unnoticed and its cases would run under
// the unchanged global locale. The cast is needed because islower is undefined for negative char
// values.
bool IsSystemLocale(const LocaleCase& locale)
{
    return std::islower(static_cast<unsigned char>(locale.name[0])) != 0;
}

// One shard of one locale's cases.
struct Shard {
    // Points into kLocales, which lives as long as the program, so copies of a Shard stay valid.
    const LocaleCase* locale;
    // Counts from 0 and is mixed into the seed, which gives the shards of one locale different
    // cases.
    int index;
    int count; // shards of this locale
};

// Lists the shards locale by locale in the order of the table, so a share of 600 becomes 30
// entries with indexes 0 to 29.
std::vector<Shard> Shards()
{
    std::vector<Shard> shards;
    for (const LocaleCase& locale : kLocales) {
        const int count = locale.share * 1000 / kCasesPerShard;
        for (int index = 0; index < count; ++index)
            shards.push_back({&locale, index, count});
    }
    return shards;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shard.
// Without it a failing test would show the parameter as raw bytes.
void PrintTo(const Shard& shard, std::ostream* out)
{
    *out << shard.locale->name << ' ' << shard.index + 1 << " of " << shard.count;
}

class Differential : public testing::TestWithParam<Shard> {};

// For each case the library formats a value and its outcome is compared with the reference and
// with the staged copy. Two texts are then parsed and compared in the same way, one of them taken
// from the formatted result, so that formatting and parsing are also tested on each other's
// output.
TEST_P(Differential, MatchesTheReference)
{
    const Shard& shard = GetParam();
    std::optional<testsupport::GlobalLocaleGuard> guard;
    const auto locale = shard.locale->make();
    // Has to come before the guard is set: a missing locale is an empty optional, just like
    // Classic, and the shard would otherwise pass without having tested its locale.
    if (IsSystemLocale(*shard.locale) && !locale) {
        if (!testsupport::kSystemLocalesExpected)
            GTEST_SKIP() << "no locale " << shard.locale->name << " on this platform";
        FAIL() << "locale " << shard.locale->name << " is missing: scripts/setup-deps.sh test makes it";
    }
    if (locale && testsupport::HasCutMarks(*locale))
        GTEST_SKIP() << "the library replaces marks of " << shard.locale->name
                     << " that the reference takes as they are; its round trips are tested instead";
    // The guard is declared at the top of the test so that the locale stays in force for the whole
    // shard. Classic leaves it empty.
    if (locale)
        guard.emplace(*locale);
    // The reference takes the marks as they are: it runs under the locale
    // the library reads this one as, installed for its calls alone.
    const std::optional<std::locale> modeled = locale && testsupport::ServingMarksLocale(*locale) != *locale
                                                   ? std::optional(testsupport::ServingMarksLocale(*locale))
                                                   : std::nullopt;
    // Wraps the reference's calls only; the library must meet the unmodified marks. The result is
    // built before the local guard is destroyed, so the call runs entirely under the modeled
    // locale.
    const auto asModeled = [&](const auto& call) {
        if (!modeled)
            return call();
        const testsupport::GlobalLocaleGuard reference(*modeled);
        return call();
    };

    // The name separates the locales and the index, shifted into the upper half, separates the
    // shards of one locale. std::hash may differ between standard libraries, so a failure is
    // reproduced with the same one.
    Generator generate(0x9e3779b97f4a7c15ULL ^ std::hash<std::string>{}(shard.locale->name) ^
                       (static_cast<std::uint64_t>(shard.index) << 32));
    const int cases = kCasesPerShard / kCaseDivisor;
    // Both loops stop once this reaches 20, so one broken rule does not flood the log. A case is
    // finished first, and as it makes up to six comparisons the count can end a little above 20.
    int failures = 0;
    // Outcomes compare whole (Same); the call is described only when they
    // differ, which keeps a million cases cheap.
    const auto expectSame = [&](const testsupport::Outcome& library, const testsupport::Outcome& reference,
                                const Settings& settings, const auto& describeCall) {
        if (testsupport::Same(library, reference))
            return;
        // Records a failure without leaving the test, so later cases still run. The description
        // names the settings because the case number alone would not reveal them.
        ADD_FAILURE() << describeCall() << " with " << settings.description
                      << "\n  library:         " << Describe(library) << "\n  straightforward: " << Describe(reference);
        ++failures;
    };

    // The header has no increment because the inner loop counts done. With 2,000 cases the last
    // settings serve only 16.
    for (int done = 0; done < cases && failures < 20;) {
        const Settings settings = generate.MakeSettings();
        std::string pattern;
        // Read back from the library because a preset chooses its own pattern, which MakeSettings
        // does not return. The check for a length refusal needs it.
        settings.library.GetSeparator(&pattern);
        for (int i = 0; i < kCasesPerSetting && done < cases && failures < 20; ++i, ++done) {
            const Property value = generate.MakeValue();
            // Runs only when a comparison fails. It refers to the value of this pass and so must
            // not outlive it.
            const auto formatCall = [&] { return "FormatValue(" + Describe(value) + ")"; };
            const testsupport::Outcome formatted =
                testsupport::Capture([&] { return settings.library.FormatValue(value); });
            // Capture is the outer call, so an exception first unwinds the modeled locale's guard
            // and is then turned into an outcome to compare.
            const testsupport::Outcome expected =
                testsupport::Capture([&] { return asModeled([&] { return settings.reference.FormatValue(value); }); });
            // The engine's bound may refuse a text longer than it always
            // searches, whether the value was that long or its scale made it
            // so; the joined text is at least as long as the one searched.
            const std::size_t length =
                std::max(value.Type() == PropertyTypes::String ? value.GetString().size() : std::size_t{0},
                         expected.Threw() ? std::size_t{0} : expected.text.size());
            // Only the comparison with the reference is waived for a refusal. The staged copy is
            // still held to the library's outcome below, so it must refuse the same texts.
            if (!testsupport::IsLengthRefusal(formatted, pattern, length))
                expectSame(formatted, expected, settings, formatCall);
            expectSame(formatted, testsupport::Capture([&] { return settings.staged.FormatValue(value); }), settings,
                       [&] { return "staged " + formatCall(); });

            const std::string& shown = formatted.text;
            // The first text is the shown one, as it is or edited in about half the cases, and the
            // second has nothing to do with the value. Initializers in braces are evaluated from
            // left to right, which keeps the order of the draws fixed.
            const std::string texts[] = {generate.OneIn(2) ? shown : generate.Mutate(shown), generate.MakeText()};
            for (const std::string& text : texts) {
                // One time in four the text is read back as the kind the value had, which
                // completes a round trip and, for a bool, asks for an unsupported kind.
                const PropertyTypes kind = generate.OneIn(4) ? value.Type() : generate.MakeKind();
                const auto parseCall = [&] {
                    return "Parse(" + Quoted(text) + ", kind " + std::to_string(static_cast<int>(kind)) + ")";
                };
                const testsupport::Outcome parsed =
                    testsupport::Capture([&] { return settings.library.Parse(text, kind); });
                expectSame(parsed, testsupport::Capture([&] {
                               return asModeled([&] { return settings.reference.Parse(text, kind); });
                           }),
                           settings, parseCall);
                // Compared with the library's outcome, not the reference's, so a difference here
                // points at the staged calls rather than at the parsing rules.
                expectSame(parsed, testsupport::Capture([&] { return settings.staged.Parse(text, kind); }), settings,
                           [&] { return "staged " + parseCall(); });
            }
        }
    }
}

// Each shard becomes a test that can run by itself or in parallel with others. GoogleTest numbers
// them by position in the list, so a row added in the middle of kLocales renumbers the later
// tests, though their seeds stay the same.
INSTANTIATE_TEST_SUITE_P(Locales, Differential, testing::ValuesIn(Shards()));

} // namespace
