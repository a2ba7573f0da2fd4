#pragma once

// The scale stage: DoScale moves the decimal point of a number text by
// `scale` places to the left, UndoScale moves it back. The general paths
// take and give texts; beside them, the fast paths a plain formatter's
// FormatValue and Parse call for an Int64, which write and read the number
// without the text in between and must give what the general paths give.

#include "DigitGroups.h"
#include "Inline.h"
#include "NumberLexer.h"
#include "NumberLocale.h"
#include "StageText.h"
#include "TextForms.h"

#include <Quillon/PropertyTypes.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// ---- The point rule: which character of a scaled text is its point. The
// writer and every reader decide it here, so that what one writes the other
// reads as it was meant.

// The point DoScale puts in: the formatter's, or where it names none the
// locale's decimal mark, so that the shown text reads back in that locale.
inline std::string_view PointOrMark(const std::string& point, const NumberLocale& numbers)
{
    return point.empty() ? std::string_view(&numbers.Marks().decimalMark, 1) : std::string_view(point);
}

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

// The character a reader takes as the decimal mark of a shown text.
inline char ShownMark(const LocaleMarks& marks, std::int32_t scale, std::string_view point, std::string_view text)
{
    return ReadsPointAsDecimalMark(marks, scale, point, text) ? marks.groupSeparator : marks.decimalMark;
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

// ---- DoScale.

// The general path: `text` as FormatValue wrote it for a value of `kind`,
// under the locale `given` holds; where none is given, the current call's or
// the global one is taken, and only for a number's text.
std::string ScaleText(const std::string& text, PropertyTypes kind, std::int32_t scale, const std::string& point,
                      const NumberLocale* given);

// The most zeros a shifted Int64 text is given, and the most decimals a
// fixed-decimal text is (16 MiB): beyond them a text is nearly all zeros
// that no control can show, refused as a failed allocation is.
constexpr std::uint64_t kMostShiftedZeros = std::uint64_t{16} << 20;

// The Int64 text without group separators that `text` holds, scaled in
// place: "", "0" and a scale of 0 leave it as it is, a negative scale appends
// zeros, a positive one puts `point` in front of the last `scale` digits
// (zeros in front of a shorter number), trims the zeros behind it, and the
// point with them when nothing else is left. Throws std::bad_alloc where that
// would take more than 16 MiB of zeros.
void ShiftIntegerPoint(StageText& text, std::int32_t scale, std::string_view point);

// The fast path: ScaleText(StreamForm(value), Int64, ...) into `out`,
// without writing the stream form where it is to be changed. Inline, as it
// is the whole of a plain formatter's DoScale of an Int64.
GUIINT_HOT_INLINE void ScaleInt64(std::int64_t value, std::int32_t scale, const std::string& point,
                                  const NumberLocale& numbers, StageText& out)
{
    // A scale of 0 leaves the stream form as it is. Where the streams write
    // it, its digits without groups are what to_chars writes, which
    // ScaleText would read out of it again.
    if (scale == 0) {
        StreamForm(value, numbers, out);
    } else if (numbers.GetForm() == NumberLocale::Form::Streams) {
        out.Assign(ScaleText(StreamForm(value, numbers), PropertyTypes::Int64, scale, point, &numbers));
    } else {
        WriteInt64Digits(value, out);
        ShiftIntegerPoint(out, scale, PointOrMark(point, numbers));
    }
}

// The quotient DoScale shows a Double `value` as: divided by the power of
// ten UndoScale multiplies by, so that the shown text reads back.
double ScaledDouble(double value, std::int32_t scale);

// ---- UndoScale.

// The general path: the shown number read and written back times 10^scale,
// under the locale `given` holds, as for ScaleText.
std::string UnscaleText(const std::string& text, PropertyTypes kind, std::int32_t scale, const std::string& point,
                        const NumberLocale* given);

// The number that `text` denotes times 10^scale, any fraction left over cut
// off towards zero, computed exactly from the decimal digits: UndoScale's
// reading of an Int64. `text` must be a finite number that ReadDouble
// accepts. Throws boost::bad_lexical_cast when the result lies outside the
// signed 64-bit range.
std::int64_t ScaledInt64(const std::string& text, std::int32_t scale, const NumberLocale& numbers);

// The Int64 that UnscaleText(text, Int64, ...) stands for, without writing
// it: TryReadScaledInt64 where it answers, else UnscaleInt64Exactly.
std::int64_t UnscaleInt64(std::string_view text, std::int32_t scale, const std::string& point,
                          const NumberLocale& numbers);
// UnscaleInt64's general path: the shown number read as UndoScale reads a
// Double (the point rule, the first and the second reading), then its
// digits, exactly, with ScaledInt64.
std::int64_t UnscaleInt64Exactly(std::string_view text, std::int32_t scale, const std::string& point,
                                 const NumberLocale& numbers);

// UIValueFormatter::CutsDigits: whether UnscaleText(text, Int64, ...) leaves
// out a typed digit, one other than 0 below the units of the result or any
// more than `places` (at least 0) behind the decimal mark. False for a text
// it does not read.
bool CutsDigits(const std::string& text, std::int32_t scale, const std::string& point, std::int32_t places,
                const NumberLocale& numbers);

namespace scaled {

constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};

// TryReadScaledInt64 for one set of lexer options: the text must be one
// number without exponent, of at most 19 digits, whose result has at most
// 18, under `punct`'s groups where kLexGroups.
template <unsigned kOptions>
GUIINT_HOT_INLINE std::optional<std::int64_t> ReadScaledDigits(std::string_view text, const NumberSyntax& syntax,
                                                               std::int32_t scale,
                                                               [[maybe_unused]] const Punctuation* punct)
{
    const LexedNumber lexed = LexNumber<kOptions>(text, syntax);
    // Up to eighteen result digits stay below 10^18, inside the 64-bit
    // range, and such a text always reads as a finite double; longer
    // numbers take the general path, which knows where the range ends.
    constexpr std::size_t kMostResultDigits = 18;
    constexpr std::size_t kMostDigits = 19;
    if (lexed.end != text.data() + text.size() || !lexed.HasDigits() || lexed.Digits() > kMostDigits ||
        lexed.integerDigits + static_cast<std::size_t>(scale) > kMostResultDigits)
        return std::nullopt;
    if constexpr ((kOptions & kLexGroups) != 0) {
        // Where characters were passed over among them, the groups stand
        // where they stand in the text without them: that one is read
        // instead.
        if (lexed.groupSeparators != 0 &&
            (lexed.passedOver || !InGroupLayout(lexed.integer, lexed.integerDigits, lexed.groupSeparators,
                                                punct->grouping, punct->uniformGroup, punct->groupSeparator)))
            return std::nullopt;
    }
    // Digits beyond `scale` places behind the mark are cut off.
    const auto places = static_cast<std::int64_t>(scale) - static_cast<std::int64_t>(lexed.fractionDigits);
    const std::uint64_t magnitude = places >= 0 ? lexed.mantissa * kPowersOfTen[static_cast<std::size_t>(places)]
                                                : lexed.mantissa / kPowersOfTen[static_cast<std::size_t>(-places)];
    const auto result = static_cast<std::int64_t>(magnitude);
    return lexed.negative ? -result : result;
}

// The case of ReadScaledDigits that the locale view and the mark ask for.
template <unsigned kPassOver>
GUIINT_HOT_INLINE std::optional<std::int64_t>
    ReadScaledInt64(std::string_view text, char passedOver, std::int32_t scale, char mark, const NumberLocale& numbers)
{
    constexpr std::int32_t kLargestScale = 18;
    if (scale < 0 || scale > kLargestScale)
        return std::nullopt;
    NumberSyntax syntax{mark, '\0', passedOver};
    if (numbers.IsClassic())
        return ReadScaledDigits<kPassOver>(text, syntax, scale, nullptr);
    const Punctuation* punct = numbers.ReadingPunct();
    if (punct == nullptr)
        return std::nullopt;
    // Digit groups only where the stream writes them, and never where the
    // mark is the group separator (the point rule made it the mark).
    if (!punct->grouping.empty() && mark != punct->groupSeparator) {
        syntax.groupSeparator = punct->groupSeparator;
        return ReadScaledDigits<kPassOver | kLexGroups>(text, syntax, scale, punct);
    }
    return ReadScaledDigits<kPassOver>(text, syntax, scale, punct);
}

} // namespace scaled

// The fast reading: ScaledInt64 with `mark` as the decimal mark, for the
// texts that a classic or numpunct locale reads for certain: an optional
// sign, digits (under a numpunct locale in exactly the groups its stream
// writes, where `mark` is not its group separator), at most one `mark` with
// digits behind it and no exponent, for scales 0 to 18 and results of at
// most 18 digits. None for anything else, the empty text included.
GUIINT_HOT_INLINE std::optional<std::int64_t> TryReadScaledInt64(std::string_view text, std::int32_t scale, char mark,
                                                                 const NumberLocale& numbers)
{
    return scaled::ReadScaledInt64<kLexDigitsOnly>(text, '\0', scale, mark, numbers);
}

// TryReadScaledInt64 of the text that `text` is with every `passedOver` (not
// a digit, not a mark) left out, read without writing it: none where that
// text has digit groups.
GUIINT_HOT_INLINE std::optional<std::int64_t> TryReadScaledInt64(std::string_view text, char passedOver,
                                                                 std::int32_t scale, char mark,
                                                                 const NumberLocale& numbers)
{
    return scaled::ReadScaledInt64<kLexPassOver>(text, passedOver, scale, mark, numbers);
}

} // namespace Quillon::Gui::detail
