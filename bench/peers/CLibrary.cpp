// The C library: snprintf, then the groups or the point by hand; strtoll and
// strtod after the separators are taken out.

#include "Peers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace peers {
namespace {

std::string FormatSampleRate(std::int64_t value)
{
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    const auto count = static_cast<std::size_t>(length);
    // A leading minus sign is skipped when the groups are placed, so it is never followed by a
    // space.
    const std::size_t sign = digits[0] == '-' ? 1 : 0;
    std::string result;
    result.reserve(count + count / 3);
    for (std::size_t i = 0; i < count; ++i) {
        // A space goes in wherever the digits still to come, this one included, are a multiple of
        // three. For "-441000" that holds at i = 1 and i = 4, but i = 1 is the first digit and is
        // excluded, giving "-441 000".
        if (i > sign && (count - i) % 3 == 0)
            result.push_back(' ');
        result.push_back(digits[i]);
    }
    return result;
}

std::int64_t ParseSampleRate(const std::string& text)
{
    char digits[32];
    std::size_t length = 0;
    // The bound keeps the last byte of the buffer free for the terminator that strtoll needs.
    for (const char c : text)
        if (c != ' ' && length + 1 < sizeof digits)
            digits[length++] = c;
    digits[length] = '\0';
    return std::strtoll(digits, nullptr, 10);
}

std::string FormatBitrate(std::int64_t value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%g", static_cast<double>(value) / 1000.0);
    return std::string(text, static_cast<std::size_t>(length));
}

std::int64_t ParseBitrate(const std::string& text)
{
    // Rounding absorbs a binary product that lands just beside the whole number; truncation could
    // lose one.
    return std::llround(std::strtod(text.c_str(), nullptr) * 1000.0);
}

} // namespace

Peer CLibrary()
{
    return Peer{"libc", "C library", FormatSampleRate, ParseSampleRate, FormatBitrate, ParseBitrate};
}

} // namespace peers
