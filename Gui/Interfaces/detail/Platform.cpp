#include "Platform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <typeinfo>

namespace Quillon::Gui::detail::platform {

bool OwnIntegerGrouping()
{
#if defined(__GLIBCXX__)
    // num_put writes what StreamForm writes.
    return true;
#elif defined(_MSVC_STL_VERSION)
    // num_put groups after the sign; StreamForm keeps the sign in front.
    return true;
#else
    return false;
#endif
}

bool OwnDoubleStreamForm()
{
#if defined(_MSVC_STL_VERSION)
    // num_put<char> runs from msvcp140.dll.
    return true;
#else
    // num_put is instantiated from the headers into the library.
    return false;
#endif
}

std::optional<PlainPunct> OwnStreamPunct(const std::locale& locale)
{
#if defined(_MSVC_STL_VERSION)
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    const auto& put = std::use_facet<std::num_put<char>>(locale);
    if (typeid(put) != typeid(std::num_put<char>))
        return std::nullopt;
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    PlainPunct result{punct.decimal_point(), punct.thousands_sep(), punct.grouping(), &ctype};
    result.uniformGroup = UniformGroup(result.grouping);
    // A sign as a mark is left to the stream, whose text lexical_cast then
    // reads or refuses as it does the user's.
    if (result.groupSeparator == '-' || result.groupSeparator == '+' || result.decimalMark == '-' ||
        result.decimalMark == '+')
        return std::nullopt;
    for (const char size : result.grouping)
        if (size < 1)
            return std::nullopt;
    return result;
#else
    (void)locale;
    return std::nullopt;
#endif
}

bool OwnDoubleReading()
{
#if defined(_MSVC_STL_VERSION)
    // num_get<char> runs from msvcp140.dll.
    return true;
#else
    // num_get is instantiated from the headers into the library.
    return false;
#endif
}

bool ReadUnderflowAsZero(std::string_view text, double& value)
{
    // The same on both: lexical_cast's reading on libstdc++, what the
    // library gives in place of the refusal on Microsoft's STL. A text too
    // far out of range for a double is too small exactly when the decimal
    // exponent of its first nonzero digit is negative; that is read off the
    // text itself, not with strtod, which would read it in the C numeric
    // locale (a "," mark under a German one).
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Places of the first nonzero digit: counted up in the integer part,
    // down behind the point.
    std::int64_t leading = 0;
    bool nonzero = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        nonzero = nonzero || text[i] != '0';
        leading += nonzero ? 1 : 0;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && !nonzero; ++i) {
            nonzero = text[i] != '0';
            leading -= nonzero ? 0 : 1;
        }
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        // Saturate: far beyond a double's range either way.
        constexpr std::int64_t kExponentLimit = std::int64_t{1} << 40;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min(kExponentLimit, exponent * 10 + (text[i] - '0'));
        exponent = negativeExponent ? -exponent : exponent;
    }
    // An integer part of n digits puts the first one at 10^(n-1); behind
    // the point, after z zeros, at 10^-(z+1).
    const std::int64_t firstDigit = exponent + leading - 1;
    if (!nonzero || i != text.size() || firstDigit >= 0)
        return false;
    value = negative ? -0.0 : 0.0;
    return true;
}

namespace {

#if defined(_MSVC_STL_VERSION)
// The pattern with each "^" and "$" outside a character class replaced.
std::string ReplaceAnchors(const std::string& pattern, const char* caret, const char* dollar, bool& hasCaret)
{
    std::string result;
    result.reserve(pattern.size());
    bool inClass = false;
    hasCaret = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            result += c;
            result += pattern[++i];
            continue;
        }
        if (inClass) {
            inClass = c != ']';
        } else if (c == '[') {
            inClass = true;
            // A "^" right behind the "[" negates the class.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^') {
                result += "[^";
                ++i;
                continue;
            }
        } else if (c == '$') {
            result += dollar;
            continue;
        } else if (c == '^') {
            hasCaret = true;
            result += caret;
            continue;
        }
        result += c;
    }
    return result;
}
#endif

} // namespace

std::string StandardAnchors(const std::string& pattern)
{
#if defined(_MSVC_STL_VERSION)
    bool hasCaret = false;
    return ReplaceAnchors(pattern, R"([^\s\S])", R"((?![\s\S]))", hasCaret);
#else
    // "^" and "$" match at the ends of the text only.
    return pattern;
#endif
}

std::optional<std::string> AnchoredAtStart(const std::string& pattern)
{
#if defined(_MSVC_STL_VERSION)
    bool hasCaret = false;
    std::string anchored = ReplaceAnchors(pattern, "^", R"((?![\s\S]))", hasCaret);
    if (!hasCaret)
        return std::nullopt;
    return anchored;
#else
    (void)pattern;
    return std::nullopt;
#endif
}

std::string DoubleStreamForm(double value, const PlainPunct& punct)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    const std::string digits(buffer, written.ptr);
    const std::size_t signLength = digits.front() == '-' ? 1 : 0;
    const std::size_t runEnd = std::min(digits.find_first_not_of("0123456789", signLength), digits.size());
    // As libstdc++ does, no group in front of an exponent without a decimal
    // mark ("1e+17").
    const bool grouped = !punct.grouping.empty() && (runEnd == digits.size() || digits[runEnd] == '.');
    // The integer digits from the right, as for an Int64.
    std::string run;
    std::size_t last = runEnd;
    std::size_t size = 0;
    while (grouped && last - signLength > static_cast<std::size_t>(punct.grouping[size])) {
        const auto groupSize = static_cast<std::size_t>(punct.grouping[size]);
        run.insert(0, digits, last - groupSize, groupSize);
        run.insert(run.begin(), punct.groupSeparator);
        last -= groupSize;
        if (size + 1 < punct.grouping.size())
            ++size;
    }
    run.insert(0, digits, signLength, last - signLength);
    std::string text = digits.substr(0, signLength) + run;
    for (std::size_t i = runEnd; i < digits.size(); ++i)
        text.push_back(digits[i] == '.' ? punct.decimalMark : digits[i]);
    return text;
}

namespace {

// `text` as a plain decimal of the classic locale: the call's locale's group
// separators dropped, its decimal mark made ".", a leading "+" dropped.
std::string PlainDecimal(const std::string& text, const NumberLocale& numbers)
{
    const auto& punct = std::use_facet<std::numpunct<char>>(numbers.Locale());
    const bool grouped = !punct.grouping().empty();
    std::string plain;
    plain.reserve(text.size());
    bool afterMark = false;
    // The sign stays, even where the locale groups with "-".
    const std::size_t signLength = !text.empty() && (text.front() == '-' || text.front() == '+') ? 1 : 0;
    if (signLength != 0 && text.front() == '-')
        plain.push_back('-');
    for (const char c : std::string_view(text).substr(signLength)) {
        if (!afterMark && c == punct.decimal_point()) {
            plain.push_back('.');
            afterMark = true;
        } else if (!(grouped && !afterMark && c == punct.thousands_sep())) {
            plain.push_back(c);
        }
    }
    return plain;
}

} // namespace

// A finite value that lexical_cast read from `text` under the call's locale,
// read again from the text with from_chars, which reads any length exactly.
double ReadAgain(const std::string& text, const NumberLocale& numbers, double value)
{
    if (!OwnDoubleReading() || !std::isfinite(value))
        return value;
    const std::string plain = PlainDecimal(text, numbers);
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
    const std::string plain = PlainDecimal(text, numbers);
    double read = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), read, std::chars_format::general);
    return result.ec == std::errc::result_out_of_range && result.ptr == plain.data() + plain.size() &&
           ReadUnderflowAsZero(plain, value);
}

} // namespace Quillon::Gui::detail::platform
