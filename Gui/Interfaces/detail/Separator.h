#pragma once

// The separator stage: DoSeparator joins the groups a regular expression
// finds with the separator, UndoSeparator removes every separator. The
// general path runs the regex engine on any pattern; beside it, the fast
// paths for the two patterns the library knows, which must give what the
// engine gives, and which a plain formatter's FormatValue calls inline.

#include "Inline.h"
#include "NumberLexer.h"
#include "NumberLocale.h"
#include "Patterns.h"
#include "StageText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// DoSeparator: the groups `pattern` finds in `text` joined by `separator`,
// without the engine for the two patterns the library knows and for the
// digit-grouping shapes it recognises (GroupShapes.h). `text` is the
// previous stage's StageText, which is changed, or a caller's text as a
// BorrowedText. `numbers`, where not given, is taken only where the digit
// class is needed.
template <typename Text>
GUIINT_HOT_INLINE std::string JoinGroups(Text& text, const std::string& pattern, const std::string& separator,
                                         const NumberLocale* numbers);
// DoSeparator for a pattern other than the two the library knows: a
// recognised digit-grouping shape without the engine, any other pattern
// through it.
std::string JoinOtherPattern(std::string_view text, const std::string& pattern, const std::string& separator,
                             const NumberLocale* numbers);
// DoSeparator's general path, through the regex engine, for any pattern:
// its character classes those of the locale `numbers` holds (where not
// given, the current call's or the global one).
std::string JoinMatchedGroups(std::string_view text, const std::string& pattern, const std::string& separator,
                              const NumberLocale* numbers);

// How many times the general path has compiled a pattern in this process,
// for the tests of its cache.
std::size_t PatternCompilations();

// What the regex engine gives under the sample-rate pattern, without it: the
// run of digits that ends `text` cut into one to three digits and groups of
// three. Digits are what the locale's ctype calls digits, as for "\d".
template <typename Text>
GUIINT_HOT_INLINE void JoinDigitTriples(Text& text, std::string_view separator, const NumberLocale* numbers);
// Where that run starts under a locale other than the classic one.
std::size_t LocaleDigitRunStart(std::string_view text, const NumberLocale& numbers);

// UndoSeparator: every occurrence of `separator` removed, left to right.
std::string RemoveSeparator(const std::string& text, const std::string& separator);
// RemoveSeparator as a view: of `text` itself where it holds no separator,
// else of `out`, which the text without them is written into.
std::string_view RemoveSeparator(const std::string& text, const std::string& separator, StageText& out);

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
            while (start > 0 && IsAsciiDigit(view[start - 1]))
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
    return JoinOtherPattern(text.View(), pattern, separator, numbers);
}

} // namespace Quillon::Gui::detail
