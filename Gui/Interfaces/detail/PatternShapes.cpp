#include "PatternShapes.h"

#include "NumberLexer.h"

#include <algorithm>
#include <cstring>
#include <locale>

namespace Quillon::Gui::detail {
namespace {

using End = DigitPatternAlternative::End;

// Larger counts are left to the engine: no digit grouping needs them, and
// they keep the arithmetic below far from any overflow.
constexpr std::uint16_t kMostCount = 64;
// Groups around a lead, "((\d{1,3}))", nested at most this deep.
constexpr int kDeepestLead = 4;

// Reads the recognised grammar left to right. Every reading function either
// accepts what it reads or makes the whole pattern unrecognised: nothing is
// read twice and nothing backtracks, so the cost is one pass over the
// pattern, small enough to pay at every call.
class ShapeReader {
public:
    explicit ShapeReader(std::string_view pattern) : pattern_(pattern) {}

    // Whether all of the pattern has been read, in one digit class.
    bool AtEnd() const { return at_ == pattern_.size() && !mixedClasses_; }

    // Byte by byte: the texts are a few characters, and a library call for
    // each would cost more than comparing them.
    bool Take(std::string_view text)
    {
        if (pattern_.size() - at_ < text.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (pattern_[at_ + i] != text[i])
                return false;
        at_ += text.size();
        return true;
    }

    // "(" or "(?:", the groups that only group here; not "(?=" or "(?!".
    bool Open()
    {
        if (Take("(?:"))
            return true;
        if (at_ + 1 < pattern_.size() && pattern_[at_] == '(' && pattern_[at_ + 1] != '?') {
            ++at_;
            return true;
        }
        return false;
    }

    // One digit of the pattern's one digit class.
    bool Digit()
    {
        if (at_ == pattern_.size())
            return false;
        bool ascii = false;
        if (pattern_[at_] == '\\') {
            if (!Take(R"(\d)"))
                return false;
        } else if (pattern_[at_] != '[') {
            return false;
        } else if (Take("[0-9]")) {
            ascii = true;
        } else if (!Take(R"([\d])") && !Take("[[:digit:]]")) {
            return false;
        }
        if (!classSeen_) {
            classSeen_ = true;
            asciiDigits_ = ascii;
        }
        mixedClasses_ = mixedClasses_ || ascii != asciiDigits_;
        return !mixedClasses_;
    }

    // "{n}" or "{n,m}" behind a digit, with 1 <= n <= m <= kMostCount; none
    // leaves one. False for any other quantifier, or for a count the engine
    // would refuse ("{3,1}"), which it is left to.
    bool Counts(std::uint16_t& fewest, std::uint16_t& most)
    {
        fewest = most = 1;
        if (at_ == pattern_.size())
            return true;
        const char next = pattern_[at_];
        if (next == '*' || next == '+' || next == '?')
            return false;
        if (next != '{')
            return true;
        ++at_;
        if (!Number(fewest))
            return false;
        most = fewest;
        if (Take(",") && !Number(most))
            return false;
        return Take("}") && fewest >= 1 && fewest <= most && !LazyOrRepeated();
    }

    // Digits in a row, each with its counts: a fixed number of them ("\d\d\d",
    // "\d{2}\d"), or one digit with a range ("\d{1,3}"). False where neither.
    bool Digits(std::uint16_t& fewest, std::uint16_t& most)
    {
        fewest = most = 0;
        int atoms = 0;
        bool ranged = false;
        while (Digit()) {
            std::uint16_t low = 0;
            std::uint16_t high = 0;
            if (!Counts(low, high) || ranged)
                return false;
            ranged = low != high;
            if (ranged && atoms > 0)
                return false;
            fewest = static_cast<std::uint16_t>(fewest + low);
            most = static_cast<std::uint16_t>(most + high);
            if (most > kMostCount)
                return false;
            ++atoms;
        }
        return atoms > 0;
    }

    bool Fixed(std::uint16_t& count)
    {
        std::uint16_t most = 0;
        return Digits(count, most) && count == most;
    }

    // The lead, inside groups or not.
    bool Lead(std::uint16_t& fewest, std::uint16_t& most, int depth = 0)
    {
        if (Open())
            return depth < kDeepestLead && Lead(fewest, most, depth + 1) && Take(")") && !Quantified();
        return Digits(fewest, most);
    }

    // "$", "(?!\d)" or nothing.
    End ReadEnd()
    {
        if (Take("$"))
            return End::Text;
        const std::size_t before = at_;
        if (Take("(?!") && Digit() && Take(")"))
            return End::Run;
        at_ = before;
        return End::None;
    }

    // What follows "(?=": "(\d{n})*" or "+", then a fixed number of digits,
    // then the end; and ")".
    bool LookAhead(DigitPatternAlternative& alternative)
    {
        alternative.lookahead = true;
        if (Open()) {
            if (!Fixed(alternative.every) || !Take(")"))
                return false;
            if (Take("+"))
                alternative.oneOrMore = true;
            else if (!Take("*"))
                return false;
            if (LazyOrRepeated())
                return false;
        }
        const std::size_t beforeTail = at_;
        if (!Fixed(alternative.tail)) {
            if (at_ != beforeTail)
                return false;
            alternative.tail = 0;
        }
        alternative.end = ReadEnd();
        return alternative.end != End::None && Take(")");
    }

    bool Alternative(DigitPatternAlternative& alternative)
    {
        if (!Lead(alternative.fewest, alternative.most))
            return false;
        if (Take("(?="))
            return LookAhead(alternative);
        alternative.end = ReadEnd();
        return true;
    }

    bool AsciiDigits() const { return asciiDigits_; }

private:
    bool Number(std::uint16_t& value)
    {
        const std::size_t first = at_;
        unsigned read = 0;
        while (at_ < pattern_.size() && IsAsciiDigit(pattern_[at_]) && at_ - first < 3)
            read = read * 10 + static_cast<unsigned>(pattern_[at_++] - '0');
        if (at_ == first || read > kMostCount || (at_ < pattern_.size() && IsAsciiDigit(pattern_[at_])))
            return false;
        value = static_cast<std::uint16_t>(read);
        return true;
    }

    bool Quantified() const
    {
        if (at_ == pattern_.size())
            return false;
        const char next = pattern_[at_];
        return next == '*' || next == '+' || next == '?' || next == '{';
    }

    bool LazyOrRepeated() const { return Quantified(); }

    std::string_view pattern_;
    std::size_t at_ = 0;
    bool classSeen_ = false;
    bool asciiDigits_ = false;
    bool mixedClasses_ = false;
};

// A pattern of assertions alone: "\B" or "\b", a recognised look-ahead, or
// both.
bool IsEmptyOnly(std::string_view pattern)
{
    ShapeReader reader(pattern);
    const bool boundary = reader.Take(R"(\B)") || reader.Take(R"(\b)");
    DigitPatternAlternative alternative;
    const bool lookahead = reader.Take("(?=") && reader.LookAhead(alternative);
    return (boundary || lookahead) && reader.AtEnd();
}

// The length of the match `alternative` takes at a digit with `run` digits
// from it to the end of its run, 0 for none: the greedy lead, longest first,
// whose look-ahead holds.
std::size_t MatchLength(const DigitPatternAlternative& alternative, std::size_t run, bool runEndsText)
{
    if (alternative.end == End::Text && !runEndsText)
        return 0;
    for (std::size_t length = std::min<std::size_t>(alternative.most, run); length >= alternative.fewest; --length) {
        const std::size_t rest = run - length;
        if (!alternative.lookahead) {
            if (alternative.end == End::None || rest == 0)
                return length;
            continue;
        }
        if (rest < alternative.tail)
            continue;
        const std::size_t groups = rest - alternative.tail;
        if (alternative.every == 0
                ? groups == 0
                : groups % alternative.every == 0 && (!alternative.oneOrMore || groups >= alternative.every))
            return length;
    }
    return 0;
}

// "\d{1,n}(?=(\d{n})*$)" and "\d{1,n}(?=(\d{n})*\d{m}$)|\d{1,m}$": the run of
// digits that ends the text cut into a first group of one to n digits,
// groups of n and a last group of m (of n in the first shape), as the loop
// below would cut it, one group at a time instead of one digit. In the
// second shape the first alternative matches wherever more than m digits
// are left, and the second takes the last m; a run of at most m digits
// forms one group or none, which leaves it as it is either way.
void FindTrailingGroups(DigitPatternShape& shape)
{
    const DigitPatternAlternative& lead = shape.alternatives[0];
    if (!lead.lookahead || lead.end != End::Text || lead.oneOrMore || lead.fewest != 1 || lead.most != lead.every)
        return;
    if (shape.count == 1 && lead.tail == 0) {
        shape.trailingGroups = shape.lastGroup = lead.every;
        return;
    }
    const DigitPatternAlternative& last = shape.alternatives[1];
    if (shape.count == 2 && lead.tail != 0 && !last.lookahead && last.end == End::Text && last.most == lead.tail &&
        last.fewest <= last.most) {
        shape.trailingGroups = lead.every;
        shape.lastGroup = lead.tail;
    }
}

// The bytes of [first, last) to `out`, without a library call: groups are a
// few bytes long.
char* CopyBytes(const char* first, const char* last, char* out)
{
    while (first != last)
        *out++ = *first++;
    return out;
}

template <typename IsDigit>
std::string JoinTrailingMatches(std::string_view text, std::size_t every, std::size_t last, std::string_view separator,
                                IsDigit isDigit)
{
    std::size_t at = text.size();
    while (at > 0 && isDigit(text[at - 1]))
        --at;
    const std::size_t run = text.size() - at;
    if (run <= last)
        return std::string(text);
    const std::size_t first = (run - last - 1) % every + 1;
    const std::size_t groups = (run - last - first) / every + 1;
    // Written where it ends up, without a library call for each group.
    std::string result(text.size() + groups * separator.size(), '\0');
    char* out = CopyBytes(text.data(), text.data() + at + first, result.data());
    const std::size_t lastStart = text.size() - last;
    for (at += first; at < lastStart; at += every) {
        out = CopyBytes(separator.data(), separator.data() + separator.size(), out);
        out = CopyBytes(text.data() + at, text.data() + at + every, out);
    }
    out = CopyBytes(separator.data(), separator.data() + separator.size(), out);
    CopyBytes(text.data() + lastStart, text.data() + text.size(), out);
    return result;
}

// The search loop over runs of digits: at each digit the first alternative
// that matches there; characters no match covers copied, the separator
// between matches that touch.
template <typename IsDigit>
std::string Join(std::string_view text, const DigitPatternShape& shape, std::string_view separator, IsDigit isDigit)
{
    if (shape.trailingGroups != 0)
        return JoinTrailingMatches(text, shape.trailingGroups, shape.lastGroup, separator, isDigit);
    const std::size_t size = text.size();
    std::size_t at = 0;
    // Where every alternative needs the end of the text, only the run of
    // digits that ends it can hold a match.
    if (std::all_of(shape.alternatives, shape.alternatives + shape.count,
                    [](const DigitPatternAlternative& alternative) { return alternative.end == End::Text; })) {
        at = size;
        while (at > 0 && isDigit(text[at - 1]))
            --at;
    }
    std::string result;
    result.reserve(size + separator.size() * ((size - at) / 2 + 1));
    result.append(text.data(), at);
    std::size_t lastGroupEnd = std::string_view::npos;
    while (at < size) {
        if (!isDigit(text[at])) {
            result.push_back(text[at++]);
            continue;
        }
        std::size_t runEnd = at + 1;
        while (runEnd < size && isDigit(text[runEnd]))
            ++runEnd;
        while (at < runEnd) {
            std::size_t length = 0;
            for (std::uint8_t i = 0; i < shape.count && length == 0; ++i)
                length = MatchLength(shape.alternatives[i], runEnd - at, runEnd == size);
            if (length == 0) {
                result.push_back(text[at++]);
                continue;
            }
            if (lastGroupEnd == at)
                result.append(separator);
            result.append(text.data() + at, length);
            at += length;
            lastGroupEnd = at;
        }
    }
    return result;
}

} // namespace

namespace {

std::optional<DigitPatternShape> ReadDigitGroups(std::string_view pattern)
{
    // Every recognised pattern starts with a digit, a group or an assertion.
    if (pattern.empty() || (pattern.front() != '\\' && pattern.front() != '[' && pattern.front() != '(') ||
        pattern.size() > 256)
        return std::nullopt;
    DigitPatternShape shape;
    if (IsEmptyOnly(pattern)) {
        shape.emptyOnly = true;
        return shape;
    }
    ShapeReader reader(pattern);
    do {
        if (shape.count == std::size(shape.alternatives) || !reader.Alternative(shape.alternatives[shape.count]))
            return std::nullopt;
        ++shape.count;
    } while (reader.Take("|"));
    if (!reader.AtEnd())
        return std::nullopt;
    shape.asciiDigits = reader.AsciiDigits();
    FindTrailingGroups(shape);
    return shape;
}

// The last pattern read on this thread and what was read in it: a
// formatter's pattern is read once, not at every call. Plain bytes, so that
// a thread's exit has nothing to destroy.
struct LastPattern {
    static constexpr std::size_t kLongest = 64;
    std::size_t length = kLongest + 1;
    char text[kLongest] = {};
    bool recognised = false;
    DigitPatternShape shape;
};

thread_local constinit LastPattern lastPattern;

} // namespace

const DigitPatternShape* RecognisePatternShape(std::string_view pattern)
{
    LastPattern& last = lastPattern;
    if (pattern.size() != last.length || std::memcmp(pattern.data(), last.text, pattern.size()) != 0) {
        const std::optional<DigitPatternShape> shape = ReadDigitGroups(pattern);
        // A longer pattern is read again at its next call, into the same
        // place.
        last.length = pattern.size() <= LastPattern::kLongest ? pattern.size() : LastPattern::kLongest + 1;
        std::memcpy(last.text, pattern.data(), std::min(pattern.size(), LastPattern::kLongest));
        last.recognised = shape.has_value();
        if (shape)
            last.shape = *shape;
    }
    return last.recognised ? &last.shape : nullptr;
}

std::string SeparateShapedMatches(std::string_view text, const DigitPatternShape& shape, const Call& call)
{
    const std::string_view separator = call.Separator();
    if (shape.emptyOnly)
        return std::string(text);
    const auto isAsciiDigit = [](char c) { return IsAsciiDigit(c); };
    if (shape.asciiDigits)
        return Join(text, shape, separator, isAsciiDigit);
    const NumberLocale& numbers = call.Numbers();
    if (numbers.IsClassic())
        return Join(text, shape, separator, isAsciiDigit);
    const std::ctype<char>& ctype = numbers.ReadingPunct() != nullptr
                                        ? *numbers.ReadingPunct()->ctype
                                        : std::use_facet<std::ctype<char>>(numbers.Locale());
    return Join(text, shape, separator, [&ctype](char c) { return ctype.is(std::ctype_base::digit, c); });
}

} // namespace Quillon::Gui::detail
