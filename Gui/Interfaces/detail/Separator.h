#pragma once

// The separator stage. DoSeparator joins the matches of the formatter's
// pattern with its separator; UndoSeparator removes every separator. Read
// top to bottom: the two patterns the library knows, DoSeparator (the
// default pattern, then the sample-rate pattern without the engine, then
// every other pattern: a recognised shape, else the regex engine in
// Separator.cpp), then UndoSeparator and the typed text it hands the scale
// stage unwritten.

#include "Call.h"
#include "Inline.h"
#include "NumberLexer.h"
#include "StageText.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// ---- The patterns the library knows.

// The default pattern: every line of a text is one match.
inline constexpr std::string_view kWholeLinePattern = "(.+)";

// The sample-rate pattern: one to three digits followed by whole groups of
// three digits up to the end of the text.
inline constexpr std::string_view kDigitTriplesPattern = R"(\d{1,3}(?=(?:\d{3})*$))";

// Whether `pattern` is `known`, one of the patterns above: with the length
// compared first, the compiler compares the characters in a few word loads,
// where std::string's operator== calls the library.
inline bool IsPattern(const std::string& pattern, std::string_view known)
{
    return pattern.size() == known.size() && std::memcmp(pattern.data(), known.data(), known.size()) == 0;
}

// ---- DoSeparator.

// The digits of `text` from `runStart` to its end cut into a first group of
// one to three digits and groups of three joined by `separator`, in place:
// from the right, each group moved once to where it ends up, the digits in
// front of them left where they are. Byte by byte, since a library call per
// group of three costs more than the group itself.
template <typename Text>
GUIINT_HOT_INLINE void SeparateTrailingRun(Text& text, std::size_t runStart, std::string_view separator)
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

// Where the run of digits that ends `text` starts under a locale other than
// the classic one: digits are what its ctype calls digits, as for "\d".
std::size_t LocaleDigitRunStart(std::string_view text, const NumberLocale& numbers);

// The sample-rate pattern without the engine. Its matches can only lie in the
// run of digits that ends the text (the look-ahead needs digits up to the
// end), and there they cut that run into a first group of one to three
// digits and groups of three: exactly what the engine finds, in linear time
// and constant stack. The locale is taken only where the stage before did
// not say where the run starts.
template <typename Text>
GUIINT_HOT_INLINE void SeparateDigitTriples(Text& text, const Call& call)
{
    std::size_t runStart = text.DigitsFrom();
    if (runStart == StageText::kUnknown) {
        const std::string_view view = text.View();
        const NumberLocale& numbers = call.Numbers();
        if (numbers.IsClassic()) {
            runStart = view.size();
            while (runStart > 0 && IsAsciiDigit(view[runStart - 1]))
                --runStart;
        } else {
            runStart = LocaleDigitRunStart(view, numbers);
        }
    }
    SeparateTrailingRun(text, runStart, call.Separator());
}

// DoSeparator for a pattern other than the two the library knows: a
// recognised digit pattern shape (PatternShapes.h) without the engine, any
// other pattern through it.
std::string SeparateOtherPattern(std::string_view text, const Call& call);

// DoSeparator's general path, through the regex engine, for any pattern:
// its character classes those of the call's locale. Throws std::regex_error
// for an invalid pattern, or with error_complexity for one that the engine
// cannot compile or search within the stack and the work it is allowed.
std::string SeparateByEngine(std::string_view text, const Call& call);

// DoSeparator: the matches of the call's pattern in `text` joined by its
// separator. `text` is the previous stage's StageText, which is changed, or
// a caller's text as a BorrowedText. Inline, with the two patterns the
// library knows, as it is the whole of a plain formatter's separator stage
// for them.
template <typename Text>
GUIINT_HOT_INLINE std::string SeparateMatches(Text& text, const Call& call)
{
    // Under the default pattern every match is a whole line, so no two
    // matches ever touch and the text comes back as it is.
    if (IsPattern(call.Pattern(), kWholeLinePattern))
        return text.Take();
    if (IsPattern(call.Pattern(), kDigitTriplesPattern)) {
        SeparateDigitTriples(text, call);
        return text.Take();
    }
    return SeparateOtherPattern(text.View(), call);
}

// How many times the general path has compiled a pattern in this process,
// for the tests of its cache.
std::size_t PatternCompilations();

// ---- UndoSeparator.

// Every occurrence of `separator` removed, left to right.
std::string RemoveSeparator(const std::string& text, const std::string& separator);
// RemoveSeparator as a view: of `text` itself where it holds no separator,
// else of `out`, which the text without them is written into.
std::string_view RemoveSeparator(const std::string& text, const std::string& separator, StageText& out);

// A typed text and the separator UndoSeparator would remove from it, before
// anything is removed: what a plain formatter's Parse of an Int64 hands the
// scale stage, whose reader can pass over a separator where it stands.
class SeparatedText {
public:
    SeparatedText(const std::string& text, const Call& call) : text_(text), separator_(call.Separator()) {}

    // The text as it came, separators and all.
    const std::string& Text() const { return text_; }

    // Whether there is no separator to remove: the text is as it came.
    bool HasNoSeparator() const { return separator_.empty(); }
    // Whether the scale stage can read the text where it stands, with the
    // separator, in `passedOver`, passed over: true for one character that
    // is neither a digit (which the reader would take as one) nor one of the
    // locale's marks (whose place decides the point rule). Removing such a
    // character anywhere is what passing over it gives.
    bool CanPassOver(const LocaleMarks& marks, char& passedOver) const
    {
        if (separator_.size() != 1)
            return false;
        passedOver = separator_.front();
        return !IsAsciiDigit(passedOver) && passedOver != marks.decimalMark && passedOver != marks.digitGroupMark;
    }

    // What UndoSeparator gives: RemoveSeparator, into `out` where it changes
    // the text.
    std::string_view WithoutSeparators(StageText& out) const { return RemoveSeparator(text_, separator_, out); }

private:
    const std::string& text_;
    const std::string& separator_;
};

} // namespace Quillon::Gui::detail
