#pragma once

// Reading number texts as boost::lexical_cast reads them, under the number
// locale of the call (Call.h): a fast reader for the texts whose
// reading is certain, beside the general one it must equal.

#include "Call.h"

#include <cstdint>
#include <locale>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// boost::lexical_cast<double / std::int64_t>(text): the whole text is one
// number in the locale `numbers` was taken of. Throws boost::bad_lexical_cast exactly as
// lexical_cast does.
double ReadDouble(const std::string& text, const NumberLocale& numbers);
std::int64_t ReadInt64(const std::string& text, const NumberLocale& numbers);
// Like ReadDouble, but reports failure by returning false instead of throwing.
bool TryReadDouble(const std::string& text, const NumberLocale& numbers, double& value);

// What boost::lexical_cast<double / std::int64_t>(text) does, with `locale`
// in place of the global locale, which another thread may replace while a
// call runs: the general paths of ReadDouble and ReadInt64. False where
// lexical_cast throws.
bool LexicalReadDouble(const std::string& text, const std::locale& locale, double& value);
bool LexicalReadInt64(const std::string& text, const std::locale& locale, std::int64_t& value);

// A decimal text in the classic locale's form whose value is too small for a
// double, nonzero digits and all (from_chars answers result_out_of_range):
// libstdc++'s num_get, and so lexical_cast, reads it as zero; Microsoft's
// refuses it. The library reads it as the zero of its sign on both: true,
// with that zero in `value`, when `text` is such a text. One too large is
// refused on both and left to lexical_cast.
bool ReadUnderflowAsZero(std::string_view text, double& value);

// What boost::diagnostic_information gives for the bad_lexical_cast that
// lexical_cast<double> of a text raises. It names no text, so it is the
// same for every text: made once, from a text that never reads, so that a
// failed reading needs no second one only to obtain the exception.
const std::string& FailedDoubleReadingDiagnostic();

} // namespace Quillon::Gui::detail
