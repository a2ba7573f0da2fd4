// The number texts the library writes itself against the streams' own: the
// locale view decides which locales get the library's writer, and for those
// it must write byte for byte what std::ostringstream and lexical_cast write.

#include "testing/Locales.h"
#include "detail/Call.h"
#include "detail/NumberReading.h"
#include "detail/TextForms.h"
#include "TestCall.h"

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
    for (std::int64_t power = 1; power <= std::numeric_limits<std::int64_t>::max() / 10; power *= 10)
        for (const std::int64_t near : {power - 1, power, power + 1})
            for (const std::int64_t sign : {1, -1})
                values.push_back(sign * near);
    std::mt19937_64 random(44100);
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<std::int64_t>(random()) >> (random() % 64));
    return values;
}

TEST(NumberLocaleView, FormsOfLocales)
{
    EXPECT_EQ(TestCall(std::locale::classic()).Numbers().GetForm(), NumberLocale::Form::Classic);
    const TestCall germanView(testsupport::NumpunctLocale(',', '.', "\3"));
    const NumberLocale& german = germanView.Numbers();
    const LocaleMarks& marks = german.Marks();
    EXPECT_EQ(marks.decimalMark, ',');
    EXPECT_EQ(marks.digitGroupMark, '.');
    EXPECT_TRUE(marks.groupsDigits);
    // Marks the readers cannot tell from a number's own characters, and
    // groups the stream treats specially, leave the texts to the streams.
    for (const auto& [decimal, group, grouping] :
         {std::tuple{',', '5', std::string("\3")}, std::tuple{'-', '.', std::string("\3")},
          std::tuple{'.', '.', std::string("\3")}, std::tuple{',', '.', std::string("\x7f")}})
        EXPECT_EQ(TestCall(testsupport::NumpunctLocale(decimal, group, grouping)).Numbers().GetForm(),
                  NumberLocale::Form::Streams)
            << "marks '" << decimal << "' and '" << group << "'";
#if defined(__GLIBCXX__)
    EXPECT_EQ(german.GetForm(), NumberLocale::Form::Numpunct);
    // A zero size ends the grouping, as the streams read it.
    EXPECT_EQ(TestCall(testsupport::NumpunctLocale(',', '.', std::string("\3\0", 2))).Numbers().GetForm(),
              NumberLocale::Form::Numpunct);
    // glibc's user locales are plain but for those that group with a blank
    // (fr_FR ... pl_PL), which lexical_cast reads differently.
    for (const auto name : testsupport::kUserLocales) {
        if (const auto locale = testsupport::SystemLocale(name)) {
            const bool blank = std::isspace(static_cast<unsigned char>(
                                   std::use_facet<std::numpunct<char>>(*locale).thousands_sep())) != 0;
            EXPECT_EQ(TestCall(*locale).Numbers().GetForm(),
                      blank ? NumberLocale::Form::Streams : NumberLocale::Form::Numpunct)
                << name;
        }
    }
#endif
}

// A host that rotates among more locales than the view keeps finds each
// again as it was: pushed out and read anew, or found, the view is the same.
// A view taken before others pushed its locale out stays what it was.
TEST(NumberLocaleView, LocalesPushedOutComeBackTheSame)
{
    const std::locale german = testsupport::NumpunctLocale(',', '.', "\3");
    const TestCall first(german);
    std::vector<std::locale> locales;
    for (int i = 0; i < 1500; ++i)
        locales.push_back(i % 2 == 0 ? testsupport::NumpunctLocale('.', ',', "\3\2")
                                     : testsupport::NumpunctLocale(',', ' ', "\3"));
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < locales.size(); ++i) {
            const TestCall view(locales[i]);
            const LocaleMarks& marks = view.Numbers().Marks();
            ASSERT_EQ(marks.decimalMark, i % 2 == 0 ? '.' : ',') << "locale " << i << ", round " << round;
            ASSERT_EQ(marks.digitGroupMark, i % 2 == 0 ? ',' : ' ') << "locale " << i << ", round " << round;
            ASSERT_EQ(StreamForm(std::int64_t{-1234567}, view.Numbers()), i % 2 == 0 ? "-12,34,567" : "-1 234 567")
                << "locale " << i << ", round " << round;
        }
    }
    EXPECT_EQ(first.Numbers().Marks().decimalMark, ',');
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(first.Numbers().Locale()).thousands_sep(), '.');
    EXPECT_EQ(StreamForm(std::int64_t{-1234567}, first.Numbers()), "-1.234.567");
}

// A decimal mark the narrow numpunct cuts (ps_AF's U+066B) is written and
// read as ".", also when the locale comes back after others pushed it out.
TEST(NumberLocaleView, CutDecimalMarkBecomesAPoint)
{
    const auto pashto = testsupport::SystemLocale(testsupport::kCutMarkLocales.front());
    if (!pashto && !testsupport::kSystemLocalesExpected)
        GTEST_SKIP() << "no locale ps_AF on this platform";
    ASSERT_TRUE(pashto) << "locale ps_AF is missing: scripts/setup-deps.sh test makes it";
    if (static_cast<unsigned char>(std::use_facet<std::numpunct<char>>(*pashto).decimal_point()) < 0x80)
        GTEST_SKIP() << "this platform's narrow numpunct holds ps_AF's decimal mark whole";
    const auto check = [](const NumberLocale& numbers, const char* where) {
        EXPECT_EQ(numbers.Marks().decimalMark, '.') << where;
        EXPECT_EQ(StreamForm(1.5, numbers), "1.5") << where;
        EXPECT_EQ(LexicalForm(-0.25, numbers), "-0.25") << where;
        EXPECT_EQ(ReadDouble("1.5", numbers), 1.5) << where;
        EXPECT_THROW((void)ReadDouble("1\xd9"
                                      "5",
                                      numbers),
                     boost::bad_lexical_cast)
            << where;
    };
    check(TestCall(*pashto).Numbers(), "kept");
    // Unnamed copies are locales of their own: enough of them push it out.
    for (int i = 0; i < 1000; ++i)
        (void)TestCall(std::locale(*pashto, new std::num_get<char>));
    check(TestCall(*pashto).Numbers(), "pushed out and read again");
}

TEST(TextForms, Int64TextEqualsTheStreamsText)
{
    const std::vector<std::int64_t> values = Int64Values();
    for (const auto& [name, locale] : NumberLocales()) {
        // Replaced marks are compared in CutDecimalMarkBecomesAPoint.
        if (testsupport::HasCutMarks(locale))
            continue;
        const testsupport::GlobalLocaleGuard global(locale);
        const TestCall call(0);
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
    for (int i = 0; i < 2000; ++i)
        values.push_back((i % 2 == 0 ? 1 : -1) * std::pow(10.0, exponent(random)));
    for (const auto& [name, locale] : NumberLocales()) {
        const testsupport::GlobalLocaleGuard global(locale);
        const TestCall call(0);
        const NumberLocale& numbers = call.Numbers();
        for (const double value : values)
            EXPECT_EQ(StreamForm(value, numbers), StreamText(value)) << value << " under " << name;
    }
}
#endif

TEST(TextForms, LexicalFormOfADoubleInTheClassicCLocale)
{
    const TestCall classicView(std::locale::classic());
    const NumberLocale& classic = classicView.Numbers();
    for (const double value : {0.1, -2.5, 1e300, 5e-324, 123456789.125, 0.30000000000000004})
        EXPECT_EQ(LexicalForm(value, classic), boost::lexical_cast<std::string>(value));
    EXPECT_EQ(LexicalForm(std::nan(""), classic), "nan");
    EXPECT_EQ(LexicalForm(-std::numeric_limits<double>::infinity(), classic), "-inf");
}

} // namespace
} // namespace Quillon::Gui::detail
