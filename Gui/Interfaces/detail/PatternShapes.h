#pragma once

// Digit-grouping patterns applications write, recognised from their text and
// joined without the regex engine: "\d{1,3}(?=(\d{3})*$)" and its spellings,
// groups of other sizes, the Indian "\d{1,2}(?=(?:\d{2})*\d{3}$)|\d{1,3}$",
// the same ending at every run of digits with "(?!\d)", and look-ahead-only
// patterns such as "\B(?=(\d{3})+(?!\d))", whose matches are all empty.
// Each recognised pattern gives exactly what the engine's search loop gives,
// on every text, in linear time and constant stack.

#include "Call.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// One alternative of a recognised pattern: a lead of `fewest` to `most`
// digits (greedy), then either a look-ahead for `every`-digit groups (none
// where `every` is 0; at least one where `oneOrMore`) and `tail` digits up to
// the end, or the end itself right behind the lead, or nothing.
struct DigitPatternAlternative {
    enum class End : std::uint8_t {
        None, // no assertion: the lead alone
        Text, // "$": the end of the text
        Run,  // "(?!\d)": the end of the run of digits
    };
    std::uint16_t fewest = 1;
    std::uint16_t most = 1;
    bool lookahead = false;
    bool oneOrMore = false;
    std::uint16_t every = 0;
    std::uint16_t tail = 0;
    End end = End::None;
};

struct DigitPatternShape {
    // "\d" and "[[:digit:]]" follow the locale's ctype; "[0-9]" takes the
    // ASCII digits only. One pattern uses one of them throughout.
    bool asciiDigits = false;
    // Every match is empty (a pattern of assertions alone): the text comes
    // back as it is.
    bool emptyOnly = false;
    std::uint8_t count = 0;
    // For "\d{1,n}(?=(\d{n})*$)", the shape a number's text meets most, and
    // "\d{1,n}(?=(\d{n})*\d{m}$)|\d{1,m}$" (the Indian 3;2 for n = 2, m =
    // 3): n, the size of the groups, and m, that of the last one (n in the
    // first shape); 0 for every other shape.
    std::uint16_t trailingGroups = 0;
    std::uint16_t lastGroup = 0;
    DigitPatternAlternative alternatives[2];
};

// The shape of `pattern` where it is certainly one of those above; null for
// every other pattern, which goes to the engine. The shape is the thread's
// own, kept until its next call: a formatter's pattern is read once, not at
// every call.
const DigitPatternShape* RecognisePatternShape(std::string_view pattern);

// DoSeparator under a recognised shape: the matches the engine's search loop
// finds, joined as the general path joins them. `numbers` gives "\d" its
// digits; where not given, the current call's or the global locale's, taken
// only where a digit class needs it.
std::string SeparateShapedMatches(std::string_view text, const DigitPatternShape& shape, const Call& call);

} // namespace Quillon::Gui::detail
