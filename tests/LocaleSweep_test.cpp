// The locale sweep of <Gui/Sweep/LocaleSweep.h>: it runs the formatter it is
// given (overrides included), tells values that read back from those shown
// with digits they do not have, and leaves the process's locales as it found
// them.

#include "testing/TestSupport.h"

#include <Gui/Interfaces/FixedDecimalsFormatter.h>
#include <Gui/Sweep/LocaleSweep.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <locale>
#include <optional>
#include <string>
#include <vector>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;
namespace Sweep = Quillon::Gui::Sweep;

namespace {

// The name under which the platform loads a user locale, if it has one.
std::optional<std::string> LocaleName(const std::string& languageTerritory)
{
    std::string windowsName = languageTerritory;
    windowsName[windowsName.find('_')] = '-';
    for (const std::string& name : {languageTerritory + ".UTF-8", windowsName}) {
        try {
            std::locale{name};
            return name;
        } catch (const std::runtime_error&) {
        }
    }
    return std::nullopt;
}

Sweep::Options OnlyIn(std::vector<std::string> locales, std::vector<Property> values)
{
    Sweep::Options options;
    options.locales = std::move(locales);
    options.values = std::move(values);
    return options;
}

// A unit a derived formatter adds and, when `readsItOff`, takes off again:
// only a sweep that calls the object's own overrides sees either.
class UnitOfItsOwn : public UIValueFormatter {
public:
    explicit UnitOfItsOwn(bool readsItOff) : readsItOff_(readsItOff) {}

protected:
    std::string DoSuffix(const std::string& text) const override { return text + " Hz"; }
    std::string UndoSuffix(const std::string& text) const override
    {
        return readsItOff_ && text.size() >= 3 ? text.substr(0, text.size() - 3) : text;
    }

private:
    bool readsItOff_;
};

TEST(LocaleSweep, RunsTheOverridesOfTheFormatterItIsGiven)
{
    const std::vector<Property> values = {Property(std::int64_t{44100}), Property(std::int64_t{-1})};
    const auto clean = Sweep::SweepLocales(UnitOfItsOwn(true), OnlyIn({"C"}, values));
    ASSERT_EQ(clean.locales.size(), 1u);
    EXPECT_EQ(clean.locales[0].readBack, 2u);
    EXPECT_EQ(clean.Status(), 0);

    const auto loud = Sweep::SweepLocales(UnitOfItsOwn(false), OnlyIn({"C"}, values));
    ASSERT_EQ(loud.locales.size(), 1u);
    EXPECT_EQ(loud.locales[0].loud.count, 2u);
    ASSERT_FALSE(loud.locales[0].loud.examples.empty());
    EXPECT_EQ(loud.locales[0].loud.examples[0].shown, "44100 Hz");
    EXPECT_EQ(loud.Status(), 3);
    EXPECT_TRUE(loud.NothingLost());
}

// Pads a Double's fraction with one zero, or cuts an Int64 at scale 6 to two
// decimals without rounding: the shown digits are not the value's rounded.
class Padding : public UIValueFormatter {
public:
    Padding() { SetScale(6, "."); }

protected:
    std::string DoScale(const std::string& text, PropertyTypes kind) const override
    {
        std::string shown = UIValueFormatter::DoScale(text, kind);
        const auto point = shown.find('.');
        if (kind == PropertyTypes::Int64 && point != std::string::npos && shown.size() > point + 3)
            shown.resize(point + 3);
        else if (kind == PropertyTypes::Double && point != std::string::npos && shown.find('e') == std::string::npos)
            shown += '0';
        return shown;
    }
};

TEST(LocaleSweep, ANumberReadsBackOnlyAsTheValueRoundedAtItsLastDigit)
{
    struct Case {
        Property value;
        bool readsBack;
    };
    // At scale 6 a Double's stream form has six significant digits of the
    // value divided by 10^6, and the padding one more.
    const Case cases[] = {
        {Property(12345678000.0), false},         // "12345.70": the 7th digit is made up, the value's is 8
        {Property(12345600000.0), true},          // "12345.60": the value has that 0
        {Property(2500000.0), true},              // "2.50"
        {Property(-2500001.0), true},             // "-2.50", the value rounded at the 0
        {Property(std::int64_t{1234000}), true},  // "1.23"
        {Property(std::int64_t{1235000}), true},  // "1.23", half a unit of the last digit off
        {Property(std::int64_t{1236000}), false}, // "1.23" where rounding gives "1.24"
        {Property(std::int64_t{-1239999}), false},
        {Property(std::int64_t{5000}), true},  // "0.00"
        {Property(std::int64_t{6000}), false}, // "0.00" where rounding gives "0.01"
    };
    for (const Case& c : cases) {
        const auto report = Sweep::SweepLocales(Padding(), OnlyIn({"C"}, {c.value}));
        ASSERT_EQ(report.locales.size(), 1u);
        const Sweep::LocaleResult& result = report.locales[0];
        const std::string shown = Padding().FormatValue(c.value);
        EXPECT_EQ(result.readBack, c.readsBack ? 1u : 0u) << Sweep::DescribeValue(c.value) << " as " << shown;
        EXPECT_EQ(result.changed.count, c.readsBack ? 0u : 1u) << Sweep::DescribeValue(c.value) << " as " << shown;
    }

    // The reason names the made-up digits; the plain formatter at the same
    // scale shows the same Double with the digits it has.
    const Property value(12345678000.0);
    const auto padded = Sweep::SweepLocales(Padding(), OnlyIn({"C"}, {value}));
    ASSERT_EQ(padded.locales.at(0).changed.examples.size(), 1u);
    EXPECT_EQ(padded.locales[0].changed.examples[0].shown, "12345.70");
    EXPECT_NE(padded.locales[0].changed.reason.find("digits the value does not have"), std::string::npos);
    UIValueFormatter plain;
    plain.SetScale(6, ".");
    EXPECT_EQ(Sweep::SweepLocales(plain, OnlyIn({"C"}, {value})).locales.at(0).readBack, 1u);

    // Regional settings show every digit: nothing but the value itself.
    UIValueFormatter regional;
    regional.UseRegionalSettings(true);
    EXPECT_EQ(Sweep::SweepLocales(regional, OnlyIn({"C"}, {Property(0.1), Property(-0.0)})).locales.at(0).readBack, 2u);
}

TEST(LocaleSweep, TheDefaultsAreTheEdgeCasesAndTheGeneratedValues)
{
    UIValueFormatter formatter;
    formatter.SetScale(3, ".");
    Sweep::Options options;
    options.kind = PropertyTypes::Double;
    options.locales = {"C"};
    options.generated = 10;
    const auto report = Sweep::SweepLocales(formatter, options);
    EXPECT_EQ(report.valuesPerLocale, Sweep::EdgeValues(PropertyTypes::Double, 3).size() + 10);
    ASSERT_EQ(report.locales.size(), 1u);
    EXPECT_EQ(report.locales[0].values, report.valuesPerLocale);
}

TEST(LocaleSweep, ReportsALocaleThatDoesNotLoadAndPrintsTheReport)
{
    UIValueFormatter formatter;
    formatter.SetScale(1, ",");
    const auto report = Sweep::SweepLocales(
        formatter, OnlyIn({"C", "xx_NO.SUCH-LOCALE"}, {Property(std::int64_t{25}), Property(std::int64_t{7})}));
    ASSERT_EQ(report.locales.size(), 2u);
    EXPECT_TRUE(report.locales[0].loaded);
    EXPECT_FALSE(report.locales[1].loaded);
    EXPECT_EQ(report.Sum().unloaded, 1u);
    EXPECT_EQ(report.Status(), 3);
    const std::string text = Sweep::ReportText(report, "the test's formatter");
    EXPECT_NE(text.find("Swept the test's formatter over 1 locale, 2 values each."), std::string::npos) << text;
    EXPECT_NE(text.find("int64 25 shows as \"2,5\", error: not a number"), std::string::npos) << text;
    EXPECT_NE(text.find("1 locale could not be loaded."), std::string::npos) << text;
}

TEST(LocaleSweep, PutsTheGlobalAndTheCLocalesBack)
{
    const auto german = LocaleName("de_DE");
    if (!german) {
        if (testsupport::kSystemLocalesExpected)
            FAIL() << "no de_DE locale: scripts/setup-deps.sh test makes it";
        GTEST_SKIP() << "the platform's C++ library has no de_DE locale";
    }
    // A host that set the C library's locale to the user's keeps it.
    ASSERT_NE(std::setlocale(LC_ALL, german->c_str()), nullptr);
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    const std::locale before = std::locale();
    const auto report =
        Sweep::SweepLocales(UIValueFormatter(), OnlyIn({*german, "C"}, {Property(1.5), Property(std::int64_t{1})}));
    EXPECT_EQ(report.locales.at(0).decimalMark, ",");
    EXPECT_EQ(report.locales.at(0).readBack, 2u);
    EXPECT_TRUE(std::locale() == before);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cBefore);
    std::setlocale(LC_ALL, "C");
}

} // namespace
