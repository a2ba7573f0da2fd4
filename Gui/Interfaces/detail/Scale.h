#pragma once

// The scale stage. DoScale moves the decimal point of a number text by the
// call's scale to the left, UndoScale moves it back. Read top to bottom: the
// point rule both directions share, DoScale (its fast path for an Int64,
// which writes the number's digits and moves the point in place, then the
// general path over texts), and UndoScale (the reading of an Int64 from a
// shown or typed text, fast path first, then the general path, and the
// general reading of a Double). The general paths are in Scale.cpp.

#include "Call.h"
#include "DigitGroups.h"
#include "Inline.h"
#include "NumberLexer.h"
#include "Separator.h"
#include "StageText.h"
#include "TextForms.h"

#include <Quillon/PropertyTypes.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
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
inline bool PointIsDigitGroupMark(const LocaleMarks& marks, std::string_view point)
{
    return point.size() == 1 && marks.groupsDigits && point.front() == marks.digitGroupMark &&
           marks.decimalMark != marks.digitGroupMark;
}

// The writer's half: DoScale at a scale other than 0 writes no digit groups
// where the point is the digit group mark, so that character in its text is
// only ever the point.
inline bool WritesUngrouped(const LocaleMarks& marks, std::int32_t scale, std::string_view point)
{
    return scale != 0 && PointIsDigitGroupMark(marks, point);
}

// The reader's half: at a scale above 0, where the point is the digit group
// mark, a text without the locale's decimal mark has its first point read as
// that mark ("1.001" at scale 3 is 1001). At a scale of 0 or below DoScale
// put no point in, and the text is read in the locale's own notation,
// grouping included ("548.000" at scale 0 is 548000).
inline bool ReadsPointAsDecimalMark(const LocaleMarks& marks, std::int32_t scale, std::string_view point,
                                    std::string_view text)
{
    return scale > 0 && PointIsDigitGroupMark(marks, point) && text.find(marks.decimalMark) == std::string_view::npos;
}

// The character a reader takes as the decimal mark of a shown text.
inline char ShownMark(const LocaleMarks& marks, std::int32_t scale, std::string_view point, std::string_view text)
{
    return ReadsPointAsDecimalMark(marks, scale, point, text) ? marks.digitGroupMark : marks.decimalMark;
}

// What UndoScale's second reading puts in for the point: "," (so that a text
// shown with "." reads under a locale whose mark is ","), except under a
// locale that groups digits with ",": there that "," would be read as a digit
// group ("1. 001" at scale 3 as 1001000), so the point becomes the locale's
// own decimal mark.
char SecondReadingMark(const LocaleMarks& marks);

// `text` without the digit group marks in the digit run behind its sign,
// where the locale has a grouping: "-1.234.567,5" gives "-1234567,5". The
// sign stays even where the locale groups with "-"; nothing behind the
// digits (decimal mark, fraction, exponent) is touched.
std::string WithoutDigitGroups(std::string_view text, const LocaleMarks& marks);

// ---- DoScale.

// The most zeros a shifted Int64 text is given, and the most decimals a
// fixed-decimal text is (16 MiB): beyond them a text is nearly all zeros
// that no control can show, refused as a failed allocation is.
constexpr std::uint64_t kMostShiftedZeros = std::uint64_t{16} << 20;

// The Int64 text without digit group marks that `text` holds, scaled in
// place: "", "0" and a scale of 0 leave it as it is, a negative scale appends
// zeros, a positive one puts `point` in front of the last `scale` digits
// (zeros in front of a shorter number), trims the zeros behind it, and the
// point with them when nothing else is left. Throws std::bad_alloc where that
// would take more than 16 MiB of zeros.
GUIINT_HOT_INLINE void ShiftIntegerPoint(StageText& text, std::int32_t scale, std::string_view point)
{
    const std::size_t size = text.Size();
    if (scale == 0 || size == 0 || (size == 1 && text.View().front() == '0'))
        return;
    // Beyond this the text is nearly all zeros that no control can show, and
    // building gigabytes of them (a scale near INT32_MAX) would take seconds
    // and may exhaust memory: refused the way a failed allocation is, before
    // anything is allocated.
    const std::uint64_t places = scale < 0
                                     ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(scale))
                                     : static_cast<std::uint64_t>(scale);
    if (places > kMostShiftedZeros)
        throw std::bad_alloc();
    const auto shifted = static_cast<std::size_t>(places);
    if (scale < 0) {
        // Shown in a smaller unit: the value times 10^-scale, exactly.
        std::fill_n(text.Grow(size + shifted) + size, shifted, '0');
        return;
    }
    // "128500" at 3 gives "128.5", "100" gives ".1", "50" gives ".05", "1000"
    // gives "1": the integer part ends where the last `scale` digits begin,
    // and a shorter number keeps only its sign there and gets zeros in front
    // of its digits. No zero is put in front of the point.
    const std::string_view integer = text.View();
    const std::size_t signLength = integer.front() == '-' ? 1 : 0;
    const std::size_t digitCount = size - signLength;
    const std::size_t integerEnd = digitCount >= shifted ? size - shifted : signLength;
    const std::size_t padding = digitCount >= shifted ? 0 : shifted - digitCount;
    std::size_t fractionEnd = size;
    while (fractionEnd > integerEnd && integer[fractionEnd - 1] == '0')
        --fractionEnd;
    const std::size_t fractionLength = fractionEnd - integerEnd;
    if (fractionLength == 0) {
        text.Shrink(integerEnd);
        return;
    }
    // In place: the integer digits stay, the fraction moves right, from its
    // last digit, to make room for the point and the zeros.
    const std::size_t shift = point.size() + padding;
    const std::size_t length = integerEnd + shift + fractionLength;
    char* const first = text.Grow(std::max(size, length));
    for (std::size_t i = fractionLength; i-- > 0;)
        first[integerEnd + shift + i] = first[integerEnd + i];
    // Mostly one character, which a copy of unknown length would call the
    // library for.
    if (point.size() == 1)
        first[integerEnd] = point.front();
    else
        point.copy(first + integerEnd, point.size());
    std::fill_n(first + integerEnd + point.size(), padding, '0');
    text.Shrink(length);
}

// The general path: `text` as FormatValue wrote it for a value of `kind`,
// scaled. A String's text and an unknown kind's (logged) pass unchanged, as
// does every text at scale 0; the locale is taken only for a number's text.
std::string ScaleText(const std::string& text, PropertyTypes kind, const Call& call);

// The general path for an Int64 under a locale whose streams write it, at a
// scale other than 0.
void ScaleStreamInt64(std::int64_t value, const Call& call, StageText& out);

// The fast path: ScaleText(StreamForm(value), Int64, call) into `out`,
// without writing the stream form where it is to be changed: the digits, and
// the point moved in place. Inline, as it is the whole of a plain
// formatter's DoScale of an Int64.
GUIINT_HOT_INLINE void ScaleInt64(std::int64_t value, const Call& call, StageText& out)
{
    const NumberLocale& numbers = call.Numbers();
    const std::int32_t scale = call.Scale();
    // A scale of 0 leaves the stream form as it is, which under the classic
    // locale is the digits.
    if (scale == 0 && !numbers.IsClassic()) {
        StreamForm(value, numbers, out);
    } else if (numbers.GetForm() == NumberLocale::Form::Streams) {
        ScaleStreamInt64(value, call, out);
    } else {
        out.WriteInt64(value);
        if (scale != 0)
            ShiftIntegerPoint(out, scale, PointOrMark(call.Point(), numbers));
    }
}

// The quotient DoScale shows a Double `value` as: divided by the power of
// ten UndoScale multiplies by, so that the shown text reads back.
double ScaledDouble(double value, std::int32_t scale);

// ---- UndoScale.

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

// The fast path of ReadScaledInt64 for one set of lexer options: the text
// must be one number without exponent, of at most 19 digits, whose result
// has at most 18, under `punct`'s digit groups where kLexDigitGroups.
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
    if constexpr ((kOptions & kLexDigitGroups) != 0) {
        // Where characters were passed over among them, the groups stand
        // where they stand in the text without them: that one is read
        // instead.
        if (lexed.digitGroupMarks != 0 &&
            (lexed.passedOver || !InDigitGroupLayout(lexed.integer, lexed.integerDigits, lexed.digitGroupMarks,
                                                     punct->grouping, punct->uniformDigitGroup, punct->digitGroupMark)))
            return std::nullopt;
    }
    // Digits beyond `scale` places behind the mark are cut off.
    const auto places = static_cast<std::int64_t>(scale) - static_cast<std::int64_t>(lexed.fractionDigits);
    const std::uint64_t magnitude = places >= 0 ? lexed.mantissa * kPowersOfTen[static_cast<std::size_t>(places)]
                                                : lexed.mantissa / kPowersOfTen[static_cast<std::size_t>(-places)];
    const auto result = static_cast<std::int64_t>(magnitude);
    return lexed.negative ? -result : result;
}

// The fast path of ReadScaledInt64, for the texts that a classic or numpunct
// locale reads for certain: an optional sign, digits (under a numpunct
// locale in exactly the groups its stream writes, where the mark is not its
// digit group mark), at most one mark with digits behind it and no exponent,
// for scales 0 to 18 and results of at most 18 digits. The mark is the one
// the point rule gives. Every `passedOver` (a character that is neither a
// digit nor a mark; '\0' for none) is left out wherever it stands, without
// writing the text that leaves it out; there the text must have no digit
// groups. None for anything else, the empty text included. `kPassOver` is
// kLexPassOver where a `passedOver` is to be left out, kLexDigitsOnly where
// there is none.
template <unsigned kPassOver>
GUIINT_HOT_INLINE std::optional<std::int64_t> TryReadScaledInt64(std::string_view text, char passedOver,
                                                                 std::int32_t scale, const std::string& point,
                                                                 const NumberLocale& numbers)
{
    constexpr std::int32_t kLargestScale = 18;
    if (scale < 0 || scale > kLargestScale)
        return std::nullopt;
    const char mark = ShownMark(numbers.Marks(), scale, point, text);
    NumberSyntax syntax{mark, '\0', passedOver};
    const Punctuation* punct = numbers.ReadingPunct();
    if (!numbers.IsClassic()) {
        if (punct == nullptr)
            return std::nullopt;
        // Digit groups only where the stream writes them, and never where
        // the mark is the digit group mark (the point rule made it the mark).
        if (!punct->grouping.empty() && mark != punct->digitGroupMark) {
            syntax.digitGroupMark = punct->digitGroupMark;
            return ReadScaledDigits<kPassOver | kLexDigitGroups>(text, syntax, scale, punct);
        }
    }
    return ReadScaledDigits<kPassOver>(text, syntax, scale, punct);
}

// TryReadScaledInt64 with the call's settings and locale; '\0' for no
// `passedOver`.
inline std::optional<std::int64_t> TryReadScaledInt64(std::string_view text, char passedOver, const Call& call)
{
    if (passedOver == '\0')
        return TryReadScaledInt64<kLexDigitsOnly>(text, passedOver, call.Scale(), call.Point(), call.Numbers());
    return TryReadScaledInt64<kLexPassOver>(text, passedOver, call.Scale(), call.Point(), call.Numbers());
}

// The general path of ReadScaledInt64: the shown number read as UndoScale
// reads a Double (the point rule, the first and the second reading), then
// its digits times 10^scale, exactly, any fraction left over cut off towards
// zero. Throws boost::bad_lexical_cast when the text is no number or the
// result lies outside the signed 64-bit range.
std::int64_t ReadScaledInt64Exactly(std::string_view text, const Call& call);

// UndoScale's reading of an Int64: the number a shown `text` stands for
// times 10^scale, as UnscaleText(text, Int64, call) writes it.
inline std::int64_t ReadScaledInt64(std::string_view text, const Call& call)
{
    if (const auto value = TryReadScaledInt64<kLexDigitsOnly>(text, '\0', call.Scale(), call.Point(), call.Numbers()))
        return *value;
    return ReadScaledInt64Exactly(text, call);
}

// The same reading of a text as a user typed it, separators and all, on a
// plain formatter, whose UndoSeparator no override can replace: what
// ReadScaledInt64 of the text without its separators gives. Where the
// separator can be passed over (SeparatedText::CanPassOver) the fast path
// reads the typed text where it stands; otherwise, and where it declines,
// the separators are removed first.
GUIINT_HOT_INLINE std::int64_t ReadScaledInt64(const SeparatedText& typed, const Call& call)
{
    const NumberLocale& numbers = call.Numbers();
    const std::int32_t scale = call.Scale();
    char passedOver = '\0';
    if (typed.HasNoSeparator()) {
        if (const auto value = TryReadScaledInt64<kLexDigitsOnly>(typed.Text(), '\0', scale, call.Point(), numbers))
            return *value;
    } else if (typed.CanPassOver(numbers.Marks(), passedOver)) {
        if (const auto value = TryReadScaledInt64<kLexPassOver>(typed.Text(), passedOver, scale, call.Point(), numbers))
            return *value;
    }
    StageText removed;
    return ReadScaledInt64(typed.WithoutSeparators(removed), call);
}

// The general path of UndoScale: the shown number read and written back
// times 10^scale as the number text of `kind`. A String's text and an
// unknown kind's (logged) pass unchanged.
std::string UnscaleText(const std::string& text, PropertyTypes kind, const Call& call);

// UIValueFormatter::CutsDigits: whether UnscaleText(text, Int64, call) leaves
// out a typed digit, one other than 0 below the units of the result or any
// more than `places` (at least 0) behind the decimal mark. False for a text
// it does not read.
bool CutsDigits(const std::string& text, std::int32_t places, const Call& call);

} // namespace Quillon::Gui::detail
