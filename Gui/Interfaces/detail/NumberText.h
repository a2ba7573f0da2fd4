#pragma once

// Number text rules shared by the formatting and parsing stages. Private to
// the library: never installed, never exported.
//
// Every function here has a general path (string streams and
// boost::lexical_cast, reading the process-wide locale settings at the moment
// of the call) and, where it pays, a fast path for the classic locale that
// gives byte-identical results. A fast path only ever answers when it is
// certain; any doubt falls through to the general path.

#include <Quillon/PropertyTypes.h>

#include <cstdint>
#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// True when the global std::locale is the classic "C" locale. Cheap: no lock,
// no allocation in that case.
bool GlobalLocaleIsClassic();
// True when `locale` (a copy of the global one) is the classic locale.
bool IsClassic(const std::locale& locale);

// What a default-constructed stream writes and boost::lexical_cast reads for
// a signed 64-bit integer under a locale other than the classic one, when
// that follows from these values alone: the locale's ctype, num_put and
// num_get are the standard facets of the standard library in use (not
// derived ones, whose virtual functions could do anything), its grouping is
// empty or only sizes from 1 to 18, and its two marks are neither digits,
// signs, exponent letters nor white space, and differ.
struct IntegerPunct {
    char decimalPoint;
    char thousandsSeparator;
    std::string grouping;
    const std::ctype<char>* ctype; // the locale's, for the digit classes
};
// The punctuation of `locale` (not the classic one), or none when the stream
// has to decide. Looked up once per locale and kept for the library's
// lifetime: the standard streams keep the same values per locale.
const IntegerPunct* StandardIntegerPunct(const std::locale& locale);
// The stream form of `value` under that punctuation.
std::string StreamForm(std::int64_t value, const IntegerPunct& punct);

// The stream form: what a default-constructed std::ostringstream writes in
// the global locale (doubles: %g with precision 6; grouping where the locale
// asks for it).
std::string StreamForm(double value);
std::string StreamForm(std::int64_t value);

// The lexical form: what boost::lexical_cast<std::string> writes (doubles:
// %.17g in the C numeric locale; integers grouped by a non-classic global
// locale).
std::string LexicalForm(double value);
std::string LexicalForm(std::int64_t value);

// boost::lexical_cast<double / std::int64_t>(text): the whole text is one
// number in the global locale. Throws boost::bad_lexical_cast exactly as
// lexical_cast does.
double ReadDouble(const std::string& text);
std::int64_t ReadInt64(const std::string& text);

// Like ReadDouble, but reports failure by returning false instead of throwing.
bool TryReadDouble(const std::string& text, double& value);

// The number that `text` denotes times 10^scale, any fraction left over cut
// off towards zero, computed exactly from the decimal digits. `text` must be a
// finite number that ReadDouble accepts. Throws boost::bad_lexical_cast when
// the result lies outside the signed 64-bit range.
std::int64_t ScaledInt64(const std::string& text, std::int32_t scale);

// UndoScale's shortcuts while the global locale is classic; each checks the
// locale once and answers only where the general path is certain to give the
// same text.
//
// TryReadClassicDouble: ReadDouble for the plain decimal texts (no inf or nan
// form) that from_chars reads exactly as the stream would.
bool TryReadClassicDouble(const std::string& text, double& value);
// The stream form of a double, for a caller that has just seen the classic
// locale.
std::string ClassicStreamForm(double value);
// The stream form of ScaledInt64(text, scale) in the classic locale, for
// texts of an optional sign, digits and at most one ".", without exponent,
// for scales 0 to 18 and results of at most 18 digits (ScaledReading.h); no
// answer for anything else (the empty text included) or under another
// locale, which the general path decides.
std::optional<std::string> ClassicScaledInt64Text(const std::string& text, std::int32_t scale);

// What boost::diagnostic_information gives for the bad_lexical_cast that
// lexical_cast<double> of a text raises. It names no text, so it is the
// same for every text: made once, from a text that never reads, so that a
// failed reading needs no second one only to obtain the exception.
const std::string& FailedDoubleReadingDiagnostic();

// The magnitude of `value`, that of the smallest int64 included.
inline std::uint64_t Magnitude(std::int64_t value)
{
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// A kind's number as plain signed decimal digits, whatever the locale.
std::string KindNumber(PropertyTypes kind);

} // namespace Quillon::Gui::detail
