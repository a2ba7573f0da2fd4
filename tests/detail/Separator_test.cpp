// The separator stage's fast paths for the two patterns the library knows
// against the regex engine, which runs every other pattern, and the engine's
// cache of compiled patterns. The recognised pattern shapes are
// PatternShapes_test.cpp's.

#include "testing/Locales.h"
#include "testing/StraightforwardFormatter.h"
#include "detail/PatternShapes.h"
#include "detail/Call.h"
#include "detail/Separator.h"
#include "detail/StageText.h"
#include "detail/TextForms.h"
#include "TestCall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <locale>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace Quillon::Gui::detail {
namespace {

using testsupport::NumberLocales;

// Compares JoinGroups, given one of the two known patterns, with JoinMatchedGroups, which gives
// the expected text for the same input. SeparatorTexts supplies fixed edge cases and random
// strings, which reach JoinGroups as borrowed text. A few numbers are also written into a
// StageText by StreamForm and joined from there. Everything runs under each number locale,
// installed globally before the locale view is made.
std::vector<std::string> SeparatorTexts(std::mt19937_64& random)
{
    // Forty of the fifty characters are digits, so runs long enough to be split are common. The
    // last two bytes form a UTF-8 no-break space but are drawn singly, so broken sequences occur
    // as well.
    const std::string alphabet = "0123456789012345678901234567890123456789-+ .,ab\n\xC2\xA0";
    std::vector<std::string> texts = {"",       "1",         "123",         "1234", "-1234567",
                                      "12 345", "abc123456", "123\n456789", "\n",   "1234\n"};
    for (int i = 0; i < 400; ++i) {
        std::string text;
        for (std::size_t length = random() % 16; length > 0; --length)
            text.push_back(alphabet[random() % alphabet.size()]);
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(SeparateMatches, KnownPatternsEqualTheEngine)
{
    std::mt19937_64 random(48000);
    const std::string patterns[] = {std::string(kWholeLinePattern), std::string(kDigitTriplesPattern)};
    for (const auto& [name, locale] : NumberLocales()) {
        const testsupport::GlobalLocaleGuard global(locale);
        const TestCall view(0);
        const NumberLocale& numbers = view.Numbers();
        for (const std::string& pattern : patterns) {
            for (const std::string separator : {"", " ", ".", "ab"}) {
                const TestCall call(0, {}, pattern, separator);
                for (const std::string& text : SeparatorTexts(random)) {
                    BorrowedText borrowed(text);
                    EXPECT_EQ(SeparateMatches(borrowed, call), SeparateByEngine(text, call))
                        << "\"" << text << "\" with \"" << separator << "\" under " << pattern << " and " << name;
                }
                // A number's stage text, which knows where its digits start.
                for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-44100}, std::int64_t{1234567},
                                                 std::int64_t{-9223372036854775807} - 1}) {
                    StageText written;
                    StreamForm(value, numbers, written);
                    const std::string text(written.View());
                    EXPECT_EQ(SeparateMatches(written, call), SeparateByEngine(text, call))
                        << value << " with \"" << separator << "\" under " << pattern << " and " << name;
                }
            }
        }
    }
}

// Patterns in rotation, as the fields of a settings page use them: a
// rotation the cache holds is compiled in its first turn only, and one of
// more patterns than it keeps compiles each at most once a turn, under
// every locale.
TEST(SeparateByEngine, RotatingPatternsCompileEachOncePerTurnAtMost)
{
    const auto patterns = [](std::size_t count) {
        std::vector<std::string> made;
        for (std::size_t k = 0; k < count; ++k)
            made.push_back(R"(\d{1,3}|z)" + std::to_string(k));
        return made;
    };
    for (const testsupport::NamedLocale& named : NumberLocales()) {
        // Plain references, not a structured binding: clang 14 cannot
        // capture one in the lambda below.
        const std::string& name = named.name;
        const std::locale& locale = named.locale;
        const auto turn = [&](const std::vector<std::string>& rotation) {
            const std::size_t before = PatternCompilations();
            for (const std::string& pattern : rotation)
                EXPECT_EQ(SeparateByEngine("1234567", TestCall(locale, 0, {}, pattern, "-")), "123-456-7") << pattern;
            return PatternCompilations() - before;
        };
        const auto few = patterns(16);
        EXPECT_LE(turn(few), few.size()) << name;
        for (int round = 0; round < 3; ++round)
            EXPECT_EQ(turn(few), 0u) << name << ", round " << round;
        const auto many = patterns(300);
        for (int round = 0; round < 3; ++round)
            EXPECT_LE(turn(many), many.size()) << name << ", round " << round;
    }
}

} // namespace
} // namespace Quillon::Gui::detail
