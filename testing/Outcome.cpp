/*
 * Renders property values and captured call results as readable text, and decides when two of them
 * count as equal. The Outcome functions switch on the kind and pass a Value on to the Property
 * functions, which quote strings through Quoted. Same relies on the strict SameValue, so two NaN
 * results with different payloads differ there; SameNumber is the looser test. No state is kept
 * between calls.
 */
#include "testing/Outcome.h"

#include <Quillon/PropertyTypes.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <sstream>

namespace testsupport {

using Quillon::PropertyTypes;
using Quillon::Core::Property;

std::string Quoted(std::string_view text, std::size_t shown)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size() && i < shown; ++i) {
        // Unsigned, because a negative char would pass the range test below wrongly and index
        // outside kHex. Byte 0xe9 gives 14 and 9, hence \xe9.
        const auto byte = static_cast<unsigned char>(text[i]);
        static constexpr std::string_view kControls = "\t\n\v\f\r";
        // The position found here also indexes "tnvfr", so both lists must keep the same order: a
        // line feed is at 1 and gives 'n'.
        if (const auto control = kControls.find(text[i]); control != std::string_view::npos) {
            quoted += '\\';
            quoted += "tnvfr"[control];
        } else if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '\\') {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 15];
        } else {
            quoted += static_cast<char>(byte);
        }
    }
    quoted += '"';
    if (text.size() > shown)
        quoted += "... (" + std::to_string(text.size()) + " bytes)";
    return quoted;
}

std::string Describe(const Property& value)
{
    std::ostringstream text;
    // A new stream takes the global locale, which could group digits or change the decimal mark.
    text.imbue(std::locale::classic());
    switch (value.Type()) {
    case PropertyTypes::Double:
        // 17 significant digits are enough to tell any two different finite doubles apart.
        text.precision(17);
        text << "Double " << value.GetDouble() << " (bits 0x" << std::hex
             << std::bit_cast<std::uint64_t>(value.GetDouble()) << ')';
        break;
    case PropertyTypes::Int64:
        text << "Int64 " << value.GetInt64();
        break;
    case PropertyTypes::String:
        text << "String " << Quoted(value.GetString());
        break;
    default:
        text << "kind " << static_cast<int>(value.Type());
        break;
    }
    return text.str();
}

bool SameValue(const Property& a, const Property& b)
{
    if (a.Type() != b.Type())
        return false;
    switch (a.Type()) {
    case PropertyTypes::Double:
        return std::bit_cast<std::uint64_t>(a.GetDouble()) == std::bit_cast<std::uint64_t>(b.GetDouble());
    case PropertyTypes::Int64:
        return a.GetInt64() == b.GetInt64();
    case PropertyTypes::String:
        return a.GetString() == b.GetString();
    default:
        return a == b;
    }
}

bool SameNumber(const Property& a, const Property& b)
{
    // When only b is NaN this test fails, and SameValue then finds different bits and returns
    // false.
    if (a.Type() == PropertyTypes::Double && b.Type() == PropertyTypes::Double && std::isnan(a.GetDouble()))
        return std::isnan(b.GetDouble()) && std::signbit(a.GetDouble()) == std::signbit(b.GetDouble());
    return SameValue(a, b);
}

bool Same(const Outcome& a, const Outcome& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Outcome::Kind::Text:
        return a.text == b.text;
    case Outcome::Kind::Value:
        return SameValue(a.value, b.value);
    case Outcome::Kind::RegexError:
        return a.regexCode == b.regexCode;
    case Outcome::Kind::OtherException:
        return a.exceptionType == b.exceptionType;
    // The remaining kinds carry no further data, so equal kinds are enough.
    default:
        return true;
    }
}

std::string Describe(const Outcome& outcome)
{
    switch (outcome.kind) {
    case Outcome::Kind::Text:
        return "text " + Quoted(outcome.text);
    case Outcome::Kind::Value:
        return "value " + Describe(outcome.value);
    case Outcome::Kind::BadLexicalCast:
        return "boost::bad_lexical_cast";
    case Outcome::Kind::RegexError:
        return "std::regex_error code " + std::to_string(outcome.regexCode);
    case Outcome::Kind::BadAlloc:
        return "std::bad_alloc";
    case Outcome::Kind::OtherException:
        return "exception " + outcome.exceptionType;
    }
    // Reached only if kind holds none of the enumerators, as every case above returns.
    return "?";
}

} // namespace testsupport
