#pragma once

// The one layout of digit groups, as the standard streams write a locale's
// numpunct grouping: from the right, a group of the first size, then of each
// next one, the last size repeating, while more digits are left than the
// group holds. The writers of Int64 and Double texts spread digits into it,
// and the readers check a typed text's groups against it.

#include "Inline.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Quillon::Gui::detail {

// The sizes of the groups of a grouping, from the right. A size that is not
// positive, or CHAR_MAX, ends the grouping: the digits left are one group.
class GroupSizes {
public:
    static constexpr std::size_t kRest = SIZE_MAX;

    explicit GroupSizes(std::string_view grouping) : grouping_(grouping) {}

    // The size of the next group; kRest where the rest is one group.
    std::size_t Next()
    {
        if (ended_ || grouping_.empty())
            return kRest;
        const char size = grouping_[index_];
        if (index_ + 1 < grouping_.size())
            ++index_;
        ended_ = size <= 0 || size == CHAR_MAX;
        return ended_ ? kRest : static_cast<std::size_t>(size);
    }

private:
    std::string_view grouping_;
    std::size_t index_ = 0;
    bool ended_ = false;
};

// How many separators the layout puts among `digits` digits.
GUIINT_HOT_INLINE std::size_t SeparatorCount(std::size_t digits, std::string_view grouping)
{
    GroupSizes sizes(grouping);
    std::size_t separators = 0;
    for (std::size_t size = sizes.Next(); digits > size; size = sizes.Next()) {
        digits -= size;
        ++separators;
    }
    return separators;
}

// The `count` digits at `digits` spread into the layout, in place, with
// `separators` (SeparatorCount of them) separators between the groups: from
// the right, each group moved once to where it ends up, the first group left
// where it is. The buffer holds `separators` more bytes behind the digits.
inline void SpreadIntoGroups(char* digits, std::size_t count, std::size_t separators, std::string_view grouping,
                             char separator)
{
    GroupSizes sizes(grouping);
    const char* in = digits + count;
    char* out = digits + count + separators;
    for (std::size_t placed = 0; placed < separators; ++placed) {
        for (std::size_t left = sizes.Next(); left > 0; --left)
            *--out = *--in;
        *--out = separator;
    }
}

// Whether `integer`, made of `digits` digits and `separators` characters
// `separator` and nothing else, has its separators exactly where the layout
// puts them: then, the counts being equal, every separator stands at one of
// those places, and only those are looked at.
GUIINT_HOT_INLINE bool InGroupLayout(std::string_view integer, std::size_t digits, std::size_t separators,
                                     std::string_view grouping, char separator)
{
    if (separators != SeparatorCount(digits, grouping))
        return false;
    GroupSizes sizes(grouping);
    std::size_t at = integer.size();
    for (std::size_t checked = 0; checked < separators; ++checked) {
        at -= sizes.Next() + 1;
        if (integer[at] != separator)
            return false;
    }
    return true;
}

} // namespace Quillon::Gui::detail
