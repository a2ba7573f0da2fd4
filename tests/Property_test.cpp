/*
 * Pins down what a Property may be made from, which kind each source type gives, and how
 * assignment, copying, equality and the typed getters behave. The compile-time checks stop the
 * build if an overload becomes ambiguous or a signature changes; the tests then check kinds and
 * values at run time. Each test builds its own values and shares no state, so their order does not
 * matter.
 */
#include <Quillon/Core/Property.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

using Quillon::PropertyTypes;
using Quillon::Core::Property;

namespace {

// Every integer type makes an Int64 and nothing is ambiguous.
static_assert(std::is_constructible_v<Property, int>);
static_assert(std::is_constructible_v<Property, unsigned char>);
static_assert(std::is_constructible_v<Property, long long>);
static_assert(std::is_constructible_v<Property, std::uint64_t>);
// A literal nullptr is refused at compile time, but a null const char* variable still compiles and
// gives an empty String, as the end of the first test checks.
static_assert(!std::is_constructible_v<Property, std::nullptr_t>);
// The value assignments replace value and kind and return nothing.
static_assert(std::is_void_v<decltype(std::declval<Property&>() = 2.5)>);
static_assert(std::is_void_v<decltype(std::declval<Property&>() = std::int64_t{5})>);
static_assert(std::is_void_v<decltype(std::declval<Property&>() = std::string("x"))>);
static_assert(std::is_same_v<decltype(std::declval<Property&>() = std::declval<const Property&>()), Property&>);
static_assert(std::has_virtual_destructor_v<Property>);
// std::vector moves copyable elements when it grows only if their move cannot throw; otherwise it
// copies them.
static_assert(std::is_nothrow_move_constructible_v<Property>);

TEST(Property, EachWayOfMakingAValueReportsItsKind)
{
    EXPECT_EQ(Property().Type(), PropertyTypes::Empty);
    EXPECT_EQ(Property(true).Type(), PropertyTypes::Bool);
    EXPECT_EQ(Property(2.5).Type(), PropertyTypes::Double);
    EXPECT_EQ(Property(2.5f).Type(), PropertyTypes::Double);
    EXPECT_EQ(Property(128500).Type(), PropertyTypes::Int64);
    EXPECT_EQ(Property(std::int64_t{5}).Type(), PropertyTypes::Int64);
    EXPECT_EQ(Property(7u).Type(), PropertyTypes::Int64);
    EXPECT_EQ(Property(short{-3}).Type(), PropertyTypes::Int64);
    EXPECT_EQ(Property("abc").Type(), PropertyTypes::String);
    // An empty text is still a String; the Empty kind comes from the default constructor.
    EXPECT_EQ(Property("").Type(), PropertyTypes::String);
    EXPECT_EQ(Property(std::string("abc")).Type(), PropertyTypes::String);
    EXPECT_EQ(Property(Quillon::Core::Binary{{1, 2}}).Type(), PropertyTypes::Binary);
    EXPECT_EQ(Property(Quillon::Core::Time{42}).Type(), PropertyTypes::Time);
    EXPECT_EQ(static_cast<int>(Property(Quillon::Core::Guid{}).Type()), 7);

    EXPECT_EQ(Property(128500).GetInt64(), 128500);
    EXPECT_EQ(Property(-2.5).GetDouble(), -2.5);
    EXPECT_EQ(Property("abc").GetString(), "abc");
    const char* none = nullptr;
    EXPECT_EQ(Property(none).GetString(), "");
}

TEST(Property, ValueAssignmentsReplaceValueAndKind)
{
    Property value("text");
    value = 2.5;
    EXPECT_EQ(value.Type(), PropertyTypes::Double);
    EXPECT_EQ(value.GetDouble(), 2.5);
    value = 42;
    EXPECT_EQ(value.Type(), PropertyTypes::Int64);
    EXPECT_EQ(value.GetInt64(), 42);
    value = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(value.GetInt64(), std::numeric_limits<std::int64_t>::min());
    value = std::string("back");
    EXPECT_EQ(value.Type(), PropertyTypes::String);
    EXPECT_EQ(value.GetString(), "back");
    // A literal converts to bool by a standard conversion and to std::string only by a
    // user-defined one. The text has to win; GetString would throw on a Bool.
    value = "literal";
    EXPECT_EQ(value.GetString(), "literal");
}

TEST(Property, CopiesAreEqualAndIndependent)
{
    Property original("abc");
    Property copy(original);
    EXPECT_TRUE(copy == original);
    copy = "changed";
    EXPECT_EQ(original.GetString(), "abc");

    Property assigned(1);
    assigned = original;
    EXPECT_TRUE(assigned == original);

    Property moved(std::move(original));
    EXPECT_EQ(moved.GetString(), "abc");
    original = 3; // a moved-from value stays usable
    EXPECT_EQ(original.GetInt64(), 3);
}

TEST(Property, EqualityNeedsTheSameKindAndValue)
{
    EXPECT_TRUE(Property(5) == Property(std::int64_t{5}));
    // The kind counts before the number: 5 == 5.0 holds in C++, yet an Int64 5 and a Double 5.0
    // are different properties.
    EXPECT_FALSE(Property(5) == Property(5.0));
    EXPECT_FALSE(Property("5") == Property(5));
    EXPECT_FALSE(Property(1) == Property(2));
    EXPECT_TRUE(Property("") == Property(std::string()));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN keeps its double meaning, so a property that holds it is unequal even to its own copy.
    EXPECT_FALSE(Property(nan) == Property(nan));
}

TEST(Property, AccessorsOfAnotherKindThrow)
{
    // The getters do not convert, even where the number would fit, so a caller has to know the
    // kind first.
    EXPECT_THROW((void)Property(5).GetDouble(), std::bad_variant_access);
    EXPECT_THROW((void)Property(2.5).GetInt64(), std::bad_variant_access);
    EXPECT_THROW((void)Property().GetString(), std::bad_variant_access);
}

} // namespace
