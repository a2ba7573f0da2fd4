#pragma once

#include <Gui/Interfaces/UnitFormatter.h>

#include <cstdint>
#include <string>
#include <utility>

namespace Quillon::Gui {

/// A formatter that shows numbers with a fixed number of decimals, and
/// optionally a unit: 1500000 at scale 6 with 2 decimals and the unit " MB"
/// shows as "1.50 MB" and reads back as 1500000.
///
/// Header-only, like UnitFormatter, from which it takes the unit. The shown
/// number is written from the value itself with the scale, point and digit
/// groups of the formatter it is made from (UIValueFormatter::
/// ScaleWithDecimals): an Int64 exactly, rounded half away from zero to
/// `decimals` places (1234567 at scale 6 with 2 decimals shows as "1.23");
/// a Double correctly rounded from its value (12345.678 with 2 decimals
/// shows as "12345.68", 1234567.0 as "1234567.00"), as far as its 15
/// significant digits reach and with fewer places beyond them. Reading is
/// left to that formatter: "1.5", "1.50" and "1.500" all read as 1500000,
/// and a value with more decimals than are shown reads back rounded ("1.23"
/// reads as 1230000).
///
/// The decimal mark is the formatter's scale point for an Int64 at a scale
/// above 0, and otherwise the decimal mark of the locale the call reads. A
/// rounded Int64 that could not read back into the 64-bit range shows all
/// its decimals ("9223372036854.775807" for INT64_MAX at scale 6). An
/// infinity, a NaN and a Double of 10^15 or more (after the scale) are shown
/// as the formatter it is made from shows them. A number that rounds to zero
/// is shown without a sign ("0.00", never "-0.00"), and a number below one
/// with its leading zero ("0.25"). More than 16777216 decimals make
/// FormatValue throw std::bad_alloc, as such a scale does.
class FixedDecimalsFormatter : public UnitFormatter {
public:
    /// The default settings with the scale `shownScale` and the point ".", showing
    /// `decimals` places (a negative count shows none) and `unit` behind the
    /// number.
    FixedDecimalsFormatter(std::int32_t shownScale, std::int32_t decimals, std::string unit = {})
        : UnitFormatter(std::move(unit)), decimals_(decimals < 0 ? 0 : decimals)
    {
        SetScale(shownScale, ".");
    }
    /// The settings and lists of `settings`, its scale and point included,
    /// showing `decimals` places (a negative count shows none) and `unit`
    /// behind the number.
    FixedDecimalsFormatter(const UIValueFormatter& settings, std::int32_t decimals, std::string unit = {})
        : UnitFormatter(settings, std::move(unit)), decimals_(decimals < 0 ? 0 : decimals)
    {
    }

    /// The number of decimals shown.
    std::int32_t Decimals() const { return decimals_; }

protected:
    /// The value shown with exactly Decimals() places (see the class).
    std::string DoScale(const std::string& text, PropertyTypes kind) const override
    {
        return ScaleWithDecimals(text, kind, decimals_);
    }

private:
    std::int32_t decimals_;
};

} // namespace Quillon::Gui
