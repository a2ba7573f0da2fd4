#pragma once

// Which character of a scaled number text is its point, under the global
// locale's punctuation. The one place where the writer (DoScale) and every
// reader (UndoScale, Parse's shortcut) decide it, so that what one writes the
// other reads as it was meant.

#include "NumberLocale.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// True when `point` is the one character the locale groups digits with, and
// not its decimal mark (German-style punctuation with the point "."). A text
// such as "1.234" is then either 1.234 with the point or 1234 grouped.
inline bool PointIsGroupSeparator(const LocaleMarks& marks, std::string_view point)
{
    return point.size() == 1 && marks.groupsDigits && point.front() == marks.groupSeparator &&
           marks.decimalMark != marks.groupSeparator;
}

// The writer's half: DoScale at a scale other than 0 writes no digit groups
// where the point is the group separator, so that character in its text is
// only ever the point.
inline bool WritesUngrouped(const LocaleMarks& marks, std::int32_t scale, std::string_view point)
{
    return scale != 0 && PointIsGroupSeparator(marks, point);
}

// The reader's half: at a scale above 0, where the point is the group
// separator, a text without the locale's decimal mark has its first point
// read as that mark ("1.001" at scale 3 is 1001). At a scale of 0 or below
// DoScale put no point in, and the text is read in the locale's own notation,
// grouping included ("548.000" at scale 0 is 548000).
inline bool ReadsPointAsDecimalMark(const LocaleMarks& marks, std::int32_t scale, std::string_view point,
                                    std::string_view text)
{
    return scale > 0 && PointIsGroupSeparator(marks, point) && text.find(marks.decimalMark) == std::string_view::npos;
}

// What UndoScale's second reading puts in for the point: "," (so that a text
// shown with "." reads under a locale whose mark is ","), except under a
// locale that groups digits with ",": there that "," would be read as a digit
// group ("1. 001" at scale 3 as 1001000), so the point becomes the locale's
// own decimal mark.
char SecondReadingMark(const LocaleMarks& marks);

// `text` without the group separators in the digit run behind its sign, where
// the locale has a grouping: "-1.234.567,5" gives "-1234567,5". The sign
// stays even where the locale groups with "-"; nothing behind the digits
// (decimal mark, fraction, exponent) is touched.
std::string WithoutDigitGroups(std::string_view text, const LocaleMarks& marks);

} // namespace Quillon::Gui::detail
