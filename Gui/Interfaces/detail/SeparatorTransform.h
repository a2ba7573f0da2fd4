#pragma once

// The separator stage, as DoSeparator and UndoSeparator run it and as
// FormatValue and Parse call it directly for a plain formatter
// (SeparatorTransform.cpp).

#include "Inline.h"
#include "NumberLocale.h"
#include "Patterns.h"
#include "StageText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// DoSeparator: the groups `pattern` finds in `text` joined by `separator`.
// `text` is the previous stage's StageText, which is changed, or a caller's
// text as a BorrowedText.
// `numbers`, where not given, is taken only where the digit class is needed.
template <typename Text>
GUIINT_HOT_INLINE std::string JoinGroups(Text& text, const std::string& pattern, const std::string& separator,
                                         const NumberLocale* numbers);
// The same through the regex engine, for any pattern, its character classes
// those of the locale `numbers` holds (where not given, the current call's
// or the global one).
std::string JoinMatchedGroups(std::string_view text, const std::string& pattern, const std::string& separator,
                              const NumberLocale* numbers);

// What the regex engine gives under the sample-rate pattern, without it: the
// run of digits that ends `text` cut into one to three digits and groups of
// three. Digits are what the locale's ctype calls digits, as for "\d".
template <typename Text>
GUIINT_HOT_INLINE void JoinDigitTriples(Text& text, std::string_view separator, const NumberLocale* numbers);
// Where that run starts under a locale other than the classic one.
std::size_t LocaleDigitRunStart(std::string_view text, const NumberLocale& numbers);

// UndoSeparator: every occurrence of `separator` removed, left to right.
std::string RemoveSeparator(const std::string& text, const std::string& separator);
// The same as a view: of `text` itself where it holds no separator, else of
// `out`, which the text without them is written into.
std::string_view RemoveSeparator(const std::string& text, const std::string& separator, StageText& out);

// UndoSeparator's text before it is written: `text` without the occurrences
// of `separator`. Where no override can see it, the reading stage reads a
// text whose separator is one character straight from `text`, passing over
// that character wherever it stands (which is what removing it gives), and
// writes the text out with Removed only where it reads it another way.
class SeparatedText {
public:
    SeparatedText(const std::string& text, const std::string& separator)
        : text_(text), separator_(separator)
    {
    }

    // The text as it came, separators and all.
    const std::string& Text() const { return text_; }
    const std::string& Separator() const { return separator_; }
    // The separator where it is one character.
    std::optional<char> OneCharacter() const
    {
        return separator_.size() == 1 ? std::optional<char>(separator_.front()) : std::nullopt;
    }
    // The text without separators (RemoveSeparator).
    std::string_view Removed(StageText& out) const { return RemoveSeparator(text_, separator_, out); }

private:
    const std::string& text_;
    const std::string& separator_;
};

// The digits of `text` from `runStart` to its end cut into a first group of
// one to three digits and groups of three joined by `separator`, in place:
// from the right, each group moved once to where it ends up, the digits in
// front of them left where they are. Byte by byte, since a library call per
// group of three costs more than the group itself.
template <typename Text>
GUIINT_HOT_INLINE void JoinTrailingRun(Text& text, std::size_t runStart, std::string_view separator)
{
    const std::size_t size = text.Size();
    const std::size_t runLength = size - runStart;
    if (runLength <= 3)
        return;
    const std::size_t laterGroups = (runLength - 1) / 3;
    char* const first = text.Grow(size + laterGroups * separator.size());
    const char* in = first + size;
    char* out = first + text.Size();
    // `out` never falls below `in`, so a group is moved from its last byte.
    for (std::size_t group = 0; group < laterGroups; ++group) {
        in -= 3;
        out -= 3;
        out[2] = in[2];
        out[1] = in[1];
        out[0] = in[0];
        if (separator.size() == 1) {
            *--out = separator.front();
        } else {
            out -= separator.size();
            for (std::size_t i = 0; i < separator.size(); ++i)
                out[i] = separator[i];
        }
    }
}

// The sample-rate pattern without the engine. Its matches can only lie in the
// run of digits that ends the text (the look-ahead needs digits up to the
// end), and there they cut that run into a first group of one to three
// digits and groups of three: exactly what the engine finds, in linear time
// and constant stack.
template <typename Text>
GUIINT_HOT_INLINE void JoinDigitTriples(Text& text, std::string_view separator, const NumberLocale* numbers)
{
    std::size_t runStart = text.DigitsFrom();
    if (runStart == StageText::kUnknown) {
        const std::string_view view = text.View();
        runStart = view.size();
        runStart = WithNumbers(numbers, [&](const NumberLocale& locale) {
            std::size_t start = view.size();
            if (!locale.IsClassic())
                return LocaleDigitRunStart(view, locale);
            while (start > 0 && view[start - 1] >= '0' && view[start - 1] <= '9')
                --start;
            return start;
        });
    }
    JoinTrailingRun(text, runStart, separator);
}

// Inline, with the two patterns it knows, as it is the whole of a plain
// formatter's separator stage for them.
template <typename Text>
GUIINT_HOT_INLINE std::string JoinGroups(Text& text, const std::string& pattern, const std::string& separator,
                                         const NumberLocale* numbers)
{
    // Under the default pattern every match is a whole line, so no two
    // matches ever touch and the text comes back as it is.
    if (IsPattern(pattern, kWholeLinePattern))
        return text.Take();
    if (IsPattern(pattern, kDigitTriplesPattern)) {
        JoinDigitTriples(text, separator, numbers);
        return text.Take();
    }
    return JoinMatchedGroups(text.View(), pattern, separator, numbers);
}

} // namespace Quillon::Gui::detail
