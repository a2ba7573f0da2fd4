#include "Platform.h"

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

std::string StandardAnchors(const std::string& pattern)
{
#if defined(_MSVC_STL_VERSION)
    std::string result;
    result.reserve(pattern.size());
    bool inClass = false;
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
            // A "]" right behind "[" or "[^" is not the class's end in
            // ECMAScript either: "[]" is the empty class.
        } else if (c == '$') {
            result += R"((?![\s\S]))";
            continue;
        }
        result += c;
    }
    return result;
#else
    // "^" and "$" match at the ends of the text only.
    return pattern;
#endif
}

} // namespace Quillon::Gui::detail::platform
