// The bound on what one attempt of the regex engine can consume, which
// decides whether a long text is searched at all: saying less than the
// engine takes would let it recurse past the stack.

#include "detail/MatchLength.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace Quillon::Gui::detail {
namespace {

TEST(MatchLength, BoundOfEachKindOfPattern)
{
    const struct {
        std::string_view pattern;
        std::optional<std::size_t> longest;
    } cases[] = {
        {"abc", 3},
        {R"(\d{1,3})", 3},
        {R"((\d)\d)", 2},
        {"[0-9a]{1,3}", 3},
        {R"((?:\d{3})|(\d))", 3},
        // Every alternative counts, before a "|" as after it.
        {"a{5000}|b", 5000},
        {"b|a{5000}", 5000},
        {R"(\d{1,10000}|x)", 10000},
        {"(a|bb|ccc)d", 4},
        // A look-ahead consumes what it looks at.
        {R"(\d{2}(?=\d{0,3}))", 5},
        // Unbounded: repetition without an end, or a back reference.
        {R"(\d*)", std::nullopt},
        {"(.+)", std::nullopt},
        {"a{2,}", std::nullopt},
        {R"((\d)\1)", std::nullopt},
        {R"(x|\d+)", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto longest = LongestMatch(c.pattern);
        if (c.longest)
            EXPECT_GE(longest.value_or(0), *c.longest) << c.pattern;
        else
            EXPECT_FALSE(longest) << c.pattern;
    }
}

// What compiling costs grows with the square of the copies of groups that
// match nothing; each case says at least how many a pattern makes.
TEST(MatchLength, CopiesOfGroupsThatMatchNothing)
{
    const struct {
        std::string_view pattern;
        std::size_t fewest;
        std::size_t most;
    } cases[] = {
        {R"(\d(?:){45000})", 45000, 45000},
        {"(?:){2,7}", 7, 7},
        {"(?:(?:){20}){30}", 600, 600},
        {"(?:(?:(?:){20}){20}){20}", 8000, 8000},
        {"(?:^){10}", 10, 10},
        {"(?=a){10}", 10, 10},
        {"(?:(?:)a){10}", 0, 10},
        // Groups that consume, and groups that match nothing without a count.
        {R"(\d{1,10000}|x)", 0, 0},
        {"(?:a){20000}", 0, 0},
        {"(?:)(?:)*(?:)+", 0, 0},
        {"[(?:){9}]{3}", 0, 0},
        {R"(\((?:){9}\))", 9, 9},
    };
    for (const auto& c : cases) {
        const std::size_t copies = EmptyGroupCopies(c.pattern);
        EXPECT_GE(copies, c.fewest) << c.pattern;
        EXPECT_LE(copies, c.most) << c.pattern;
    }
}

} // namespace
} // namespace Quillon::Gui::detail
