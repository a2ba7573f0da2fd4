#pragma once

// Reading number texts as boost::lexical_cast reads them, under the number
// locale of the call (NumberLocale.h): a fast reader for the texts whose
// reading is certain, beside the general one it must equal.

#include "NumberLocale.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// boost::lexical_cast<double / std::int64_t>(text): the whole text is one
// number in the global locale. Throws boost::bad_lexical_cast exactly as
// lexical_cast does.
double ReadDouble(const std::string& text, const NumberLocale& numbers);
std::int64_t ReadInt64(const std::string& text, const NumberLocale& numbers);
// Like ReadDouble, but reports failure by returning false instead of throwing.
bool TryReadDouble(const std::string& text, const NumberLocale& numbers, double& value);

// The number that `text` denotes times 10^scale, any fraction left over cut
// off towards zero, computed exactly from the decimal digits. `text` must be
// a finite number that ReadDouble accepts. Throws boost::bad_lexical_cast when
// the result lies outside the signed 64-bit range.
std::int64_t ScaledInt64(const std::string& text, std::int32_t scale, const NumberLocale& numbers);

// ScaledInt64 with `mark` as the decimal mark, for the texts that a classic
// or plain locale reads for certain: an optional sign, digits (under a plain
// locale in exactly the groups its stream writes, where `mark` is not its
// group separator), at most one `mark` with digits behind it and no
// exponent, for scales 0 to 18 and results of at most 18 digits. None for
// anything else, the empty text included.
std::optional<std::int64_t> TryReadScaledInt64(std::string_view text, std::int32_t scale, char mark,
                                               const NumberLocale& numbers);

// What boost::diagnostic_information gives for the bad_lexical_cast that
// lexical_cast<double> of a text raises. It names no text, so it is the
// same for every text: made once, from a text that never reads, so that a
// failed reading needs no second one only to obtain the exception.
const std::string& FailedDoubleReadingDiagnostic();

} // namespace Quillon::Gui::detail
