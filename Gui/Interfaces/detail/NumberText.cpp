#include "NumberText.h"
#include "Platform.h"
#include "PublishedCache.h"
#include "ScaledReading.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/lexical_cast.hpp>

#include <boost/throw_exception.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <locale>
#include <sstream>
#include <string_view>
#include <system_error>

#if defined(_WIN32)
#  include <clocale>
#else
#  include <langinfo.h>
#endif

namespace Quillon::Gui::detail {
namespace {

// Longest text std::to_chars writes for a double in general notation with
// precision 17 ("-2.2250738585072014e-308") or for an int64, with room to spare.
constexpr std::size_t kNumberBufferSize = 32;

template <typename... Args>
std::string ToChars(Args... args)
{
    char buffer[kNumberBufferSize];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, args...);
    return std::string(buffer, result.ptr);
}

// The C numeric locale's decimal mark, which %.17g writes.
std::string_view CNumericDecimalPoint()
{
#if defined(_WIN32)
    const char* point = std::localeconv()->decimal_point;
#else
    // nl_langinfo reads the calling thread's locale (uselocale included) and,
    // unlike localeconv, writes no shared buffer.
    const char* point = nl_langinfo(RADIXCHAR);
#endif
    return point != nullptr && point[0] != '\0' ? std::string_view(point) : std::string_view(".");
}

// What the platform's stream writes for a double. For finite values every
// platform writes what std::to_chars does in the classic locale; infinities
// and NaNs are spelt by the C library behind the stream, and those differ
// (glibc writes a negative NaN as "-nan", MinGW-w64 as "nan"), so they always
// come from the stream itself.
std::string PlatformStreamForm(double value)
{
    std::ostringstream stream;
    stream << value;
    return std::move(stream).str();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The texts the istream extraction behind lexical_cast<double> accepts in the
// classic locale, leaving out the inf and nan forms: an optional sign, digits
// with at most one ".", at least one digit before any exponent, and an
// exponent "e"/"E" with an optional sign and at least one digit.
bool IsPlainDecimal(const char* first, const char* last)
{
    const char* p = first;
    if (p != last && (*p == '+' || *p == '-'))
        ++p;
    bool digits = false;
    while (p != last && IsDigit(*p)) {
        ++p;
        digits = true;
    }
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != last && (*p == '+' || *p == '-'))
            ++p;
        if (p == last || !IsDigit(*p))
            return false;
        while (p != last && IsDigit(*p))
            ++p;
    }
    return p == last;
}

// Reads a double in the classic locale without a stream. Answers only when the
// result is certain to equal lexical_cast's: from_chars and strtod both round
// correctly, and every text the stream would reject, or where the two might
// disagree (a leading "+" aside, out-of-range values), is left to the caller.
bool FastReadDouble(const std::string& text, double& value)
{
    if (!GlobalLocaleIsClassic())
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!IsPlainDecimal(first, last))
        return false;
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range && result.ptr == last)
        return platform::ReadUnderflowAsZero(std::string_view(first, static_cast<std::size_t>(last - first)), value);
    return result.ec == std::errc() && result.ptr == last;
}

bool FastReadInt64(const std::string& text, std::int64_t& value)
{
    if (!GlobalLocaleIsClassic())
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // One sign at most: from_chars reads a "-" of its own, so a "-" behind a
    // skipped "+" ("+-5") would otherwise be taken.
    const char* digits = first;
    if (digits != last && (*digits == '+' || *digits == '-'))
        ++digits;
    if (digits == last || !IsDigit(*digits))
        return false;
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
}

} // namespace

bool IsClassic(const std::locale& locale)
{
    static const std::locale classic = std::locale::classic();
    return locale == classic;
}

namespace {

bool IsPlainMark(char c)
{
    return !IsDigit(c) && c != '+' && c != '-' && c != 'e' && c != 'E' &&
           std::isspace(static_cast<unsigned char>(c)) == 0;
}

// The punctuation of one locale, or none when its streams decide.
std::optional<IntegerPunct> ReadIntegerPunct(const std::locale& locale)
{
    // The rules of StreamForm below are libstdc++'s num_put and
    // lexical_cast's reading of what it writes (see platform::OwnIntegerGrouping).
    if (!platform::OwnIntegerGrouping())
        return std::nullopt;
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    const auto& put = std::use_facet<std::num_put<char>>(locale);
    const auto& get = std::use_facet<std::num_get<char>>(locale);
    if (typeid(ctype) != typeid(std::ctype<char>) || typeid(put) != typeid(std::num_put<char>) ||
        typeid(get) != typeid(std::num_get<char>))
        return std::nullopt;
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    IntegerPunct result{punct.decimal_point(), punct.thousands_sep(), punct.grouping(), &ctype};
    if (!IsPlainMark(result.decimalPoint) || !IsPlainMark(result.thousandsSeparator) ||
        result.decimalPoint == result.thousandsSeparator)
        return std::nullopt;
    constexpr char kLargestGroup = 18;
    for (const char size : result.grouping)
        if (size < 1 || size > kLargestGroup)
            return std::nullopt;
    // The stream's digits and sign are ctype's widened ones.
    for (const char c : std::string_view("0123456789-"))
        if (ctype.widen(c) != c)
            return std::nullopt;
    return result;
}

// The punctuation of the locales seen (see PublishedCache), each kept with a
// copy of its locale, which compares equal to a later copy of the same global
// locale.
struct KeptPunct {
    std::locale locale;
    std::optional<IntegerPunct> punct;
};

// A host installs one user locale; a few slots cover changing it.
constinit PublishedCache<KeptPunct, 4, 32> punctCache;

} // namespace

const IntegerPunct* StandardIntegerPunct(const std::locale& locale)
{
    const KeptPunct* entry = punctCache.Find([&](const KeptPunct& kept) { return kept.locale == locale; });
    // Past the cap the streams decide, as for a locale with derived facets.
    if (entry == nullptr)
        entry = punctCache.Publish(locale, ReadIntegerPunct(locale));
    return entry != nullptr && entry->punct ? &*entry->punct : nullptr;
}

std::string StreamForm(std::int64_t value, const IntegerPunct& punct)
{
    char digitBuffer[kNumberBufferSize];
    const char* const first = digitBuffer;
    const char* last = std::to_chars(digitBuffer, digitBuffer + sizeof digitBuffer, Magnitude(value)).ptr;
    // From the right: groups of the first size, then of each next one, the
    // last size repeating, while more digits are left than the group holds;
    // the sign in front of them all.
    char text[2 * kNumberBufferSize];
    char* const end = text + sizeof text;
    char* out = end;
    std::size_t size = 0;
    while (!punct.grouping.empty() && last - first > punct.grouping[size]) {
        for (char left = punct.grouping[size]; left > 0; --left)
            *--out = *--last;
        *--out = punct.thousandsSeparator;
        if (size + 1 < punct.grouping.size())
            ++size;
    }
    while (last != first)
        *--out = *--last;
    if (value < 0)
        *--out = '-';
    return std::string(out, end);
}

bool GlobalLocaleIsClassic()
{
    // libstdc++ and the MSVC library copy the classic global locale without a
    // lock and compare locales by their implementation pointer first. A copy
    // of the classic locale made once spares the call to classic() and its
    // initialisation check on every call.
    return IsClassic(std::locale());
}

std::string StreamForm(double value)
{
    if (std::isfinite(value) && GlobalLocaleIsClassic())
        return ToChars(value, std::chars_format::general, 6);
    if (!std::isnan(value) && platform::OwnDoubleStreamForm())
        if (const auto punct = platform::OwnStreamPunct(std::locale()))
            return platform::DoubleStreamForm(value, *punct);
    return PlatformStreamForm(value);
}

std::string StreamForm(std::int64_t value)
{
    if (GlobalLocaleIsClassic())
        return ToChars(value);
    if (const IntegerPunct* punct = StandardIntegerPunct(std::locale()))
        return StreamForm(value, *punct);
    if (const auto punct = platform::OwnStreamPunct(std::locale()))
        return StreamForm(value, *punct);
    std::ostringstream stream;
    stream << value;
    return std::move(stream).str();
}

std::string LexicalForm(double value)
{
    // Spelt here, by the sign bit, as lexical_cast spells them: not every
    // to_chars does (one writes a NaN's payload class behind it).
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // lexical_cast writes a double with %.17g, which gives what to_chars
    // gives but for the C numeric locale's decimal mark and never groups.
    // Written here rather than by the C library: not every runtime's printf
    // rounds exact ties to even (Wine's rounds them away from zero).
    std::string text = ToChars(value, std::chars_format::general, 17);
    if (const std::string_view point = CNumericDecimalPoint(); point != ".") {
        if (const auto at = text.find('.'); at != std::string::npos)
            text.replace(at, 1, point);
    }
    return text;
}

std::string LexicalForm(std::int64_t value)
{
    if (GlobalLocaleIsClassic())
        return ToChars(value);
    return boost::lexical_cast<std::string>(value);
}

double ReadDouble(const std::string& text)
{
    double value = 0;
    if (TryReadDouble(text, value))
        return value;
    return boost::lexical_cast<double>(text);
}

std::int64_t ReadInt64(const std::string& text)
{
    std::int64_t value = 0;
    if (FastReadInt64(text, value))
        return value;
    return boost::lexical_cast<std::int64_t>(text);
}

bool TryReadDouble(const std::string& text, double& value)
{
    if (FastReadDouble(text, value))
        return true;
    if (!boost::conversion::try_lexical_convert(text, value))
        return platform::ReadRefusedUnderflow(text, value);
    value = platform::ReadAgain(text, value);
    return true;
}

std::int64_t ScaledInt64(const std::string& text, std::int32_t scale)
{
    char point = '.';
    char groupSeparator = '\0';
    bool grouped = false;
    if (!GlobalLocaleIsClassic()) {
        const auto& punct = std::use_facet<std::numpunct<char>>(std::locale());
        point = punct.decimal_point();
        grouped = !punct.grouping().empty();
        groupSeparator = punct.thousands_sep();
    }

    // value = digits * 10^exponent, digits without leading zeros.
    std::string digits;
    std::int64_t exponent = 0;
    bool negative = false;
    bool afterPoint = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (!(digits.empty() && c == '0'))
                digits.push_back(c);
            if (afterPoint)
                --exponent;
        } else if (c == point && !afterPoint) {
            afterPoint = true;
        } else if (grouped && c == groupSeparator && !afterPoint) {
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        // Saturate: far beyond any length a text can have, the result is 0 or
        // out of range either way.
        constexpr std::int64_t kExponentLimit = std::int64_t{1} << 50;
        std::int64_t written = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            written = std::min(kExponentLimit, written * 10 + (text[i] - '0'));
        exponent += negativeExponent ? -written : written;
    }
    exponent += scale;

    const auto outOfRange = [] {
        boost::throw_exception(boost::bad_lexical_cast(typeid(std::string), typeid(std::int64_t)));
    };
    std::size_t integerDigits = digits.size();
    if (exponent < 0) {
        const auto dropped = static_cast<std::uint64_t>(-exponent);
        integerDigits = dropped >= digits.size() ? 0 : digits.size() - static_cast<std::size_t>(dropped);
        exponent = 0;
    }
    // 10^19 already exceeds every int64 magnitude.
    if (integerDigits + static_cast<std::uint64_t>(exponent) > 19 && integerDigits != 0)
        outOfRange();
    std::uint64_t magnitude = 0;
    for (std::size_t d = 0; d < integerDigits; ++d)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(digits[d] - '0');
    for (std::int64_t e = 0; e < exponent && integerDigits != 0; ++e) {
        if (magnitude > std::numeric_limits<std::uint64_t>::max() / 10)
            outOfRange();
        magnitude *= 10;
    }
    constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;
    if (magnitude > kMaxMagnitude || (!negative && magnitude == kMaxMagnitude))
        outOfRange();
    if (negative)
        return magnitude == kMaxMagnitude ? std::numeric_limits<std::int64_t>::min()
                                          : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

bool TryReadClassicDouble(const std::string& text, double& value)
{
    return FastReadDouble(text, value);
}

std::string ClassicStreamForm(double value)
{
    if (std::isfinite(value))
        return ToChars(value, std::chars_format::general, 6);
    return PlatformStreamForm(value);
}

std::optional<std::string> ClassicScaledInt64Text(const std::string& text, std::int32_t scale)
{
    std::int64_t value = 0;
    if (!GlobalLocaleIsClassic() || !ReadClassicScaledInt64<false>(text, scale, '.', '\0', value))
        return std::nullopt;
    return ToChars(value);
}

const std::string& FailedDoubleReadingDiagnostic()
{
    static const std::string diagnostic = [] {
        try {
            (void)boost::lexical_cast<double>(std::string());
        } catch (const boost::bad_lexical_cast& error) {
            return boost::diagnostic_information(error);
        }
        return std::string();
    }();
    return diagnostic;
}

std::string KindNumber(PropertyTypes kind)
{
    return ToChars(static_cast<int>(kind));
}

} // namespace Quillon::Gui::detail
