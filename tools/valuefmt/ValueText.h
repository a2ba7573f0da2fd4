#pragma once

// How valuefmt reads values from its command line and writes typed values and
// texts in its own output. None of this goes through the formatter: it is the
// tool's notation for "the value a control holds", kept independent of any
// locale so that scripts and tests get the same bytes everywhere.

#include <Gui/Sweep/LocaleSweep.h>
#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Valuefmt {

// One item (a value, a text) that could not be read or shown. what() is the
// reason alone ("not a number"); the caller names the item.
class ItemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kind as the options spell it: "double", "int64", "string"; other kinds,
// which the tool never asks for, as "kind N".
using Quillon::Gui::Sweep::KindName;

// A VALUE of the command line, read as `kind` in the C locale's syntax:
// an optional "+" or "-" and decimal digits for int64; for double also a
// fraction, an exponent, "inf", "infinity" and "nan"; for string the text
// as it is. Throws ItemError with the reason.
Quillon::Core::Property ReadValue(const std::string& text, Quillon::PropertyTypes kind);

// The kind and the value, as parse prints them and the sweep's report gives
// its examples: int64 128500, double 128.5, string "abc". A double is written
// with the fewest digits that read back to the same double.
using Quillon::Gui::Sweep::DescribeValue;

// A text in double quotes, with '"', '\' and control bytes escaped the C way
// (\n, \t, \r, \xHH); other bytes, UTF-8 included, are copied.
using Quillon::Gui::Sweep::Quote;

// An argument of the command line in double quotes as it was typed; only
// control bytes are escaped (\n, \t, \r, \xHH), so that a pattern such as
// (\d reads as the user wrote it.
std::string QuoteAsTyped(std::string_view text);

// True when both hold the same kind and the same value; for doubles the same
// bits up to the payload of a NaN, so -0 differs from 0 and a NaN equals a NaN.
using Quillon::Gui::Sweep::SameValue;

// A text in a message, quoted as Quote does; one longer than 64 bytes as its
// first 48 (whole UTF-8 characters), "..." and its length:
// "123456...789..." (100000000 bytes).
std::string Echo(std::string_view text);

// DescribeValue, with a String's text as Echo gives it.
std::string EchoValue(const Quillon::Core::Property& value);

// "cannot read "abc" as int64: not a number", the text as Echo gives it.
std::string CannotRead(const std::string& text, Quillon::PropertyTypes kind, const std::string& reason);

} // namespace Valuefmt
