// The separator stage's general path, the regex engine, with the limits that
// keep its recursion off the end of the stack; the digit run of a locale's
// digits; and UndoSeparator.

#include "Separator.h"

#include "MatchLength.h"
#include "Patterns.h"
#include "Platform.h"
#include "PublishedCache.h"

#include <algorithm>
#include <functional>
#include <atomic>
#include <locale>
#include <optional>
#include <regex>
#include <string_view>

namespace Quillon::Gui::detail {
namespace {

// The standard matchers recurse for every character one attempt at a match
// or an assertion consumes, and more deeply for every group and alternative
// it passes through (docs/architecture.md has the depths). Each search
// starts afresh, so the depth follows the longest single attempt, not the
// text. An attempt long enough to exhaust the stack crashes the host, and a
// Windows thread has only 1 MiB. So the general engine may consume up to the
// length at which a pessimistic 512 bytes for each character, times one more
// than the number of groups and alternatives in the pattern, stays within a
// quarter of that stack.
std::size_t LongestSafeAttempt(const std::string& pattern)
{
    constexpr std::size_t kStackBudget = 256 * 1024;
    constexpr std::size_t kBytesPerCharacter = 512;
    const auto branches = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '(') +
                                                   std::count(pattern.begin(), pattern.end(), '|'));
    return kStackBudget / (kBytesPerCharacter * (1 + branches));
}

// Compiling recurses as well: for every term of a sequence and, more deeply,
// for every group the pattern opens, so a pattern some thousands of
// characters long crashes a 1 MiB stack before any text is searched. Patterns
// longer than this, at which compiling stays within the same quarter of that
// stack, get the engine's error for an expression too complex, and are never
// compiled. Separator patterns are a few dozen characters.
constexpr std::size_t kLongestSafePattern = 1024;

// The general path: search after search from the end of the last match.
// Characters outside every match stay in place; the separator goes only
// between two non-empty matches that touch. After an empty match one
// character is copied and the search goes on behind it, as a global replace
// does, so every call ends.
// `atStart`, when given, is tried first for a match at the start of the text
// (see platform::AnchoredAtStart).
std::string JoinMatches(std::string_view text, const std::regex& expression, const std::string& separator,
                        const std::regex* atStart = nullptr)
{
    std::string result;
    result.reserve(text.size());
    const char* position = text.data();
    const char* const end = position + text.size();
    auto flags = std::regex_constants::match_default;
    std::optional<const char*> lastGroupEnd;
    std::cmatch match;
    const auto search = [&] {
        if (atStart != nullptr && position == text.data() &&
            std::regex_search(position, end, match, *atStart, std::regex_constants::match_continuous))
            return true;
        return std::regex_search(position, end, match, expression, flags);
    };
    while (search()) {
        const auto first = match[0].first;
        const auto last = match[0].second;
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
    // For a match at the start of the text (see platform::AnchoredAtStart).
    std::optional<std::regex> atStart;
};

constinit PublishedCache<CompiledPattern, 16, 16> compiledPatterns;

PublishedCache<CompiledPattern, 16, 16>::Held CompiledFor(const std::string& pattern, const std::locale& locale)
{
    return compiledPatterns.FindOrPublish(
        RepresentationHash(locale, std::hash<std::string>{}(pattern)),
        [&](const CompiledPattern& kept) { return kept.pattern == pattern && kept.locale == locale; },
        [&] {
            CompiledPattern made{pattern, locale, Compiled(platform::StandardAnchors(pattern), locale), std::nullopt};
            if (const auto anchored = platform::AnchoredAtStart(pattern))
                made.atStart.emplace(Compiled(*anchored, locale));
            return made;
        });
}

// JoinMatchedGroups under `locale`, whose character classes the expression
// takes.
std::string JoinMatchedGroupsIn(std::string_view text, const std::string& pattern, const std::string& separator,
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
    return JoinMatches(text, compiled.expression, separator, compiled.atStart ? &*compiled.atStart : nullptr);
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

std::string JoinMatchedGroups(std::string_view text, const std::string& pattern, const std::string& separator,
                              const NumberLocale* numbers)
{
    if (pattern.size() > kLongestSafePattern)
        throw std::regex_error(std::regex_constants::error_complexity);
    return WithNumbers(numbers, [&](const NumberLocale& call) {
        return JoinMatchedGroupsIn(text, pattern, separator, call.Locale());
    });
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
