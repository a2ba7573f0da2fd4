#pragma once

// The hand-written limit of each benchmarked job: what a program that knows
// its settings in advance would write, with std::to_chars / std::from_chars,
// grouping and point insertion by hand and a single result allocation. Each
// gives the library's output for the texts and values of its job (the
// benchmark checks that before it measures); none of them covers the whole
// contract (other locales, markers, texts that are no number).

#include <Quillon/Core/Property.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace limit {

using Quillon::Core::Property;

inline std::string Int64Text(std::int64_t value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

inline std::string DoubleText(double value, int precision)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision).ptr;
    return std::string(buffer, end);
}

// The digits that end `text` cut into a first group of one to three and then
// groups of three, joined by `separator`; everything in front stays.
inline std::string GroupTrailingDigits(std::string_view text, char separator)
{
    std::size_t runStart = text.size();
    while (runStart > 0 && text[runStart - 1] >= '0' && text[runStart - 1] <= '9')
        --runStart;
    const std::size_t run = text.size() - runStart;
    if (run == 0)
        return std::string(text);
    const std::size_t groups = (run + 2) / 3;
    std::string result(text.size() + groups - 1, separator);
    char* out = result.data();
    text.copy(out, runStart);
    out += runStart;
    const char* in = text.data() + runStart;
    std::size_t first = run - (groups - 1) * 3;
    for (std::size_t i = 0; i < first; ++i)
        *out++ = *in++;
    for (std::size_t g = 1; g < groups; ++g) {
        ++out; // the separator is already there
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out += 3;
        in += 3;
    }
    return result;
}

inline std::string Int64Grouped(std::int64_t value, char separator)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return GroupTrailingDigits(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), separator);
}

// `value` with `point` put `places` digits from the right and the zeros
// behind it trimmed, the point with them when nothing else is left.
inline std::string Int64Scaled(std::int64_t value, std::size_t places, char point)
{
    char buffer[48];
    char* const digits = buffer + 24;
    char* end = std::to_chars(digits, buffer + sizeof buffer, value).ptr;
    if (value == 0)
        return std::string(digits, end);
    char* begin = digits;
    const bool negative = *begin == '-';
    if (negative)
        ++begin;
    while (static_cast<std::size_t>(end - begin) < places)
        *--begin = '0';
    char* fractionEnd = end;
    char* const fractionStart = end - places;
    while (fractionEnd > fractionStart && fractionEnd[-1] == '0')
        --fractionEnd;
    // Shift the integer digits (and sign) one place left to make room.
    char* start = begin;
    if (negative)
        *--start = '-';
    if (fractionEnd == fractionStart)
        return std::string(start, fractionStart);
    char* const newStart = start - 1;
    for (char* p = start; p < fractionStart; ++p)
        p[-1] = *p;
    fractionStart[-1] = point;
    return std::string(newStart, fractionEnd);
}

// [sign] digits [. digits] times 10^scale, the fraction cut off; the texts
// of the bit-rate and default jobs.
inline Property Int64Decimal(std::string_view text, int scale)
{
    const char* p = text.data();
    const char* const last = p + text.size();
    const bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+'))
        ++p;
    std::int64_t value = 0;
    while (p != last && *p >= '0' && *p <= '9')
        value = value * 10 + (*p++ - '0');
    int places = scale;
    if (p != last && *p == '.') {
        ++p;
        for (; places > 0 && p != last; --places)
            value = value * 10 + (*p++ - '0');
    }
    for (; places > 0; --places)
        value *= 10;
    return Property(negative ? -value : value);
}

// Digits with the separator anywhere, as the sample-rate job reads them.
inline Property Int64Ungrouped(std::string_view text, char separator)
{
    std::int64_t value = 0;
    bool negative = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            value = value * 10 + (c - '0');
        else if (c == '-')
            negative = true;
        else if (c != separator)
            break;
    }
    return Property(negative ? -value : value);
}

inline Property Int64Plain(std::string_view text)
{
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return Property(value);
}

inline double ReadDouble(std::string_view text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Read, scaled by `factor`, rounded to six significant digits by writing it
// the way the shown text is written, and read again.
inline Property DoubleSixDigits(std::string_view text, double factor)
{
    char buffer[32];
    const double scaled = ReadDouble(text) * factor;
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::general, 6).ptr;
    return Property(ReadDouble(std::string_view(buffer, static_cast<std::size_t>(end - buffer))));
}

inline std::string WithoutSeparator(std::string_view text, char separator)
{
    std::string result(text.size(), '\0');
    char* out = result.data();
    for (const char c : text)
        if (c != separator)
            *out++ = c;
    result.resize(static_cast<std::size_t>(out - result.data()));
    return result;
}

} // namespace limit
