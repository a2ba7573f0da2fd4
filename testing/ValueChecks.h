#pragma once

// The kinds of value the tests name, the presets as owned objects, and
// assertions on read values that show both sides when they fail.

#include "testing/Outcome.h"

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

inline constexpr auto kDouble = Quillon::PropertyTypes::Double;
inline constexpr auto kInt64 = Quillon::PropertyTypes::Int64;
inline constexpr auto kString = Quillon::PropertyTypes::String;
// A kind the formatter has no reading of its own for.
inline constexpr auto kUnknown = static_cast<Quillon::PropertyTypes>(7);

// "Double", "Int64", "String" or "kind N".
inline std::string KindName(Quillon::PropertyTypes kind)
{
    switch (kind) {
    case kDouble:
        return "Double";
    case kInt64:
        return "Int64";
    case kString:
        return "String";
    default:
        return "kind " + std::to_string(static_cast<int>(kind));
    }
}

inline std::unique_ptr<Quillon::Gui::UIValueFormatter> Bitrate()
{
    return std::unique_ptr<Quillon::Gui::UIValueFormatter>(Quillon::Gui::CreateBitrateUIValueFormatter());
}

inline std::unique_ptr<Quillon::Gui::UIValueFormatter> SampleRate()
{
    return std::unique_ptr<Quillon::Gui::UIValueFormatter>(Quillon::Gui::CreateSampleRateUIValueFormatter());
}

// Same kind and value; doubles also by sign, and a NaN equals every NaN of
// the same sign.
inline ::testing::AssertionResult IsValue(const Quillon::Core::Property& actual,
                                          const Quillon::Core::Property& expected)
{
    if (SameNumber(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(actual) << ", expected " << Describe(expected);
}

inline ::testing::AssertionResult IsInt64(const Quillon::Core::Property& value, std::int64_t expected)
{
    if (value.Type() != kInt64)
        return ::testing::AssertionFailure() << Describe(value) << ", expected Int64 " << expected;
    if (value.GetInt64() != expected)
        return ::testing::AssertionFailure() << value.GetInt64() << ", expected " << expected;
    return ::testing::AssertionSuccess();
}

// The value made from the empty text, as the bit-rate preset stores it.
inline ::testing::AssertionResult IsEmptyTextValue(const Quillon::Core::Property& value)
{
    const Quillon::Core::Property empty("");
    if (value.Type() == empty.Type() && value == empty)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(value) << ", expected " << Describe(empty);
}

} // namespace testsupport
