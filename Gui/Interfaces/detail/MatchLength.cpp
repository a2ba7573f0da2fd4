#include "MatchLength.h"

#include "NumberLexer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Quillon::Gui::detail {
namespace {

// Lengths saturate here: far beyond any text, and still free of overflow
// when multiplied by a repeat count below it.
constexpr std::size_t kUnbounded = std::size_t{1} << 40;

std::size_t Times(std::size_t length, std::size_t count)
{
    if (length == 0 || count == 0)
        return 0;
    return length >= kUnbounded / count ? kUnbounded : length * count;
}

std::size_t Plus(std::size_t a, std::size_t b)
{
    return std::min(kUnbounded, a + b);
}

// One group being read: the longest of its finished alternatives, the
// length of the alternative so far and of its last term, which a quantifier
// repeats.
struct Frame {
    std::size_t best = 0;
    std::size_t current = 0;
    std::size_t last = 0;
};

// Reads "{n}", "{n,}" or "{n,m}" at `at`: the most repeats, kUnbounded for
// none; false if it is none of them.
bool ReadBraces(std::string_view pattern, std::size_t& at, std::size_t& most)
{
    std::size_t i = at + 1;
    std::size_t low = 0;
    const std::size_t digitsStart = i;
    for (; i < pattern.size() && IsAsciiDigit(pattern[i]); ++i)
        low = std::min(kUnbounded, low * 10 + static_cast<std::size_t>(pattern[i] - '0'));
    if (i == digitsStart || i == pattern.size())
        return false;
    most = low;
    if (pattern[i] == ',') {
        ++i;
        if (i < pattern.size() && pattern[i] == '}') {
            most = kUnbounded;
        } else {
            std::size_t high = 0;
            const std::size_t highStart = i;
            for (; i < pattern.size() && IsAsciiDigit(pattern[i]); ++i)
                high = std::min(kUnbounded, high * 10 + static_cast<std::size_t>(pattern[i] - '0'));
            if (i == highStart)
                return false;
            most = high;
        }
    }
    if (i == pattern.size() || pattern[i] != '}')
        return false;
    at = i;
    return true;
}

// One group being read for EmptyGroupCopies: the copies made inside it so
// far, whether it consumes anything, and the same of its last term, which a
// quantifier repeats.
struct CopyFrame {
    std::size_t copies = 0;
    bool consumes = false;
    std::size_t lastCopies = 0;
    bool lastConsumes = true;
    bool assertion = false;
};

} // namespace

std::size_t EmptyGroupCopies(std::string_view pattern)
{
    std::vector<CopyFrame> frames(1);
    const auto term = [&frames](std::size_t copies, bool consumes) {
        CopyFrame& frame = frames.back();
        frame.copies = Plus(frame.copies, copies);
        frame.consumes = frame.consumes || consumes;
        frame.lastCopies = copies;
        frame.lastConsumes = consumes;
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        switch (c) {
        case '{': {
            std::size_t at = i;
            std::size_t most = 0;
            std::size_t fewest = 0;
            for (std::size_t j = i + 1; j < pattern.size() && IsAsciiDigit(pattern[j]); ++j)
                fewest = std::min(kUnbounded, fewest * 10 + static_cast<std::size_t>(pattern[j] - '0'));
            if (!ReadBraces(pattern, at, most)) {
                term(0, true);
                break;
            }
            i = at;
            const std::size_t count = most >= kUnbounded ? fewest : most;
            CopyFrame& frame = frames.back();
            // The term's own copies, made `count` times; a group that consumes
            // nothing is itself one copy each time.
            const std::size_t each = frame.lastConsumes ? frame.lastCopies : std::max<std::size_t>(1, frame.lastCopies);
            frame.copies = Plus(frame.copies - frame.lastCopies, Times(each, count));
            frame.lastCopies = 0;
            break;
        }
        case '(': {
            const bool assertion = pattern.compare(i + 1, 2, "?=") == 0 || pattern.compare(i + 1, 2, "?!") == 0;
            if (pattern.compare(i + 1, 1, "?") == 0)
                i += 2;
            frames.emplace_back();
            frames.back().assertion = assertion;
            break;
        }
        case ')': {
            if (frames.size() == 1)
                break;
            const CopyFrame group = frames.back();
            frames.pop_back();
            // A look-ahead consumes nothing, whatever it holds.
            term(group.copies, group.consumes && !group.assertion);
            break;
        }
        case '[': {
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '^')
                ++j;
            if (j < pattern.size() && pattern[j] == ']')
                ++j;
            while (j < pattern.size() && pattern[j] != ']')
                j += pattern[j] == '\\' ? std::size_t{2} : std::size_t{1};
            i = std::min(j, pattern.size());
            term(0, true);
            break;
        }
        case '\\':
            ++i;
            term(0, i >= pattern.size() || (pattern[i] != 'b' && pattern[i] != 'B'));
            break;
        case '^':
        case '$':
            term(0, false);
            break;
        case '|':
        case '*':
        case '+':
        case '?':
            break;
        default:
            term(0, true);
            break;
        }
    }
    std::size_t copies = 0;
    for (const CopyFrame& frame : frames)
        copies = Plus(copies, frame.copies);
    return copies;
}

std::optional<std::size_t> LongestMatch(std::string_view pattern)
{
    // Iterative, so that deeply nested patterns take no stack.
    std::vector<Frame> frames(1);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        Frame& frame = frames.back();
        const char c = pattern[i];
        std::size_t repeats = 1;
        bool quantifier = true;
        switch (c) {
        case '*':
        case '+':
            repeats = kUnbounded;
            break;
        case '?':
            break;
        case '{':
            if (!ReadBraces(pattern, i, repeats))
                return std::nullopt;
            break;
        default:
            quantifier = false;
            break;
        }
        if (quantifier) {
            // The last term taken `repeats` times; a lazy "?" behind it
            // changes nothing.
            frame.current = Plus(frame.current - frame.last, Times(frame.last, repeats));
            frame.last = 0;
            if (i + 1 < pattern.size() && pattern[i + 1] == '?')
                ++i;
            if (frame.current >= kUnbounded)
                return std::nullopt;
            continue;
        }
        switch (c) {
        case '(':
            // "(?:", "(?=" and "(?!" open groups too; a look-ahead consumes
            // while it is tried, so it counts like any group.
            if (i + 1 < pattern.size() && pattern[i + 1] == '?')
                i += 2;
            frames.emplace_back();
            break;
        case ')': {
            if (frames.size() == 1)
                return std::nullopt;
            const std::size_t group = std::max(frame.best, frame.current);
            frames.pop_back();
            frames.back().current = Plus(frames.back().current, group);
            frames.back().last = group;
            break;
        }
        case '|':
            frame.best = std::max(frame.best, frame.current);
            frame.current = 0;
            frame.last = 0;
            break;
        case '^':
        case '$':
            frame.last = 0;
            break;
        case '[': {
            // One character, whatever the class holds; "]" right behind "["
            // or "[^" closes it (an empty class).
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '^')
                ++j;
            while (j < pattern.size() && pattern[j] != ']')
                j += pattern[j] == '\\' ? std::size_t{2} : std::size_t{1};
            if (j >= pattern.size())
                return std::nullopt;
            i = j;
            frame.current = Plus(frame.current, 1);
            frame.last = 1;
            break;
        }
        case '\\': {
            if (i + 1 == pattern.size())
                return std::nullopt;
            const char escaped = pattern[++i];
            // A back reference matches what its group took: left unbounded.
            if (escaped >= '1' && escaped <= '9')
                return std::nullopt;
            // Word boundaries consume nothing. Every other escape is one
            // character; the hexadecimal digits of "\x41" or "\u0041" and
            // the letter of "\cJ" count as characters of their own, which
            // only ever says more.
            const std::size_t length = escaped == 'b' || escaped == 'B' ? 0 : 1;
            frame.current = Plus(frame.current, length);
            frame.last = length;
            break;
        }
        default:
            frame.current = Plus(frame.current, 1);
            frame.last = 1;
            break;
        }
    }
    if (frames.size() != 1)
        return std::nullopt;
    return std::max(frames.back().best, frames.back().current);
}

} // namespace Quillon::Gui::detail
