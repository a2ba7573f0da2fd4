#include "FixedDecimals.h"

#include "DigitGroups.h"
#include "NumberLexer.h"
#include "Scale.h"
#include "TextForms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <new>
#include <string_view>
#include <system_error>

namespace Quillon::Gui::detail {
namespace {

struct Grouping {
    char groupMark = ',';
    std::string sizes;
};

// The digit groups the stream form puts into an integer under `numbers`:
// those of the view's punctuation, or of its locale, whose marks are whole.
Grouping GroupingOf(const NumberLocale& numbers)
{
    if (numbers.IsClassic() || !numbers.Marks().groupsDigits)
        return {};
    if (const Punctuation* punct = numbers.WritingPunct())
        return {punct->digitGroupMark, punct->grouping};
    const auto& punct = std::use_facet<std::numpunct<char>>(numbers.Locale());
    return {punct.thousands_sep(), punct.grouping()};
}

// Adds one to a run of digits; false where the carry runs out of them (all
// nines, now all zeros).
bool Increment(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

bool AllZeros(std::string_view digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// Whether the magnitude `digits` * 10^`zeros` lies in the 64-bit range of
// the sign: the text Parse reads it from gives an Int64.
bool FitsInt64(std::string_view digits, std::size_t zeros, bool negative)
{
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.empty())
        return true;
    const std::string_view limit = negative ? "9223372036854775808" : "9223372036854775807";
    const std::size_t length = digits.size() + zeros;
    if (length != limit.size())
        return length < limit.size();
    std::string whole(digits);
    whole.append(zeros, '0');
    return whole <= limit;
}

// Sign, integer digits grouped as the stream groups them where `grouped`,
// the mark and the fraction; a number of zeros alone shows no sign.
std::string Compose(bool negative, const std::string& integer, std::string_view mark, const std::string& fraction,
                    bool grouped, const NumberLocale& numbers)
{
    std::string text;
    if (negative && !(AllZeros(integer) && AllZeros(fraction)))
        text += '-';
    const Grouping grouping = grouped ? GroupingOf(numbers) : Grouping{};
    const std::size_t groupMarks = grouping.sizes.empty() ? 0 : DigitGroupMarkCount(integer.size(), grouping.sizes);
    const std::size_t integerAt = text.size();
    text += integer;
    if (groupMarks != 0) {
        text.resize(text.size() + groupMarks);
        SpreadIntoDigitGroups(text.data() + integerAt, integer.size(), groupMarks, grouping.sizes, grouping.groupMark);
    }
    if (!fraction.empty()) {
        text += mark;
        text += fraction;
    }
    return text;
}

} // namespace

std::string FixedInt64(std::int64_t value, std::int32_t scale, const std::string& point, std::size_t decimals,
                       const NumberLocale& numbers)
{
    const bool negative = value < 0;
    char buffer[24];
    const std::uint64_t magnitude = Magnitude(value);
    std::string digits(buffer, std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr);
    const auto places = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(scale)));
    if (magnitude != 0 && places > kMostShiftedZeros)
        throw std::bad_alloc();

    // The value shifted exactly: integer and fraction digits.
    std::string integer = digits;
    std::string fraction;
    if (magnitude != 0 && scale < 0) {
        integer.append(places, '0');
    } else if (magnitude != 0 && scale > 0) {
        if (digits.size() > places) {
            integer = digits.substr(0, digits.size() - places);
            fraction = digits.substr(digits.size() - places);
        } else {
            integer = "0";
            fraction.assign(places - digits.size(), '0');
            fraction += digits;
        }
    }

    if (fraction.size() > decimals) {
        std::string roundedInteger = integer;
        std::string roundedFraction = fraction.substr(0, decimals);
        if (fraction[decimals] >= '5' && !Increment(roundedFraction) && !Increment(roundedInteger))
            roundedInteger.insert(0, 1, '1');
        // Parse reads the rounded text times 10^scale: past the range it
        // would throw, so the value is shown as it is, every place of it.
        if (FitsInt64(roundedInteger + roundedFraction, static_cast<std::size_t>(places - decimals), negative)) {
            integer = std::move(roundedInteger);
            fraction = std::move(roundedFraction);
        } else {
            while (fraction.size() > decimals && fraction.back() == '0')
                fraction.pop_back();
        }
    }
    fraction.append(decimals - std::min(decimals, fraction.size()), '0');

    // DoScale puts the point in at a scale above 0 and leaves the stream's
    // groups only at a scale of 0; elsewhere the locale's own mark.
    const char mark = numbers.Marks().decimalMark;
    const std::string_view shownMark = scale > 0 ? PointOrMark(point, numbers) : std::string_view(&mark, 1);
    return Compose(negative, integer, shownMark, fraction, scale == 0, numbers);
}

std::optional<std::string> FixedDouble(double value, std::int32_t scale, const std::string& point, std::size_t decimals,
                                       const NumberLocale& numbers)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double quotient = scale == 0 ? value : ScaledDouble(value, scale);
    if (value != 0 && !std::isnormal(quotient))
        return std::nullopt;

    std::string integer = "0";
    std::string fraction;
    if (quotient == 0) {
        fraction.assign(decimals, '0');
    } else {
        // The exponent of the leading digit once rounded to the digits shown
        // says how many places those digits reach.
        char scientific[32];
        const auto written = std::to_chars(scientific, scientific + sizeof scientific, quotient,
                                           std::chars_format::scientific, kFixedDoubleDigits - 1);
        const LexedNumber lexed = LexNumber<kLexExponent>(scientific, written.ptr, NumberSyntax{});
        if (lexed.exponent >= kFixedDoubleDigits)
            return std::nullopt;
        const auto reach = static_cast<std::size_t>(kFixedDoubleDigits - 1 - lexed.exponent);
        // At most 15 integer digits and, for the smallest normal double,
        // 322 places.
        char fixed[400];
        const auto end = std::to_chars(fixed, fixed + sizeof fixed, quotient, std::chars_format::fixed,
                                       static_cast<int>(std::min(decimals, reach)))
                             .ptr;
        const LexedNumber parts = LexNumber<kLexDigitsOnly>(fixed, end, NumberSyntax{});
        integer.assign(parts.integer);
        fraction.assign(parts.fraction);
    }
    return Compose(std::signbit(quotient), integer, std::string_view(&numbers.Marks().decimalMark, 1), fraction,
                   !WritesUngrouped(numbers.Marks(), scale, point), numbers);
}

} // namespace Quillon::Gui::detail
