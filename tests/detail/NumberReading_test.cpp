// The general readers against boost::lexical_cast, which they stand in for
// under the call's locale.

#include "testing/Locales.h"
#include "detail/Call.h"
#include "detail/NumberReading.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>

namespace Quillon::Gui::detail {
namespace {

using testsupport::NamedLocale;
using testsupport::NumberLocales;

// The general readers stand in for lexical_cast, which reads the global
// locale as it is whenever it runs: under each locale installed globally,
// both must take the same texts and give the same values, bit for bit.
TEST(LexicalReading, EqualsLexicalCastUnderEveryLocale)
{
    // The list is a copy, so the odd locales added here stay in this test. The grouping below is
    // given its length because its zero byte would otherwise end the string.
    std::vector<NamedLocale> locales = NumberLocales();
    // Groupings and marks the streams treat specially.
    locales.push_back({"groups of 3 then none", testsupport::NumpunctLocale(',', '.', std::string("\3\0", 2))});
    // Where char is signed, 127 is CHAR_MAX, which in a numpunct grouping means a group without
    // limit rather than one of 127 digits.
    locales.push_back({"groups of 127", testsupport::NumpunctLocale(',', '.', "\x7f")});
    // The minus is now both sign and group separator, so its meaning depends on where it stands.
    locales.push_back({"minus groups", testsupport::NumpunctLocale('.', '-', "\3")});
    // In "1.234" the point could be the decimal mark or a group separator.
    locales.push_back({"one mark for both", testsupport::NumpunctLocale('.', '.', "\3")});
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 random(44100);
    // Zero is repeated to make it more frequent, and the letters can spell "inf", "infinity" and
    // "nan" in either case.
    constexpr std::string_view kAlphabet = "0123456789000+-.,' eEinfatyINFATY()x";
    // Chosen by hand because random texts would rarely hit them: both Int64 limits and their
    // neighbours just outside, exponents beyond a double's range, and unfinished exponents.
    std::vector<std::string> texts = {"",
                                      "+",
                                      "-",
                                      "1,234",
                                      "12345,678",
                                      ",234",
                                      "1,23",
                                      "1.234.567",
                                      "1'234",
                                      "9223372036854775807",
                                      "9223372036854775808",
                                      "-9223372036854775808",
                                      "-9223372036854775809",
                                      "18446744073709551616",
                                      "1e",
                                      "1e+",
                                      "5-",
                                      ".5",
                                      "nan(x)",
                                      "-Infinity",
                                      "infinit",
                                      "1e400",
                                      "1e-400",
                                      "0x10"};
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        // Lengths run from 0 to 23, so empty texts occur too.
        for (std::size_t n = random() % 24; n > 0; --n)
            text += kAlphabet[random() % kAlphabet.size()];
        texts.push_back(std::move(text));
    }
    for (const auto& [name, locale] : locales) {
        // It must be in place before the casts below, since lexical_cast takes no locale argument.
        // The readers are handed the same locale explicitly.
        const testsupport::GlobalLocaleGuard global(locale);
        for (const std::string& text : texts) {
            double expectedDouble = 0;
            double readDouble = 0;
            const bool castDouble = boost::conversion::try_lexical_convert(text, expectedDouble);
            // A disagreement on whether the text is a number ends the whole test, so later texts
            // and locales are not tried.
            ASSERT_EQ(LexicalReadDouble(text, locale, readDouble), castDouble) << '"' << text << "\" under " << name;
            // Two NaNs count as equal whatever their bits. If only one side is NaN, the comparison
            // still runs and fails.
            if (castDouble && !(std::isnan(expectedDouble) && std::isnan(readDouble))) {
                // Comparing bytes tells -0.0 from 0.0, which == would treat as equal.
                EXPECT_EQ(std::memcmp(&expectedDouble, &readDouble, sizeof readDouble), 0)
                    << '"' << text << "\" under " << name;
            }
            std::int64_t expectedInt64 = 0;
            std::int64_t readInt64 = 0;
            const bool castInt64 = boost::conversion::try_lexical_convert(text, expectedInt64);
            ASSERT_EQ(LexicalReadInt64(text, locale, readInt64), castInt64) << '"' << text << "\" under " << name;
            // The values are compared only when both sides took the text, so what a refused read
            // leaves in its output is not checked.
            if (castInt64) {
                EXPECT_EQ(readInt64, expectedInt64) << '"' << text << "\" under " << name;
            }
        }
    }
}

} // namespace
} // namespace Quillon::Gui::detail
