#include "NumberReading.h"

#include "NumberLexer.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/lexical_cast/detail/inf_nan.hpp>
#include <boost/throw_exception.hpp>

#include <algorithm>
#include <charconv>
#include <ios>
#include <istream>
#include <limits>
#include <locale>
#include <optional>
#include <streambuf>
#include <system_error>
#include <typeinfo>

namespace Quillon::Gui::detail {

bool ReadUnderflowAsZero(std::string_view text, double& value)
{
    // The same result on both: lexical_cast's reading on libstdc++, what the
    // library gives in place of the refusal on Microsoft's STL. A text too
    // far out of range for a double is too small exactly when the decimal
    // exponent of its first nonzero digit is negative; that is read off the
    // text itself, not with strtod, which would read it in the C numeric
    // locale (a "," mark under a German one).
    const LexedNumber lexed = LexNumber<kLexExponent>(text, NumberSyntax{});
    // Places of the first nonzero digit: counted up in the integer part,
    // down behind the point.
    std::int64_t leading = 0;
    bool nonzero = true;
    if (const auto first = lexed.integer.find_first_not_of('0'); first != std::string_view::npos)
        leading = static_cast<std::int64_t>(lexed.integer.size() - first);
    else if (const auto zeros = lexed.fraction.find_first_not_of('0'); zeros != std::string_view::npos)
        leading = -static_cast<std::int64_t>(zeros);
    else
        nonzero = false;
    const std::int64_t exponent = lexed.exponent;
    // An integer part of n digits puts the first one at 10^(n-1); behind
    // the point, after z zeros, at 10^-(z+1).
    const std::int64_t firstDigit = exponent + leading - 1;
    if (!nonzero || lexed.end != text.data() + text.size() || firstDigit >= 0)
        return false;
    value = lexed.negative ? -0.0 : 0.0;
    return true;
}

namespace {

// Whether the value of a double text that lexical_cast took under a locale
// other than the classic one is read again by the library. lexical_cast
// reads through the stream's num_get. libstdc++'s is header code that reads
// any length exactly; Microsoft's num_get<char> is compiled into
// msvcp140.dll, and Wine's reimplementation reads long texts wrongly ("."
// with 26 zeros and "1240624061202" gives 0): there the library takes only
// lexical_cast's verdict on the text and reads the value itself.
constexpr bool OwnDoubleReading()
{
#if defined(_MSVC_STL_VERSION)
    return true;
#else
    return false;
#endif
}

// `text` with the call's locale's marks mapped to the classic locale's, for
// from_chars: a leading "+" dropped, every digit group mark in front of the
// decimal mark dropped (in an exponent too), the mark made ".". A map of
// characters, not a reading of a number: what from_chars takes of it decides.
std::string ClassicForm(const std::string& text, const NumberLocale& numbers)
{
    const auto& punct = std::use_facet<std::numpunct<char>>(numbers.Locale());
    const bool grouped = !punct.grouping().empty();
    std::string classic;
    classic.reserve(text.size());
    bool afterMark = false;
    // The sign stays, even where the locale groups with "-".
    const std::size_t signLength = !text.empty() && (text.front() == '-' || text.front() == '+') ? 1 : 0;
    if (signLength != 0 && text.front() == '-')
        classic.push_back('-');
    for (const char c : std::string_view(text).substr(signLength)) {
        if (!afterMark && c == punct.decimal_point()) {
            classic.push_back('.');
            afterMark = true;
        } else if (!(grouped && !afterMark && c == punct.thousands_sep())) {
            classic.push_back(c);
        }
    }
    return classic;
}

// A finite value that lexical_cast read from `text` under the call's locale,
// read again from the text with from_chars, which reads any length exactly.
double ReadAgain(const std::string& text, const NumberLocale& numbers, double value)
{
    if (!OwnDoubleReading() || !std::isfinite(value))
        return value;
    const std::string plain = ClassicForm(text, numbers);
    double exact = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), exact, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == plain.data() + plain.size() ? exact : value;
}

// A text that lexical_cast refused under the call's locale, read as an
// underflow to zero where the platform's num_get refuses those.
bool ReadRefusedUnderflow(const std::string& text, const NumberLocale& numbers, double& value)
{
    if (!OwnDoubleReading())
        return false;
    const std::string plain = ClassicForm(text, numbers);
    double read = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), read, std::chars_format::general);
    return result.ec == std::errc::result_out_of_range && result.ptr == plain.data() + plain.size() &&
           ReadUnderflowAsZero(plain, value);
}

// The decimal mark of a locale whose numbers the library reads itself, or
// none where the streams decide.
std::optional<char> OwnReadingMark(const NumberLocale& numbers)
{
    if (numbers.IsClassic())
        return '.';
    if (const Punctuation* punct = numbers.ReadingPunct())
        return punct->decimalMark;
    return std::nullopt;
}

// The texts the istream extraction behind lexical_cast<double> accepts
// without digit groups, leaving out the inf and nan forms: an optional sign,
// digits with at most one `mark`, at least one digit before any exponent, and
// an exponent "e"/"E" with an optional sign and at least one digit.
bool IsUngroupedNumber(const char* first, const char* last, char mark)
{
    const LexedNumber lexed = LexNumber<kLexExponent>(first, last, NumberSyntax{mark});
    return lexed.end == last && lexed.HasDigits();
}

// from_chars of a text in the classic locale's form, an underflow read as the platform
// difference says.
bool FromChars(const char* first, const char* last, double& value)
{
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range && result.ptr == last)
        return ReadUnderflowAsZero(std::string_view(first, static_cast<std::size_t>(last - first)), value);
    return result.ec == std::errc() && result.ptr == last;
}

// Reads a double without a stream. Answers only when the result is certain
// to equal lexical_cast's: both from_chars and the stream's strtod round
// correctly, and every text the stream would reject, or where the two might
// disagree (a leading "+" aside, out-of-range values, digit groups), is left
// to the caller. Another locale's mark stands in for "." in a copy.
bool FastReadDouble(const std::string& text, const NumberLocale& numbers, double& value)
{
    const auto mark = OwnReadingMark(numbers);
    if (!mark)
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!IsUngroupedNumber(first, last, *mark))
        return false;
    if (*first == '+')
        ++first;
    if (*mark == '.')
        return FromChars(first, last, value);
    constexpr std::size_t kShortText = 64;
    const auto length = static_cast<std::size_t>(last - first);
    if (length > kShortText)
        return false;
    char copy[kShortText];
    std::replace_copy(first, last, copy, *mark, '.');
    return FromChars(copy, copy + length, value);
}

bool FastReadInt64(const std::string& text, const NumberLocale& numbers, std::int64_t& value)
{
    // Digits and a sign read the same under every classic or plain locale.
    if (!OwnReadingMark(numbers))
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // One sign at most: from_chars reads a "-" of its own, so a "-" behind a
    // skipped "+" ("+-5") would otherwise be taken.
    const char* digits = first;
    if (digits != last && (*digits == '+' || *digits == '-'))
        ++digits;
    if (digits == last || !IsAsciiDigit(*digits))
        return false;
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
}

// A read-only stream buffer over a text, as lexical_cast reads from one.
class TextBuffer : public std::streambuf {
public:
    TextBuffer(const char* first, const char* last)
    {
        char* const begin = const_cast<char*>(first);
        setg(begin, begin, const_cast<char*>(last));
    }
};

// One iteration of lexical_cast's unsigned reader: the digit at `at`, of
// the place `multiplier` has reached, added to `value`, refused where it is
// no digit or the value leaves the range.
bool AddLexicalDigit(char at, std::uint64_t& multiplier, bool& multiplierOverflowed, std::uint64_t& value)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    multiplierOverflowed = multiplierOverflowed || kMax / 10 < multiplier;
    multiplier *= 10;
    const auto digit = static_cast<std::uint64_t>(static_cast<unsigned char>(at) - unsigned{'0'});
    const std::uint64_t added = multiplier * digit;
    if (!IsAsciiDigit(at) ||
        (digit != 0 && (multiplierOverflowed || kMax / digit < multiplier || kMax - added < value)))
        return false;
    value += added;
    return true;
}

// lexical_cast's reader of an unsigned magnitude from `first` to `last`, from
// the right, with `locale` in place of the global one: under a locale other
// than the classic one with a grouping, its digit group marks where the
// grouping puts them, until the first place one is missing, and plain digits
// from there on. Its own walk through the grouping, not the layout of
// DigitGroups.h: a group size of 0 makes it expect a digit group mark at once,
// where the streams' layout ends grouping.
bool ReadLexicalMagnitude(const char* first, const char* last, const std::locale& locale, std::uint64_t& value)
{
    value = 0;
    if (first == last || !IsAsciiDigit(last[-1]))
        return false;
    const char* at = last - 1;
    value = static_cast<std::uint64_t>(*at - '0');
    std::uint64_t multiplier = 1;
    bool multiplierOverflowed = false;
    const auto plainDigits = [&] {
        for (; at-- != first;)
            if (!AddLexicalDigit(*at, multiplier, multiplierOverflowed, value))
                return false;
        return true;
    };
    if (locale == std::locale::classic())
        return plainDigits();
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    const std::string grouping = punct.grouping();
    if (grouping.empty() || grouping.front() <= 0)
        return plainDigits();
    const char groupMark = punct.thousands_sep();
    std::size_t group = 0;
    auto remained = static_cast<char>(grouping.front() - 1);
    while (at != first) {
        const char c = *--at;
        if (remained != 0) {
            if (!AddLexicalDigit(c, multiplier, multiplierOverflowed, value))
                return false;
            --remained;
        } else if (c != groupMark) {
            ++at;
            return plainDigits();
        } else {
            if (at == first)
                return false;
            if (group + 1 < grouping.size())
                ++group;
            remained = grouping[group];
        }
    }
    return true;
}

} // namespace

bool LexicalReadDouble(const std::string& text, const std::locale& locale, double& value)
{
    const char* const first = text.data();
    const char* const last = first + text.size();
    if (boost::detail::parse_inf_nan(first, last, value))
        return true;
    TextBuffer buffer(first, last);
    std::istream stream(&buffer);
    stream.imbue(locale);
    bool read = false;
    try {
        stream.exceptions(std::ios::badbit);
        stream.unsetf(std::ios::skipws);
        read = (stream >> value) && stream.get() == std::char_traits<char>::eof();
    } catch (const std::ios_base::failure&) {
        return false;
    }
    // What some streams take and lexical_cast refuses: "1e", "1e+", "5-".
    if (read) {
        const char end = last[-1];
        if (end == 'e' || end == 'E' || end == '+' || end == '-')
            return false;
    }
    return read;
}

bool LexicalReadInt64(const std::string& text, const std::locale& locale, std::int64_t& value)
{
    const char* first = text.data();
    const char* const last = first + text.size();
    if (first == last)
        return false;
    const bool negative = *first == '-';
    if (negative || *first == '+')
        ++first;
    std::uint64_t magnitude = 0;
    const bool read = ReadLexicalMagnitude(first, last, locale, magnitude);
    constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
    value = static_cast<std::int64_t>(negative ? std::uint64_t{0} - magnitude : magnitude);
    return read && magnitude <= (negative ? kMostNegative : kMostNegative - 1);
}

double ReadDouble(const std::string& text, const NumberLocale& numbers)
{
    double value = 0;
    if (TryReadDouble(text, numbers, value))
        return value;
    boost::throw_exception(boost::bad_lexical_cast(typeid(std::string), typeid(double)));
}

std::int64_t ReadInt64(const std::string& text, const NumberLocale& numbers)
{
    std::int64_t value = 0;
    if (FastReadInt64(text, numbers, value) || LexicalReadInt64(text, numbers.Locale(), value))
        return value;
    boost::throw_exception(boost::bad_lexical_cast(typeid(std::string), typeid(std::int64_t)));
}

bool TryReadDouble(const std::string& text, const NumberLocale& numbers, double& value)
{
    if (FastReadDouble(text, numbers, value))
        return true;
    if (!LexicalReadDouble(text, numbers.Locale(), value))
        return ReadRefusedUnderflow(text, numbers, value);
    value = ReadAgain(text, numbers, value);
    return true;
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

} // namespace Quillon::Gui::detail
