// The lexer's parts of number texts, option by option.

#include "detail/NumberLexer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {
namespace {

// Checks how the lexer splits a number text into sign, integer, fraction and exponent, and where
// it stops. A table pairs short texts with an option, and each row is lexed, flattened to one
// string by Parts and compared field by field. A second test combines two options and checks the
// counters instead.
struct LexCase {
    const char* text;
    unsigned options;
    // What the lexer takes; the parts as "integer|fraction" with the mark,
    // "-" in front for a negative number.
    std::string_view taken;
    std::string_view parts;
    std::int64_t exponent;
    // The digits of integer and fraction run together, with no correction in the exponent:
    // "2,5E-3" gives 25 and -3, not -4.
    std::uint64_t mantissa;
};

std::string Parts(const LexedNumber& lexed)
{
    std::string parts = lexed.negative ? "-" : "";
    parts += lexed.integer;
    // The bar follows hasMark, not the fraction's length, so a mark with no digits after it still
    // shows.
    if (lexed.hasMark)
        parts += "|" + std::string(lexed.fraction);
    return parts;
}

TEST(NumberLexer, PartsOfTexts)
{
    // Mark ",", digit group mark ".", passed over "_".
    const NumberSyntax syntax{',', '.', '_'};
    // An exponent without digits is given back whole, so "1e+" takes only "1". Lone signs are
    // taken, with mantissa 0.
    const LexCase cases[] = {
        {"128,5", kLexDigitsOnly, "128,5", "128|5", 0, 1285},
        {"-,05", kLexDigitsOnly, "-,05", "-|05", 0, 5},
        {"+7", kLexDigitsOnly, "+7", "7", 0, 7},
        {"1.234,5", kLexDigitsOnly, "1", "1", 0, 1},
        {"1.234,5", kLexDigitGroups, "1.234,5", "1.234|5", 0, 12345},
        {"1,2,3", kLexDigitGroups, "1,2", "1|2", 0, 12},
        {"_4_4_1_00", kLexPassOver, "_4_4_1_00", "4_4_1_00", 0, 44100},
        {"4_4,1_0", kLexPassOver, "4_4,1_0", "4_4|1_0", 0, 4410},
        {"1e5", kLexDigitsOnly, "1", "1", 0, 1},
        {"1e5", kLexExponent, "1e5", "1", 5, 1},
        {"2,5E-3", kLexExponent, "2,5E-3", "2|5", -3, 25},
        {"1e", kLexExponent, "1", "1", 0, 1},
        {"1e+", kLexExponent, "1", "1", 0, 1},
        {"e5", kLexExponent, "", "", 0, 0},
        {"1e99999999999999999999", kLexExponent, "1e99999999999999999999", "1", LexedNumber::kExponentLimit, 1},
        {"", kLexExponent, "", "", 0, 0},
        {"-", kLexDigitsOnly, "-", "-", 0, 0},
        {"--1", kLexDigitsOnly, "-", "-", 0, 0},
        {"1 2", kLexDigitGroups, "1", "1", 0, 1},
    };
    for (const auto& c : cases) {
        const std::string_view text(c.text);
        LexedNumber lexed;
        // The options are a template argument, so a row's runtime value has to be mapped to an
        // instantiation.
        switch (c.options) {
        case kLexDigitsOnly:
            lexed = LexNumber<kLexDigitsOnly>(text, syntax);
            break;
        case kLexDigitGroups:
            lexed = LexNumber<kLexDigitGroups>(text, syntax);
            break;
        case kLexPassOver:
            lexed = LexNumber<kLexPassOver>(text, syntax);
            break;
        // Any value without a case of its own, combinations included, is lexed as kLexExponent. A
        // row with new options needs a new case.
        default:
            lexed = LexNumber<kLexExponent>(text, syntax);
            break;
        }
        // The end pointer points into the text itself, so its distance from the start is the
        // length taken.
        EXPECT_EQ(std::string_view(text.data(), static_cast<std::size_t>(lexed.end - text.data())), c.taken) << c.text;
        EXPECT_EQ(Parts(lexed), c.parts) << c.text;
        // An exponent too large to hold is capped at kExponentLimit, though all its digits are
        // taken.
        EXPECT_EQ(lexed.exponent, c.exponent) << c.text;
        EXPECT_EQ(lexed.mantissa, c.mantissa) << c.text;
    }
}

TEST(NumberLexer, CountsDigitsSeparatorsAndPassedOverCharacters)
{
    const NumberSyntax syntax{',', '.', ' '};
    const LexedNumber lexed = LexNumber<kLexDigitGroups | kLexPassOver>(std::string_view(" 1.234 567,8 9"), syntax);
    // Only digits count: 1, 234 and 567 make seven, without the mark or the blanks.
    EXPECT_EQ(lexed.integerDigits, 7u);
    EXPECT_EQ(lexed.digitGroupMarks, 1u);
    EXPECT_EQ(lexed.fractionDigits, 2u);
    EXPECT_TRUE(lexed.passedOver);
    EXPECT_EQ(lexed.mantissa, 123456789u);
    // Passed over in front of the sign only, not among the digits.
    EXPECT_FALSE(LexNumber<kLexPassOver>(std::string_view("  -12"), syntax).passedOver);
}

} // namespace
} // namespace Quillon::Gui::detail
