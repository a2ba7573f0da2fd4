#pragma once

#include <Gui/Interfaces/UnitFormatter.h>

#include <cstddef>
#include <cstdint>
#include <locale>
#include <string>
#include <utility>

namespace Quillon::Gui {

/// A formatter that shows numbers with a fixed number of decimals, and
/// optionally a unit: 1500000 at scale 6 with 2 decimals and the unit " MB"
/// shows as "1.50 MB" and reads back as 1500000.
///
/// Header-only, like UnitFormatter, from which it takes the unit. The shown
/// number is the one the formatter it is made from shows (scale, point,
/// digit groups), padded with zeros or rounded, half away from zero, to
/// `decimals` places. Reading is left to that formatter: "1.5", "1.50" and
/// "1.500" all read as 1500000. A value that has more decimals than are
/// shown reads back rounded (1234567 at scale 6 with 2 decimals shows as
/// "1.23", which reads as 1230000).
///
/// The decimal mark is the formatter's scale point for an Int64 at a scale
/// other than 0, and otherwise the decimal mark of the global locale, which
/// is the one a Double's text is written with. A text in exponent form, an
/// infinity or a NaN is shown as the formatter it is made from shows it. A
/// number that rounds to zero is shown without a sign ("0.00", never
/// "-0.00"), and a number below one with its leading zero ("0.25").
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
    /// The text the formatter made from shows, with exactly Decimals() places.
    std::string DoScale(const std::string& text, PropertyTypes kind) const override
    {
        std::string shown = UIValueFormatter::DoScale(text, kind);
        if (kind != PropertyTypes::Int64 && kind != PropertyTypes::Double) {
            return shown;
        }
        std::int32_t shownScale = 0;
        std::string mark = GetScale(&shownScale);
        if (kind == PropertyTypes::Double || shownScale == 0 || mark.empty()) {
            mark.assign(1, std::use_facet<std::numpunct<char>>(std::locale()).decimal_point());
        }
        return WithDecimals(std::move(shown), mark, static_cast<std::size_t>(decimals_));
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // `number` (a sign, digits with or without digit groups, and at most one
    // `mark` followed by digits) with exactly `decimals` digits behind the
    // mark. Anything else, such as an exponent form, is returned unchanged.
    static std::string WithDecimals(std::string number, const std::string& mark, std::size_t decimals)
    {
        const std::size_t start = !number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0;
        const std::size_t markAt = number.find(mark, start);
        const std::size_t integerEnd = markAt == std::string::npos ? number.size() : markAt;
        std::size_t integerDigits = 0;
        for (std::size_t i = start; i < integerEnd; ++i) {
            const char c = number[i];
            if (IsDigit(c)) {
                ++integerDigits;
            } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-') {
                return number; // exponent form, infinity, NaN
            }
        }
        std::string fraction;
        if (markAt != std::string::npos) {
            fraction = number.substr(markAt + mark.size());
            for (const char c : fraction) {
                if (!IsDigit(c)) {
                    return number;
                }
            }
        }
        if (integerDigits == 0 && fraction.empty()) {
            return number;
        }

        std::string integer = number.substr(start, integerEnd - start);
        if (integerDigits == 0) {
            integer = "0";
        }
        if (fraction.size() > decimals) {
            const bool roundUp = fraction[decimals] >= '5';
            fraction.resize(decimals);
            if (roundUp && !Increment(fraction)) {
                integer = IncrementInteger(std::move(integer));
            }
        }
        fraction.append(decimals - fraction.size(), '0');

        bool zero = true;
        for (const char c : integer + fraction) {
            if (IsDigit(c) && c != '0') {
                zero = false;
            }
        }
        std::string result = zero ? std::string() : number.substr(0, start);
        result += integer;
        if (decimals > 0) {
            result += mark;
            result += fraction;
        }
        return result;
    }

    // Adds one to the digits of `digits`; false when the carry runs out of
    // them (they were all nines and are now all zeros).
    static bool Increment(std::string& digits)
    {
        for (std::size_t i = digits.size(); i-- > 0;) {
            if (!IsDigit(digits[i])) {
                continue;
            }
            if (digits[i] != '9') {
                ++digits[i];
                return true;
            }
            digits[i] = '0';
        }
        return false;
    }

    // Adds one to an integer text whose digits may be grouped. A new leading
    // digit starts a group of its own where the leading group was full
    // already (as long as the next one).
    static std::string IncrementInteger(std::string integer)
    {
        if (Increment(integer)) {
            return integer;
        }
        std::size_t firstGroup = 0;
        while (firstGroup < integer.size() && IsDigit(integer[firstGroup])) {
            ++firstGroup;
        }
        if (firstGroup == integer.size()) {
            return "1" + integer;
        }
        std::size_t separatorEnd = firstGroup;
        while (separatorEnd < integer.size() && !IsDigit(integer[separatorEnd])) {
            ++separatorEnd;
        }
        std::size_t nextGroup = 0;
        while (separatorEnd + nextGroup < integer.size() && IsDigit(integer[separatorEnd + nextGroup])) {
            ++nextGroup;
        }
        if (firstGroup == nextGroup) {
            return "1" + integer.substr(firstGroup, separatorEnd - firstGroup) + integer;
        }
        return "1" + integer;
    }

    std::int32_t decimals_;
};

} // namespace Quillon::Gui
