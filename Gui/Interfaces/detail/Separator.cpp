// The separator stage's general path, the regex engine, with the limits that
// keep its recursion off the end of the stack; the digit run of a locale's
// digits; and UndoSeparator.

#include "Separator.h"

#include "PatternShapes.h"
#include "MatchLength.h"
#include "PublishedCache.h"

#include <algorithm>
#include <functional>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <locale>
#include <optional>
#include <regex>
#include <string_view>

namespace Quillon::Gui::detail {
namespace {

#if defined(_MSVC_STL_VERSION)
// The pattern with each "^" and "$" outside a character class replaced.
std::string ReplaceAnchors(const std::string& pattern, const char* caret, const char* dollar, bool& hasCaret)
{
    std::string result;
    result.reserve(pattern.size());
    bool inClass = false;
    hasCaret = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            result += c;
            result += pattern[++i];
            continue;
        }
        if (inClass) {
            inClass = c != ']';
        } else if (c == '[') {
            inClass = true;
            // A "^" right behind the "[" negates the class.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^') {
                result += "[^";
                ++i;
                continue;
            }
        } else if (c == '$') {
            result += dollar;
            continue;
        } else if (c == '^') {
            hasCaret = true;
            result += caret;
            continue;
        }
        result += c;
    }
    return result;
}
#endif

// The separator pattern as the ECMAScript grammar without `multiline` reads
// it, for every search position but the start of the text: "$" matches at
// the end of the text only, "^" nowhere. libstdc++ keeps to that with the
// pattern as it is; Microsoft's <regex> (header code, the same under every
// runtime) also lets "$" match before every "\n" and "^" after it. There
// every "$" outside a character class becomes "(?![\s\S])", which matches at
// the end alone, and every "^" "[^\s\S]", which matches nothing.
std::string StandardAnchors(const std::string& pattern)
{
#if defined(_MSVC_STL_VERSION)
    bool hasCaret = false;
    return ReplaceAnchors(pattern, R"([^\s\S])", R"((?![\s\S]))", hasCaret);
#else
    // "^" and "$" match at the ends of the text only.
    return pattern;
#endif
}

// For Microsoft's <regex> and a pattern with "^" outside a class: the
// pattern for a match that begins at the start of the text (searched with
// match_continuous), where "^" is true: "$" as in StandardAnchors, "^" kept.
// None elsewhere, where StandardAnchors' pattern serves every position.
std::optional<std::string> AnchoredAtStart(const std::string& pattern)
{
#if defined(_MSVC_STL_VERSION)
    bool hasCaret = false;
    std::string anchored = ReplaceAnchors(pattern, "^", R"((?![\s\S]))", hasCaret);
    if (!hasCaret)
        return std::nullopt;
    return anchored;
#else
    (void)pattern;
    return std::nullopt;
#endif
}

// The standard matchers recurse for every character one attempt at a match
// or an assertion consumes, and more deeply for every capturing group and
// alternative it passes through (docs/architecture.md has the depths). Each
// search starts afresh, so the depth follows the longest single attempt, not
// the text. An attempt long enough to exhaust the stack crashes the host, and
// a Windows thread has only 1 MiB. So the general engine may consume up to
// the length at which a pessimistic estimate of the bytes each character
// takes stays within a quarter of that stack.
std::size_t LongestSafeAttempt(const std::string& pattern)
{
    constexpr std::size_t kStackBudget = 256 * 1024;
    constexpr std::size_t kBytesPerCharacter = 384;
    constexpr std::size_t kBytesPerGroup = 320;
    constexpr std::size_t kBytesPerAlternative = 160;
    std::size_t groups = 0;
    std::size_t alternatives = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\')
            ++i;
        else if (pattern[i] == '(' && pattern.compare(i + 1, 2, "?:") != 0)
            ++groups;
        else if (pattern[i] == '|')
            ++alternatives;
    }
    return kStackBudget / (kBytesPerCharacter + kBytesPerGroup * groups + kBytesPerAlternative * alternatives);
}

// Compiling recurses as well: for every term of a sequence and, more deeply,
// for every group the pattern opens, so a pattern some thousands of
// characters long crashes a 1 MiB stack before any text is searched. Patterns
// longer than this, at which compiling stays within the same quarter of that
// stack, get the engine's error for an expression too complex, and are never
// compiled. Separator patterns are a few dozen characters.
constexpr std::size_t kLongestSafePattern = 1024;

// libstdc++ copies a group once for every count of "{n}", and copying a
// group that matches nothing takes time that grows with the square of the
// copies made: "\d(?:){45000}" compiles for seconds. Patterns with more
// copies than this get the error for an expression too complex.
constexpr std::size_t kMostEmptyGroupCopies = 2000;

// The engine's work, bounded: every search of one call runs over a
// CountedIterator, and past this many of its steps the call gets the
// engine's error for a match too complex, as Microsoft's engine gives one
// after a number of steps. The fixed part keeps a call on a short text to
// about a tenth of a second at the slowest rate the engines step at; the
// part that grows with the text lets the patterns whose work is linear in it
// (tens of steps a character) search long texts.
constexpr std::size_t kWorkBudget = 20'000'000;
constexpr std::size_t kWorkPerCharacter = 32;

class WorkBudget {
public:
    explicit WorkBudget(std::size_t textSize) : left_(kWorkBudget + kWorkPerCharacter * textSize) {}

    // Counts a step that can be repeated: a move or a comparison.
    void Step()
    {
        if (left_ == 0)
            throw std::regex_error(std::regex_constants::error_complexity);
        --left_;
    }

    // Counts a copy without throwing: copies happen where the standard
    // libraries do not expect an exception, and every copy is followed by
    // moves or comparisons that count.
    void Copy() { left_ -= left_ != 0 ? 1 : 0; }

private:
    std::size_t left_;
};

// A pointer into the text that counts, on the budget of its call, every
// step the engine takes with it. Both standard libraries' matchers take any
// bidirectional iterator, and every step forward, every backtrack and every
// test for the end of the text passes through it.
class CountedIterator {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountedIterator() = default;
    CountedIterator(const char* at, WorkBudget& budget) : at_(at), budget_(&budget) {}
    CountedIterator(const CountedIterator& other) : at_(other.at_), budget_(other.budget_) { CountCopy(); }
    CountedIterator& operator=(const CountedIterator& other)
    {
        at_ = other.at_;
        budget_ = other.budget_;
        CountCopy();
        return *this;
    }
    ~CountedIterator() = default;

    reference operator*() const { return *at_; }
    pointer operator->() const { return at_; }
    CountedIterator& operator++()
    {
        CountStep();
        ++at_;
        return *this;
    }
    CountedIterator operator++(int)
    {
        CountedIterator before = *this;
        ++*this;
        return before;
    }
    CountedIterator& operator--()
    {
        CountStep();
        --at_;
        return *this;
    }
    CountedIterator operator--(int)
    {
        CountedIterator before = *this;
        --*this;
        return before;
    }
    friend bool operator==(const CountedIterator& a, const CountedIterator& b)
    {
        a.CountStep();
        return a.at_ == b.at_;
    }
    friend bool operator!=(const CountedIterator& a, const CountedIterator& b) { return !(a == b); }

    const char* Position() const { return at_; }

private:
    void CountStep() const
    {
        if (budget_ != nullptr)
            budget_->Step();
    }
    void CountCopy() const
    {
        if (budget_ != nullptr)
            budget_->Copy();
    }

    const char* at_ = nullptr;
    WorkBudget* budget_ = nullptr;
};

// The general path: search after search from the end of the last match.
// Characters outside every match stay in place; the separator goes only
// between two non-empty matches that touch. After an empty match one
// character is copied and the search goes on behind it, as a global replace
// does, so every call ends.
// `atStart`, when given, is tried first for a match at the start of the text
// (see AnchoredAtStart).
std::string JoinEngineMatches(std::string_view text, const std::regex& expression, const std::string& separator,
                              const std::regex* atStart = nullptr)
{
    std::string result;
    result.reserve(text.size());
    WorkBudget budget(text.size());
    const char* position = text.data();
    const char* const end = position + text.size();
    auto flags = std::regex_constants::match_default;
    std::optional<const char*> lastGroupEnd;
    std::match_results<CountedIterator> match;
    const auto search = [&] {
        const CountedIterator from(position, budget);
        const CountedIterator to(end, budget);
        if (atStart != nullptr && position == text.data() &&
            std::regex_search(from, to, match, *atStart, std::regex_constants::match_continuous))
            return true;
        return std::regex_search(from, to, match, expression, flags);
    };
    while (search()) {
        const char* const first = match[0].first.Position();
        const char* const last = match[0].second.Position();
        if (first == last) {
            result.append(position, first);
            if (first == end) {
                position = end;
                break;
            }
            result.push_back(*first);
            position = first + 1;
        } else {
            if (lastGroupEnd == first)
                result += separator;
            result.append(position, last);
            lastGroupEnd = last;
            position = last;
        }
        // Later searches start inside the text: "^" does not match there and
        // assertions see the character in front.
        flags = std::regex_constants::match_prev_avail | std::regex_constants::match_not_bol;
    }
    result.append(position, end);
    return result;
}

std::atomic<std::size_t> compilations{0};

// `pattern` compiled in the ECMAScript grammar with the character classes of
// `locale`, not of whatever the global locale is by then.
std::regex Compiled(const std::string& pattern, const std::locale& locale)
{
    compilations.fetch_add(1, std::memory_order_relaxed);
    std::regex expression;
    expression.imbue(locale);
    expression.assign(pattern, std::regex::ECMAScript);
    return expression;
}

// Compiling a std::regex costs tens of microseconds, far more than a search
// over a number text, so compiled expressions are kept for reuse, keyed on the
// pattern text and on the locale the expression was built with (it copies the
// global one for its character classes): a hit gives what a freshly built
// expression gives. Invalid patterns are never kept: they throw again at every
// call. The cache belongs to the library (see PublishedCache): a hit takes no
// lock, and a settings page of many formatters, or a host that makes
// formatters anew, has the oldest expressions pushed out.
struct CompiledPattern {
    std::string pattern;
    std::locale locale;
    std::regex expression;
    // For a match at the start of the text (see AnchoredAtStart).
    std::optional<std::regex> atStart;
};

constinit PublishedCache<CompiledPattern, 16, 16> compiledPatterns;

PublishedCache<CompiledPattern, 16, 16>::Held CompiledFor(const std::string& pattern, const std::locale& locale)
{
    return compiledPatterns.FindOrPublish(
        LocaleHash(locale, std::hash<std::string>{}(pattern)),
        [&](const CompiledPattern& kept) { return kept.pattern == pattern && kept.locale == locale; },
        [&] {
            CompiledPattern made{pattern, locale, Compiled(StandardAnchors(pattern), locale), std::nullopt};
            if (const auto anchored = AnchoredAtStart(pattern))
                made.atStart.emplace(Compiled(*anchored, locale));
            return made;
        });
}

// SeparateByEngine under `locale`, whose character classes the expression
// takes.
std::string SeparateByEngineIn(std::string_view text, const std::string& pattern, const std::string& separator,
                               const std::locale& locale)
{
    const auto held = CompiledFor(pattern, locale);
    const CompiledPattern& compiled = *held.Get();
    // A text longer than that is searched only where no attempt can grow
    // with it ("(\d)\d" takes two characters at a time); otherwise it gets
    // the engine's own error for a search too complex to run.
    if (const std::size_t safe = LongestSafeAttempt(pattern); text.size() > safe) {
        const auto longest = LongestMatch(pattern);
        if (!longest || *longest > safe)
            throw std::regex_error(std::regex_constants::error_complexity);
    }
    return JoinEngineMatches(text, compiled.expression, separator, compiled.atStart ? &*compiled.atStart : nullptr);
}

} // namespace

std::size_t PatternCompilations()
{
    return compilations.load(std::memory_order_relaxed);
}

std::size_t LocaleDigitRunStart(std::string_view text, const NumberLocale& numbers)
{
    const std::ctype<char>& ctype = numbers.ReadingPunct() != nullptr
                                        ? *numbers.ReadingPunct()->ctype
                                        : std::use_facet<std::ctype<char>>(numbers.Locale());
    std::size_t runStart = text.size();
    while (runStart > 0 && ctype.is(std::ctype_base::digit, text[runStart - 1]))
        --runStart;
    return runStart;
}

std::string SeparateOtherPattern(std::string_view text, const Call& call)
{
    if (const DigitPatternShape* shape = RecognisePatternShape(call.Pattern()))
        return SeparateShapedMatches(text, *shape, call);
    return SeparateByEngine(text, call);
}

std::string SeparateByEngine(std::string_view text, const Call& call)
{
    const std::string& pattern = call.Pattern();
    if (pattern.size() > kLongestSafePattern || EmptyGroupCopies(pattern) > kMostEmptyGroupCopies)
        throw std::regex_error(std::regex_constants::error_complexity);
    return SeparateByEngineIn(text, pattern, call.Separator(), call.Numbers().Locale());
}

std::string_view RemoveSeparator(const std::string& text, const std::string& separator, StageText& out)
{
    // Most texts a user types hold no separator at all.
    if (separator.empty() || text.find(separator) == std::string::npos)
        return text;
    char* const first = out.Reserve(text.size());
    char* written = first;
    if (separator.size() == 1) {
        // Every byte is written, and the next one written over it where it
        // was the separator: no branch a byte.
        const char removed = separator.front();
        for (const char c : text) {
            *written = c;
            written += c != removed ? 1 : 0;
        }
    } else {
        // One pass, left to right, dropping non-overlapping occurrences. For
        // texts whose separator characters all stand in whole occurrences
        // this is what removing them one at a time from the start gives, in
        // linear time.
        std::size_t position = 0;
        for (auto hit = text.find(separator); hit != std::string::npos; hit = text.find(separator, position)) {
            written = std::copy(text.begin() + static_cast<std::ptrdiff_t>(position),
                                text.begin() + static_cast<std::ptrdiff_t>(hit), written);
            position = hit + separator.size();
        }
        written = std::copy(text.begin() + static_cast<std::ptrdiff_t>(position), text.end(), written);
    }
    out.Shrink(static_cast<std::size_t>(written - first));
    return out.View();
}

std::string RemoveSeparator(const std::string& text, const std::string& separator)
{
    StageText removed;
    const std::string_view result = RemoveSeparator(text, separator, removed);
    return result.data() == text.data() ? text : std::string(result);
}

} // namespace Quillon::Gui::detail
