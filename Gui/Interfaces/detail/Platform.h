#pragma once

// Where the standard libraries the library is built with (libstdc++ on Linux
// and MinGW-w64, Microsoft's STL with the MSVC ABI) behave differently in
// ways the formatter's results would show. Each difference is one function
// here, with what each library does side by side in Platform.cpp, so that the
// rest of the library reads the same on every platform.

#include "NumberLocale.h"

#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail::platform {

// Whether the library groups the digits of an Int64 itself (see
// WriteGroupedInteger in TextForms.cpp) rather than leaving it to the
// stream. libstdc++'s num_put writes what the library writes; Microsoft's
// also puts a separator right after the sign when the digit count is a
// multiple of the group size ("-,999", "-,128,000"), which the library does
// not copy. Both are true today; another library leaves it to its stream.
bool OwnIntegerGrouping();

// Whether the stream form of a double is the library's own (see
// DoubleStreamForm) for infinities too, rather than only for the finite
// doubles of a locale whose punctuation the library knows, which it writes
// itself everywhere (a stream imbued with the call's locale costs more than
// the rest of the call). libstdc++'s num_put is header code and the
// library's behaviour on Linux and MinGW. Microsoft's num_put<char> is
// compiled into msvcp140.dll, so what it writes depends on the runtime the
// host has (Wine's reimplementation puts group separators after the sign and
// inside the exponent, "-.837.698" and "1e.+17", and rounds ties away from
// zero): there the library writes the form itself.
bool OwnDoubleStreamForm();

// The punctuation to write a locale's number texts with where the library
// writes them itself (OwnIntegerGrouping, OwnDoubleStreamForm) and
// the locale is no numpunct locale (a blank as the group separator, which
// lexical_cast reads differently): the locale's numpunct when its num_put is
// the standard one. None on libstdc++, whose streams write those texts.
std::optional<Punctuation> OwnStreamPunct(const std::locale& locale);

// Whether a byte above 0x7f that `locale`'s narrow numpunct has as a mark
// stands for a character of several bytes even where it is no lead byte of
// UTF-8. libstdc++ keeps a lead byte of such a mark, which says so itself:
// false. Microsoft's library, under a UTF-8 locale, keeps the byte of the
// language's code page (0xA0 for U+00A0): true for a locale whose name says
// UTF-8, as Wine's runtime converts in that code page even there.
bool NarrowMarksOfACodePage(const std::locale& locale);

// The stream form of a double other than a NaN under `punct`, by the rules
// of libstdc++'s num_put: the digits of %g with precision 6, the leading run
// of integer digits grouped, the decimal mark the locale's.
std::string DoubleStreamForm(double value, const Punctuation& punct);

// Whether the value of a double text that lexical_cast took under a locale
// other than the classic one is read again by the library (see
// ReadDouble). lexical_cast reads through the stream's num_get. libstdc++'s
// is header code that reads any length exactly; Microsoft's num_get<char> is
// compiled into msvcp140.dll, and Wine's reimplementation reads long texts
// wrongly ("." with 26 zeros and "1240624061202" gives 0): there the library
// takes only lexical_cast's verdict on the text and reads the value itself.
bool OwnDoubleReading();

// A decimal text in the classic locale's form whose value is too small for a
// double, nonzero digits and all (from_chars answers result_out_of_range):
// libstdc++'s num_get, and so lexical_cast, reads it as zero; Microsoft's
// refuses it. The library reads it as the zero of its sign on both: true,
// with that zero in `value`, when `text` is such a text. One too large is
// refused on both and left to lexical_cast.
bool ReadUnderflowAsZero(std::string_view text, double& value);

// Where OwnDoubleReading: `value`, which lexical_cast read from `text` under
// the call's locale, read again from the text with from_chars; elsewhere
// `value` itself.
double ReadAgain(const std::string& text, const NumberLocale& numbers, double value);

// Where OwnDoubleReading: true, with the zero in `value`, when `text`, which
// lexical_cast refused under the call's locale, is an underflow; elsewhere
// false.
bool ReadRefusedUnderflow(const std::string& text, const NumberLocale& numbers, double& value);

// The separator pattern as the ECMAScript grammar without `multiline` reads
// it, for every search position but the start of the text: "$" matches at
// the end of the text only, "^" nowhere. libstdc++ keeps to that with the
// pattern as it is; Microsoft's <regex> (header code, the same under every
// runtime) also lets "$" match before every "\n" and "^" after it. There
// every "$" outside a character class becomes "(?![\s\S])", which matches at
// the end alone, and every "^" "[^\s\S]", which matches nothing.
std::string StandardAnchors(const std::string& pattern);

// For Microsoft's <regex> and a pattern with "^" outside a class: the
// pattern for a match that begins at the start of the text (searched with
// match_continuous), where "^" is true: "$" as in StandardAnchors, "^" kept.
// None elsewhere, where StandardAnchors' pattern serves every position.
std::optional<std::string> AnchoredAtStart(const std::string& pattern);

} // namespace Quillon::Gui::detail::platform
