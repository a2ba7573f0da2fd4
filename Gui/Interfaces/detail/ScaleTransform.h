#pragma once

// The scale stage, as DoScale and UndoScale run it and as FormatValue and
// Parse call it directly for a plain formatter (ScaleTransform.cpp).

#include "Inline.h"
#include "NumberLocale.h"
#include "NumberReading.h"
#include "ScalePoint.h"
#include "TextForms.h"
#include "SeparatorTransform.h"
#include "StageText.h"

#include <Quillon/PropertyTypes.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// The point DoScale puts in: the formatter's, or where it names none the
// locale's decimal mark, so that the shown text reads back in that locale.
inline std::string_view PointOrMark(const std::string& point, const NumberLocale& numbers)
{
    return point.empty() ? std::string_view(&numbers.Marks().decimalMark, 1) : std::string_view(point);
}

// DoScale: `text` as FormatValue wrote it for a value of `kind`.
// `numbers`, where not given, is taken only for a number's text.
std::string ScaleText(const std::string& text, PropertyTypes kind, std::int32_t scale, const std::string& point,
                      const NumberLocale* numbers);
// DoScale of the text FormatValue writes for `value`, without writing it
// first, into `out`, where no override can see it.
GUIINT_HOT_INLINE void ScaleInt64(std::int64_t value, std::int32_t scale, const std::string& point,
                                  const NumberLocale& numbers, StageText& out);
// The same for a scale other than 0.
GUIINT_HOT_INLINE void ShiftInt64Point(std::int64_t value, std::int32_t scale, const std::string& point,
                                       const NumberLocale& numbers, StageText& out);

// UndoScale: the shown number read and written back times 10^scale.
std::string UnscaleText(const std::string& text, PropertyTypes kind, std::int32_t scale, const std::string& point,
                        const NumberLocale* numbers);
// The Int64 that UndoScale's text of kind Int64 stands for, without writing
// it.
std::int64_t UnscaleInt64(std::string_view text, std::int32_t scale, const std::string& point,
                          const NumberLocale& numbers);
// The same for the separator stage's text, read as it stands where its
// separator is one character that is neither of the locale's marks.
// Inline, with the reader it calls first: it is the whole of a plain
// formatter's Parse of an Int64.
GUIINT_HOT_INLINE std::int64_t UnscaleInt64(const SeparatedText& text, std::int32_t scale, const std::string& point,
                                 const NumberLocale& numbers);

// DoScale of the Int64 text without group separators that `text` holds, in
// place: "", "0" and a scale of 0 leave it as it is, a negative scale
// appends zeros, a positive one puts `point` in front of the last `scale`
// digits (zeros in front of a shorter number), trims the zeros behind it,
// and the point with them when nothing else is left. Throws std::bad_alloc
// where that would take more than 16 MiB of zeros.
void ShiftIntegerPoint(StageText& text, std::int32_t scale, std::string_view point);

GUIINT_HOT_INLINE void ShiftInt64Point(std::int64_t value, std::int32_t scale, const std::string& point,
                                       const NumberLocale& numbers, StageText& out)
{
    // Where the library writes the stream form, its digits without groups
    // are what to_chars writes, which ScaleText would read out of it again.
    if (numbers.form() == NumberLocale::Form::Streams) {
        out.Assign(ScaleText(StreamForm(value, numbers), PropertyTypes::Int64, scale, point, &numbers));
        return;
    }
    PlainDecimal(value, out);
    ShiftIntegerPoint(out, scale, PointOrMark(point, numbers));
}

GUIINT_HOT_INLINE void ScaleInt64(std::int64_t value, std::int32_t scale, const std::string& point,
                                  const NumberLocale& numbers, StageText& out)
{
    // A scale of 0 leaves the stream form as it is.
    if (scale == 0)
        StreamForm(value, numbers, out);
    else
        ShiftInt64Point(value, scale, point, numbers, out);
}

GUIINT_HOT_INLINE std::int64_t UnscaleInt64(const SeparatedText& text, std::int32_t scale, const std::string& point,
                                 const NumberLocale& numbers)
{
    const LocaleMarks& marks = numbers.Marks();
    // Read as it stands where it has no separator to remove, or one
    // character to pass over that is neither a digit (which the reader takes
    // first) nor a mark (which would change the one the point rule picks).
    const auto separator = text.OneCharacter();
    if (text.Separator().empty() || (separator && !(*separator >= '0' && *separator <= '9') &&
                                     *separator != marks.decimalMark && *separator != marks.groupSeparator)) {
        const char mark = ReadsPointAsDecimalMark(marks, scale, point, text.Text()) ? marks.groupSeparator
                                                                                     : marks.decimalMark;
        const auto value = separator ? TryReadScaledInt64(text.Text(), *separator, scale, mark, numbers)
                                     : TryReadScaledInt64(text.Text(), scale, mark, numbers);
        if (value)
            return *value;
    }
    StageText removed;
    return UnscaleInt64(text.Removed(removed), scale, point, numbers);
}

} // namespace Quillon::Gui::detail
