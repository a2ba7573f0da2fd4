#pragma once

#include <cstdint>
#include <string_view>

namespace Quillon::Gui::detail {

// ScaledInt64(text, scale) with `point` as the decimal mark, for texts of an
// optional sign, digits and at most one point, without exponent, for scales
// 0 to 18 and results of at most 18 digits; false, with `value` untouched,
// for anything else (the empty text included). With `skips`, every
// `skipped` character is passed over as if it had been removed first;
// compiled twice, so that a text without separators pays nothing for them.
template <bool skips>
inline bool ReadClassicScaledInt64(std::string_view text, std::int32_t scale, char point, char skipped, std::int64_t& value)
{
    constexpr std::int32_t kLargestScale = 18;
    if (scale < 0 || scale > kLargestScale)
        return false;

    // The digits up to `scale` places behind the point, padded with zeros to
    // `scale` places. Up to eighteen of them stay below 10^18, inside the
    // 64-bit range, and such a text always reads as a finite double; longer
    // numbers take the general path, which knows where the range ends.
    constexpr int kMostDigits = 18;
    std::uint64_t magnitude = 0;
    std::size_t taken = 0;
    const char* p = text.data();
    const char* const last = p + text.size();
    while (p != last && skips && *p == skipped)
        ++p;
    if (p == last)
        return false;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    // Digits first: they are what a number text is mostly made of. Past
    // eighteen digits the magnitude wraps, but such a text gets no answer.
    for (; p != last; ++p) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
        if (digit <= 9) {
            ++taken;
            magnitude = magnitude * 10 + digit;
        } else if (!(skips && *p == skipped)) {
            break;
        }
    }
    bool digits = taken != 0;
    std::int32_t places = scale;
    if (p != last && *p == point) {
        for (++p; p != last; ++p) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
            if (digit <= 9) {
                digits = true;
                if (places == 0)
                    continue;
                ++taken;
                magnitude = magnitude * 10 + digit;
                --places;
            } else if (!(skips && *p == skipped)) {
                break;
            }
        }
    }
    if (p != last || !digits || static_cast<std::int64_t>(taken) + places > kMostDigits)
        return false;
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
    value = negative ? -result : result;
    return true;
}

} // namespace Quillon::Gui::detail
