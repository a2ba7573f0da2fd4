/*
 * Turns property values into text and back, with an optional power-of-ten scale and a separator
 * between groups. FormatValue looks for a marker, writes the value as text, then applies DoScale
 * and DoSeparator. Parse looks for a preparsed text, then applies UndoSeparator and UndoScale in
 * the reverse order before the final conversion. The steps hand each other strings, and several
 * read the global locale again, so it has to stay the same during a call. With regional settings
 * on, scale and separator are skipped in both directions.
 */
#include "StraightforwardFormatter.h"

#include <boost/lexical_cast.hpp>
#include <boost/throw_exception.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <typeinfo>

namespace baseline {

using Quillon::PropertyTypes;
using Quillon::Core::Property;

// Matches one to three digits if the digits after them, up to the end of the text, form whole
// triples. In "1234567" the first match can only be "1", followed by "234" and "567".
const std::string kDigitTriplesPattern = R"(\d{1,3}(?=(?:\d{3})*$))";
// Takes a line as a single match, so there are no neighbouring matches and DoSeparator returns the
// text as it was.
const std::string kWholeLinePattern = "(.+)";

namespace {

// The stream takes the global locale and the default precision, so integers may come out grouped
// and a double has six significant digits: 1234567.0 becomes "1.23457e+06" in the classic locale.
template <typename Number>
std::string StreamText(Number value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

bool IsNumberKind(PropertyTypes kind)
{
    return kind == PropertyTypes::Double || kind == PropertyTypes::Int64;
}

[[noreturn]] void ThrowInt64OutOfRange()
{
    // In the form lexical_cast raises it, so that it is also a boost::exception.
    boost::throw_exception(boost::bad_lexical_cast(typeid(std::string), typeid(std::int64_t)));
}

// 10^scale formed in single precision and widened, where a float can hold it;
// beyond that in double precision, in steps that keep a finite product finite.
double MultiplyByPowerOfTen(double value, std::int32_t scale)
{
    // Zero, infinity and NaN do not change under scaling and are returned before a power is
    // formed.
    if (value == 0 || !std::isfinite(value))
        return value;
    // Powers of ten from -37 to 38 are normal float values. The rounding to float is part of the
    // result: scale 3 gives exactly 1000, but scale -1 gives about 0.1000000015.
    if (scale >= -37 && scale <= 38) {
        const float factor = static_cast<float>(std::pow(10.0, scale));
        return value * static_cast<double>(factor);
    }
    // A power such as 10^500 is infinite as a double although the product may not be. For 1e-300
    // and scale 500 one step gives about 1 with 200 left, and the last line gives about 1e200.
    std::int64_t rest = scale;
    while (rest > 300 && std::isfinite(value) && value != 0) {
        value = value * 1e300;
        rest = rest - 300;
    }
    while (rest < -300 && std::isfinite(value) && value != 0) {
        value = value * 1e-300;
        rest = rest + 300;
    }
    return value * std::pow(10.0, static_cast<double>(rest));
}

double DivideByPowerOfTen(double value, std::int32_t scale)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    if (scale >= -37 && scale <= 38) {
        const float factor = static_cast<float>(std::pow(10.0, scale));
        // Divides instead of multiplying by the inverse, because 1000 is exact and 0.001 is not.
        return value / static_cast<double>(factor);
    }
    // The smallest 32-bit integer has no positive counterpart, so negating it would overflow. The
    // largest one serves as well, since either power takes a finite non-zero double to infinity.
    if (scale == std::numeric_limits<std::int32_t>::min())
        return MultiplyByPowerOfTen(value, std::numeric_limits<std::int32_t>::max());
    return MultiplyByPowerOfTen(value, -scale);
}

// The number a decimal text denotes, times 10^scale, the fraction cut off.
std::int64_t ExactScaledInteger(const std::string& text, std::int32_t scale)
{
    const auto& punct = std::use_facet<std::numpunct<char>>(std::locale());
    const char point = punct.decimal_point();
    const bool grouped = !punct.grouping().empty();
    const char groupSeparator = punct.thousands_sep();

    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string integerDigits;
    std::string fractionDigits;
    bool afterPoint = false;
    while (i < text.size()) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (afterPoint)
                fractionDigits += c;
            else
                integerDigits += c;
        } else if (c == point && !afterPoint) {
            // Only the first decimal point counts; a second one ends the number, as does any other
            // character not handled here.
            afterPoint = true;
        } else if (grouped && c == groupSeparator && !afterPoint) {
            // a digit-group separator of the global locale
        } else {
            break;
        }
        ++i;
    }
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Stops growing below 10^16 so that the sums further down cannot overflow, yet goes on
            // consuming digits.
            if (exponent < 1'000'000'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    // digits, with the decimal point `pointAt` digits from their start.
    std::string digits = integerDigits + fractionDigits;
    // For "12.5" and scale 3 the digits are "125" and the point sits at 2 + 0 + 3 = 5, which later
    // gives 12500. Moving the point in the text avoids any rounding.
    std::int64_t pointAt = static_cast<std::int64_t>(integerDigits.size()) + exponent + scale;
    // With nothing but zeros the search returns npos, which the minimum turns into the full
    // length. For "0.0125" and scale 3, "00125" with the point at 4 becomes "125" with the point
    // at 2, so the result is 12.
    const std::size_t leadingZeros = std::min(digits.find_first_not_of('0'), digits.size());
    digits.erase(0, leadingZeros);
    pointAt -= static_cast<std::int64_t>(leadingZeros);
    // A point at or before the first significant digit means a magnitude below 1, which is cut to
    // 0.
    if (digits.empty() || pointAt <= 0)
        return 0;
    // The largest 64-bit signed value has 19 digits. The check also bounds the padding below and
    // keeps the sum within an unsigned 64-bit integer, since 19 digits stay below 10^19.
    if (pointAt > 19)
        ThrowInt64OutOfRange();
    std::string integer = digits.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(pointAt, static_cast<std::int64_t>(digits.size()))));
    integer.append(static_cast<std::size_t>(pointAt) - integer.size(), '0');

    std::uint64_t magnitude = 0;
    for (const char c : integer)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    const std::uint64_t limit = std::uint64_t{1} << 63;
    if (magnitude > limit || (magnitude == limit && !negative))
        ThrowInt64OutOfRange();
    // A magnitude of 2^63 is valid only with a minus sign and cannot be cast and negated, so the
    // minimum is returned directly.
    if (negative)
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

// How long a text the regex engine may search for `pattern` within a bounded
// stack (it recurses for every character it consumes).
std::size_t LongestSearchableText(const std::string& pattern)
{
    // Counts the characters wherever they stand, so lookaheads and escaped parentheses lower the
    // limit as well.
    const auto branches = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '(') +
                                                   std::count(pattern.begin(), pattern.end(), '|'));
    // A budget of 256 KiB at 512 bytes per character, multiplied by the branches plus one: "(a|b)"
    // has two, which allows 170 characters.
    return (256 * 1024) / (512 * (1 + branches));
}

} // namespace

StraightforwardFormatter::StraightforwardFormatter() : separatorPattern_(kWholeLinePattern) {}

StraightforwardFormatter::~StraightforwardFormatter() = default;

// Formats the integer 1500 as "1.5" and 128000 as "128". An empty text parses to an empty string
// property, whatever kind is asked for.
StraightforwardFormatter StraightforwardFormatter::Bitrate()
{
    StraightforwardFormatter formatter;
    formatter.SetScale(3, ".");
    formatter.AddPreparsedValue("", Property(""));
    return formatter;
}

// Formats 44100 as "44 100"; Parse takes the spaces out again.
StraightforwardFormatter StraightforwardFormatter::SampleRate()
{
    StraightforwardFormatter formatter;
    formatter.SetSeparator(kDigitTriplesPattern, " ");
    return formatter;
}

// Entries are searched in the order they were added, so for equal values the first one wins. The
// same goes for AddPreparsedValue.
void StraightforwardFormatter::AddMarkerValue(const Property& value, const std::string& text)
{
    markerValues_.emplace_back(value, text);
}

void StraightforwardFormatter::AddPreparsedValue(const std::string& text, const Property& value)
{
    preparsedValues_.emplace_back(text, value);
}

// A positive scale divides when formatting and multiplies when parsing. An empty point stands for
// the decimal mark of the global locale. Doubles are written with the locale's mark in either
// case.
void StraightforwardFormatter::SetScale(std::int32_t scale, const std::string& point)
{
    scale_ = scale;
    scalePoint_ = point;
}

// Only stores the strings. A malformed pattern is noticed when FormatValue compiles it, which then
// throws std::regex_error.
void StraightforwardFormatter::SetSeparator(const std::string& pattern, const std::string& separator)
{
    separatorPattern_ = pattern;
    separator_ = separator;
}

void StraightforwardFormatter::UseRegionalSettings(bool use)
{
    useRegionalSettings_ = use;
}

std::string StraightforwardFormatter::FormatValue(const Property& value) const
{
    for (const auto& marker : markerValues_)
        if (marker.first.Type() == value.Type() && marker.first == value)
            return marker.second;

    // Other kinds leave the text empty.
    std::string text;
    if (value.Type() == PropertyTypes::Double)
        text = useRegionalSettings_ ? boost::lexical_cast<std::string>(value.GetDouble()) : StreamText(value.GetDouble());
    else if (value.Type() == PropertyTypes::Int64)
        text = useRegionalSettings_ ? boost::lexical_cast<std::string>(value.GetInt64()) : StreamText(value.GetInt64());
    else if (value.Type() == PropertyTypes::String)
        text = value.GetString();

    if (useRegionalSettings_)
        return text;
    // Scaling has to come first, because it reads the text as a number and inserted separators
    // would spoil that.
    text = DoScale(text, value.Type());
    text = DoSeparator(text);
    return text;
}

Property StraightforwardFormatter::Parse(const std::string& text, PropertyTypes kind) const
{
    // Compares the raw text before any separator is removed, and returns the stored value without
    // regard to the requested kind.
    for (const auto& preparsed : preparsedValues_)
        if (preparsed.first == text)
            return preparsed.second;

    std::string working = text;
    if (!useRegionalSettings_) {
        working = UndoSeparator(working);
        working = UndoScale(working, kind);
    }
    if (kind == PropertyTypes::Double)
        return Property(boost::lexical_cast<double>(working));
    if (kind == PropertyTypes::Int64)
        return Property(boost::lexical_cast<std::int64_t>(working));
    if (kind == PropertyTypes::String)
        return Property(working);
    return Property("");
}

std::string StraightforwardFormatter::DoScale(const std::string& text, PropertyTypes kind) const
{
    if (!IsNumberKind(kind) || scale_ == 0)
        return text;

    if (kind == PropertyTypes::Double) {
        double value = 0;
        // A text that does not read back as a double is returned unscaled instead of raising an
        // error.
        if (!boost::conversion::try_lexical_convert(text, value))
            return text;
        return StreamText(DivideByPowerOfTen(value, scale_));
    }

    std::string integer = text;
    const auto& punct = std::use_facet<std::numpunct<char>>(std::locale());
    // Under a grouping locale the integer arrives as "1.234.567". The separators have to go, as
    // the code below places the point by counting digits.
    if (!punct.grouping().empty()) {
        const auto digitsStart = integer.begin() + (!integer.empty() && integer.front() == '-' ? 1 : 0);
        integer.erase(std::remove(digitsStart, integer.end(), punct.thousands_sep()), integer.end());
    }
    if (integer.empty() || integer == "0")
        return integer;
    // A negative scale appends zeros, so -2 turns "15" into "1500". Working on text, it cannot
    // overflow; the scale is widened before it is negated for the sake of the smallest 32-bit
    // value.
    if (scale_ < 0)
        return integer + std::string(static_cast<std::size_t>(-static_cast<std::int64_t>(scale_)), '0');

    const std::string point = scalePoint_.empty() ? std::string(1, punct.decimal_point()) : scalePoint_;
    const auto places = static_cast<std::size_t>(scale_);
    std::string sign;
    std::string digits = integer;
    if (digits.front() == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    // Fills up to exactly the number of places, so 5 with scale 3 becomes "005" and leaves the
    // whole part empty: the result is ".005", or "-.005" for -5.
    if (digits.size() < places)
        digits.insert(0, places - digits.size(), '0');
    std::string whole = sign + digits.substr(0, digits.size() - places);
    std::string fraction = digits.substr(digits.size() - places);
    // Trailing zeros go, and the point with them if nothing is left: 1500 gives "1.5" and 128000
    // gives "128".
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (fraction.empty())
        return whole;
    return whole + point + fraction;
}

std::string StraightforwardFormatter::UndoScale(const std::string& text, PropertyTypes kind) const
{
    if (!IsNumberKind(kind))
        return text;

    // An empty text counts as zero for both number kinds.
    std::string number = text.empty() ? std::string("0") : text;
    // A point that is the locale's group separator is the point, unless the
    // text holds the locale's own decimal mark.
    const auto& punct = std::use_facet<std::numpunct<char>>(std::locale());
    // Under a locale with "," as decimal mark and "." for groups, "1.5" becomes "1,5" and is read
    // as one and a half. "1.234,5" holds the decimal mark and is left alone.
    if (scalePoint_.size() == 1 && !punct.grouping().empty() && punct.grouping().front() > 0 &&
        scalePoint_.front() == punct.thousands_sep() && punct.decimal_point() != punct.thousands_sep() &&
        number.find(punct.decimal_point()) == std::string::npos) {
        const auto at = number.find(scalePoint_);
        if (at != std::string::npos)
            number.replace(at, 1, 1, punct.decimal_point());
    }
    double value = 0;
    try {
        value = boost::lexical_cast<double>(number);
    } catch (const boost::bad_lexical_cast&) {
        // Second attempt for a text that does not read as it stands: the scale point becomes a
        // comma and whitespace is dropped, so "1 500" is read as 1500. If this fails too, the
        // exception reaches the caller of Parse.
        if (!scalePoint_.empty()) {
            const auto at = number.find(scalePoint_);
            if (at != std::string::npos)
                number.replace(at, scalePoint_.size(), ",");
        }
        number.erase(std::remove_if(number.begin(), number.end(),
                                    [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }),
                     number.end());
        value = boost::lexical_cast<double>(number);
    }

    if (kind == PropertyTypes::Double)
        return StreamText(MultiplyByPowerOfTen(value, scale_));
    if (!std::isfinite(value))
        ThrowInt64OutOfRange();
    // Works from the text, not from the double, which cannot hold every integer above 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    return StreamText(ExactScaledInteger(number, scale_));
}

std::regex StraightforwardFormatter::CompileSeparatorPattern(const std::string& pattern) const
{
    return std::regex(pattern, std::regex::ECMAScript);
}

// Puts the separator between matches that touch and copies everything else unchanged, so text is
// added but never replaced.
std::string StraightforwardFormatter::DoSeparator(const std::string& text) const
{
    const bool shipped = separatorPattern_ == kWholeLinePattern || separatorPattern_ == kDigitTriplesPattern;
    // Compiling recurses too; the library refuses patterns longer than this.
    if (!shipped && separatorPattern_.size() > 1024)
        throw std::regex_error(std::regex_constants::error_complexity);
    const std::regex expression = CompileSeparatorPattern(separatorPattern_);
    // Checked before the search starts, so that a long text ends in an exception instead of
    // exhausting the stack.
    if (!shipped && text.size() > LongestSearchableText(separatorPattern_))
        throw std::regex_error(std::regex_constants::error_complexity);

    std::string result;
    std::string::const_iterator position = text.cbegin();
    auto flags = std::regex_constants::match_default;
    std::optional<std::string::const_iterator> previousGroupEnd;
    std::smatch match;
    while (std::regex_search(position, text.cend(), match, expression, flags)) {
        const auto matchStart = match[0].first;
        const auto matchEnd = match[0].second;
        result.append(position, matchStart);
        position = matchStart;
        // An empty match consumes nothing, so one character is copied by hand to move on; without
        // that the loop would find the same match forever.
        if (matchStart == matchEnd) {
            if (matchStart == text.cend())
                break;
            result += *matchStart;
            ++position;
        } else {
            // An unset optional equals no position, so the first match never gets a separator.
            // "1234567" becomes "1", " 234" and " 567".
            if (previousGroupEnd == matchStart)
                result += separator_;
            result += match.str(0);
            previousGroupEnd = matchEnd;
            position = matchEnd;
        }
        // Each turn that gets here has consumed at least one character, so the engine may look at
        // the one before the position, for instance for a word boundary.
        flags = std::regex_constants::match_prev_avail | std::regex_constants::match_not_bol;
    }
    result.append(position, text.cend());
    return result;
}

std::string StraightforwardFormatter::UndoSeparator(const std::string& text) const
{
    // An empty separator would be found at every position and erase nothing, and the loop below
    // would never end.
    if (separator_.empty())
        return text;
    std::string result = text;
    // Goes on from the place of the removal, so a separator formed across the joint remains:
    // removing "ab" from "aabb" leaves "ab".
    for (auto at = result.find(separator_); at != std::string::npos; at = result.find(separator_, at))
        result.erase(at, separator_.size());
    return result;
}

} // namespace baseline
