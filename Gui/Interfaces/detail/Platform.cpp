#include "Platform.h"

#include "DigitGroups.h"
#include "NumberLexer.h"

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

std::optional<Punctuation> OwnStreamPunct(const std::locale& locale)
{
#if defined(_MSVC_STL_VERSION)
    const auto& put = std::use_facet<std::num_put<char>>(locale);
    if (typeid(put) != typeid(std::num_put<char>))
        return std::nullopt;
    // The view has replaced the marks that cannot serve: no sign is the
    // decimal mark, and a sign as the group separator comes without groups.
    const Punctuation result = PunctuationOf(locale);
    for (const char size : result.grouping)
        if (size < 1)
            return std::nullopt;
    return result;
#else
    (void)locale;
    return std::nullopt;
#endif
}

bool NarrowMarksOfACodePage(const std::locale& locale)
{
#if defined(_MSVC_STL_VERSION)
    std::string name = locale.name();
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
#else
    (void)locale;
    return false;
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

std::string DoubleStreamForm(double value, const Punctuation& punct)
{
    char digits[32];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6).ptr;
    const LexedNumber lexed = LexNumber<kLexDigitsOnly>(digits, end, NumberSyntax{});
    const std::string_view integer = lexed.integer;
    // As libstdc++ does, no group in front of an exponent without a decimal
    // mark ("1e+17").
    const bool grouped = !punct.grouping.empty() && (lexed.end == end || lexed.hasMark);
    const std::size_t separators = grouped ? SeparatorCount(integer.size(), punct.grouping) : 0;
    char text[64];
    const auto signLength = static_cast<std::size_t>(integer.data() - digits);
    std::copy(static_cast<const char*>(digits), integer.data() + integer.size(), text);
    SpreadIntoGroups(text + signLength, integer.size(), separators, punct.grouping, punct.groupSeparator);
    char* out = text + signLength + integer.size() + separators;
    for (const char* in = integer.data() + integer.size(); in != end; ++in)
        *out++ = *in == '.' ? punct.decimalMark : *in;
    return std::string(text, out);
}

namespace {

// `text` with the call's locale's marks mapped to the classic locale's, for
// from_chars: a leading "+" dropped, every group separator in front of the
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

} // namespace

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

} // namespace Quillon::Gui::detail::platform
