// The scale stage's general paths and the texts beyond the fast paths'
// reach, in the order of Scale.h: what both directions share, the point
// rule, DoScale, UndoScale.

#include "Scale.h"

#include "NumberReading.h"
#include "TextForms.h"

#include <boost/lexical_cast.hpp>
#include <boost/throw_exception.hpp>
#include <glog/logging.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace Quillon::Gui::detail {

// ---- Both directions: the kinds the stage passes on, the powers of ten.

namespace {

// The failure of an Int64 reading: no number, or one beyond the 64-bit range.
[[noreturn]] void ThrowNoInt64()
{
    boost::throw_exception(boost::bad_lexical_cast(typeid(std::string), typeid(std::int64_t)));
}

void LogUnknownKind(PropertyTypes kind)
{
    LOG(ERROR) << "Unknown property type = " << KindNumber(kind) << '\n';
}

// Whether the scale stage passes a text of `kind` on as it is: a String's,
// and an unknown kind's, which is logged. Inline: it is on every call of the
// stage, the record on none that matters.
inline bool PassesUnscaled(PropertyTypes kind)
{
    if (kind == PropertyTypes::Double || kind == PropertyTypes::Int64)
        return false;
    if (kind != PropertyTypes::String)
        LogUnknownKind(kind);
    return true;
}

// 10^38 is the largest power of ten a float holds, 10^-37 the smallest that
// is still a normal float.
bool FloatFactorIsNormal(std::int32_t scale)
{
    return scale >= -37 && scale <= 38;
}

// 10^n for |n| <= 300, each rounded once to a double, read from its decimal
// text. std::pow is not correctly rounded on every platform (MinGW-w64's
// misses 10^-38 by a unit in the last place, enough to change a shown digit),
// and a Double's text must not depend on the platform's pow.
constexpr std::int32_t kMostTabledPower = 300;

double PowerOfTen(std::int32_t power)
{
    static const auto table = [] {
        std::array<double, 2 * kMostTabledPower + 1> powers{};
        for (std::int32_t n = -kMostTabledPower; n <= kMostTabledPower; ++n) {
            char text[8] = {'1', 'e'};
            const char* const end = std::to_chars(text + 2, text + sizeof text, n).ptr;
            std::from_chars(text, end, powers[static_cast<std::size_t>(n + kMostTabledPower)]);
        }
        return powers;
    }();
    return table[static_cast<std::size_t>(power + kMostTabledPower)];
}

// 10^scale as UndoScale forms it: in single precision, widened (exact for
// scales 0 to 10; 99999997952 at 11). Beyond the range of
// a float that factor would be infinity or zero and turn every value into
// inf, NaN or 0, so there the power is applied in double precision, in steps
// that keep a finite product finite.
double MultiplyByPowerOfTen(double value, std::int32_t scale)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    if (FloatFactorIsNormal(scale))
        return value * static_cast<double>(static_cast<float>(PowerOfTen(scale)));
    std::int64_t rest = scale;
    while (rest > kMostTabledPower && std::isfinite(value) && value != 0) {
        value *= 1e300;
        rest -= 300;
    }
    while (rest < -kMostTabledPower && std::isfinite(value) && value != 0) {
        value *= 1e-300;
        rest += 300;
    }
    if (rest > kMostTabledPower || rest < -kMostTabledPower)
        return value;
    return value * PowerOfTen(static_cast<std::int32_t>(rest));
}

// The exact inverse of the factor above, so that a Double shown by DoScale
// reads back through UndoScale to the value within the digits shown.
double DivideByPowerOfTen(double value, std::int32_t scale)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    if (FloatFactorIsNormal(scale))
        return value / static_cast<double>(static_cast<float>(PowerOfTen(scale)));
    return MultiplyByPowerOfTen(
        value, scale == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -scale);
}

} // namespace

// ---- The point rule.

char SecondReadingMark(const LocaleMarks& marks)
{
    // The mark the second reading tries first.
    constexpr char retry = ',';
    if (marks.groupsDigits && marks.digitGroupMark == retry && marks.decimalMark != retry)
        return marks.decimalMark;
    return retry;
}

std::string WithoutDigitGroups(std::string_view text, const LocaleMarks& marks)
{
    if (!marks.hasGrouping)
        return std::string(text);
    const LexedNumber lexed = LexNumber<kLexDigitGroups>(text, NumberSyntax{'\0', marks.digitGroupMark});
    const auto signLength = static_cast<std::size_t>(lexed.integer.data() - text.data());
    std::string result(text.substr(0, signLength));
    result.reserve(text.size());
    for (const char c : lexed.integer)
        if (c != marks.digitGroupMark)
            result.push_back(c);
    result.append(lexed.integer.data() + lexed.integer.size(), text.data() + text.size());
    return result;
}

// ---- DoScale.

namespace {

// A Double shown at a scale whose quotient leaves the range of a double
// ("1e+308" at scale -1, "5e-324" at 3) or its normal numbers: the value's
// six digits with the power taken off their exponent, exactly, in the
// exponent form of the stream ("1e+309", "4.94066e-327"). The quotient
// itself would show as "inf" or "0", or with fewer true digits.
std::string ShiftedExponentForm(double value, std::int32_t scale, const NumberLocale& numbers)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 5);
    const LexedNumber digits = LexNumber<kLexExponent>(buffer, written.ptr, NumberSyntax{});
    const std::int64_t exponent = digits.exponent - scale;
    std::string_view fraction = digits.fraction;
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    std::string text(digits.negative ? "-" : "");
    text += digits.integer;
    if (!fraction.empty()) {
        text += numbers.Marks().decimalMark;
        text += fraction;
    }
    text += exponent < 0 ? "e-" : "e+";
    const std::uint64_t places = Magnitude(exponent);
    if (places < 10)
        text += '0';
    char number[24];
    text.append(number, std::to_chars(number, number + sizeof number, places).ptr);
    return text;
}

} // namespace

std::string ScaleText(const std::string& text, PropertyTypes kind, const Call& call)
{
    if (PassesUnscaled(kind))
        return text;
    const std::int32_t scale = call.Scale();
    if (scale == 0)
        return text;
    const std::string& point = call.Point();
    const NumberLocale& numbers = call.Numbers();
    if (kind == PropertyTypes::Double) {
        // The text is the six-digit stream form; it is shown divided by
        // the power of ten, in the same form, without digit groups where
        // those could be taken for the point. A text that is no number
        // (from an override) passes unchanged.
        double value = 0;
        if (!TryReadDouble(text, numbers, value))
            return text;
        const double quotient = DivideByPowerOfTen(value, scale);
        if (std::isfinite(value) && value != 0 && !std::isnormal(quotient))
            return ShiftedExponentForm(value, scale, numbers);
        std::string shown = StreamForm(quotient, numbers);
        if (WritesUngrouped(numbers.Marks(), scale, point))
            return WithoutDigitGroups(shown, numbers.Marks());
        return shown;
    }
    // The point moves by digits, so the locale's groups go first; the
    // classic locale has none.
    StageText scaled;
    if (numbers.IsClassic())
        scaled.Copy(text);
    else
        scaled.Assign(WithoutDigitGroups(text, numbers.Marks()));
    ShiftIntegerPoint(scaled, scale, PointOrMark(point, numbers));
    return scaled.Take();
}

void ScaleStreamInt64(std::int64_t value, const Call& call, StageText& out)
{
    out.Assign(ScaleText(StreamForm(value, call.Numbers()), PropertyTypes::Int64, call));
}

double ScaledDouble(double value, std::int32_t scale)
{
    return DivideByPowerOfTen(value, scale);
}

// ---- UndoScale.

namespace {

// Only a text with an exponent, or hundreds of digits, can lie beyond the
// range of a double. A loop over the few bytes of a shown number costs less
// than a library search for either letter.
bool MayLieBeyondTheRange(const std::string& text)
{
    constexpr std::size_t kShortestOutOfRange = 300;
    if (text.size() > kShortestOutOfRange)
        return true;
    for (const char c : text)
        if (c == 'e' || c == 'E')
            return true;
    return false;
}

// The reading side of ShiftedExponentForm: a text in the exponent form whose
// number has no normal double, nonzero, but whose value times 10^scale is
// one, read with the power put on its exponent. False for every other text,
// which the readings of UndoScale take as they are.
bool ReadShiftedExponentForm(const std::string& text, std::int32_t scale, const NumberLocale& numbers, double& value)
{
    const LexedNumber lexed = LexNumber<kLexExponent>(text, NumberSyntax{numbers.Marks().decimalMark});
    if (lexed.end != text.data() + text.size() || !lexed.hasExponent)
        return false;
    // from_chars takes a "-" but no "+", and "." as the mark.
    std::string plain(lexed.negative ? "-" : "");
    plain += lexed.integer;
    if (lexed.hasMark) {
        plain += '.';
        plain += lexed.fraction;
    }
    const std::int64_t exponent = lexed.exponent;
    const auto read = [&plain](std::int64_t power, double& out) {
        const std::string number = plain + 'e' + std::to_string(power);
        const auto result = std::from_chars(number.data(), number.data() + number.size(), out);
        return result.ec;
    };
    // A subnormal text is out of range too: read as it is, it would have
    // lost digits before the power is applied.
    double unscaled = 0;
    if (read(exponent, unscaled) == std::errc() && (std::isnormal(unscaled) || unscaled == 0))
        return false;
    return read(exponent + scale, value) == std::errc() && value != 0;
}

// After the first reading of `number` failed: record why (the exception it
// would have raised), then retry with the point as "," (a text shown with "."
// under a locale whose mark is ",") and without the blanks a user may have
// typed inside the number.
void MakeSecondReadingText(std::string& number, const std::string& point, const NumberLocale& numbers)
{
    if (!point.empty()) {
        const auto at = number.find(point);
        if (at != std::string::npos)
            number.replace(at, point.size(), 1, SecondReadingMark(numbers.Marks()));
    }
    std::erase_if(number, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

double SecondReading(std::string& number, const std::string& point, const NumberLocale& numbers)
{
    LOG(INFO) << FailedDoubleReadingDiagnostic() << '\n';
    MakeSecondReadingText(number, point, numbers);
    return ReadDouble(number, numbers);
}

// The text the first reading of a shown number reads: "" as "0", and the
// point rule applied.
void MakeFirstReadingText(std::string& number, const std::string& point, std::int32_t scale,
                          const NumberLocale& numbers)
{
    if (number.empty())
        number = "0";
    // A locale that groups digits with the very character DoScale put in as
    // the point would read the shown "1.234" as the grouped integer 1234, a
    // thousand times the value.
    const LocaleMarks& marks = numbers.Marks();
    if (ReadsPointAsDecimalMark(marks, scale, point, number)) {
        const auto at = number.find(point);
        if (at != std::string::npos)
            number[at] = marks.decimalMark;
    }
}

// UndoScale's reading of a shown number, Int64 and Double alike: the point
// rule, then the first reading and, where it fails, the second. `number` is
// left as the text that was read, for the exact Int64 reading.
double ReadShownNumber(std::string& number, const std::string& point, std::int32_t scale, const NumberLocale& numbers)
{
    MakeFirstReadingText(number, point, scale, numbers);
    double value = 0;
    if (TryReadDouble(number, numbers, value))
        return value;
    return SecondReading(number, point, numbers);
}

// True when `text` is a decimal number in the locale's notation without
// digit groups (sign, digits, mark, fraction, exponent) whose magnitude is too
// large for a double, which lexical_cast refuses to read.
bool IsDecimalBeyondTheRange(const std::string& text, const NumberLocale& numbers)
{
    if (!MayLieBeyondTheRange(text))
        return false;
    const LexedNumber lexed = LexNumber<kLexExponent>(text, NumberSyntax{numbers.Marks().decimalMark});
    if (lexed.end != text.data() + text.size() || lexed.Digits() == 0)
        return false;
    std::string plain("0");
    plain += lexed.integer;
    plain += '.';
    plain += lexed.fraction;
    plain += 'e';
    plain += std::to_string(lexed.exponent);
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return result.ec == std::errc::result_out_of_range && !ReadUnderflowAsZero(plain, value);
}

// The number of a text ScaledInt64 reads, lexed as it lexes it.
LexedNumber LexScaledNumber(const std::string& text, const LocaleMarks& marks)
{
    // Digit group marks only among the integer digits, and never where they
    // are the decimal mark too.
    const NumberSyntax syntax{marks.decimalMark, marks.digitGroupMark};
    return marks.hasGrouping && marks.digitGroupMark != marks.decimalMark
               ? LexNumber<kLexDigitGroups | kLexExponent>(text, syntax)
               : LexNumber<kLexExponent>(text, syntax);
}

// The number `text` denotes times 10^scale, any fraction left over cut off
// towards zero, computed exactly from its decimal digits. `text` must be a
// finite number that ReadDouble accepts, or a decimal beyond a double's
// range.
std::int64_t ExactScaledInt64(const std::string& text, std::int32_t scale, const NumberLocale& numbers)
{
    const LexedNumber lexed = LexScaledNumber(text, numbers.Marks());
    const bool negative = lexed.negative;

    // value = digits * 10^exponent, digits without leading zeros.
    std::string digits;
    digits.reserve(lexed.Digits());
    for (const std::string_view part : {lexed.integer, lexed.fraction})
        for (const char c : part)
            if (IsAsciiDigit(c) && !(digits.empty() && c == '0'))
                digits.push_back(c);
    std::int64_t exponent = lexed.exponent - static_cast<std::int64_t>(lexed.fractionDigits);
    exponent += scale;
    std::size_t integerDigits = digits.size();
    if (exponent < 0) {
        const auto dropped = static_cast<std::uint64_t>(-exponent);
        integerDigits = dropped >= digits.size() ? 0 : digits.size() - static_cast<std::size_t>(dropped);
        exponent = 0;
    }
    // Up to 19 digits a magnitude fits 64 unsigned bits, and 10^19 already
    // exceeds every int64 one: the one check of the range is then the
    // magnitude against the result's sign.
    constexpr std::uint64_t kMostDigits = 19;
    const bool fits = integerDigits == 0 || integerDigits + static_cast<std::uint64_t>(exponent) <= kMostDigits;
    std::uint64_t magnitude = 0;
    if (fits && integerDigits != 0) {
        for (std::size_t d = 0; d < integerDigits; ++d)
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(digits[d] - '0');
        magnitude *= kPowersOfTen[static_cast<std::size_t>(exponent)];
    }
    constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
    if (!fits || magnitude > (negative ? kMostNegative : kMostNegative - 1))
        ThrowNoInt64();
    return static_cast<std::int64_t>(negative ? std::uint64_t{0} - magnitude : magnitude);
}

} // namespace

std::int64_t ReadScaledInt64Exactly(std::string_view text, const Call& call)
{
    const std::int32_t scale = call.Scale();
    const NumberLocale& numbers = call.Numbers();
    std::string number(text);
    // A double only vouches that the text is a number; one beyond a
    // double's range (DoScale shows 1 at scale -1000 as "1" and a thousand
    // zeros) has none, and its value times 10^scale decides alone.
    if (IsDecimalBeyondTheRange(number, numbers))
        return ExactScaledInt64(number, scale, numbers);
    if (!std::isfinite(ReadShownNumber(number, call.Point(), scale, numbers)))
        ThrowNoInt64();
    return ExactScaledInt64(number, scale, numbers);
}

std::string UnscaleText(const std::string& text, PropertyTypes kind, const Call& call)
{
    if (PassesUnscaled(kind))
        return text;
    const std::int32_t scale = call.Scale();
    const std::string& point = call.Point();
    const NumberLocale& numbers = call.Numbers();
    if (kind == PropertyTypes::Int64)
        return StreamForm(ReadScaledInt64(text, call), numbers);
    double value = 0;
    if (scale != 0 && MayLieBeyondTheRange(text) && ReadShiftedExponentForm(text, scale, numbers, value))
        return StreamForm(value, numbers);
    // Read where it stands when the point rule leaves it as it is; a
    // copy only for what the rules change.
    if (!text.empty() && !ReadsPointAsDecimalMark(numbers.Marks(), scale, point, text)) {
        if (!TryReadDouble(text, numbers, value)) {
            std::string number = text;
            value = SecondReading(number, point, numbers);
        }
    } else {
        std::string number = text;
        value = ReadShownNumber(number, point, scale, numbers);
    }
    return StreamForm(MultiplyByPowerOfTen(value, scale), numbers);
}

bool CutsDigits(const std::string& text, std::int32_t places, const Call& call)
{
    const std::int32_t scale = call.Scale();
    const std::string& point = call.Point();
    const NumberLocale& numbers = call.Numbers();
    // The text UndoScale reads, as it reads it, without the record of a
    // failed first reading: the caller's UndoScale writes that one.
    std::string number = text;
    MakeFirstReadingText(number, point, scale, numbers);
    double value = 0;
    if (!TryReadDouble(number, numbers, value)) {
        MakeSecondReadingText(number, point, numbers);
        if (!TryReadDouble(number, numbers, value))
            return false;
    }
    if (!std::isfinite(value))
        return false;
    const LexedNumber lexed = LexScaledNumber(number, numbers.Marks());
    // Places behind the units: of the text, and of the result.
    const std::int64_t behindMark = static_cast<std::int64_t>(lexed.fractionDigits) - lexed.exponent;
    if (lexed.hasMark && behindMark > std::max<std::int64_t>(places, 0))
        return true;
    const std::int64_t cut = behindMark - scale;
    if (cut <= 0)
        return false;
    std::int64_t left = cut;
    for (const std::string_view part : {lexed.fraction, lexed.integer}) {
        for (std::size_t i = part.size(); i-- > 0 && left > 0;) {
            if (!IsAsciiDigit(part[i]))
                continue;
            if (part[i] != '0')
                return true;
            --left;
        }
    }
    return false;
}

} // namespace Quillon::Gui::detail
