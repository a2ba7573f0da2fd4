/*
 * Settles two punctuation questions for reading scaled numbers, working only from the marks passed
 * in and keeping no state between calls.
 */
#include "ScalePoint.h"

namespace Quillon::Gui::detail {

char SecondReadingMark(const LocaleMarks& marks)
{
    // The mark the second reading tries first.
    constexpr char retry = ',';
    if (marks.groupsDigits && marks.groupSeparator == retry && marks.decimalMark != retry)
        return marks.decimalMark;
    return retry;
}

std::string WithoutDigitGroups(std::string_view text, const LocaleMarks& marks)
{
    if (!marks.hasGrouping)
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    const std::size_t signLength = !text.empty() && (text.front() == '-' || text.front() == '+') ? 1 : 0;
    result.append(text.substr(0, signLength));
    std::size_t i = signLength;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Digits are tested before the separator, so a locale that groups with a digit loses none
        // of them.
        if (c >= '0' && c <= '9')
            result.push_back(c);
        else if (c != marks.groupSeparator)
            break;
    }
    // After a text of only digits and separators, i equals its size, where substr gives an empty
    // view instead of throwing.
    result.append(text.substr(i));
    return result;
}

} // namespace Quillon::Gui::detail
