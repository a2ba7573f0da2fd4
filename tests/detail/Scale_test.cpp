// The scale stage's fast paths against its general paths: the Int64 written
// and scaled without its stream form, the Int64 read from a shown or typed
// text without a double, under the classic locale, glibc's user locales and
// custom punctuation.

#include "testing/Locales.h"
#include "detail/Call.h"
#include "detail/NumberReading.h"
#include "detail/Scale.h"
#include "detail/Separator.h"
#include "detail/StageText.h"
#include "detail/TextForms.h"
#include "TestCall.h"
#include "testing/Outcome.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace Quillon::Gui::detail {
namespace {

using testsupport::NumberLocales;

// What the general path gives for `text` under the global locale: none where
// lexical_cast does not read it as a finite number or the value is out of
// range.
std::optional<std::int64_t> ExactReading(const std::string& text, std::int32_t scale, const NumberLocale& numbers)
{
    double value = 0;
    if (!boost::conversion::try_lexical_convert(text, value) || !std::isfinite(value))
        return std::nullopt;
    try {
        return ReadScaledInt64Exactly(text, TestCall(numbers.Locale(), scale));
    } catch (const boost::bad_lexical_cast&) {
        return std::nullopt;
    }
}

// Texts that look like shown numbers under `numbers`: the stream's own
// grouped integers with a mark put in, and random strings of digits, signs,
// marks and blanks.
std::vector<std::string> ShownLikeTexts(const NumberLocale& numbers, std::mt19937_64& random, std::size_t count)
{
    const LocaleMarks& marks = numbers.Marks();
    const std::string alphabet = std::string("0123456789001-+ ") + marks.decimalMark + marks.digitGroupMark;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text;
        if (i % 2 == 0) {
            std::ostringstream stream;
            stream << static_cast<std::int64_t>(random() >> (random() % 64)) * (i % 4 == 0 ? -1 : 1);
            text = stream.str();
            if (i % 3 == 0)
                text.insert(random() % (text.size() + 1), 1, marks.decimalMark);
        } else {
            const std::size_t length = random() % 12;
            for (std::size_t c = 0; c < length; ++c)
                text.push_back(alphabet[random() % alphabet.size()]);
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(ScaledReading, FastReaderEqualsTheExactReaderWhereverItAnswers)
{
    std::mt19937_64 random(20261225);
    for (const auto& [name, locale] : NumberLocales()) {
        const testsupport::GlobalLocaleGuard global(locale);
        const TestCall view(0);
        const NumberLocale& numbers = view.Numbers();
        std::size_t answered = 0;
        for (const std::string& text : ShownLikeTexts(numbers, random, 4000)) {
            for (std::int32_t scale = 0; scale <= 6; scale += 3) {
                const auto fast = TryReadScaledInt64(text, '\0', TestCall(scale));
                if (!fast)
                    continue;
                ++answered;
                EXPECT_EQ(fast, ExactReading(text, scale, numbers))
                    << "\"" << text << "\" at scale " << scale << " under " << name;
            }
        }
        // Most shown-like texts are numbers: a reader that declined them all
        // would pass the comparison above without being tested by it. Where
        // the streams decide it declines every text.
        if (numbers.GetForm() == NumberLocale::Form::Streams)
            EXPECT_EQ(answered, 0u) << name;
        else
            EXPECT_GT(answered, 1000u) << name;
    }
}

TEST(ScaledReading, PassingOverACharacterEqualsRemovingItFirst)
{
    std::mt19937_64 random(7);
    for (const auto& [name, locale] : NumberLocales()) {
        const testsupport::GlobalLocaleGuard global(locale);
        const TestCall call(3);
        const NumberLocale& numbers = call.Numbers();
        for (const char passedOver : {' ', 'x', '_'}) {
            if (passedOver == numbers.Marks().digitGroupMark)
                continue;
            for (std::string text : ShownLikeTexts(numbers, random, 1000)) {
                for (std::size_t n = random() % 3; n > 0; --n)
                    text.insert(random() % (text.size() + 1), 1, passedOver);
                std::string removed;
                for (const char c : text)
                    if (c != passedOver)
                        removed.push_back(c);
                const auto read = TryReadScaledInt64(text, passedOver, call);
                if (read) {
                    EXPECT_EQ(read, ExactReading(removed, 3, numbers))
                        << "\"" << text << "\" passing over '" << passedOver << "' under " << name;
                }
            }
        }
    }
}

// The point decides the mark: the locale's decimal mark where it is empty,
// the point itself where the point rule reads it as the mark.
struct ShownText {
    const char* text;
    std::int32_t scale;
    const char* point;
    std::optional<std::int64_t> expected;
};

void ExpectReadings(std::span<const ShownText> cases, const std::locale& locale)
{
    for (const auto& c : cases)
        EXPECT_EQ(TryReadScaledInt64(c.text, '\0', TestCall(locale, c.scale, c.point)), c.expected)
            << "\"" << c.text << "\" at scale " << c.scale << " with point \"" << c.point << "\"";
}

TEST(ScaledReading, ShownTextsUnderTheClassicLocale)
{
    const ShownText cases[] = {
        {"44100", 0, "", 44100},
        {"128.5", 3, "", 128500},
        {"+7", 2, "", 700},
        {"-.05", 3, "", -50},
        // Digits beyond the scale are cut off towards zero.
        {"1.23456", 3, "", 1234},
        {"-0.0009", 3, "", 0},
        // Not certain here: left to the general path.
        {"12,5", 0, "", std::nullopt},
        {"1e3", 0, "", std::nullopt},
        {"", 0, "", std::nullopt},
        {"-", 0, "", std::nullopt},
        {".", 0, "", std::nullopt},
        {"+-5", 0, "", std::nullopt},
        {"1234567890123456789", 0, "", std::nullopt},
        {"1", 19, "", std::nullopt},
        {"1", -1, "", std::nullopt},
    };
    ExpectReadings(cases, std::locale::classic());
}

TEST(ScaledReading, DigitGroupsOnlyWhereTheStreamWritesThem)
{
    const std::locale& locale = testsupport::NumberLocales()[1].locale;
    ASSERT_EQ(TestCall(locale, 0).Numbers().GetForm(), NumberLocale::Form::Numpunct);
    const ShownText cases[] = {
        {"44.100", 0, "", 44100},
        {"1.234.567", 0, "", 1234567},
        {"-1.234,5", 3, "", -1234500},
        {"1234,5", 3, "", 1234500},
        {"1.23.4", 0, "", std::nullopt},
        {"12.34", 0, "", std::nullopt},
        {"1234.567", 0, "", std::nullopt},
        {"1.234.", 0, "", std::nullopt},
        {".123", 0, "", std::nullopt},
        // The point rule made the digit group mark the mark: no groups then.
        {"1.234", 3, ".", 1234},
        {"1.234.5", 3, ".", std::nullopt},
    };
    ExpectReadings(cases, locale);
}

// 10 to the 18th is the largest power of ten an Int64 holds, so 18 and 19 lie on either side of
// that limit.
const std::int32_t kScales[] = {-3, -1, 0, 1, 2, 3, 6, 18, 19};
// A point can be empty or longer than one character, so both kinds are tried.
const char* const kPoints[] = {"", ".", ",", " k"};

std::vector<std::int64_t> SomeInt64Values()
{
    // 999 and 1000 lie on either side of the first group of three, and the lowest Int64 has no
    // positive counterpart, which catches a writer that simply negates.
    std::vector<std::int64_t> values = {0,
                                        1,
                                        -1,
                                        999,
                                        1000,
                                        -1000,
                                        44100,
                                        128500,
                                        std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max()};
    std::mt19937_64 random(128500);
    // The cast comes before the shift here, so the sign survives and the list has short negative
    // values as well as short positive ones.
    for (int i = 0; i < 300; ++i)
        values.push_back(static_cast<std::int64_t>(random()) >> (random() % 64));
    return values;
}

TEST(ScaleInt64, EqualsScalingTheStreamForm)
{
    for (const auto& [name, locale] : NumberLocales()) {
        const testsupport::GlobalLocaleGuard global(locale);
        const TestCall view(0);
        const NumberLocale& numbers = view.Numbers();
        for (const std::int64_t value : SomeInt64Values()) {
            for (const std::int32_t scale : kScales) {
                for (const std::string point : kPoints) {
                    const TestCall call(scale, point);
                    StageText fast;
                    ScaleInt64(value, call, fast);
                    EXPECT_EQ(fast.View(), ScaleText(StreamForm(value, numbers), PropertyTypes::Int64, call))
                        << value << " at scale " << scale << " with point \"" << point << "\" under " << name;
                }
            }
        }
    }
}

// UndoScale's Int64 reading equals its general path, the point rule and the
// failures included.
TEST(ReadScaledInt64, EqualsTheExactReading)
{
    std::mt19937_64 random(20261225);
    for (const auto& [name, locale] : NumberLocales()) {
        const testsupport::GlobalLocaleGuard global(locale);
        const TestCall shown(3, ".");
        const NumberLocale& numbers = shown.Numbers();
        std::vector<std::string> texts = ShownLikeTexts(numbers, random, 600);
        for (const std::int64_t value : SomeInt64Values())
            texts.push_back(ScaleText(StreamForm(value, numbers), PropertyTypes::Int64, shown));
        texts.insert(texts.end(), {"", "1e3", "-1.5e-2", "9223372036854775807", "9223372036854775808", " 12", "1 234",
                                   "inf", "nan"});
        for (const std::string& text : texts) {
            for (const std::int32_t scale : {-2, 0, 1, 3}) {
                for (const std::string point : {"", ".", ","}) {
                    const TestCall call(scale, point);
                    const auto exact =
                        testsupport::Capture([&] { return Core::Property(ReadScaledInt64Exactly(text, call)); });
                    const auto read = testsupport::Capture([&] { return Core::Property(ReadScaledInt64(text, call)); });
                    EXPECT_TRUE(testsupport::Same(read, exact))
                        << testsupport::Describe(read) << " against " << testsupport::Describe(exact) << " for "
                        << testsupport::Quoted(text) << " at scale " << scale << " with point "
                        << testsupport::Quoted(point) << " under " << name;
                }
            }
        }
    }
}

// Parse's one-pass reading of a typed Int64 against the stages it stands in
// for: UndoSeparator, UndoScale and the conversion, one after the other.

// Texts as a control shows them and as a user types them: shown values with
// the separator between digit triples or anywhere, and random strings of
// digits, signs, marks, blanks and the separator's characters.
std::vector<std::string> TypedTexts(const NumberLocale& numbers, const std::string& separator, std::mt19937_64& random)
{
    const LocaleMarks& marks = numbers.Marks();
    const std::string alphabet = std::string("0123456789-+ e") + marks.decimalMark + marks.digitGroupMark + separator;
    std::vector<std::string> texts = {"", separator, separator + "1" + separator, "-" + separator + "5",
                                      "1" + separator + "234" + separator + "567"};
    for (int i = 0; i < 160; ++i) {
        std::string text;
        if (i % 2 == 0) {
            const auto value = static_cast<std::int64_t>(random() >> (random() % 64)) * (i % 4 == 0 ? -1 : 1);
            text = ScaleText(StreamForm(value, numbers), PropertyTypes::Int64,
                             TestCall(static_cast<std::int32_t>(i % 5), "."));
            for (std::size_t n = random() % 3; n > 0 && !separator.empty(); --n)
                text.insert(random() % (text.size() + 1), separator);
        } else {
            for (std::size_t length = random() % 10; length > 0; --length)
                text.push_back(alphabet[random() % alphabet.size()]);
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(ReadScaledInt64, TypedTextEqualsTheStagedParse)
{
    std::mt19937_64 random(44100);
    for (const auto& [name, locale] : NumberLocales()) {
        const testsupport::GlobalLocaleGuard global(locale);
        const TestCall view(0);
        const NumberLocale& numbers = view.Numbers();
        // One-character separators the reader passes over, those it leaves
        // to the stages (a digit, the locale's marks), and longer ones.
        const std::string separators[] = {"",
                                          " ",
                                          "'",
                                          "x",
                                          "1",
                                          std::string(1, numbers.Marks().decimalMark),
                                          std::string(1, numbers.Marks().digitGroupMark),
                                          "ab",
                                          "  "};
        for (const std::string& separator : separators) {
            for (const std::string& text : TypedTexts(numbers, separator, random)) {
                for (const std::int32_t scale : {-1, 0, 3}) {
                    for (const std::string point : {"", ".", ","}) {
                        const TestCall call(scale, point, "(.+)", separator);
                        const auto staged = testsupport::Capture([&] {
                            const std::string removed = RemoveSeparator(text, separator);
                            return Core::Property(ReadInt64(UnscaleText(removed, PropertyTypes::Int64, call), numbers));
                        });
                        const auto onePass = testsupport::Capture(
                            [&] { return Core::Property(ReadScaledInt64(SeparatedText(text, call), call)); });
                        EXPECT_TRUE(testsupport::Same(onePass, staged))
                            << testsupport::Describe(onePass) << " against " << testsupport::Describe(staged) << " for "
                            << testsupport::Quoted(text) << " without " << testsupport::Quoted(separator)
                            << " at scale " << scale << " with point " << testsupport::Quoted(point) << " under "
                            << name;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace Quillon::Gui::detail
