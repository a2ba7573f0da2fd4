#pragma once

// Parse of an Int64 on a plain formatter, whose stages no override can see:
// UndoSeparator, UndoScale and the conversion read as one pass over the
// typed text, for the texts where that pass is certain to give what the
// three stages give one after the other.

#include "Inline.h"
#include "NumberLexer.h"
#include "NumberLocale.h"
#include "Scale.h"
#include "Separator.h"
#include "StageText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// A typed text and the separator UndoSeparator would remove from it, before
// anything is removed.
class SeparatedText {
public:
    SeparatedText(const std::string& text, const std::string& separator) : text_(text), separator_(separator) {}

    // The text as it came, separators and all.
    const std::string& Text() const { return text_; }
    const std::string& Separator() const { return separator_; }
    // The separator where it is one character.
    std::optional<char> OneCharacter() const
    {
        return separator_.size() == 1 ? std::optional<char>(separator_.front()) : std::nullopt;
    }
    // What UndoSeparator gives: RemoveSeparator, into `out` where it changes
    // the text.
    std::string_view WithoutSeparators(StageText& out) const { return RemoveSeparator(text_, separator_, out); }

private:
    const std::string& text_;
    const std::string& separator_;
};

// The Int64 that UnscaleInt64(RemoveSeparator(text, separator), ...) gives,
// or its exception, and so what the staged Parse converts to.
//
// Reads the typed text where it stands when the separator is empty, or one
// character that is neither a digit (which the reader would take as one)
// nor one of the locale's marks (whose place decides the point rule):
// TryReadScaledInt64 passes over that character wherever it stands, which
// is what removing it gives. It gives up on everything that reader
// declines (exponents, digit groups among passed-over characters, long or
// unusual texts, locales whose streams decide) and on every other
// separator; then the separators are removed and the general reading runs.
GUIINT_HOT_INLINE std::int64_t ReadShownInt64(const SeparatedText& text, std::int32_t scale, const std::string& point,
                                              const NumberLocale& numbers)
{
    const LocaleMarks& marks = numbers.Marks();
    const auto separator = text.OneCharacter();
    if (text.Separator().empty() || (separator && !IsAsciiDigit(*separator) && *separator != marks.decimalMark &&
                                     *separator != marks.groupSeparator)) {
        const char mark = ShownMark(marks, scale, point, text.Text());
        const auto value = separator ? TryReadScaledInt64(text.Text(), *separator, scale, mark, numbers)
                                     : TryReadScaledInt64(text.Text(), scale, mark, numbers);
        if (value)
            return *value;
    }
    StageText removed;
    return UnscaleInt64(text.WithoutSeparators(removed), scale, point, numbers);
}

} // namespace Quillon::Gui::detail
