#pragma once

// The separator stage, as DoSeparator and UndoSeparator run it and as
// FormatValue and Parse call it directly for a plain formatter
// (SeparatorTransform.cpp).

#include "NumberLocale.h"
#include "StageText.h"

#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// DoSeparator: the groups `pattern` finds in `text` joined by `separator`.
std::string JoinGroups(std::string_view text, const std::string& pattern, const std::string& separator,
                       const NumberLocale& numbers);

// What the regex engine gives under the sample-rate pattern, without it: the
// run of digits that ends `text` cut into one to three digits and groups of
// three. Digits are what the locale's ctype calls digits, as for "\d".
std::string JoinDigitTriples(std::string_view text, std::string_view separator, const NumberLocale& numbers);

// UndoSeparator: every occurrence of `separator` removed, left to right.
std::string RemoveSeparator(const std::string& text, const std::string& separator);
// The same as a view: of `text` itself where it holds no separator, else of
// `out`, which the text without them is written into.
std::string_view RemoveSeparator(const std::string& text, const std::string& separator, StageText& out);

} // namespace Quillon::Gui::detail
