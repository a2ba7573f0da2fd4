#pragma once

// The separator stage, as DoSeparator and UndoSeparator run it and as
// FormatValue and Parse call it directly for a plain formatter
// (SeparatorTransform.cpp).

#include "NumberLocale.h"
#include "Patterns.h"
#include "StageText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// DoSeparator: the groups `pattern` finds in `text` joined by `separator`.
// `digitsFrom`, where known, is where the run of digits that ends `text`
// starts (StageText::DigitsFrom).
inline std::string JoinGroups(std::string_view text, const std::string& pattern, const std::string& separator,
                              const NumberLocale& numbers, std::size_t digitsFrom = StageText::kUnknown);
// The same through the regex engine, for any pattern.
std::string JoinMatchedGroups(std::string_view text, const std::string& pattern, const std::string& separator);

// What the regex engine gives under the sample-rate pattern, without it: the
// run of digits that ends `text` cut into one to three digits and groups of
// three. Digits are what the locale's ctype calls digits, as for "\d".
inline std::string JoinDigitTriples(std::string_view text, std::string_view separator, const NumberLocale& numbers,
                                    std::size_t digitsFrom = StageText::kUnknown);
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

// Writes the groups into `out`, which holds exactly the result's length:
// byte by byte, since a library call per group of three costs more than the
// group itself.
inline void WriteTrailingRun(std::string_view text, std::size_t head, std::size_t laterGroups, std::string_view separator,
                      char* out)
{
    const char* in = text.data();
    for (std::size_t i = 0; i < head; ++i)
        *out++ = *in++;
    if (separator.size() == 1) {
        const char only = separator.front();
        for (std::size_t group = 0; group < laterGroups; ++group) {
            out[0] = only;
            out[1] = in[0];
            out[2] = in[1];
            out[3] = in[2];
            out += 4;
            in += 3;
        }
        return;
    }
    for (std::size_t group = 0; group < laterGroups; ++group) {
        for (const char c : separator)
            *out++ = c;
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out += 3;
        in += 3;
    }
}

// The digits that end `text` from `runStart` on, cut into a first group of
// one to three digits and groups of three joined by `separator`.
inline std::string JoinTrailingRun(std::string_view text, std::size_t runStart, std::string_view separator)
{
    const std::size_t runLength = text.size() - runStart;
    if (runLength == 0)
        return std::string(text);
    const std::size_t firstGroup = runLength % 3 == 0 ? 3 : runLength % 3;
    const std::size_t laterGroups = (runLength - firstGroup) / 3;
    const std::size_t head = runStart + firstGroup;
    const std::size_t length = text.size() + laterGroups * separator.size();
    // A shown number is written on the stack and copied into its text once;
    // a long text is sized once and written in place.
    constexpr std::size_t kShortText = 64;
    if (length <= kShortText) {
        char buffer[kShortText];
        WriteTrailingRun(text, head, laterGroups, separator, buffer);
        return std::string(buffer, length);
    }
    std::string result(length, '\0');
    WriteTrailingRun(text, head, laterGroups, separator, result.data());
    return result;
}

// The sample-rate pattern without the engine. Its matches can only lie in the
// run of digits that ends the text (the look-ahead needs digits up to the
// end), and there they cut that run into a first group of one to three
// digits and groups of three: exactly what the engine finds, in linear time
// and constant stack.
inline std::string JoinDigitTriples(std::string_view text, std::string_view separator, const NumberLocale& numbers,
                                    std::size_t digitsFrom)
{
    if (digitsFrom != StageText::kUnknown)
        return JoinTrailingRun(text, digitsFrom, separator);
    std::size_t runStart = text.size();
    if (numbers.IsClassic()) {
        while (runStart > 0 && text[runStart - 1] >= '0' && text[runStart - 1] <= '9')
            --runStart;
    } else {
        runStart = LocaleDigitRunStart(text, numbers);
    }
    return JoinTrailingRun(text, runStart, separator);
}

// Inline, with the two patterns it knows, as it is the whole of a plain
// formatter's separator stage for them.
inline std::string JoinGroups(std::string_view text, const std::string& pattern, const std::string& separator,
                              const NumberLocale& numbers, std::size_t digitsFrom)
{
    // Under the default pattern every match is a whole line, so no two
    // matches ever touch and the text comes back as it is.
    if (pattern == kWholeLinePattern)
        return std::string(text);
    if (pattern == kDigitTriplesPattern)
        return JoinDigitTriples(text, separator, numbers, digitsFrom);
    return JoinMatchedGroups(text, pattern, separator);
}

} // namespace Quillon::Gui::detail
