#pragma once

// A call of the library's stages with settings of the test's own: under the
// global locale as it is at the first use of the view, or under a given one.

#include "detail/Call.h"

#include <cstdint>
#include <locale>
#include <string>
#include <utility>

namespace Quillon::Gui::detail {

class TestCall {
public:
    explicit TestCall(std::int32_t scale, std::string point = {}, std::string pattern = "(.+)",
                      std::string separator = {})
        : point_(std::move(point))
        , pattern_(std::move(pattern))
        , separator_(std::move(separator))
        , call_(Settings{scale, point_, pattern_, separator_})
    {
    }
    TestCall(const std::locale& locale, std::int32_t scale, std::string point = {}, std::string pattern = "(.+)",
             std::string separator = {})
        : point_(std::move(point))
        , pattern_(std::move(pattern))
        , separator_(std::move(separator))
        , call_(Settings{scale, point_, pattern_, separator_}, locale)
    {
    }

    operator const Call&() const { return call_; } // NOLINT(google-explicit-constructor): stands for the call
    const NumberLocale& Numbers() const { return call_.Numbers(); }

private:
    std::string point_;
    std::string pattern_;
    std::string separator_;
    Call call_;
};

} // namespace Quillon::Gui::detail
