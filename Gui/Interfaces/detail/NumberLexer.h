#pragma once

// The one scanner of number texts: an optional sign, integer digits with the
// locale's digit group marks among them, a decimal mark with fraction digits,
// and an exponent. Every reader and every check of a number's shape takes
// its parts from here and decides only what the parts mean to it.

#include "Inline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Quillon::Gui::detail {

// The decimal digits "0" to "9", whatever the locale: the digits a number
// text of the library holds and the only ones its readers take.
constexpr bool IsAsciiDigit(char c)
{
    return static_cast<unsigned char>(c) - unsigned{'0'} <= 9;
}

// What LexNumber takes besides sign, digits and mark, each compiled in only
// where asked for.
enum LexOptions : unsigned {
    kLexDigitsOnly = 0,
    // `NumberSyntax::digitGroupMark` among the integer digits.
    kLexDigitGroups = 1,
    // `NumberSyntax::passedOver` anywhere from the start to the end of the
    // fraction, taken as if it were not there.
    kLexPassOver = 2,
    // "e" or "E", an optional sign and at least one digit.
    kLexExponent = 4,
};

// The characters a text's number is written with.
struct NumberSyntax {
    char mark = '.';
    char digitGroupMark = '\0';
    char passedOver = '\0';
};

// The parts of the number a text starts with, as LexNumber finds them.
struct LexedNumber {
    // The first character not taken: the end of a text that is one number.
    const char* end = nullptr;
    bool negative = false;
    // The integer part, digit group marks and passed-over characters
    // included, and its digits alone.
    std::string_view integer;
    std::size_t integerDigits = 0;
    // Digit group marks in the integer part.
    std::size_t digitGroupMarks = 0;
    bool hasMark = false;
    // Behind the mark, passed-over characters included, and its digits.
    std::string_view fraction;
    std::size_t fractionDigits = 0;
    // Whether a passed-over character was taken among the integer digits.
    bool passedOver = false;
    bool hasExponent = false;
    // The exponent's value, held at ±kExponentLimit beyond that: far beyond
    // every range a reader has, so that it gives the same answer.
    std::int64_t exponent = 0;
    // The digits of both parts as one number; it wraps past 19 digits.
    std::uint64_t mantissa = 0;

    static constexpr std::int64_t kExponentLimit = std::int64_t{1} << 40;

    // At least one digit: a number, if nothing else follows it.
    bool HasDigits() const { return integerDigits + fractionDigits != 0; }
    std::size_t Digits() const { return integerDigits + fractionDigits; }
};

// Scans the number at the start of [first, last) under `syntax`. A sign
// comes first, then the integer part, then the mark and the fraction, then
// the exponent; each part ends at the first character it cannot take, and an
// exponent without digits is not taken. Like std::from_chars, the result
// says where the scan stopped; unlike it, nothing is converted but the
// digits into `mantissa`.
template <unsigned kOptions>
GUIINT_HOT_INLINE LexedNumber LexNumber(const char* first, const char* last, const NumberSyntax& syntax)
{
    constexpr bool kGroups = (kOptions & kLexDigitGroups) != 0;
    constexpr bool kPassOver = (kOptions & kLexPassOver) != 0;
    // Locals, written into the result once: the compiler keeps them in
    // registers through the loops.
    const char* p = first;
    if constexpr (kPassOver) {
        while (p != last && *p == syntax.passedOver)
            ++p;
    }
    bool negative = false;
    if (p != last && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    const char* const integerStart = p;
    std::uint64_t mantissa = 0;
    // The characters among the integer digits that are not digits.
    std::size_t others = 0;
    std::size_t digitGroupMarks = 0;
    bool passedOver = false;
    for (;;) {
        // Digits first: they are what a number text is mostly made of.
        for (unsigned digit = 0; p != last && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
            mantissa = mantissa * 10 + digit;
        if (p == last)
            break;
        if (kPassOver && *p == syntax.passedOver) {
            passedOver = true;
        } else if (kGroups && *p == syntax.digitGroupMark) {
            ++digitGroupMarks;
        } else {
            break;
        }
        ++p;
        ++others;
    }
    const auto integerLength = static_cast<std::size_t>(p - integerStart);
    bool hasMark = false;
    const char* fractionStart = p;
    std::size_t passed = 0;
    if (p != last && *p == syntax.mark) {
        hasMark = true;
        fractionStart = ++p;
        for (; p != last; ++p) {
            if constexpr (kPassOver) {
                if (*p == syntax.passedOver) {
                    ++passed;
                    continue;
                }
            }
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9)
                break;
            mantissa = mantissa * 10 + digit;
        }
    }
    const auto fractionLength = static_cast<std::size_t>(p - fractionStart);
    bool hasExponent = false;
    std::int64_t exponent = 0;
    if constexpr ((kOptions & kLexExponent) != 0) {
        if (p != last && (*p == 'e' || *p == 'E') && integerLength + fractionLength != others + passed) {
            const char* q = p + 1;
            const bool negativeExponent = q != last && *q == '-';
            if (q != last && (*q == '-' || *q == '+'))
                ++q;
            if (q != last && IsAsciiDigit(*q)) {
                for (; q != last && IsAsciiDigit(*q); ++q)
                    exponent = std::min(LexedNumber::kExponentLimit, exponent * 10 + (*q - '0'));
                hasExponent = true;
                exponent = negativeExponent ? -exponent : exponent;
                p = q;
            }
        }
    }
    LexedNumber lexed;
    lexed.end = p;
    lexed.negative = negative;
    lexed.integer = std::string_view(integerStart, integerLength);
    lexed.integerDigits = integerLength - others;
    lexed.digitGroupMarks = digitGroupMarks;
    lexed.hasMark = hasMark;
    lexed.fraction = std::string_view(fractionStart, fractionLength);
    lexed.fractionDigits = fractionLength - passed;
    lexed.passedOver = passedOver;
    lexed.hasExponent = hasExponent;
    lexed.exponent = exponent;
    lexed.mantissa = mantissa;
    return lexed;
}

template <unsigned kOptions>
GUIINT_HOT_INLINE LexedNumber LexNumber(std::string_view text, const NumberSyntax& syntax)
{
    return LexNumber<kOptions>(text.data(), text.data() + text.size(), syntax);
}

} // namespace Quillon::Gui::detail
