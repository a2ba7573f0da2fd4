// The locale view a call takes: which form each locale gets (the classic
// locale, plain numpunct punctuation the library writes itself, or the
// streams), its marks, and the views kept for locales a host returns to.

#include "testing/Locales.h"
#include "detail/NumberLocale.h"
#include "detail/NumberReading.h"
#include "detail/TextForms.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <locale>
#include <string>
#include <tuple>
#include <vector>

namespace Quillon::Gui::detail {
namespace {

TEST(NumberLocaleView, FormsOfLocales)
{
    EXPECT_EQ(HeldNumberLocale(std::locale::classic()).Numbers().GetForm(), NumberLocale::Form::Classic);
    const HeldNumberLocale germanView(testsupport::NumpunctLocale(',', '.', "\3"));
    const NumberLocale& german = germanView.Numbers();
    const LocaleMarks& marks = german.Marks();
    EXPECT_EQ(marks.decimalMark, ',');
    EXPECT_EQ(marks.groupSeparator, '.');
    EXPECT_TRUE(marks.groupsDigits);
    // Marks the readers cannot tell from a number's own characters, and
    // groups the stream treats specially, leave the texts to the streams.
    for (const auto& [decimal, group, grouping] :
         {std::tuple{',', '5', std::string("\3")}, std::tuple{'-', '.', std::string("\3")},
          std::tuple{'.', '.', std::string("\3")}, std::tuple{',', '.', std::string("\x7f")}})
        EXPECT_EQ(HeldNumberLocale(testsupport::NumpunctLocale(decimal, group, grouping)).Numbers().GetForm(),
                  NumberLocale::Form::Streams)
            << "marks '" << decimal << "' and '" << group << "'";
#if defined(__GLIBCXX__)
    EXPECT_EQ(german.GetForm(), NumberLocale::Form::Numpunct);
    // A zero size ends the grouping, as the streams read it.
    EXPECT_EQ(HeldNumberLocale(testsupport::NumpunctLocale(',', '.', std::string("\3\0", 2))).Numbers().GetForm(),
              NumberLocale::Form::Numpunct);
    // glibc's user locales are plain but for those that group with a blank
    // (fr_FR ... pl_PL), which lexical_cast reads differently.
    for (const auto name : testsupport::kUserLocales) {
        if (const auto locale = testsupport::SystemLocale(name)) {
            const bool blank = std::isspace(static_cast<unsigned char>(
                                   std::use_facet<std::numpunct<char>>(*locale).thousands_sep())) != 0;
            EXPECT_EQ(HeldNumberLocale(*locale).Numbers().GetForm(),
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
    const HeldNumberLocale first(german);
    std::vector<std::locale> locales;
    for (int i = 0; i < 1500; ++i)
        locales.push_back(i % 2 == 0 ? testsupport::NumpunctLocale('.', ',', "\3\2")
                                     : testsupport::NumpunctLocale(',', ' ', "\3"));
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < locales.size(); ++i) {
            const HeldNumberLocale view(locales[i]);
            const LocaleMarks& marks = view.Numbers().Marks();
            ASSERT_EQ(marks.decimalMark, i % 2 == 0 ? '.' : ',') << "locale " << i << ", round " << round;
            ASSERT_EQ(marks.groupSeparator, i % 2 == 0 ? ',' : ' ') << "locale " << i << ", round " << round;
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
    check(HeldNumberLocale(*pashto).Numbers(), "kept");
    // Unnamed copies are locales of their own: enough of them push it out.
    for (int i = 0; i < 1000; ++i)
        (void)HeldNumberLocale(std::locale(*pashto, new std::num_get<char>));
    check(HeldNumberLocale(*pashto).Numbers(), "pushed out and read again");
}

} // namespace
} // namespace Quillon::Gui::detail
