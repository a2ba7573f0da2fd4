#include "testing/StraightforwardFormatter.h"

#include <boost/lexical_cast.hpp>
#include <boost/throw_exception.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <set>
#include <sstream>
#include <typeinfo>

namespace testsupport {

using Quillon::PropertyTypes;
using Quillon::Core::Property;

struct StraightforwardFormatter::SeparatorExpression {
    std::string separator;
    std::regex expression;
};

namespace {

const std::numpunct<char>& GlobalPunctuation()
{
    return std::use_facet<std::numpunct<char>>(std::locale());
}

// The size of a group as a number: the grouping text holds them as chars.
int GroupSize(const std::string& grouping, std::size_t index)
{
    return static_cast<signed char>(grouping[std::min(index, grouping.size() - 1)]);
}

// The grouping as the platform's stream reads it: as a C string, which ends
// at its first NUL.
std::string StreamGrouping(const std::numpunct<char>& punct)
{
    const std::string grouping = punct.grouping();
    return grouping.substr(0, grouping.find('\0'));
}

// The stream groups digits when the first group size is positive and not
// CHAR_MAX (which stands for "no limit").
bool StreamGroups(const std::numpunct<char>& punct)
{
    const std::string grouping = StreamGrouping(punct);
    return !grouping.empty() && GroupSize(grouping, 0) > 0 && GroupSize(grouping, 0) != CHAR_MAX;
}

// `digits` with `separator` between the groups `grouping` asks for, counted
// from the right: the first size, then each following one, the last one
// repeating; a size that is not positive (or CHAR_MAX) ends the grouping.
std::string GroupDigits(const std::string& digits, const std::string& grouping, char separator)
{
    std::set<std::size_t> cutsFromRight;
    std::size_t fromRight = 0;
    for (std::size_t group = 0; !grouping.empty(); ++group) {
        const int size = GroupSize(grouping, group);
        if (size <= 0 || size == CHAR_MAX)
            break;
        fromRight += static_cast<std::size_t>(size);
        if (fromRight >= digits.size())
            break;
        cutsFromRight.insert(fromRight);
    }
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (cutsFromRight.count(digits.size() - i) != 0)
            result += separator;
        result += digits[i];
    }
    return result;
}

// A text of an optional "-" and digits, grouped as the global locale's
// stream groups integers.
std::string StreamInteger(const std::string& signAndDigits)
{
    const auto& punct = GlobalPunctuation();
    if (!StreamGroups(punct))
        return signAndDigits;
    const std::size_t signLength = !signAndDigits.empty() && signAndDigits.front() == '-' ? 1 : 0;
    return signAndDigits.substr(0, signLength) +
           GroupDigits(signAndDigits.substr(signLength), StreamGrouping(punct), punct.thousands_sep());
}

template <typename... Args>
std::string Printed(const char* format, Args... args)
{
    char buffer[128];
    const int length = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

std::string CDecimalMark()
{
    return std::localeconv()->decimal_point;
}

// "%.<precision>g" of a finite double. Under Microsoft's runtime the digits
// come from std::to_chars, which rounds exact ties to even as Windows' own
// printf does (since Windows 10 version 2004) and glibc's does: the tests run
// under Wine, whose printf rounds them away from zero ("%.6g" of 123456.5
// gives "123457"), and their expectations follow Windows, not Wine.
std::string PrintedGeneral(double value, int precision)
{
#if defined(_MSC_VER)
    char buffer[128];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string text(buffer, written.ptr);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, CDecimalMark());
    return text;
#else
    return Printed("%.*g", precision, value);
#endif
}

// What the stream writes for a double: the digits "%g" gives, then the global
// locale's decimal mark and, unless `grouped` is false, digit groups in the
// integer part.
std::string StreamText(double value, bool grouped = true)
{
    if (std::isnan(value)) {
        // Left to the platform's stream.
        std::ostringstream stream;
        stream << value;
        return stream.str();
    }
    const std::string printed = PrintedGeneral(value, 6);
    const std::size_t digitsStart = printed.front() == '-' ? 1 : 0;
    const std::size_t digitsEnd = std::min(printed.find_first_not_of("0123456789", digitsStart), printed.size());
    std::string rest = printed.substr(digitsEnd);
    const std::string cMark = CDecimalMark();
    if (rest.compare(0, cMark.size(), cMark) == 0)
        rest.replace(0, cMark.size(), 1, GlobalPunctuation().decimal_point());
    return (grouped ? StreamInteger(printed.substr(0, digitsEnd)) : printed.substr(0, digitsEnd)) + rest;
}

// True when `point` is the very character the global locale groups digits
// with: in "1.234" it could be either. DoScale then writes no groups, and
// UndoScale reads that character as the point where one was put in.
bool PointGroupsDigits(const std::string& point)
{
    const auto& punct = GlobalPunctuation();
    const std::string grouping = punct.grouping();
    return point == std::string(1, punct.thousands_sep()) && !grouping.empty() && GroupSize(grouping, 0) > 0 &&
           punct.decimal_point() != punct.thousands_sep() && std::locale() != std::locale::classic();
}

std::string StreamText(std::int64_t value)
{
    return StreamInteger(Printed("%lld", static_cast<long long>(value)));
}

// boost::lexical_cast's text: "%.17g", its own words for infinity and NaN,
// with the decimal mark of the global C++ locale, which reads it back, in
// place of the C numeric locale's.
std::string LexicalText(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::string text = PrintedGeneral(value, 17);
    const std::string cMark = CDecimalMark();
    if (const auto at = text.find(cMark); at != std::string::npos)
        text.replace(at, cMark.size(), 1, GlobalPunctuation().decimal_point());
    return text;
}

std::string LexicalText(std::int64_t value)
{
    const std::string plain = Printed("%lld", static_cast<long long>(value));
    const std::locale global;
    const auto& punct = std::use_facet<std::numpunct<char>>(global);
    const std::string grouping = punct.grouping();
    if (global == std::locale::classic() || grouping.empty() || GroupSize(grouping, 0) <= 0)
        return plain;
    const std::size_t signLength = value < 0 ? 1 : 0;
    return plain.substr(0, signLength) + GroupDigits(plain.substr(signLength), grouping, punct.thousands_sep());
}

bool IsNumberKind(PropertyTypes kind)
{
    return kind == PropertyTypes::Double || kind == PropertyTypes::Int64;
}

[[noreturn]] void ThrowNoInt64()
{
    // In the form lexical_cast raises it, so that it is also a boost::exception.
    boost::throw_exception(boost::bad_lexical_cast(typeid(std::string), typeid(std::int64_t)));
}

// 10^power read from its decimal text and rounded once to a float.
float FloatPowerOfTen(long long power)
{
    return std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);
}

// value * 10^power, rounded once: the exponent of the value's decimal text
// moves and the text is read back.
double ScaledOnText(double value, long long power)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    std::string text = Printed("%.25e", value);
    const std::size_t e = text.find('e');
    const long long exponent = std::stoll(text.substr(e + 1)) + power;
    text = text.substr(0, e + 1) + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

// The value times 10^power as UndoScale forms it: the power in single
// precision where a float holds it as a normal number, else in double
// precision where a double does, the product in double precision; beyond
// that, rounded once from the exact product.
double TimesPowerOfTen(double value, long long power)
{
    const float factor = FloatPowerOfTen(power);
    if (std::isnormal(factor))
        return value * static_cast<double>(factor);
    const double wideFactor = std::strtod(("1e" + std::to_string(power)).c_str(), nullptr);
    if (std::isnormal(wideFactor))
        return value * wideFactor;
    return ScaledOnText(value, power);
}

// The six digits of a double in exponent notation, as "%.5e" writes them
// with trailing zeros of the fraction dropped, the exponent moved by `power`
// and written with at least two digits, the decimal mark the global
// locale's: the text of value times 10^power where that product has no
// normal double.
std::string ExponentMoved(double value, long long power)
{
#if defined(_MSC_VER)
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 5);
    const std::string printed(buffer, written.ptr);
    const std::string cMark = ".";
#else
    const std::string printed = Printed("%.5e", value);
    const std::string cMark = CDecimalMark();
#endif
    const std::size_t e = printed.find('e');
    std::string mantissa = printed.substr(0, e);
    const long long exponent = std::stoll(printed.substr(e + 1)) + power;
    if (const auto mark = mantissa.find(cMark); mark != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.size() == mark + cMark.size())
            mantissa.erase(mark);
        else
            mantissa.replace(mark, cMark.size(), 1, GlobalPunctuation().decimal_point());
    }
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    return mantissa + (exponent < 0 ? "e-" : "e+") + (digits.size() < 2 ? "0" : "") + digits;
}

// A text in exponent notation with the global locale's decimal mark whose
// number has no normal double (infinite, subnormal, or zero for all its
// nonzero digits) but whose value times 10^power has one: that value, read
// from the text with its exponent moved.
bool ReadMovedExponent(const std::string& text, long long power, double& value)
{
    const char mark = GlobalPunctuation().decimal_point();
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string::npos)
        return false;
    const std::string mantissa = text.substr(0, e);
    std::string exponentText = text.substr(e + 1);
    const std::size_t signLength = !mantissa.empty() && (mantissa[0] == '+' || mantissa[0] == '-') ? 1 : 0;
    const std::string unsignedMantissa = mantissa.substr(signLength);
    const std::size_t markAt = unsignedMantissa.find(mark);
    std::string digits = unsignedMantissa;
    if (markAt != std::string::npos)
        digits.erase(markAt, 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const bool negativeExponent = !exponentText.empty() && exponentText[0] == '-';
    if (!exponentText.empty() && (exponentText[0] == '+' || exponentText[0] == '-'))
        exponentText.erase(0, 1);
    if (exponentText.empty() || exponentText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    exponentText.erase(0, std::min(exponentText.find_first_not_of('0'), exponentText.size() - 1));
    // Beyond this every power moves the number nowhere near a double.
    if (exponentText.size() > 15)
        return false;
    const long long exponent = (negativeExponent ? -1 : 1) * std::stoll(exponentText);
    const bool nonzero = digits.find_first_not_of('0') != std::string::npos;
    std::string cMantissa = mantissa.substr(0, signLength) + (markAt == 0 ? "0" : "") + unsignedMantissa;
    if (markAt != std::string::npos)
        cMantissa.replace(signLength + (markAt == 0 ? 1 : 0) + markAt, 1, CDecimalMark());
    const auto read = [&](long long moved) {
        return std::strtod((cMantissa + "e" + std::to_string(moved)).c_str(), nullptr);
    };
    const double own = read(exponent);
    if (std::isnormal(own) || (own == 0 && !nonzero))
        return false;
    value = read(exponent + power);
    return std::isfinite(value) && value != 0;
}

double DividedByPowerOfTen(double value, long long power)
{
    const float factor = FloatPowerOfTen(power);
    if (std::isnormal(factor))
        return value / static_cast<double>(factor);
    return TimesPowerOfTen(value, -power);
}

// A double's stream text under the global locale read back: digit-group
// separators dropped, the decimal mark made the C library's.
bool ReadStreamText(const std::string& text, double& value)
{
    const auto& punct = GlobalPunctuation();
    const bool grouped = !punct.grouping().empty();
    std::string plain;
    bool afterMark = false;
    for (const char c : text) {
        if (!afterMark && c == punct.decimal_point()) {
            plain += CDecimalMark();
            afterMark = true;
        } else if (!(grouped && !afterMark && c == punct.thousands_sep())) {
            plain += c;
        }
    }
    if (plain.empty() || std::isspace(static_cast<unsigned char>(plain.front())) != 0)
        return false;
    char* end = nullptr;
    value = std::strtod(plain.c_str(), &end);
    return end == plain.c_str() + plain.size();
}

// lexical_cast<double>: which texts it takes, and the value, as libstdc++
// has them. Under
// Microsoft's runtime the stream's num_get<char> runs from msvcp140.dll; the
// tests run under Wine, whose num_get misreads long texts ("." with 26 zeros
// and "1240624061202" gives 0), where Windows' reads them exactly. The
// expectations follow Windows: the value of a text it takes is read as
// strtod reads it.
bool TryLexicalDouble(const std::string& text, double& value)
{
    if (!boost::conversion::try_lexical_convert(text, value)) {
#if defined(_MSC_VER)
        // Microsoft's num_get refuses a value too small for a double, which
        // libstdc++'s reads as zero: the expectation follows libstdc++ (the
        // library reads it as zero on both).
        double exact = 0;
        errno = 0;
        if (ReadStreamText(text, exact) && exact == 0 && errno == ERANGE) {
            value = exact;
            return true;
        }
#endif
        return false;
    }
#if defined(_MSC_VER)
    if (double exact = 0; std::isfinite(value) && ReadStreamText(text, exact))
        value = exact;
#endif
    return true;
}

double LexicalDouble(const std::string& text)
{
    double value = 0;
    if (!TryLexicalDouble(text, value))
        return boost::lexical_cast<double>(text);
    return value;
}

// The number a text denotes (one that lexical_cast read as a finite double in
// the global locale) times 10^scale, the fraction cut off, as the stream
// writes the integer: the decimal point moves along the string of digits.
std::string ScaledIntegerText(const std::string& text, std::int32_t scale)
{
    const auto& punct = GlobalPunctuation();
    const bool grouped = !punct.grouping().empty();
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string digits;
    long long digitsBeforePoint = 0;
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            digits += c;
            if (!afterPoint)
                ++digitsBeforePoint;
        } else if (!afterPoint && c == punct.decimal_point()) {
            afterPoint = true;
        } else if (!(grouped && !afterPoint && c == punct.thousands_sep())) {
            break;
        }
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000'000LL);
        if (negativeExponent)
            exponent = -exponent;
    }

    const std::size_t firstValued = digits.find_first_not_of('0');
    if (firstValued == std::string::npos)
        return "0";
    digits.erase(0, firstValued);
    const long long integerDigits = digitsBeforePoint - static_cast<long long>(firstValued) + exponent +
                                    static_cast<long long>(scale);
    if (integerDigits <= 0)
        return "0";
    if (integerDigits > 19)
        ThrowNoInt64();
    std::string integer = digits.substr(0, static_cast<std::size_t>(integerDigits));
    integer.append(static_cast<std::size_t>(integerDigits) - integer.size(), '0');
    const std::string largest = negative ? "9223372036854775808" : "9223372036854775807";
    if (integer.size() == largest.size() && integer > largest)
        ThrowNoInt64();
    return StreamInteger((negative ? "-" : "") + integer);
}

// Whether `text` is a decimal number of the global locale without digit
// groups whose magnitude overflows a double: lexical_cast refuses it, though
// an integer text of hundreds of digits is one.
bool IsDecimalBeyondDoubles(const std::string& text)
{
    std::string classic = text;
    const char mark = GlobalPunctuation().decimal_point();
    if (mark != '.' && classic.find('.') != std::string::npos)
        return false;
    if (const auto at = classic.find(mark); at != std::string::npos)
        classic[at] = '.';
    static const std::regex shape(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    std::smatch parts;
    if (!std::regex_match(classic, parts, shape))
        return false;
    if (classic.front() == '+' || classic.front() == '-')
        classic.erase(0, 1);
    double value = 0;
    const auto read = std::from_chars(classic.data(), classic.data() + classic.size(), value);
    if (read.ec != std::errc::result_out_of_range)
        return false;
    // Too large rather than too small: the first nonzero digit stands in
    // front of the point once the exponent is applied.
    const std::string mantissa = parts[1].str();
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    long long exponent = 0;
    const std::string exponentText = parts[2].str();
    for (const char c : exponentText)
        if (std::isdigit(static_cast<unsigned char>(c)) != 0)
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000'000LL);
    if (exponentText.find('-') != std::string::npos)
        exponent = -exponent;
    const long long place = first < point ? static_cast<long long>(point - first) - 1
                                          : -static_cast<long long>(first - point);
    return place + exponent >= 0;
}

// Every byte of `text` as a hexadecimal escape: a pattern that matches the
// text literally.
std::string LiteralPattern(const std::string& text)
{
    std::string pattern;
    for (const char c : text)
        pattern += Printed("\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return pattern;
}

} // namespace

StraightforwardFormatter::StraightforwardFormatter() : separatorPattern_(kWholeLine) {}

StraightforwardFormatter::~StraightforwardFormatter() = default;

StraightforwardFormatter StraightforwardFormatter::Bitrate()
{
    StraightforwardFormatter formatter;
    formatter.SetScale(3, ".");
    formatter.AddPreparsedValue("", Property(""));
    return formatter;
}

StraightforwardFormatter StraightforwardFormatter::SampleRate()
{
    StraightforwardFormatter formatter;
    formatter.SetSeparator(kDigitTriples, " ");
    return formatter;
}

void StraightforwardFormatter::AddMarkerValue(const Property& value, const std::string& text)
{
    markerValues_.emplace_back(value, text);
}

void StraightforwardFormatter::AddPreparsedValue(const std::string& text, const Property& value)
{
    preparsedValues_.emplace_back(text, value);
}

void StraightforwardFormatter::SetScale(std::int32_t scale, const std::string& point)
{
    scale_ = scale;
    scalePoint_ = point;
}

void StraightforwardFormatter::SetSeparator(const std::string& pattern, const std::string& separator)
{
    separatorPattern_ = pattern;
    separator_ = separator;
}

void StraightforwardFormatter::UseRegionalSettings(bool use)
{
    useRegionalSettings_ = use;
}

std::string StraightforwardFormatter::FormatValue(const Property& value) const
{
    for (const auto& [markerValue, markerText] : markerValues_)
        if (markerValue.Type() == value.Type() && markerValue == value)
            return markerText;

    std::string text;
    if (value.Type() == PropertyTypes::Double)
        text = useRegionalSettings_ ? LexicalText(value.GetDouble()) : StreamText(value.GetDouble());
    else if (value.Type() == PropertyTypes::Int64)
        text = useRegionalSettings_ ? LexicalText(value.GetInt64()) : StreamText(value.GetInt64());
    else if (value.Type() == PropertyTypes::String)
        text = value.GetString();

    if (useRegionalSettings_)
        return text;
    return DoSeparator(DoScale(text, value.Type()));
}

Property StraightforwardFormatter::Parse(const std::string& text, PropertyTypes kind) const
{
    for (const auto& [preparsedText, preparsedValue] : preparsedValues_)
        if (preparsedText == text)
            return preparsedValue;

    std::string working = text;
    if (!useRegionalSettings_)
        working = UndoScale(UndoSeparator(working), kind);
    switch (kind) {
    case PropertyTypes::Double:
        return Property(LexicalDouble(working));
    case PropertyTypes::Int64:
        return Property(boost::lexical_cast<std::int64_t>(working));
    case PropertyTypes::String:
        return Property(working);
    default:
        return Property("");
    }
}

std::string StraightforwardFormatter::DoScale(const std::string& text, PropertyTypes kind) const
{
    if (!IsNumberKind(kind) || scale_ == 0)
        return text;

    if (kind == PropertyTypes::Double) {
        double value = 0;
        if (!ReadStreamText(text, value))
            return text;
        const double quotient = DividedByPowerOfTen(value, scale_);
        if (std::isfinite(value) && value != 0 && !std::isnormal(quotient))
            return ExponentMoved(value, -static_cast<long long>(scale_));
        return StreamText(quotient, !PointGroupsDigits(scalePoint_));
    }

    const auto& punct = GlobalPunctuation();
    const std::string sign = !text.empty() && text.front() == '-' ? "-" : "";
    std::string digits = text.substr(sign.size());
    if (!punct.grouping().empty())
        digits.erase(std::remove(digits.begin(), digits.end(), punct.thousands_sep()), digits.end());
    if ((sign + digits).empty() || sign + digits == "0")
        return sign + digits;
    if (scale_ < 0)
        return sign + digits + std::string(static_cast<std::size_t>(-static_cast<long long>(scale_)), '0');

    // digits / 10^scale: a digit for every place behind the point, then the
    // zeros at the end of the fraction go, and the point with them when
    // nothing else is left behind it.
    const auto places = static_cast<std::size_t>(scale_);
    if (digits.size() < places)
        digits.insert(0, places - digits.size(), '0');
    const std::string whole = digits.substr(0, digits.size() - places);
    std::string fraction = digits.substr(digits.size() - places);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    const std::string point = scalePoint_.empty() ? std::string(1, punct.decimal_point()) : scalePoint_;
    return fraction.empty() ? sign + whole : sign + whole + point + fraction;
}

std::string StraightforwardFormatter::UndoScale(const std::string& text, PropertyTypes kind) const
{
    if (!IsNumberKind(kind))
        return text;

    if (double moved = 0; kind == PropertyTypes::Double && scale_ != 0 && ReadMovedExponent(text, scale_, moved))
        return StreamText(moved);
    std::string number = text.empty() ? "0" : text;
    if (kind == PropertyTypes::Int64 && IsDecimalBeyondDoubles(number))
        return ScaledIntegerText(number, scale_);
    // Where DoScale put a point in (a scale above 0) and the global locale
    // groups digits with that very character, it is still the point in a
    // text without the locale's own decimal mark. With no point put in, the
    // text is the locale's notation.
    const std::string localeMark(1, GlobalPunctuation().decimal_point());
    if (scale_ > 0 && PointGroupsDigits(scalePoint_) && number.find(localeMark) == std::string::npos &&
        number.find(scalePoint_) != std::string::npos)
        number.replace(number.find(scalePoint_), 1, localeMark);

    double value = 0;
    if (!TryLexicalDouble(number, value)) {
        // The point becomes ",", unless "," is how the global locale groups
        // digits: then it becomes that locale's decimal mark.
        std::string retryMark = ",";
        if (PointGroupsDigits(","))
            retryMark = std::string(1, GlobalPunctuation().decimal_point());
        if (!scalePoint_.empty() && number.find(scalePoint_) != std::string::npos)
            number.replace(number.find(scalePoint_), scalePoint_.size(), retryMark);
        number.erase(std::remove_if(number.begin(), number.end(),
                                    [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }),
                     number.end());
        value = LexicalDouble(number);
    }

    if (kind == PropertyTypes::Double)
        return StreamText(TimesPowerOfTen(value, scale_));
    if (!std::isfinite(value))
        ThrowNoInt64();
    return ScaledIntegerText(number, scale_);
}

#if defined(_MSVC_STL_VERSION)
namespace {

// `pattern` with each "^" and "$" outside a class spelt as given; false in
// `hadCaret` when it has no such "^".
std::string WithAnchors(const std::string& pattern, const std::string& caret, const std::string& dollar, bool& hadCaret)
{
    std::string rewritten;
    bool inClass = false;
    hadCaret = false;
    for (auto c = pattern.begin(); c != pattern.end(); ++c) {
        if (*c == '\\' && c + 1 != pattern.end()) {
            rewritten.append(c, c + 2);
            ++c;
        } else if (inClass) {
            inClass = *c != ']';
            rewritten += *c;
        } else if (*c == '[') {
            inClass = true;
            rewritten += *c;
            if (c + 1 != pattern.end() && c[1] == '^')
                rewritten += *++c;
        } else if (*c == '$') {
            rewritten += dollar;
        } else if (*c == '^') {
            hadCaret = true;
            rewritten += caret;
        } else {
            rewritten += *c;
        }
    }
    return rewritten;
}

} // namespace
#endif

std::regex ContractRegex(const std::string& pattern)
{
#if defined(_MSVC_STL_VERSION)
    bool hadCaret = false;
    return std::regex(WithAnchors(pattern, "(?:[^\\s\\S])", "(?![\\s\\S])", hadCaret), std::regex::ECMAScript);
#else
    return std::regex(pattern, std::regex::ECMAScript);
#endif
}

std::optional<std::regex> ContractRegexAtStart(const std::string& pattern)
{
#if defined(_MSVC_STL_VERSION)
    bool hadCaret = false;
    std::string anchored = WithAnchors(pattern, "^", "(?![\\s\\S])", hadCaret);
    if (!hadCaret)
        return std::nullopt;
    return std::regex(anchored, std::regex::ECMAScript);
#else
    (void)pattern;
    return std::nullopt;
#endif
}

std::regex StraightforwardFormatter::CompileSeparatorPattern(const std::string& pattern) const
{
    return ContractRegex(pattern);
}

std::string StraightforwardFormatter::DoSeparator(const std::string& text) const
{
    const std::regex expression = CompileSeparatorPattern(separatorPattern_);
    const std::optional<std::regex> atStart = ContractRegexAtStart(separatorPattern_);

    // Search after search, each from where the last match ended (one
    // character further after an empty one); only the first search sees the
    // start of the text as its start.
    std::set<std::size_t> groupEnds;
    std::set<std::size_t> groupStarts;
    auto flags = std::regex_constants::match_default;
    std::smatch match;
    const auto search = [&](std::size_t start) {
        const auto from = text.begin() + static_cast<std::ptrdiff_t>(start);
        if (start == 0 && atStart &&
            std::regex_search(from, text.end(), match, *atStart, std::regex_constants::match_continuous))
            return true;
        return std::regex_search(from, text.end(), match, expression, flags);
    };
    for (std::size_t start = 0; start <= text.size() && search(start);) {
        const auto position = start + static_cast<std::size_t>(match.position(0));
        const auto length = static_cast<std::size_t>(match.length(0));
        if (length != 0) {
            groupStarts.insert(position);
            groupEnds.insert(position + length);
        }
        start = position + std::max<std::size_t>(length, 1);
        flags = std::regex_constants::match_prev_avail | std::regex_constants::match_not_bol;
    }

    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (groupStarts.count(i) != 0 && groupEnds.count(i) != 0)
            result += separator_;
        result += text[i];
    }
    return result;
}

std::string StraightforwardFormatter::UndoSeparator(const std::string& text) const
{
    if (separator_.empty())
        return text;
    if (!undoExpression_ || undoExpression_->separator != separator_)
        undoExpression_ = std::make_shared<SeparatorExpression>(
            SeparatorExpression{separator_, std::regex(LiteralPattern(separator_), std::regex::ECMAScript)});
    return std::regex_replace(text, undoExpression_->expression, "");
}

PrecompiledFormatter::PrecompiledFormatter(const StraightforwardFormatter& settings)
    : StraightforwardFormatter(settings)
{
    try {
        compiled_.emplace(ContractRegex(SeparatorPattern()));
    } catch (const std::regex_error&) {
    }
}

std::regex PrecompiledFormatter::CompileSeparatorPattern(const std::string& pattern) const
{
    if (compiled_ && pattern == SeparatorPattern())
        return *compiled_;
    return StraightforwardFormatter::CompileSeparatorPattern(pattern);
}

} // namespace testsupport
