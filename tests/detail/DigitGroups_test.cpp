// The digit-group layout against the streams that write it, and the checker
// of typed groups against that layout.

#include "detail/DigitGroups.h"
#include "testing/Locales.h"
#include "testing/Outcome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <utility>

namespace Quillon::Gui::detail {
namespace {

// The layout is the one the standard streams write: spread out, a number's
// digits equal the stream's text, and the checker takes that text and no
// text with a separator moved, added or left out.
TEST(DigitGroups, LayoutIsTheStreamsAndTheCheckerTakesItAlone)
{
    EXPECT_EQ(UniformDigitGroupSize("\3\3"), 3u);
    EXPECT_EQ(UniformDigitGroupSize("\3\2"), 0u);
    EXPECT_EQ(UniformDigitGroupSize(std::string(1, '\0')), 0u);
    for (const std::string grouping : {"\3", "\3\3", "\3\2", "\2\4", "\4\2", "\1", "\2\1\3", "\3\x7f"}) {
        const std::locale locale = testsupport::NumpunctLocale(',', '.', grouping);
        // The walk through the grouping and, for a grouping of one size, the
        // shortcut that needs none, which must agree.
        const std::size_t uniform = UniformDigitGroupSize(grouping);
        const auto inGroupLayout = [&](const std::string& text, std::size_t digits, std::size_t separators) {
            const bool walked = InDigitGroupLayout(text, digits, separators, grouping, 0, '.');
            EXPECT_EQ(InDigitGroupLayout(text, digits, separators, grouping, uniform, '.'), walked) << text;
            return walked;
        };
        for (std::int64_t value = 1; value < 1000000000000; value = value * 7 + 3) {
            std::ostringstream stream;
            stream.imbue(locale);
            stream << value;
            const std::string expected = stream.str();

            std::string digits = std::to_string(value);
            const std::size_t count = digits.size();
            const std::size_t separators = DigitGroupMarkCount(count, grouping);
            digits.resize(count + separators);
            SpreadIntoDigitGroups(digits.data(), count, separators, grouping, '.');
            EXPECT_EQ(digits, expected) << value << " in groups of " << testsupport::Quoted(grouping);

            EXPECT_TRUE(inGroupLayout(expected, count, separators)) << expected;
            for (std::size_t at = 0; at + 1 < expected.size(); ++at) {
                if (expected[at] != '.')
                    continue;
                std::string moved = expected;
                std::swap(moved[at], moved[at + 1]);
                EXPECT_FALSE(inGroupLayout(moved, count, separators)) << moved;
            }
            std::string added = expected;
            added.insert(added.size() - 1, 1, '.');
            EXPECT_FALSE(inGroupLayout(added, count, separators + 1)) << added;
            if (separators != 0) {
                EXPECT_FALSE(inGroupLayout(std::to_string(value), count, 0)) << value;
            }
        }
    }
}

} // namespace
} // namespace Quillon::Gui::detail
