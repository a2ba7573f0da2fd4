#include "Platform.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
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

std::optional<IntegerPunct> OwnStreamPunct(const std::locale& locale)
{
#if defined(_MSVC_STL_VERSION)
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    const auto& put = std::use_facet<std::num_put<char>>(locale);
    if (typeid(put) != typeid(std::num_put<char>))
        return std::nullopt;
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    IntegerPunct result{punct.decimal_point(), punct.thousands_sep(), punct.grouping(), &ctype};
    // A sign as a mark is left to the stream, whose text lexical_cast then
    // reads or refuses as it does the user's.
    if (result.thousandsSeparator == '-' || result.thousandsSeparator == '+' || result.decimalPoint == '-' ||
        result.decimalPoint == '+')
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
    // library gives in place of the refusal on Microsoft's STL. strtod of
    // either C library tells an underflow (a zero with ERANGE) from an
    // overflow.
    const std::string copy(text);
    errno = 0;
    const double read = std::strtod(copy.c_str(), nullptr);
    if (read != 0 || errno != ERANGE)
        return false;
    value = read;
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

} // namespace Quillon::Gui::detail::platform
