// The number texts the library writes itself against the streams' own: the
// locale view decides which locales get the library's writer, and for those
// it must write byte for byte what std::ostringstream and lexical_cast write.

#include "testing/Locales.h"
#include "detail/NumberLocale.h"
#include "detail/NumberReading.h"
#include "detail/TextForms.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace Quillon::Gui::detail {
namespace {

using testsupport::NumberLocales;

// A new stream takes the global locale as it stands, so a caller has to set that locale before
// asking for the text.
template <typename Number>
std::string StreamText(Number value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

std::vector<std::int64_t> Int64Values()
{
    std::vector<std::int64_t> values = {0, std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min() + 1};
    // Numbers around a power of ten, such as 999, 1000 and 1001, change the digit count and so
    // where group marks fall. The bound keeps the multiplication in range: 10^17 is the last power
    // used, and the step to 10^18 ends the loop without overflow.
    for (std::int64_t power = 1; power <= std::numeric_limits<std::int64_t>::max() / 10; power *= 10)
        for (const std::int64_t near : {power - 1, power, power + 1})
            for (const std::int64_t sign : {1, -1})
                values.push_back(sign * near);
    std::mt19937_64 random(44100);
    // Shifting by 0 to 63 bits spreads the values over short and long numbers, where unshifted
    // ones would nearly all have 18 or 19 digits. A shift of 63 leaves only 0 or -1.
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<std::int64_t>(random()) >> (random() % 64));
    return values;
}

TEST(TextForms, Int64TextEqualsTheStreamsText)
{
    const std::vector<std::int64_t> values = Int64Values();
    for (const auto& [name, locale] : NumberLocales()) {
        // Replaced marks are compared in CutDecimalMarkBecomesAPoint.
        if (testsupport::HasCutMarks(locale))
            continue;
        // The guard comes before any text is made, since the streams and lexical_cast read the
        // global locale while the library's functions are handed the view.
        const testsupport::GlobalLocaleGuard global(locale);
        const CallLocale call;
        const NumberLocale& numbers = call.Numbers();
        for (const std::int64_t value : values) {
#if defined(_MSVC_STL_VERSION)
            // Microsoft's num_put puts a separator after the sign, which the
            // library does not copy (tests/Platform_test.cpp).
            if (value < 0 && numbers.WritingPunct() != nullptr)
                continue;
#endif
            EXPECT_EQ(StreamForm(value, numbers), StreamText(value)) << value << " under " << name;
            EXPECT_EQ(LexicalForm(value, numbers), boost::lexical_cast<std::string>(value))
                << value << " under " << name;
        }
    }
}

#if !defined(_MSVC_STL_VERSION)
// Where the platform's stream writes doubles (Microsoft's is checked against
// the library's own writer in tests/Platform_test.cpp).
TEST(TextForms, DoubleTextEqualsTheStreamsText)
{
    // A stream's default precision is six significant digits. In the classic locale 123456 is
    // written in full, 1234567 becomes 1.23457e+06, and -999999.5 rounds to -1e+06.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1e-5,
                                  123456,
                                  1234567,
                                  -999999.5,
                                  1e21,
                                  2.5e-308,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(128500);
    std::uniform_real_distribution<double> exponent(-30, 30);
    // Drawing the exponent instead of the value spreads the magnitudes evenly from 1e-30 to 1e30,
    // so both fixed and scientific notation come up, with alternating signs.
    for (int i = 0; i < 2000; ++i)
        values.push_back((i % 2 == 0 ? 1 : -1) * std::pow(10.0, exponent(random)));
    for (const auto& [name, locale] : NumberLocales()) {
        const testsupport::GlobalLocaleGuard global(locale);
        const CallLocale call;
        const NumberLocale& numbers = call.Numbers();
        for (const double value : values)
            EXPECT_EQ(StreamForm(value, numbers), StreamText(value)) << value << " under " << name;
    }
}
#endif

TEST(TextForms, LexicalFormOfADoubleInTheClassicCLocale)
{
    const HeldNumberLocale classicView(std::locale::classic());
    const NumberLocale& classic = classicView.Numbers();
    // lexical_cast writes a double with up to 17 significant digits, so 0.1 becomes
    // 0.10000000000000001 and 0.30000000000000004 stays distinct from 0.3.
    for (const double value : {0.1, -2.5, 1e300, 5e-324, 123456789.125, 0.30000000000000004})
        EXPECT_EQ(LexicalForm(value, classic), boost::lexical_cast<std::string>(value));
    // Non-finite values are held to fixed spellings, not to what lexical_cast gives.
    EXPECT_EQ(LexicalForm(std::nan(""), classic), "nan");
    EXPECT_EQ(LexicalForm(-std::numeric_limits<double>::infinity(), classic), "-inf");
}

} // namespace
} // namespace Quillon::Gui::detail
