// Where the standard libraries differ (libstdc++ on Linux and MinGW-w64,
// Microsoft's STL with the MSVC ABI), the formatter's results do not: each
// group of cases here shows one difference the library handles, and runs on
// every platform.

#include "testing/Locales.h"

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <regex>
#include <string>

namespace {

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;
using testsupport::GlobalLocaleGuard;
using testsupport::NumpunctLocale;

struct FormatCase {
    Property value;
    std::string text;
};

// Microsoft's num_put puts a group separator right after the sign when the
// digit count is a multiple of the group size, and Wine's msvcp140 also
// inside an exponent; the library writes these texts itself there.
TEST(PlatformDifferences, NoGroupSeparatorAfterTheSignOrInTheExponent)
{
    const GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3"));
    const FormatCase cases[] = {
        {Property(std::int64_t{-999}), "-999"},
        {Property(std::int64_t{-128000}), "-128,000"},
        {Property(std::int64_t{999999}), "999,999"},
        {Property(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808"},
        {Property(-128000.0), "-128,000"},
        {Property(-999.5), "-999.5"},
        {Property(1e17), "1e+17"},
        {Property(-1.5e20), "-1.5e+20"},
        {Property(-std::numeric_limits<double>::infinity()), "-inf"},
    };
    const UIValueFormatter formatter;
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatter.FormatValue(c.value), c.text);
    EXPECT_EQ(formatter.Parse("-128,000", PropertyTypes::Int64).GetInt64(), -128000);
}

// Exact ties round to even, as Windows' and glibc's printf and to_chars do
// (Wine's printf rounds them away from zero), under every locale.
TEST(PlatformDifferences, TiesRoundToEvenUnderEveryLocale)
{
    const FormatCase cases[] = {
        {Property(123456.5), "123,456"},
        {Property(1378.125), "1,378.12"},
        {Property(-2.5e-5), "-2.5e-05"},
    };
    const GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3"));
    const UIValueFormatter formatter;
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatter.FormatValue(c.value), c.text);
}

// Microsoft's <regex> lets "$" match before every line break and "^" after
// it; a separator pattern keeps to the ECMAScript grammar without
// `multiline`, where they match at the ends of the text only.
TEST(PlatformDifferences, AnchorsMatchAtTheEndsOfTheTextOnly)
{
    struct Case {
        std::string pattern;
        std::string text;
        std::string separated;
    };
    const Case cases[] = {
        {R"(\d(?=\d*$))", "12\n345", "12\n3-4-5"}, {R"(\d$|x)", "x1\nx2", "x1\nx-2"},
        {R"([$]|\d)", "1$2\n3", "1-$-2\n3"},       {R"(\$|\d)", "1$\n2", "1-$\n2"},
        {R"(^\d|[a-z])", "1a\n2b", "1-a\n2b"},     {R"(^\d|[a-z])", "\n2b", "\n2b"},
        {R"(^\n|[^^\n])", "a\n\nb", "a\n\nb"},     {R"(^\n|[^^\n])", "\na^", "\n-a^"},
    };
    for (const Case& c : cases) {
        UIValueFormatter formatter;
        formatter.SetSeparator(c.pattern, "-");
        EXPECT_EQ(formatter.FormatValue(Property(c.text)), c.separated) << c.pattern;
    }
}

// Reading a double under a locale other than the classic one goes through
// the stream's num_get, which Microsoft's STL runs from msvcp140.dll (Wine's
// misreads long texts, the first one here as 0); the value is the text's, on
// every platform, shown in the stream's six digits as Parse gives it.
TEST(PlatformDifferences, LongTextsReadExactlyUnderAGroupingLocale)
{
    struct Case {
        std::string text;
        double value;
    };
    const Case cases[] = {
        {"0." + std::string(26, '0') + "1240624061202", 1.24062e-27},
        {"1" + std::string(30, '0'), 1e30},
        {"-1,000,000.000000000000000000000000000001", -1e6},
    };
    const GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3"));
    const UIValueFormatter formatter;
    for (const Case& c : cases)
        EXPECT_EQ(formatter.Parse(c.text, PropertyTypes::Double).GetDouble(), c.value) << c.text;
}

} // namespace

namespace {

// libstdc++'s num_get reads a value too small for a double as zero and
// Microsoft's refuses it (from_chars answers result_out_of_range on both);
// the library reads it as the zero of its sign, under every locale.
TEST(PlatformDifferences, UnderflowReadsAsZeroOfItsSign)
{
    const std::string texts[] = {"1e-400", "-1e-400", "5.8946e-733", "1e-" + std::string(5000, '9')};
    const UIValueFormatter formatter;
    for (const bool grouping : {false, true}) {
        const GlobalLocaleGuard guard(grouping ? NumpunctLocale('.', ',', "\3") : std::locale::classic());
        for (const std::string& text : texts) {
            const double value = formatter.Parse(text, PropertyTypes::Double).GetDouble();
            EXPECT_EQ(value, 0.0) << text.substr(0, 12);
            EXPECT_EQ(std::signbit(value), text.front() == '-') << text.substr(0, 12);
        }
        EXPECT_EQ(formatter.Parse("1e-400", PropertyTypes::Int64).GetInt64(), 0);
    }
}

} // namespace

namespace {

// The separator's expressions are compiled inside the library, which throws
// their errors through the C++ runtime's std::_Xregex_error (in the MSVC-ABI
// cross build the STL's own definition, linked into each module: Wine's
// msvcp140 lacks it). The caller gets the regex_error that definition throws:
// the pattern's code and, with Microsoft's STL, its text for that code.
TEST(PlatformDifferences, RegexErrorsAreTheRuntimesOwn)
{
    struct Case {
        const char* pattern;
        std::regex_constants::error_type code;
    };
    const Case cases[] = {
        {R"((\d)", std::regex_constants::error_paren},
        {"[0-9", std::regex_constants::error_brack},
        {"a{2,1}", std::regex_constants::error_badbrace},
    };
    for (const Case& c : cases) {
        UIValueFormatter formatter;
        formatter.SetSeparator(c.pattern, " ");
        try {
            (void)formatter.FormatValue(Property(std::int64_t{1234}));
            ADD_FAILURE() << c.pattern << ": no regex_error";
        } catch (const std::regex_error& error) {
            EXPECT_EQ(error.code(), c.code) << c.pattern;
#ifdef _MSVC_STL_VERSION
            // Microsoft's STL throws regex_error(code), the text the code's;
            // libstdc++ writes texts of its own.
            EXPECT_STREQ(error.what(), std::regex_error(c.code).what()) << c.pattern;
#endif
        }
    }
}

// std::ctype<char>::classic_table() (in the MSVC-ABI cross build a stand-in
// of the same kind) is the classic locale's own table, and a ctype<char> made
// without a table of its own classes every character as that table does.
TEST(PlatformDifferences, ClassicTableIsTheClassicLocalesTable)
{
    const std::ctype_base::mask* classic = std::use_facet<std::ctype<char>>(std::locale::classic()).table();
    EXPECT_EQ(std::ctype<char>::classic_table(), classic);
    const std::locale tableless(std::locale::classic(), new std::ctype<char>());
    const std::ctype_base::mask* table = std::use_facet<std::ctype<char>>(tableless).table();
    EXPECT_TRUE(std::equal(table, table + std::ctype<char>::table_size, classic));
}

} // namespace
