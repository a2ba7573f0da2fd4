/*
 * Checks the formatter as an object: its defaults, what the setters store and the getters return,
 * and what copying, assignment and moving carry over. Marker and preparsed lists are observed
 * through FormatValue and Parse, so a lost or shared entry shows up as a different text or an
 * exception. A small derived class shows which behaviour belongs to the object's type and which to
 * its copied settings.
 */
#include "testing/TestSupport.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;

namespace {

// Formatters are owned through base pointers, and deleting a derived object that way is undefined
// without a virtual destructor.
static_assert(std::has_virtual_destructor_v<UIValueFormatter>);
static_assert(std::is_copy_constructible_v<UIValueFormatter>);
// Types the assignment without running it; an operator that returned void or a copy would fail the
// build here.
static_assert(std::is_same_v<decltype(std::declval<UIValueFormatter&>() = std::declval<const UIValueFormatter&>()),
                             UIValueFormatter&>);

TEST(FormatterObject, DefaultsLeaveTextUnchanged)
{
    const UIValueFormatter formatter;
    // Starts at a value that is not the default, so the check below fails if GetScale writes
    // nothing.
    std::int32_t scale = 99;
    EXPECT_EQ(formatter.GetScale(&scale), "");
    EXPECT_EQ(scale, 0);
    std::string pattern = "unchanged?";
    EXPECT_EQ(formatter.GetSeparator(&pattern), "");
    EXPECT_EQ(pattern, "(.+)");
    EXPECT_FALSE(formatter.AreRegionalSettingsUsed());
}

TEST(FormatterObject, GettersSplitEachPairBetweenArgumentAndResult)
{
    UIValueFormatter formatter;
    formatter.SetScale(3, ".");
    formatter.SetSeparator(testsupport::kDigitTriples, " ");
    formatter.UseRegionalSettings(true);

    std::int32_t scale = 0;
    EXPECT_EQ(formatter.GetScale(&scale), ".");
    EXPECT_EQ(scale, 3);
    std::string pattern;
    EXPECT_EQ(formatter.GetSeparator(&pattern), " ");
    EXPECT_EQ(pattern, testsupport::kDigitTriples);
    EXPECT_TRUE(formatter.AreRegionalSettingsUsed());

    // A null pointer hands out only the second member.
    EXPECT_EQ(formatter.GetScale(nullptr), ".");
    EXPECT_EQ(formatter.GetSeparator(nullptr), " ");
}

TEST(FormatterObject, SettersAcceptAnything)
{
    UIValueFormatter formatter;
    formatter.SetScale(-2, "");
    std::int32_t scale = 0;
    EXPECT_EQ(formatter.GetScale(&scale), "");
    EXPECT_EQ(scale, -2);

    // The pattern is only compiled when a value is formatted.
    formatter.SetSeparator("(\\d", "-");
    std::string pattern;
    EXPECT_EQ(formatter.GetSeparator(&pattern), "-");
    EXPECT_EQ(pattern, "(\\d");

    // Passing the formatter's own point back leaves it as it is.
    formatter.SetScale(3, "pt");
    formatter.SetScale(4, formatter.GetScale(nullptr));
    EXPECT_EQ(formatter.GetScale(&scale), "pt");
    EXPECT_EQ(scale, 4);
}

// A formatter with markers, preparsed values and every setting changed.
UIValueFormatter Configured()
{
    UIValueFormatter formatter;
    formatter.SetScale(3, ".");
    formatter.SetSeparator(testsupport::kDigitTriples, " ");
    formatter.AddMarkerValue(Property(0), "auto");
    formatter.AddPreparsedValue("max", Property(320000));
    return formatter;
}

TEST(FormatterObject, CopiesAreIndependentOfTheirSource)
{
    UIValueFormatter source = Configured();
    UIValueFormatter copy(source);
    // Scale 3 turns 1411000 into 1411, and the digit groups then make it "1 411".
    EXPECT_EQ(copy.FormatValue(Property(1411000)), "1 411");
    EXPECT_EQ(copy.FormatValue(Property(0)), "auto");
    EXPECT_EQ(copy.Parse("max", PropertyTypes::Int64).GetInt64(), 320000);

    // Changes go to the copy first and to the source afterwards, each time with a check on the
    // other object, so a list shared in either direction would be noticed.
    copy.AddMarkerValue(Property(1411000), "CD");
    copy.AddPreparsedValue("CD", Property(1411000));
    copy.SetScale(0, "");
    EXPECT_EQ(copy.FormatValue(Property(1411000)), "CD");
    EXPECT_EQ(source.FormatValue(Property(1411000)), "1 411");
    // Without the preparsed entry the text is read as a number, which fails.
    EXPECT_THROW(source.Parse("CD", PropertyTypes::Int64), boost::bad_lexical_cast);

    source.AddMarkerValue(Property(44100), "CD rate");
    source.UseRegionalSettings(true);
    // The copy's scale is now 0, so the number is not shifted, while the separator it took from
    // the source still applies.
    EXPECT_EQ(copy.FormatValue(Property(44100)), "44 100");
    EXPECT_FALSE(copy.AreRegionalSettingsUsed());
}

TEST(FormatterObject, AssignmentReplacesListsAndSettings)
{
    UIValueFormatter source;
    // Two markers for one value: the first one added wins, so a copy that lost their order would
    // show "second".
    source.AddMarkerValue(Property(1), "first");
    source.AddMarkerValue(Property(1), "second");
    source.SetScale(3, ".");

    UIValueFormatter target = Configured();
    // The target ends up with six markers against the source's two, so assignment has to drop
    // entries and not just overwrite the first ones.
    for (int value = 2; value <= 6; ++value)
        target.AddMarkerValue(Property(value), "old");
    target.UseRegionalSettings(true);

    UIValueFormatter& result = (target = source);
    EXPECT_EQ(&result, &target);
    // Exactly the two entries of the source, in their order.
    EXPECT_EQ(target.FormatValue(Property(1)), "first");
    // The old marker for 2 is gone, so the number is scaled again, and it is shown without a zero
    // before the point.
    EXPECT_EQ(target.FormatValue(Property(2)), ".002");
    EXPECT_EQ(target.FormatValue(Property(0)), "0");
    EXPECT_THROW(target.Parse("max", PropertyTypes::Int64), boost::bad_lexical_cast);
    EXPECT_FALSE(target.AreRegionalSettingsUsed());
    std::string pattern;
    EXPECT_EQ(target.GetSeparator(&pattern), "");
    EXPECT_EQ(pattern, "(.+)");
}

TEST(FormatterObject, SelfAssignmentChangesNothing)
{
    UIValueFormatter formatter = Configured();
    formatter.UseRegionalSettings(true);
    // Assigning through a reference avoids the compiler warning for a plain self-assignment.
    UIValueFormatter& self = formatter;
    formatter = self;
    EXPECT_EQ(formatter.FormatValue(Property(0)), "auto");
    // A String is requested but the stored number comes back: a preparsed value is not converted
    // to the requested type.
    EXPECT_EQ(formatter.Parse("max", PropertyTypes::String).GetInt64(), 320000);
    std::int32_t scale = 0;
    EXPECT_EQ(formatter.GetScale(&scale), ".");
    EXPECT_EQ(scale, 3);
    EXPECT_TRUE(formatter.AreRegionalSettingsUsed());
}

TEST(FormatterObject, MovingCopies)
{
    UIValueFormatter source = Configured();
    UIValueFormatter moved(std::move(source)); // NOLINT(performance-move-const-arg): the move is the test
    EXPECT_EQ(moved.FormatValue(Property(0)), "auto");
    // The source still holds everything: the move was a copy.
    EXPECT_EQ(source.FormatValue(Property(0)), "auto"); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.GetScale(nullptr), ".");
}

// Its destructor reports through the caller's flag, and its suffix reveals in the output whether
// the derived override ran. The flag is held by reference, so it must outlive the object.
class Tracked : public UIValueFormatter {
public:
    explicit Tracked(bool& destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { destroyed_ = true; }

protected:
    std::string DoSuffix(const std::string& text) const override { return text + " kbit/s"; }

private:
    bool& destroyed_;
};

TEST(FormatterObject, DerivedFormatterIsDestroyedThroughTheBase)
{
    bool destroyed = false;
    std::unique_ptr<UIValueFormatter> formatter = std::make_unique<Tracked>(destroyed);
    formatter.reset();
    EXPECT_TRUE(destroyed);
}

// A copy of a derived formatter is a plain one; assignment keeps the target's type.
TEST(FormatterObject, CopyIsPlainAndAssignmentKeepsTheTargetType)
{
    bool destroyed = false;
    Tracked derived(destroyed);
    derived.SetScale(3, ".");
    EXPECT_EQ(derived.FormatValue(Property(128000)), "128 kbit/s");

    // Only the base part is copied, so the scale comes along but the DoSuffix override does not.
    const UIValueFormatter plain(derived);
    EXPECT_EQ(plain.FormatValue(Property(128000)), "128");

    Tracked target(destroyed);
    // The cast selects the base's assignment. Tracked's own operator hides it and is deleted,
    // because a reference member cannot be assigned.
    static_cast<UIValueFormatter&>(target) = plain;
    EXPECT_EQ(target.FormatValue(Property(128000)), "128 kbit/s");
}

} // namespace
