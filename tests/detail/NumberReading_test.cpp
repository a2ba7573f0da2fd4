// The fast reader of shown Int64 texts against the exact reader it stands in
// for: wherever it answers, boost::lexical_cast reads the text as a finite
// number and ScaledInt64 gives the same value.

#include "testing/Locales.h"
#include "detail/NumberLocale.h"
#include "detail/NumberReading.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>

namespace Quillon::Gui::detail {
namespace {

using testsupport::NamedLocale;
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
        return ScaledInt64(text, scale, numbers);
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
    const std::string alphabet = std::string("0123456789001-+ ") + marks.decimalMark + marks.groupSeparator;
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
        const CallLocale call;
        const NumberLocale& numbers = call.Numbers();
        std::size_t answered = 0;
        for (const std::string& text : ShownLikeTexts(numbers, random, 4000)) {
            for (std::int32_t scale = 0; scale <= 6; scale += 3) {
                const auto fast = TryReadScaledInt64(text, scale, numbers.Marks().decimalMark, numbers);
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
        if (numbers.form() == NumberLocale::Form::Streams)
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
        const CallLocale call;
        const NumberLocale& numbers = call.Numbers();
        for (const char passedOver : {' ', 'x', '_'}) {
            if (passedOver == numbers.Marks().groupSeparator)
                continue;
            for (std::string text : ShownLikeTexts(numbers, random, 1000)) {
                for (std::size_t n = random() % 3; n > 0; --n)
                    text.insert(random() % (text.size() + 1), 1, passedOver);
                std::string removed;
                for (const char c : text)
                    if (c != passedOver)
                        removed.push_back(c);
                const auto read = TryReadScaledInt64(text, passedOver, 3, numbers.Marks().decimalMark, numbers);
                if (read) {
                    EXPECT_EQ(read, ExactReading(removed, 3, numbers))
                        << "\"" << text << "\" passing over '" << passedOver << "' under " << name;
                }
            }
        }
    }
}

struct ShownText {
    const char* text;
    std::int32_t scale;
    char mark;
    std::optional<std::int64_t> expected;
};

void ExpectReadings(std::span<const ShownText> cases, const NumberLocale& numbers)
{
    for (const auto& c : cases)
        EXPECT_EQ(TryReadScaledInt64(c.text, c.scale, c.mark, numbers), c.expected)
            << "\"" << c.text << "\" at scale " << c.scale << " with mark '" << c.mark << "'";
}

TEST(ScaledReading, ShownTextsUnderTheClassicLocale)
{
    const NumberLocale numbers = NumberLocale::Of(std::locale::classic());
    const ShownText cases[] = {
        {"44100", 0, '.', 44100},
        {"128.5", 3, '.', 128500},
        {"+7", 2, '.', 700},
        {"-.05", 3, '.', -50},
        // Digits beyond the scale are cut off towards zero.
        {"1.23456", 3, '.', 1234},
        {"-0.0009", 3, '.', 0},
        // Not certain here: left to the general path.
        {"12,5", 0, '.', std::nullopt},
        {"1e3", 0, '.', std::nullopt},
        {"", 0, '.', std::nullopt},
        {"-", 0, '.', std::nullopt},
        {".", 0, '.', std::nullopt},
        {"+-5", 0, '.', std::nullopt},
        {"1234567890123456789", 0, '.', std::nullopt},
        {"1", 19, '.', std::nullopt},
        {"1", -1, '.', std::nullopt},
    };
    ExpectReadings(cases, numbers);
}

TEST(ScaledReading, DigitGroupsOnlyWhereTheStreamWritesThem)
{
    const NumberLocale numbers = NumberLocale::Of(testsupport::NumberLocales()[1].locale);
    ASSERT_EQ(numbers.form(), NumberLocale::Form::Plain);
    const ShownText cases[] = {
        {"44.100", 0, ',', 44100},
        {"1.234.567", 0, ',', 1234567},
        {"-1.234,5", 3, ',', -1234500},
        {"1234,5", 3, ',', 1234500},
        {"1.23.4", 0, ',', std::nullopt},
        {"12.34", 0, ',', std::nullopt},
        {"1234.567", 0, ',', std::nullopt},
        {"1.234.", 0, ',', std::nullopt},
        {".123", 0, ',', std::nullopt},
        // The point rule made the group separator the mark: no groups then.
        {"1.234", 3, '.', 1234},
        {"1.234.5", 3, '.', std::nullopt},
    };
    ExpectReadings(cases, numbers);
}

// The general readers stand in for lexical_cast, which reads the global
// locale as it is whenever it runs: under each locale installed globally,
// both must take the same texts and give the same values, bit for bit.
TEST(LexicalReading, EqualsLexicalCastUnderEveryLocale)
{
    std::vector<NamedLocale> locales = NumberLocales();
    // Groupings and marks the streams treat specially.
    locales.push_back({"groups of 3 then none", testsupport::NumpunctLocale(',', '.', std::string("\3\0", 2))});
    locales.push_back({"groups of 127", testsupport::NumpunctLocale(',', '.', "\x7f")});
    locales.push_back({"minus groups", testsupport::NumpunctLocale('.', '-', "\3")});
    locales.push_back({"one mark for both", testsupport::NumpunctLocale('.', '.', "\3")});
    std::mt19937_64 random(44100);
    constexpr std::string_view kAlphabet = "0123456789000+-.,' eEinfatyINFATY()x";
    std::vector<std::string> texts = {"", "+", "-", "1,234", "12345,678", ",234", "1,23", "1.234.567", "1'234",
                                      "9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                      "-9223372036854775809", "18446744073709551616", "1e", "1e+", "5-", ".5",
                                      "nan(x)", "-Infinity", "infinit", "1e400", "1e-400", "0x10"};
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        for (std::size_t n = random() % 24; n > 0; --n)
            text += kAlphabet[random() % kAlphabet.size()];
        texts.push_back(std::move(text));
    }
    for (const auto& [name, locale] : locales) {
        const testsupport::GlobalLocaleGuard global(locale);
        for (const std::string& text : texts) {
            double expectedDouble = 0;
            double readDouble = 0;
            const bool castDouble = boost::conversion::try_lexical_convert(text, expectedDouble);
            ASSERT_EQ(LexicalReadDouble(text, locale, readDouble), castDouble) << '"' << text << "\" under " << name;
            if (castDouble && !(std::isnan(expectedDouble) && std::isnan(readDouble))) {
                EXPECT_EQ(std::memcmp(&expectedDouble, &readDouble, sizeof readDouble), 0)
                    << '"' << text << "\" under " << name;
            }
            std::int64_t expectedInt64 = 0;
            std::int64_t readInt64 = 0;
            const bool castInt64 = boost::conversion::try_lexical_convert(text, expectedInt64);
            ASSERT_EQ(LexicalReadInt64(text, locale, readInt64), castInt64) << '"' << text << "\" under " << name;
            if (castInt64) {
                EXPECT_EQ(readInt64, expectedInt64) << '"' << text << "\" under " << name;
            }
        }
    }
}

} // namespace
} // namespace Quillon::Gui::detail
