#include "testing/TestSupport.h"
#include "testing/StraightforwardFormatter.h"

#if defined(__unix__) || defined(__APPLE__)
#  include <pthread.h>
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <locale>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using testsupport::ExposedFormatter;
using testsupport::GlobalLocaleGuard;
using testsupport::kDigitTriples;
using testsupport::kWholeLine;

namespace {

ExposedFormatter Separated(const std::string& pattern, const std::string& separator)
{
    ExposedFormatter formatter;
    formatter.SetSeparator(pattern, separator);
    return formatter;
}

std::regex_constants::error_type RegexErrorCode(const ExposedFormatter& formatter, const std::string& text)
{
    try {
        formatter.DoSeparator(text);
    } catch (const std::regex_error& error) {
        return error.code();
    }
    ADD_FAILURE() << "no regex_error for a text of " << text.size() << " bytes";
    return {};
}

// ---------------------------------------------------------------------------
// Reference: the matches of successive searches, each one starting where the
// last ended (one character further after an empty match), with "^" and the
// character in front of the start known to the engine on every later search.

struct Match {
    std::size_t position;
    std::size_t length;
};

// `atStart`, when given, is tried first for a match at the start of the text
// (see testsupport::ContractRegexAtStart).
std::vector<Match> SuccessiveMatches(const std::string& text, const std::regex& expression,
                                     const std::optional<std::regex>& atStart = std::nullopt)
{
    std::vector<Match> matches;
    std::size_t start = 0;
    auto flags = std::regex_constants::match_default;
    std::smatch found;
    const auto search = [&] {
        const auto from = text.begin() + static_cast<std::ptrdiff_t>(start);
        if (start == 0 && atStart &&
            std::regex_search(from, text.end(), found, *atStart, std::regex_constants::match_continuous))
            return true;
        return std::regex_search(from, text.end(), found, expression, flags);
    };
    while (start <= text.size() && search()) {
        const Match match{start + static_cast<std::size_t>(found.position(0)),
                          static_cast<std::size_t>(found.length(0))};
        matches.push_back(match);
        start = match.position + (match.length == 0 ? 1 : match.length);
        flags = std::regex_constants::match_prev_avail | std::regex_constants::match_not_bol;
    }
    return matches;
}

testsupport::PrecompiledFormatter Reference(const std::string& pattern, const std::string& separator)
{
    testsupport::StraightforwardFormatter settings;
    settings.SetSeparator(pattern, separator);
    return testsupport::PrecompiledFormatter(settings);
}

// What the straightforward formatter gives.
std::string ReferenceJoin(const std::string& text, const std::string& pattern, const std::string& separator)
{
    return Reference(pattern, separator).DoSeparator(text);
}

// Where the matches cover the whole text, the plain "append each match and a
// separator, drop the last separator" gives the same result.
std::optional<std::string> JoinIfCovered(const std::string& text, const std::vector<Match>& matches,
                                         const std::string& separator)
{
    std::string result;
    std::size_t covered = 0;
    for (const auto& match : matches) {
        if (match.length == 0)
            continue;
        if (match.position != covered)
            return std::nullopt;
        result.append(text, match.position, match.length);
        result += separator;
        covered += match.length;
    }
    if (covered != text.size())
        return std::nullopt;
    if (result.empty())
        return text;
    result.resize(result.size() - separator.size());
    return result;
}

// Texts of digits, signs, points, letters, blanks, line breaks and NUL bytes,
// weighted towards digits so that groups of every length occur.
class TextGenerator {
public:
    explicit TextGenerator(unsigned seed) : engine_(seed) {}

    std::string Next(std::size_t maxLength)
    {
        static const std::string kOthers = std::string("-+.,eE abcxyz\n\r\t") + '\0' + "\xff";
        std::uniform_int_distribution<std::size_t> lengthKind(0, 9);
        const std::size_t longest = lengthKind(engine_) < 7 ? std::min<std::size_t>(12, maxLength) : maxLength;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, longest)(engine_);
        std::uniform_int_distribution<int> digitShare(0, 100);
        const int share = digitShare(engine_);
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            if (digitShare(engine_) < share)
                text.push_back(static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(engine_)));
            else
                text.push_back(kOthers[std::uniform_int_distribution<std::size_t>(0, kOthers.size() - 1)(engine_)]);
        }
        return text;
    }

private:
    std::mt19937 engine_;
};

// ---------------------------------------------------------------------------
// DoSeparator

struct SeparatorCase {
    std::string text;
    std::string pattern;
    std::string separator;
    std::string expected;
};

void PrintTo(const SeparatorCase& c, std::ostream* os)
{
    *os << testsupport::Quoted(c.text) << " /" << (c.pattern == kDigitTriples ? "triples" : c.pattern) << "/ "
        << testsupport::Quoted(c.separator);
}

class DoSeparatorCases : public testing::TestWithParam<SeparatorCase> {};

TEST_P(DoSeparatorCases, Joins)
{
    const auto& c = GetParam();
    EXPECT_EQ(Separated(c.pattern, c.separator).DoSeparator(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, DoSeparatorCases,
                         testing::Values(SeparatorCase{"44100", kDigitTriples, " ", "44 100"},
                                         SeparatorCase{"8000", kDigitTriples, " ", "8 000"},
                                         SeparatorCase{"192000", kDigitTriples, " ", "192 000"},
                                         SeparatorCase{"22050", kDigitTriples, " ", "22 050"},
                                         SeparatorCase{"1000000", kDigitTriples, " ", "1 000 000"},
                                         SeparatorCase{"100", kDigitTriples, " ", "100"},
                                         SeparatorCase{"", kDigitTriples, " ", ""},
                                         SeparatorCase{"abc", kDigitTriples, " ", "abc"},
                                         SeparatorCase{"128.5", kWholeLine, "", "128.5"},
                                         SeparatorCase{"1234", R"((\d)\d)", "-", "12-34"},
                                         SeparatorCase{"123", R"(^\d|\d\d)", "-", "1-23"}));

// Characters that no group covers stay in place; only touching groups get a
// separator between them.
INSTANTIATE_TEST_SUITE_P(UncoveredCharacters, DoSeparatorCases,
                         testing::Values(SeparatorCase{"-44100", kDigitTriples, " ", "-44 100"},
                                         SeparatorCase{"44100.5", kDigitTriples, " ", "44100.5"},
                                         SeparatorCase{"1234.5678", kDigitTriples, " ", "1234.5 678"},
                                         SeparatorCase{"ab123456", kDigitTriples, " ", "ab123 456"},
                                         SeparatorCase{"1234 5678", kDigitTriples, " ", "1234 5 678"},
                                         SeparatorCase{"1.23457e+06", kDigitTriples, "'", "1.23457e+06"},
                                         SeparatorCase{"44100\n", kDigitTriples, " ", "44100\n"},
                                         SeparatorCase{"x\n1234567", kDigitTriples, "::", "x\n1::234::567"},
                                         SeparatorCase{"12345", R"((\d)\d)", "-", "12-345"},
                                         SeparatorCase{"12a34", R"(\d\d)", "-", "12a34"},
                                         SeparatorCase{"a\nb", kWholeLine, "-", "a\nb"},
                                         SeparatorCase{"one\r\ntwo", R"(.+)", "|", "one\r\ntwo"},
                                         SeparatorCase{"ab12cd", "[a-z]+", "-", "ab12cd"},
                                         SeparatorCase{"ab", "[a-z]", "", "ab"},
                                         SeparatorCase{"abc", "[a-z]", "<>", "a<>b<>c"}));

// An empty match forms no group: the character behind it is copied and the
// search goes on there, so every call ends.
INSTANTIATE_TEST_SUITE_P(
    EmptyMatches, DoSeparatorCases,
    testing::Values(SeparatorCase{"12a34", R"(\d*)", "-", "12a34"}, SeparatorCase{"1234", R"(\d*)", "-", "1234"},
                    SeparatorCase{"abc", R"(\d*)", "-", "abc"}, SeparatorCase{"", R"(\d*)", "-", ""},
                    SeparatorCase{"123", R"(\d?)", "-", "1-2-3"}, SeparatorCase{"12", R"(|\d)", "-", "12"},
                    SeparatorCase{"a b", R"(\b)", "-", "a b"}, SeparatorCase{"abc", "", "-", "abc"},
                    SeparatorCase{"1234", R"((?=\d))", "-", "1234"}, SeparatorCase{"aaa", "a*?", "-", "aaa"}));

// "^" only matches at the very start; later searches know the character in
// front of their start.
INSTANTIATE_TEST_SUITE_P(Anchors, DoSeparatorCases,
                         testing::Values(SeparatorCase{"123", R"(^\d|\d\d)", "-", "1-23"},
                                         SeparatorCase{"1234", R"(^\d)", "-", "1234"},
                                         SeparatorCase{"ab cd", R"(\b\w)", "-", "ab cd"},
                                         SeparatorCase{"abcd", R"(\b\w|\w\w)", "-", "a-bcd"},
                                         SeparatorCase{"12ab", R"(\d$|\w)", "-", "1-2-a-b"},
                                         SeparatorCase{"123", R"(\d(?!$))", "-", "1-23"}));

TEST(DoSeparator, DefaultsLeaveEveryOneLineTextUnchanged)
{
    const ExposedFormatter formatter;
    for (const std::string text : {"", "128.5", "-1.5e+10", " spaced  text ", "44100"})
        EXPECT_EQ(formatter.DoSeparator(text), text);
    // Also several lines and any bytes, whatever the separator.
    const auto withSeparator = Separated(kWholeLine, "--");
    for (const std::string& text : {std::string("a\nb\r\nc\n"), std::string("\0x\0", 3), std::string("\n\n")})
        EXPECT_EQ(withSeparator.DoSeparator(text), text);
}

TEST(DoSeparator, InvalidPatternThrowsAtEveryCall)
{
    const auto formatter = Separated(R"((\d)", " ");
    for (int call = 0; call < 3; ++call) {
        try {
            formatter.DoSeparator("1234");
            FAIL() << "no regex_error";
        } catch (const std::regex_error& error) {
            EXPECT_EQ(error.code(), std::regex_constants::error_paren);
        }
    }
    EXPECT_EQ(RegexErrorCode(Separated("[0-9", ""), "1"), std::regex_constants::error_brack);
    EXPECT_EQ(RegexErrorCode(Separated("a{2,1}", ""), "1"), std::regex_constants::error_badbrace);
    EXPECT_THROW(Separated("*a", "").DoSeparator("1"), std::regex_error);
    // The pattern is compiled before anything else: also the empty text and a
    // text too long for the engine see the pattern's own error.
    EXPECT_EQ(RegexErrorCode(formatter, ""), std::regex_constants::error_paren);
    EXPECT_EQ(RegexErrorCode(formatter, std::string(100000, '1')), std::regex_constants::error_paren);
}

TEST(DoSeparator, InvalidPatternReachesTheCallerOfFormatValue)
{
    ExposedFormatter formatter;
    formatter.SetSeparator(R"((\d)", " ");
    EXPECT_THROW(formatter.FormatValue(std::int64_t{44100}), std::regex_error);
    EXPECT_THROW(formatter.FormatValue(Property("abc")), std::regex_error);
    // With regional settings on the pattern is never built.
    formatter.UseRegionalSettings(true);
    EXPECT_EQ(formatter.FormatValue(std::int64_t{44100}), "44100");
    // A corrected pattern takes effect at once.
    formatter.UseRegionalSettings(false);
    formatter.SetSeparator(kDigitTriples, " ");
    EXPECT_EQ(formatter.FormatValue(std::int64_t{44100}), "44 100");
}

// What FormatValue lets through of a refused or invalid pattern.
std::regex_constants::error_type FormatValueRegexErrorCode(const Quillon::Gui::UIValueFormatter& formatter,
                                                           const std::string& text)
{
    try {
        formatter.FormatValue(Property(text));
    } catch (const std::regex_error& error) {
        return error.code();
    }
    ADD_FAILURE() << "no std::regex_error";
    return std::regex_constants::error_type{};
}

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// std::regex compiles these by recursion, once a term or a group, and
// overflows the stack of any thread (a 1 MiB one already at some thousands
// of characters), whatever the text. They are refused before compiling.
TEST(DoSeparator, PatternsTooLongToCompileSafelyAreRefused)
{
    const std::string kTooLong[] = {
        std::string(100000, '(') + R"(\d)" + std::string(100000, ')'),
        std::string(200000, 'x'),
        Repeat(R"(\b)", 100000),
        std::string(1025, 'x'),
    };
    for (const std::string& pattern : kTooLong) {
        Quillon::Gui::UIValueFormatter formatter;
        formatter.SetSeparator(pattern, "-");
        EXPECT_EQ(FormatValueRegexErrorCode(formatter, "12"), std::regex_constants::error_complexity) << pattern.size();
        EXPECT_EQ(FormatValueRegexErrorCode(formatter, ""), std::regex_constants::error_complexity) << pattern.size();
        // Regional settings skip the transform, so nothing is refused.
        formatter.UseRegionalSettings(true);
        EXPECT_EQ(formatter.FormatValue(Property("12")), "12");
    }
}

TEST(DoSeparator, PatternsUpToTheLimitStillWork)
{
    Quillon::Gui::UIValueFormatter formatter;
    const std::string longest = std::string(1021, 'x') + R"(|\d)";
    ASSERT_EQ(longest.size(), 1024u);
    formatter.SetSeparator(longest, "-");
    EXPECT_EQ(formatter.FormatValue(Property(std::int64_t{123})), "1-2-3");
    EXPECT_EQ(formatter.Parse("1-2-3", PropertyTypes::Int64).GetInt64(), 123);
}

// Runs `work` on a thread with a stack of `bytes`, the size a Windows thread
// gets by default, and waits for it.
void RunOnStackOf(std::size_t bytes, const std::function<void()>& work)
{
#if defined(__unix__) || defined(__APPLE__)
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    pthread_t thread;
    const auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
#else
    // A thread of the platform's default size: 1 MiB on Windows.
    static_cast<void>(bytes);
    std::thread(work).join();
#endif
}

// The stack the engine's bound is meant for; instrumented builds take several
// times the stack per call, so they get more.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kSmallStack = std::size_t{8} << 20;
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr std::size_t kSmallStack = std::size_t{8} << 20;
#  else
constexpr std::size_t kSmallStack = std::size_t{1} << 20;
#  endif
#else
constexpr std::size_t kSmallStack = std::size_t{1} << 20;
#endif

// Microsoft's engine has a depth limit of its own, which it reports as
// error_stack; it may be reached before the library's guard refuses a text.
bool IsEngineRefusal(std::regex_constants::error_type code)
{
#if defined(_MSVC_STL_VERSION)
    if (code == std::regex_constants::error_stack)
        return true;
#endif
    return code == std::regex_constants::error_complexity;
}

// The longest text of `filler` that DoSeparator searches instead of refusing
// it with error_complexity; the refusal depends on the length alone.
std::size_t LongestSearchedText(const ExposedFormatter& formatter, char filler)
{
    const auto searched = [&](std::size_t length) {
        try {
            formatter.DoSeparator(std::string(length, filler));
            return true;
        } catch (const std::regex_error& error) {
            EXPECT_TRUE(IsEngineRefusal(error.code())) << error.code();
            return false;
        }
    };
    std::size_t low = 0;
    std::size_t high = 1;
    while (high < (std::size_t{1} << 24) && searched(high))
        low = high, high *= 2;
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (searched(middle) ? low : high) = middle;
    }
    return low;
}

// Patterns other than the two preset ones go through the regex engine, which
// recurses for every character it consumes. Whatever length the library lets
// through under a pattern is searched within the stack of a Windows thread,
// with the result the straightforward formatter gives; a far longer text gets
// the engine's complexity error; nothing crashes. Every number text, and
// every text up to kAlwaysSearchedText bytes, is searched.
TEST(DoSeparator, TextsTheEngineTakesFitASmallStack)
{
    const std::string patterns[] = {"[a-z0-9]+",
                                    R"(\d*)",
                                    "(.+) ",
                                    R"(((a|b|c|\d)+))",
                                    testsupport::kDigitTriplesThroughTheEngine,
                                    R"((?:(?:(\d))+)+)",
                                    R"((\d)\1)",
                                    R"(\d{1,4000})",
                                    "a{5000}|b",
                                    "b|a{5000}",
                                    R"(\d{1,10000}|x)"};
    const char fillers[] = {'7', 'a', ' '};
    for (const std::string& pattern : patterns) {
        const auto formatter = Separated(pattern, "-");
        std::vector<std::string> texts;
        for (const char filler : fillers) {
            const std::size_t longest = LongestSearchedText(formatter, filler);
            EXPECT_GE(longest, testsupport::kAlwaysSearchedText) << pattern;
            texts.emplace_back(longest, filler);
            texts.push_back(std::string(longest, filler).replace(0, longest / 2, longest / 2, '1'));
        }
        std::vector<std::string> expected;
        for (const std::string& text : texts)
            expected.push_back(ReferenceJoin(text, pattern, "-"));
        std::vector<std::string> results(texts.size());
        RunOnStackOf(kSmallStack, [&] {
            for (std::size_t i = 0; i < texts.size(); ++i)
                results[i] = formatter.DoSeparator(texts[i]);
        });
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(results[i] == expected[i]) << pattern << ", " << texts[i].size() << " bytes";
        EXPECT_EQ(RegexErrorCode(formatter, std::string(16 << 20, '7')), std::regex_constants::error_complexity)
            << pattern;
    }
    // The shipped patterns have no bound.
    const std::string digits(1 << 20, '7');
    std::string results[2];
    RunOnStackOf(kSmallStack, [&] {
        results[0] = Separated(kDigitTriples, " ").DoSeparator(digits);
        results[1] = Separated(kWholeLine, " ").DoSeparator(digits);
    });
    EXPECT_EQ(results[0].size(), digits.size() + digits.size() / 3);
    EXPECT_TRUE(results[1] == digits);
    // The refusal reaches the caller of FormatValue.
    EXPECT_THROW(Separated(R"((\d)+)", "-").FormatValue(Property(std::string(1 << 20, '1'))), std::regex_error);
}

// Patterns whose backtracking grows exponentially with the text, on short
// texts a user may type: each call ends with the engine's complexity error,
// also on the stack of a Windows thread, whether the text is a String or
// one the scale stage wrote. Compiling is bounded the same way.
TEST(DoSeparator, EveryPatternsWorkIsBounded)
{
    const std::string digits29 = std::string(29, '1') + "x";
    const std::string digits39 = std::string(39, '1') + "x";
    const std::string digits100(100, '1');
    const struct {
        std::string pattern;
        std::string text;
    } cases[] = {
        {R"((\d+)+$)", digits29},           {R"((\d+)+$)", digits39},
        {"(a|a)*b", std::string(100, 'a')}, {R"((\d|\d)*x)", digits100},
        {R"((\d|\d\d){1,40}x)", digits100}, {R"((\d{1,9}){1,9}x)", digits100},
        {R"(\d(?:){45000})", "1"},          {R"((?:(?:(?:){20}){20}){20})", ""},
    };
    std::vector<std::string> outcomes(std::size(cases));
    std::string scaledOutcome;
    RunOnStackOf(kSmallStack, [&] {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            try {
                Separated(cases[i].pattern, "-").FormatValue(Property(cases[i].text));
                outcomes[i] = "a text";
            } catch (const std::regex_error& error) {
                outcomes[i] = error.code() == std::regex_constants::error_complexity ? "error_complexity" : "other";
            }
        }
        // A scale that writes sixteen million zeros behind the digit.
        ExposedFormatter scaled = Separated(R"((?=(\d{1,5}){1,5}x)\d)", "-");
        scaled.SetScale(-16777216, ".");
        try {
            scaled.FormatValue(Property(std::int64_t{1}));
            scaledOutcome = "a text";
        } catch (const std::regex_error& error) {
            scaledOutcome = error.code() == std::regex_constants::error_complexity ? "error_complexity" : "other";
        }
    });
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(outcomes[i], "error_complexity") << cases[i].pattern << " on " << cases[i].text.size() << " bytes";
    EXPECT_EQ(scaledOutcome, "error_complexity");
}

// The bound leaves the length alone where the stack is not at risk: a
// String of a few hundred characters under "(.*)" is joined. Microsoft's
// engine refuses some of them itself (error_stack), the reference alike.
TEST(DoSeparator, TextsOfAFewHundredCharactersAreSearched)
{
    for (const std::string pattern : {"(.*)", "[a-z]+", "(a|7)+", "(?:a*7)+"}) {
        const std::string text = std::string(150, 'a') + std::string(150, '7');
        std::string shown;
        RunOnStackOf(kSmallStack, [&] {
            shown = testsupport::DescribeOutcome([&] { return Separated(pattern, "-").FormatValue(Property(text)); });
        });
        EXPECT_EQ(shown, testsupport::DescribeOutcome([&] { return ReferenceJoin(text, pattern, "-"); })) << pattern;
#if !defined(_MSVC_STL_VERSION)
        EXPECT_EQ(shown.find("regex_error"), std::string::npos) << pattern << ": " << shown;
#endif
    }
}

// Where no single attempt can consume more than a few characters, the
// engine's depth does not grow with the text, and texts of any length are
// searched: "(\d)\d" over 257 characters was refused once.
TEST(DoSeparator, PatternsOfBoundedMatchesTakeTextsOfAnyLength)
{
    const std::string patterns[] = {R"((\d)\d)", R"(^\d|\d\d)", R"((?:\d{3})|(\d))", R"(\d{2}(?=\d{0,3}))",
                                    "[0-9a]{1,3}"};
    for (const std::string& pattern : patterns) {
        const auto formatter = Separated(pattern, "-");
        const std::string texts[] = {std::string(257, '1'), std::string(300'000, '7'),
                                     std::string(300'000, '7').replace(0, 150'000, 150'000, 'a')};
        std::vector<std::string> results(std::size(texts));
        RunOnStackOf(kSmallStack, [&] {
            for (std::size_t i = 0; i < std::size(texts); ++i)
                results[i] = formatter.DoSeparator(texts[i]);
        });
        for (std::size_t i = 0; i < std::size(texts); ++i)
            EXPECT_TRUE(results[i] == ReferenceJoin(texts[i], pattern, "-"))
                << pattern << ", " << texts[i].size() << " bytes";
    }
    EXPECT_EQ(Separated(R"((\d)\d)", "-").FormatValue(Property(std::string(257, '1'))).size(), 257u + 127u);
}

// The two preset patterns run without the engine, so texts of any length
// work and give what the engine gives.
TEST(DoSeparator, PresetPatternsHandleLongTexts)
{
    const std::size_t length = std::size_t{16} << 20;
    std::string digits(length, '0');
    for (std::size_t i = 0; i < length; ++i)
        digits[i] = static_cast<char>('0' + i % 10);

    auto sampleRate = Separated(kDigitTriples, " ");
    // 16 Mi digits: a first group of length % 3 digits, then groups of three.
    std::string expected;
    expected.reserve(length + length / 3);
    const std::size_t first = length % 3 == 0 ? 3 : length % 3;
    expected.append(digits, 0, first);
    for (std::size_t at = first; at < length; at += 3) {
        expected += ' ';
        expected.append(digits, at, 3);
    }
    EXPECT_TRUE(sampleRate.FormatValue(Property(digits)) == expected);

    // Only the digits that end the text are grouped.
    const std::string mixed = "-" + digits + ".5";
    EXPECT_TRUE(sampleRate.FormatValue(Property(mixed)) == mixed);
    const std::string prefixed = "x\n" + digits;
    EXPECT_TRUE(sampleRate.FormatValue(Property(prefixed)) == "x\n" + expected);

    std::string lines(length, 'a');
    for (std::size_t i = 0; i < length; i += 1000)
        lines[i] = '\n';
    const ExposedFormatter defaults;
    EXPECT_TRUE(defaults.FormatValue(Property(lines)) == lines);
    EXPECT_TRUE(defaults.FormatValue(Property(digits)) == digits);
    EXPECT_TRUE(Separated(kWholeLine, " ").FormatValue(Property(lines)) == lines);
}

// The two preset patterns, which bypass the engine, against the engine
// itself, over many generated texts and separators.
TEST(DoSeparator, PresetPatternsAgreeWithTheEngine)
{
    const std::string separators[] = {"", " ", ",", "::", "\n", "0"};
    const std::vector<std::pair<std::string, std::regex>> patterns = {
        {kDigitTriples, testsupport::ContractRegex(kDigitTriples)},
        {kWholeLine, testsupport::ContractRegex(kWholeLine)}};
    std::map<std::pair<std::string, std::string>, testsupport::PrecompiledFormatter> references;
    for (const auto& [pattern, expression] : patterns)
        for (const auto& separator : separators)
            references.emplace(std::pair(pattern, separator), Reference(pattern, separator));
    TextGenerator generator(20240611);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = generator.Next(300);
        for (const auto& [pattern, expression] : patterns) {
            const auto matches = SuccessiveMatches(text, expression);
            for (const auto& separator : separators) {
                const auto formatter = Separated(pattern, separator);
                const std::string expected = references.at(std::pair(pattern, separator)).DoSeparator(text);
                ASSERT_EQ(formatter.DoSeparator(text), expected)
                    << testsupport::Quoted(text) << " under " << pattern << " with " << testsupport::Quoted(separator);
                if (const auto covered = JoinIfCovered(text, matches, separator)) {
                    ASSERT_EQ(expected, *covered) << testsupport::Quoted(text);
                }
            }
        }
    }
}

TEST(DoSeparator, GeneralPatternsAgreeWithTheReference)
{
    const std::string patterns[] = {R"((\d)\d)",
                                    R"(\d*)",
                                    R"(^\d|\d\d)",
                                    "[a-z]+",
                                    testsupport::kDigitTriplesThroughTheEngine,
                                    R"(\d{1,3}(?=(?:\d{3})*\b))",
                                    R"(\s|\d)",
                                    ".?"};
    std::vector<std::regex> expressions;
    for (const auto& pattern : patterns)
        expressions.push_back(testsupport::ContractRegex(pattern));
    const std::string separators[] = {"", "-", "<>"};
    std::map<std::pair<std::string, std::string>, testsupport::PrecompiledFormatter> references;
    for (const auto& pattern : patterns)
        for (const auto& separator : separators)
            references.emplace(std::pair(pattern, separator), Reference(pattern, separator));
    TextGenerator generator(77);
    for (int round = 0; round < 600; ++round) {
        const std::string text = generator.Next(120);
        for (std::size_t p = 0; p < std::size(patterns); ++p) {
            const auto& pattern = patterns[p];
            const auto matches = SuccessiveMatches(text, expressions[p], testsupport::ContractRegexAtStart(pattern));
            for (const auto& separator : separators) {
                const auto formatter = Separated(pattern, separator);
                const std::string expected = references.at(std::pair(pattern, separator)).DoSeparator(text);
                ASSERT_EQ(formatter.DoSeparator(text), expected)
                    << testsupport::Quoted(text) << " under " << pattern << " with " << testsupport::Quoted(separator);
                if (const auto covered = JoinIfCovered(text, matches, separator)) {
                    ASSERT_EQ(expected, *covered) << testsupport::Quoted(text);
                }
            }
        }
    }
}

// A ctype in which 'a' is a digit, to see which locale "\d" follows.
std::locale LetterADigitLocale()
{
    static const auto table = [] {
        std::vector<std::ctype_base::mask> masks(std::ctype<char>::classic_table(),
                                                 std::ctype<char>::classic_table() + std::ctype<char>::table_size);
        masks[static_cast<unsigned char>('a')] |= std::ctype_base::digit;
        return masks;
    }();
    return std::locale(std::locale::classic(), new std::ctype<char>(table.data()));
}

TEST(DoSeparator, DigitsFollowTheGlobalLocaleAtEachCall)
{
    const auto general = Separated(R"(\d)", "-");
    const auto sampleRate = Separated(kDigitTriples, " ");
    EXPECT_EQ(general.DoSeparator("1a2"), "1a2");
    EXPECT_EQ(sampleRate.DoSeparator("1a234"), "1a234");
    {
        GlobalLocaleGuard guard(LetterADigitLocale());
        EXPECT_EQ(general.DoSeparator("1a2"), "1-a-2");
        EXPECT_EQ(sampleRate.DoSeparator("1a234"), "1a 234");
        EXPECT_EQ(sampleRate.DoSeparator("x1a234a"), ReferenceJoin("x1a234a", kDigitTriples, " "));
    }
    EXPECT_EQ(general.DoSeparator("1a2"), "1a2");
    EXPECT_EQ(sampleRate.DoSeparator("1a234"), "1a234");
}

// Each call uses the pattern set at that moment, whichever patterns were
// used before on the thread.
TEST(DoSeparator, EveryCallUsesTheCurrentPattern)
{
    const std::vector<std::pair<std::string, std::string>> expectations = {
        {R"(\d)", "1-2-3-4-5-6"},  {R"(\d\d)", "12-34-56"}, {R"(\d\d\d)", "123-456"},      {R"(\d{4})", "123456"},
        {R"(\d{2,3})", "123-456"}, {R"(^\d)", "123456"},    {R"(\d(?=\d))", "1-2-3-4-56"},
    };
    ExposedFormatter formatter;
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& [pattern, expected] : expectations) {
            formatter.SetSeparator(pattern, "-");
            EXPECT_EQ(formatter.DoSeparator("123456"), expected) << pattern;
        }
        formatter.SetSeparator(R"((\d)", "-");
        EXPECT_THROW(formatter.DoSeparator("123456"), std::regex_error);
    }
}

// ---------------------------------------------------------------------------
// UndoSeparator

TEST(UndoSeparator, RemovesEveryOccurrence)
{
    const SeparatorCase cases[] = {
        {"44 100", "", " ", "44100"},
        {"1 000 000", "", " ", "1000000"},
        {" 44  100 ", "", " ", "44100"},
        {"4 4 1 0 0", "", " ", "44100"},
        {"44 100", "", "", "44 100"},
        {"1, 234, 567", "", ", ", "1234567"},
        {"", "", " ", ""},
        {"   ", "", " ", ""},
        {"1::234::567", "", "::", "1234567"},
        // A longer separator takes only whole occurrences, left to right, so
        // characters of the number itself stay.
        {"1. 234.5", "", ". ", "1234.5"},
        {"1, 234,5", "", ", ", "1234,5"},
        {"aaa", "", "aa", "a"},
        {"ababa", "", "aba", "ba"},
        {"aabb", "", "ab", "ab"},
        {std::string("1\0"
                     "2",
                     3),
         "", std::string(1, '\0'), "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Separated(kWholeLine, c.separator).UndoSeparator(c.text), c.expected)
            << '"' << c.text << "\" without \"" << c.separator << '"';
}

TEST(UndoSeparator, LongTextWithAMillionSeparators)
{
    const std::string block = "123456789012345";
    std::string text;
    std::string expected;
    std::string longText;
    std::string longExpected;
    for (int i = 0; i < (1 << 20); ++i) {
        text += block;
        text += ' ';
        expected += block;
    }
    ASSERT_EQ(text.size(), std::size_t{16} << 20);
    EXPECT_TRUE(Separated(kWholeLine, " ").UndoSeparator(text) == expected);

    for (int i = 0; i < (1 << 20); ++i) {
        longText += "1234567890123";
        longText += "<>";
        longExpected += "1234567890123";
    }
    EXPECT_TRUE(Separated(kWholeLine, "<>").UndoSeparator(longText) == longExpected);

    // Through Parse, where a String goes through the undo transforms.
    ExposedFormatter formatter;
    formatter.SetSeparator(kDigitTriples, " ");
    EXPECT_TRUE(formatter.Parse(text, PropertyTypes::String).GetString() == expected);
}

TEST(UndoSeparator, UndoesDoSeparatorUnderTheSampleRatePattern)
{
    const auto formatter = Separated(kDigitTriples, " ");
    for (const std::string text : {"8000", "44100", "192000", "1000000", "-9223372036854775808", "0", "7"})
        EXPECT_EQ(formatter.UndoSeparator(formatter.DoSeparator(text)), text);
}

} // namespace
