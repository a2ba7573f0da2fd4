#pragma once

// Where the standard libraries the library is built with (libstdc++ on Linux
// and MinGW-w64, Microsoft's STL with the MSVC ABI) behave differently in
// ways the formatter's results would show. Each difference is one function
// here, with what each library does side by side in Platform.cpp, so that the
// rest of the library reads the same on every platform.

#include <string>

namespace Quillon::Gui::detail::platform {

// Whether the integer texts of a locale's streams follow from its numpunct
// the way the library's own grouping writes them (see StreamForm in
// NumberText.cpp). libstdc++'s num_put does; Microsoft's also puts a
// separator right after the sign when the digit count is a multiple of the
// group size ("-,999", "-,128,000"), so there the library groups the digits
// itself and never leaves integer grouping to the stream.
bool OwnIntegerGrouping();

// Whether a double's stream form (NaNs aside) under a locale other than the
// classic one is written by the library (see DoubleStreamForm) rather than by
// the stream. libstdc++'s num_put is header code and the library's behaviour
// on Linux and MinGW. Microsoft's num_put<char> is compiled into
// msvcp140.dll, so what it writes depends on the runtime the host has
// (Wine's reimplementation puts group separators after the sign and inside
// the exponent, "-.837.698" and "1e.+17", and rounds ties away from zero):
// there the library writes the form itself.
bool OwnDoubleStreamForm();

// The separator pattern as the ECMAScript grammar without `multiline` reads
// it: "$" matches at the end of the text only. libstdc++ keeps to that;
// Microsoft's <regex> (header code, the same under every runtime) also lets
// "$" match before every "\n" and "^" after it. There every "$" outside a
// character class becomes "(?![\s\S])", which matches at the end alone.
std::string StandardAnchors(const std::string& pattern);

} // namespace Quillon::Gui::detail::platform
