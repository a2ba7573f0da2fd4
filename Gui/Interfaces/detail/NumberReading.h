#pragma once

// Reading number texts as boost::lexical_cast reads them, under the number
// locale of the call (NumberLocale.h): a fast reader for the texts whose
// reading is certain, beside the general one it must equal.

#include "Inline.h"
#include "NumberLocale.h"

#include <cstdint>
#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// boost::lexical_cast<double / std::int64_t>(text): the whole text is one
// number in the global locale. Throws boost::bad_lexical_cast exactly as
// lexical_cast does.
double ReadDouble(const std::string& text, const NumberLocale& numbers);
std::int64_t ReadInt64(const std::string& text, const NumberLocale& numbers);
// Like ReadDouble, but reports failure by returning false instead of throwing.
bool TryReadDouble(const std::string& text, const NumberLocale& numbers, double& value);

// What boost::lexical_cast<double / std::int64_t>(text) does, with `locale`
// in place of the global locale, which another thread may replace while a
// call runs: the general paths of ReadDouble and ReadInt64. False where
// lexical_cast throws.
bool LexicalReadDouble(const std::string& text, const std::locale& locale, double& value);
bool LexicalReadInt64(const std::string& text, const std::locale& locale, std::int64_t& value);

// The number that `text` denotes times 10^scale, any fraction left over cut
// off towards zero, computed exactly from the decimal digits. `text` must be
// a finite number that ReadDouble accepts. Throws boost::bad_lexical_cast when
// the result lies outside the signed 64-bit range.
std::int64_t ScaledInt64(const std::string& text, std::int32_t scale, const NumberLocale& numbers);

// ScaledInt64 with `mark` as the decimal mark, for the texts that a classic
// or plain locale reads for certain: an optional sign, digits (under a plain
// locale in exactly the groups its stream writes, where `mark` is not its
// group separator), at most one `mark` with digits behind it and no
// exponent, for scales 0 to 18 and results of at most 18 digits. None for
// anything else, the empty text included.
GUIINT_HOT_INLINE std::optional<std::int64_t> TryReadScaledInt64(std::string_view text, std::int32_t scale, char mark,
                                                      const NumberLocale& numbers);
// The same for the text that `text` is with every `passedOver` (not a
// digit) left out, read without writing it: none where that text has digit
// groups.
GUIINT_HOT_INLINE std::optional<std::int64_t> TryReadScaledInt64(std::string_view text, char passedOver, std::int32_t scale,
                                                      char mark, const NumberLocale& numbers);

// What boost::diagnostic_information gives for the bad_lexical_cast that
// lexical_cast<double> of a text raises. It names no text, so it is the
// same for every text: made once, from a text that never reads, so that a
// failed reading needs no second one only to obtain the exception.
const std::string& FailedDoubleReadingDiagnostic();

// The fast readers' helpers.
namespace reading {

// True when the digits and separators of `integer` stand exactly where the
// plain locale's stream puts them for those digits.
bool InStreamGroups(std::string_view integer, const PlainPunct& punct);

// The digits of TryReadScaledInt64 read, passing over every `passedOver`
// where kPassOver and accepting the plain locale `punct`'s digit groups where
// kGroups. Inline: it is the whole of reading a shown Int64, and compiled for
// each case, so that the classic locale and a text without separators pay
// nothing for what they do not have.
template <bool kPassOver, bool kGroups>
GUIINT_HOT_INLINE std::optional<std::int64_t> ReadScaledDigits(std::string_view text, [[maybe_unused]] char passedOver,
                                                               std::int32_t scale, char mark,
                                                               [[maybe_unused]] const PlainPunct* punct)
{
    [[maybe_unused]] const char separator = kGroups ? punct->groupSeparator : '\0';
    // The digits up to `scale` places behind the mark, padded with zeros to
    // `scale` places. Up to eighteen of them stay below 10^18, inside the
    // 64-bit range, and such a text always reads as a finite double; longer
    // numbers take the general path, which knows where the range ends.
    constexpr int kMostDigits = 18;
    std::uint64_t magnitude = 0;
    bool separated = false;
    const char* p = text.data();
    const char* const last = p + text.size();
    if constexpr (kPassOver) {
        while (p != last && *p == passedOver)
            ++p;
    }
    if (p == last)
        return std::nullopt;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    const char* const integerStart = p;
    // The characters among the integer digits that are not digits, and
    // whether any of them was passed over.
    std::size_t others = 0;
    bool passed = false;
    // Under a grouping of one size, whether the groups so far stand where
    // the stream puts them: one to that many digits first, then exactly
    // that many behind every separator.
    [[maybe_unused]] const auto groupSize = kGroups ? static_cast<std::size_t>(punct->uniformGroup) : 0;
    [[maybe_unused]] const char* groupStart = integerStart;
    [[maybe_unused]] bool inGroups = true;
    for (;;) {
        // Digits first: they are what a number text is mostly made of. Past
        // eighteen digits the magnitude wraps, but such a text gets no answer.
        for (unsigned digit = 0; p != last && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
            magnitude = magnitude * 10 + digit;
        if (p == last)
            break;
        if (kPassOver && *p == passedOver) {
            passed = true;
        } else if (kGroups && *p == separator) {
            const auto run = static_cast<std::size_t>(p - groupStart);
            inGroups = inGroups && run != 0 && (separated ? run == groupSize : run <= groupSize);
            groupStart = p + 1;
            separated = true;
        } else {
            break;
        }
        ++p;
        ++others;
    }
    auto taken = static_cast<std::size_t>(p - integerStart) - others;
    if (kGroups && separated) {
        // Where characters were passed over among them, the groups stand
        // where they stand in the text without them: that one is read
        // instead.
        if (passed)
            return std::nullopt;
        if (groupSize != 0) {
            if (!inGroups || static_cast<std::size_t>(p - groupStart) != groupSize)
                return std::nullopt;
        } else if (!InStreamGroups(std::string_view(integerStart, static_cast<std::size_t>(p - integerStart)),
                                   *punct)) {
            return std::nullopt;
        }
    }
    bool digits = taken != 0;
    std::int32_t places = scale;
    if (p != last && *p == mark) {
        for (++p; p != last; ++p) {
            if constexpr (kPassOver) {
                if (*p == passedOver)
                    continue;
            }
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
            if (digit > 9)
                break;
            digits = true;
            if (places == 0)
                continue;
            ++taken;
            magnitude = magnitude * 10 + digit;
            --places;
        }
    }
    if (p != last || !digits || static_cast<std::int64_t>(taken) + places > kMostDigits)
        return std::nullopt;
    static constexpr std::uint64_t kPowersOfTen[] = {1,
                                                    10,
                                                    100,
                                                    1000,
                                                    10000,
                                                    100000,
                                                    1000000,
                                                    10000000,
                                                    100000000,
                                                    1000000000,
                                                    10000000000,
                                                    100000000000,
                                                    1000000000000,
                                                    10000000000000,
                                                    100000000000000,
                                                    1000000000000000,
                                                    10000000000000000,
                                                    100000000000000000,
                                                    1000000000000000000};
    const auto result = static_cast<std::int64_t>(magnitude * kPowersOfTen[static_cast<std::size_t>(places)]);
    return negative ? -result : result;
}

// The case of ReadScaledDigits that the locale view and the mark ask for.
template <bool kPassOver>
GUIINT_HOT_INLINE std::optional<std::int64_t> ReadScaledInt64(std::string_view text, char passedOver, std::int32_t scale,
                                                              char mark, const NumberLocale& numbers)
{
    constexpr std::int32_t kLargestScale = 18;
    if (scale < 0 || scale > kLargestScale)
        return std::nullopt;
    if (numbers.IsClassic())
        return ReadScaledDigits<kPassOver, false>(text, passedOver, scale, mark, nullptr);
    const PlainPunct* punct = numbers.Plain();
    if (punct == nullptr)
        return std::nullopt;
    // Digit groups only where the stream writes them, and never where the
    // mark is the group separator (the point rule made it the mark).
    if (!punct->grouping.empty() && mark != punct->groupSeparator)
        return ReadScaledDigits<kPassOver, true>(text, passedOver, scale, mark, punct);
    return ReadScaledDigits<kPassOver, false>(text, passedOver, scale, mark, punct);
}

} // namespace reading

GUIINT_HOT_INLINE std::optional<std::int64_t> TryReadScaledInt64(std::string_view text, std::int32_t scale, char mark,
                                                                 const NumberLocale& numbers)
{
    return reading::ReadScaledInt64<false>(text, '\0', scale, mark, numbers);
}

GUIINT_HOT_INLINE std::optional<std::int64_t> TryReadScaledInt64(std::string_view text, char passedOver,
                                                                 std::int32_t scale, char mark,
                                                                 const NumberLocale& numbers)
{
    return reading::ReadScaledInt64<true>(text, passedOver, scale, mark, numbers);
}

} // namespace Quillon::Gui::detail
