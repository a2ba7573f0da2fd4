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
class DigitGroupSizes {
public:
    static constexpr std::size_t kRest = SIZE_MAX;

    explicit DigitGroupSizes(std::string_view grouping)
        : next_(grouping.data()), end_(grouping.data() + grouping.size())
    {
    }

    // The size of the next group; kRest where the rest is one group.
    GUIINT_HOT_INLINE std::size_t Next()
    {
        if (next_ == end_)
            return kRest;
        const char size = *next_;
        // The last size repeats.
        if (next_ + 1 != end_)
            ++next_;
        if (size <= 0 || size == CHAR_MAX) {
            next_ = end_;
            return kRest;
        }
        return static_cast<std::size_t>(size);
    }

private:
    const char* next_;
    const char* end_;
};

// How many digit group marks the layout puts among `digits` digits.
GUIINT_HOT_INLINE std::size_t DigitGroupMarkCount(std::size_t digits, std::string_view grouping)
{
    DigitGroupSizes sizes(grouping);
    std::size_t groupMarks = 0;
    for (std::size_t size = sizes.Next(); digits > size; size = sizes.Next()) {
        digits -= size;
        ++groupMarks;
    }
    return groupMarks;
}

// The `count` digits at `digits` spread into the layout, in place, with
// `groupMarks` (DigitGroupMarkCount of them) marks between the groups: from
// the right, each group moved once to where it ends up, the first group left
// where it is. The buffer holds `groupMarks` more bytes behind the digits.
inline void SpreadIntoDigitGroups(char* digits, std::size_t count, std::size_t groupMarks, std::string_view grouping,
                                  char groupMark)
{
    DigitGroupSizes sizes(grouping);
    const char* in = digits + count;
    char* out = digits + count + groupMarks;
    for (std::size_t placed = 0; placed < groupMarks; ++placed) {
        for (std::size_t left = sizes.Next(); left > 0; --left)
            *--out = *--in;
        *--out = groupMark;
    }
}

// The one size of a grouping whose sizes are all the same and positive ("\3",
// "\3\3"), for which the layout needs no walk through the grouping; 0 for
// any other.
inline std::size_t UniformDigitGroupSize(std::string_view grouping)
{
    if (grouping.empty() || grouping.front() <= 0 || grouping.front() == CHAR_MAX)
        return 0;
    for (const char size : grouping)
        if (size != grouping.front())
            return 0;
    return static_cast<std::size_t>(grouping.front());
}

// Whether `integer`, made of `digits` digits and `groupMarks` characters
// `groupMark` and nothing else, has its marks exactly where the layout
// of `grouping` puts them: walked from the right, each place the layout puts
// one must hold one, and there must be no others. `uniform` is
// UniformDigitGroupSize(grouping).
GUIINT_HOT_INLINE bool InDigitGroupLayout(std::string_view integer, std::size_t digits, std::size_t groupMarks,
                                          std::string_view grouping, std::size_t uniform, char groupMark)
{
    std::size_t at = integer.size();
    std::size_t placed = 0;
    if (uniform != 0) {
        for (; digits > uniform; digits -= uniform, ++placed) {
            at -= uniform + 1;
            if (placed == groupMarks || integer[at] != groupMark)
                return false;
        }
        return placed == groupMarks;
    }
    DigitGroupSizes sizes(grouping);
    for (std::size_t size = sizes.Next(); digits > size; digits -= size, size = sizes.Next(), ++placed) {
        at -= size + 1;
        if (placed == groupMarks || integer[at] != groupMark)
            return false;
    }
    return placed == groupMarks;
}

} // namespace Quillon::Gui::detail
