#pragma once

// A call of the library's stages with settings of the test's own, held by a
// formatter the call reads them from: under the global locale as it is at
// the first use of the view, or under a given one.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/Call.h"

#include <cstdint>
#include <locale>
#include <optional>
#include <string>

namespace Quillon::Gui::detail {

class TestCall {
public:
    explicit TestCall(std::int32_t scale, const std::string& point = {}, const std::string& pattern = "(.+)",
                      const std::string& separator = {})
        : formatter_(Made(scale, point, pattern, separator))
    {
        call_.emplace(formatter_);
    }
    explicit TestCall(const std::locale& locale, std::int32_t scale = 0, const std::string& point = {},
                      const std::string& pattern = "(.+)", const std::string& separator = {})
        : formatter_(Made(scale, point, pattern, separator))
    {
        call_.emplace(formatter_, locale);
    }
    TestCall(const TestCall&) = delete;
    TestCall& operator=(const TestCall&) = delete;

    operator const Call&() const { return *call_; } // NOLINT(google-explicit-constructor): stands for the call
    const NumberLocale& Numbers() const { return call_->Numbers(); }

private:
    static UIValueFormatter Made(std::int32_t scale, const std::string& point, const std::string& pattern,
                                 const std::string& separator)
    {
        UIValueFormatter formatter;
        formatter.SetScale(scale, point);
        formatter.SetSeparator(pattern, separator);
        return formatter;
    }

    UIValueFormatter formatter_;
    std::optional<Call> call_;
};

} // namespace Quillon::Gui::detail
