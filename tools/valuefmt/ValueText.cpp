/*
 * Turns command-line texts into typed values and quotes texts and values for the tool's messages.
 * ReadValue passes int64 and double texts through WithoutPlus and ReadWhole, which rest on
 * from_chars and so ignore the installed locale, and it throws an ItemError holding the bare
 * reason. CannotRead puts such a reason into a sentence with the text, which Echo keeps short. The
 * functions share no state.
 */
#include "ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace Valuefmt {
namespace {

using Quillon::PropertyTypes;
using Quillon::Core::Property;

// from_chars takes no "+", but people type one.
std::string_view WithoutPlus(std::string_view text)
{
    // A second sign leaves the text alone: with its plus removed, "+-5" would read as -5, while as
    // it stands from_chars refuses it.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

// Reads the whole text or nothing; ec tells why it failed.
template <typename Number>
std::errc ReadWhole(std::string_view text, Number& number)
{
    const char* const end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc())
        return ec;
    return stop == end ? std::errc() : std::errc::invalid_argument;
}

} // namespace

Property ReadValue(const std::string& text, PropertyTypes kind)
{
    const std::string_view number = WithoutPlus(text);
    if (kind == PropertyTypes::Int64) {
        std::int64_t value = 0;
        const std::errc ec = ReadWhole(number, value);
        if (ec == std::errc())
            return Property(value);
        if (ec == std::errc::result_out_of_range)
            throw ItemError("outside the int64 range");
        // The second reading, as a double, only picks the reason: "2.5" is "not an integer", "inf"
        // is outside the range, "nan" and "abc" are not numbers.
        double asDouble = 0;
        if (ReadWhole(number, asDouble) == std::errc() && !std::isnan(asDouble))
            throw ItemError(std::isinf(asDouble) ? "outside the int64 range" : "not an integer");
        throw ItemError("not a number");
    }
    if (kind == PropertyTypes::Double) {
        double value = 0;
        const std::errc ec = ReadWhole(number, value);
        if (ec == std::errc())
            return Property(value);
        throw ItemError(ec == std::errc::result_out_of_range ? "outside the double range" : "not a number");
    }
    // The text as given, so a string "+7" keeps its plus.
    return Property(text);
}

std::string QuoteAsTyped(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            // Quote puts the escape in quotes of its own, which the append leaves out.
            const std::string escaped = Quote(std::string_view(&c, 1));
            quoted.append(escaped, 1, escaped.size() - 2);
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string Echo(std::string_view text)
{
    constexpr std::size_t kLongest = 64;
    constexpr std::size_t kKept = 48;
    if (text.size() <= kLongest)
        return Quote(text);
    std::size_t cut = kKept;
    // Steps back to the start of a character: one that fills bytes 47 to 49 moves cut from 48 to
    // 47 and is left out whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;
    std::string echo = Quote(text.substr(0, cut));
    echo.insert(echo.size() - 1, "...");
    return echo + " (" + std::to_string(text.size()) + " bytes)";
}

std::string EchoValue(const Property& value)
{
    return value.Type() == PropertyTypes::String ? "string " + Echo(value.GetString()) : DescribeValue(value);
}

std::string CannotRead(const std::string& text, PropertyTypes kind, const std::string& reason)
{
    return "cannot read " + Echo(text) + " as " + KindName(kind) + ": " + reason;
}

} // namespace Valuefmt
