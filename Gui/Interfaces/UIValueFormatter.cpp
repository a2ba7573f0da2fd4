// The formatter object and its two pipelines, FormatValue and Parse.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/NumberText.h"
#include "detail/Patterns.h"
#include "detail/ScalePoint.h"
#include "detail/ScaleTexts.h"
#include "detail/ScaledReading.h"

#include <glog/logging.h>

#include <algorithm>
#include <charconv>
#include <locale>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace Quillon::Gui {
namespace {

void LogUnsupportedKind(PropertyTypes kind)
{
    LOG(ERROR) << "Unsupported property type: " << detail::KindNumber(kind) << '\n';
}

// The last step of Parse. The result is made once, of the kind converted
// to; for any other kind it is the Property made from the empty text.
template <typename Text>
Core::Property ConvertText(Text&& text, PropertyTypes kind)
{
    switch (kind) {
    case PropertyTypes::Double:
        return Core::Property(detail::ReadDouble(text));
    case PropertyTypes::Int64:
        return Core::Property(detail::ReadInt64(text));
    case PropertyTypes::String:
        return Core::Property(std::string(std::forward<Text>(text)));
    default:
        LogUnsupportedKind(kind);
        return Core::Property("");
    }
}

// Longest int64 text: "-9223372036854775808", with room to spare.
constexpr std::size_t kInt64TextSize = 24;

// Separators up to this length are put between digit groups on the stack.
constexpr std::size_t kShortSeparator = 8;

// The decimal digits of the magnitude of `value`, written from the right so
// that they end at `end`; returns where they begin.
char* MagnitudeDigits(std::int64_t value, char* end)
{
    std::uint64_t magnitude = detail::Magnitude(value);
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return end;
}

// Points up to this length and scales up to this size are put in on the
// stack.
constexpr std::size_t kShortPoint = 8;
constexpr std::int32_t kShortScale = 24;

// What ShiftIntegerLeft makes of the classic text of `value` (not 0), for
// `places` from 1 to kShortScale and a point of at most kShortPoint bytes,
// built in one buffer: the point in front of the last `places` digits (zeros
// in front of a shorter number), zeros behind it trimmed, and the point with
// them when nothing else is left.
std::string ShiftedDigits(std::int64_t value, std::size_t places, std::string_view point)
{
    char digitBuffer[kInt64TextSize];
    char* const digitsEnd = digitBuffer + sizeof digitBuffer;
    const char* const digits = MagnitudeDigits(value, digitsEnd);
    const auto digitCount = static_cast<std::size_t>(digitsEnd - digits);
    const std::size_t integerDigits = digitCount >= places ? digitCount - places : 0;
    const std::size_t padding = digitCount >= places ? 0 : places - digitCount;
    const char* fractionEnd = digitsEnd;
    while (fractionEnd != digits + integerDigits && fractionEnd[-1] == '0')
        --fractionEnd;

    char text[1 + kInt64TextSize + kShortPoint + kShortScale];
    std::size_t length = 0;
    if (value < 0)
        text[length++] = '-';
    for (std::size_t i = 0; i < integerDigits; ++i)
        text[length++] = digits[i];
    if (fractionEnd != digits + integerDigits) {
        for (const char c : point)
            text[length++] = c;
        for (std::size_t i = 0; i < padding; ++i)
            text[length++] = '0';
        for (const char* d = digits + integerDigits; d != fractionEnd; ++d)
            text[length++] = *d;
    }
    return std::string(text, length);
}

// What JoinClassicDigitTriples makes of the classic text of `value`: its
// digits in groups of three from the right, `separator` between them, the
// sign in front; written from the right into one buffer.
std::string GroupedDigits(std::int64_t value, std::string_view separator)
{
    char buffer[kInt64TextSize + 6 * kShortSeparator];
    char* const end = buffer + sizeof buffer;
    char* out = end;
    std::uint64_t magnitude = detail::Magnitude(value);
    int written = 0;
    do {
        if (written != 0 && written % 3 == 0) {
            out -= separator.size();
            std::copy(separator.begin(), separator.end(), out);
        }
        *--out = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++written;
    } while (magnitude != 0);
    if (value < 0)
        *--out = '-';
    return std::string(out, end);
}

} // namespace

UIValueFormatter::UIValueFormatter()
    : separatorPattern(detail::kWholeLinePattern)
    , scale(0)
    , useRegionalSettings(false)
{
}

// Member by member, in declaration order.
UIValueFormatter::UIValueFormatter(const UIValueFormatter& other) = default;
UIValueFormatter::~UIValueFormatter() = default;
UIValueFormatter& UIValueFormatter::operator=(const UIValueFormatter& other) = default;

std::string UIValueFormatter::FormatValue(const Core::Property& value) const
{
    const PropertyTypes kind = value.Type();
    for (const auto& [markerValue, markerText] : markerValues)
        if (markerValue.Type() == kind && markerValue.operator==(value))
            return markerText;

    // No transform of a plain UIValueFormatter can be replaced, so nothing can
    // see the texts between them: they run as direct calls, DoPrefix and
    // DoSuffix (which return their argument) not at all, and an Int64 in the
    // classic locale is written, scaled and grouped without a text per stage.
    // A derived class gets the virtual calls, stage by stage.
    const bool plain = !useRegionalSettings && typeid(*this) == typeid(UIValueFormatter);
    // The global locale is read once for the whole call, and only by the
    // paths below that decide by it.
    std::optional<std::locale> global;
    if (plain && kind == PropertyTypes::Int64)
        global.emplace();
    const bool classic = global && detail::IsClassic(*global);
    const detail::IntegerPunct* punct = global && !classic ? detail::StandardIntegerPunct(*global) : nullptr;
    if (punct != nullptr) {
        // As below, under a locale whose integer texts follow from its
        // punctuation: the stream form, DoScale's ungrouping and point, and
        // the digit groups by that locale's digit class.
        std::string text;
        if (scale == 0) {
            text = detail::StreamForm(value.GetInt64(), *punct);
        } else {
            // DoScale ungroups the stream form; as the group separator of
            // such punctuation is never a digit or a sign, that leaves the
            // plain decimal form.
            char ungroupedText[kInt64TextSize];
            const char* const written =
                std::to_chars(ungroupedText, ungroupedText + sizeof ungroupedText, value.GetInt64()).ptr;
            const std::string_view ungrouped(ungroupedText, static_cast<std::size_t>(written - ungroupedText));
            const std::string_view point =
                scalePoint.empty() ? std::string_view(&punct->decimalPoint, 1) : std::string_view(scalePoint);
            text = detail::ScaleIntegerText(ungrouped, scale, point);
        }
        if (separatorPattern == detail::kWholeLinePattern)
            return text;
        if (separatorPattern == detail::kDigitTriplesPattern)
            return detail::JoinDigitTriples(text, separator, *punct->ctype);
        return UIValueFormatter::DoSeparator(text);
    }
    if (classic) {
        const std::int64_t integer = value.GetInt64();
        // No scale to apply (DoScale leaves "0" as it is) and the groups of
        // the sample-rate pattern.
        if ((scale == 0 || integer == 0) && separatorPattern == detail::kDigitTriplesPattern &&
            separator.size() <= kShortSeparator)
            return GroupedDigits(integer, separator);
        // The scale of the bit-rate preset, and a separator pattern that
        // leaves the text as it is.
        if (scale > 0 && scale <= kShortScale && integer != 0 && separatorPattern == detail::kWholeLinePattern) {
            const std::string_view point = scalePoint.empty() ? detail::kScaleDot : scalePoint;
            if (point.size() <= kShortPoint)
                return ShiftedDigits(integer, static_cast<std::size_t>(scale), point);
        }
        char digits[kInt64TextSize];
        const char* const written = std::to_chars(digits, digits + sizeof digits, integer).ptr;
        // DoScale of an Int64, which the classic locale does not group.
        std::string scaled =
            detail::ScaleIntegerText(std::string_view(digits, static_cast<std::size_t>(written - digits)), scale,
                                     scalePoint.empty() ? std::string_view(detail::kScaleDot) : std::string_view(scalePoint));
        if (separatorPattern == detail::kDigitTriplesPattern)
            return detail::JoinClassicDigitTriples(scaled, separator);
        if (separatorPattern == detail::kWholeLinePattern)
            return scaled;
        return UIValueFormatter::DoSeparator(scaled);
    }
    // DoScale returns a String's text as it is, and logs nothing for it.
    if (plain && kind == PropertyTypes::String)
        return UIValueFormatter::DoSeparator(value.GetString());

    std::string text;
    switch (kind) {
    case PropertyTypes::Double:
        text = useRegionalSettings ? detail::LexicalForm(value.GetDouble()) : detail::StreamForm(value.GetDouble());
        break;
    case PropertyTypes::Int64:
        text = useRegionalSettings ? detail::LexicalForm(value.GetInt64()) : detail::StreamForm(value.GetInt64());
        break;
    case PropertyTypes::String:
        text = value.GetString();
        break;
    default:
        LogUnsupportedKind(kind);
        break;
    }

    if (useRegionalSettings)
        return text;
    if (plain)
        return UIValueFormatter::DoSeparator(UIValueFormatter::DoScale(text, kind));
    // Each transform's text is built straight from the one before, without
    // assigning over it; a nested one lives to the end of its statement.
    const std::string separated = DoSeparator(DoScale(text, kind));
    return DoSuffix(DoPrefix(separated));
}

Core::Property UIValueFormatter::Parse(const std::string& text, PropertyTypes kind) const
{
    for (const auto& [preparsedText, preparsedValue] : preparsedValues)
        if (preparsedText == text)
            return preparsedValue;

    if (useRegionalSettings)
        return ConvertText(text, kind);
    if (typeid(*this) == typeid(UIValueFormatter)) {
        // As in FormatValue: direct calls, without UndoSuffix and UndoPrefix,
        // which return their argument. An Int64 text in the classic locale is
        // read once, separators skipped, straight into the value that
        // UndoScale would write and the conversion read back.
        // The character that UndoScale's first reading takes as the decimal
        // mark of an Int64 text, where that reading can be followed here:
        // "." in the classic locale, otherwise from the global locale's
        // punctuation, read once for the call.
        const auto int64TextPoint = [this, &text]() -> std::optional<char> {
            const std::locale global;
            if (detail::IsClassic(global))
                return '.';
            const detail::IntegerPunct* punct = detail::StandardIntegerPunct(global);
            if (punct == nullptr || separator.find(punct->decimalPoint) != std::string::npos ||
                separator.find(punct->thousandsSeparator) != std::string::npos)
                return std::nullopt;
            // UndoScale's point rule: where the scale's point is the group
            // separator, that point may stand for the decimal mark.
            const detail::LocaleMarks marks =
                detail::MarksOf(punct->decimalPoint, punct->thousandsSeparator, punct->grouping);
            if (detail::ReadsPointAsDecimalMark(marks, scale, scalePoint, text))
                return punct->thousandsSeparator;
            return punct->decimalPoint;
        };
        if (kind == PropertyTypes::Int64 && scale >= 0) {
            if (const auto point = int64TextPoint()) {
                std::int64_t value = 0;
                bool read = false;
                // A digit as the separator is removed before the digits are
                // read, which skipping it while reading would not do.
                if (separator.empty()) {
                    read = detail::ReadClassicScaledInt64<false>(text, scale, *point, '\0', value);
                } else if (separator.size() == 1 && !(separator.front() >= '0' && separator.front() <= '9')) {
                    read = detail::ReadClassicScaledInt64<true>(text, scale, *point, separator.front(), value);
                    // UndoScale reads a text that was nothing but separators as "0".
                    if (!read && text.find_first_not_of(separator.front()) == std::string::npos)
                        return Core::Property(std::int64_t{0});
                } else {
                    const std::string withoutSeparators = UIValueFormatter::UndoSeparator(text);
                    read = detail::ReadClassicScaledInt64<false>(withoutSeparators, scale, *point, '\0', value);
                }
                if (read)
                    return Core::Property(value);
            }
        }
        std::string withoutSeparators = UIValueFormatter::UndoSeparator(text);
        // UndoScale returns a String's text as it is, and logs nothing for it.
        if (kind == PropertyTypes::String)
            return Core::Property(std::move(withoutSeparators));
        return ConvertText(UIValueFormatter::UndoScale(withoutSeparators, kind), kind);
    }
    // Each transform's text is built straight from the one before, without
    // assigning over it; a nested one lives to the end of its statement.
    const std::string withoutSeparators = UndoSeparator(UndoPrefix(UndoSuffix(text)));
    return ConvertText(UndoScale(withoutSeparators, kind), kind);
}

void UIValueFormatter::AddMarkerValue(const Core::Property& value, const std::string& text)
{
    markerValues.emplace_back(value, text);
}

void UIValueFormatter::AddPreparsedValue(const std::string& text, const Core::Property& value)
{
    preparsedValues.emplace_back(text, value);
}

void UIValueFormatter::SetScale(std::int32_t newScale, const std::string& point)
{
    scale = newScale;
    scalePoint = point;
}

std::string UIValueFormatter::GetScale(std::int32_t* scaleOut) const
{
    if (scaleOut != nullptr)
        *scaleOut = scale;
    return scalePoint;
}

void UIValueFormatter::SetSeparator(const std::string& pattern, const std::string& newSeparator)
{
    separatorPattern = pattern;
    separator = newSeparator;
}

std::string UIValueFormatter::GetSeparator(std::string* patternOut) const
{
    if (patternOut != nullptr)
        *patternOut = separatorPattern;
    return separator;
}

void UIValueFormatter::UseRegionalSettings(bool use)
{
    useRegionalSettings = use;
}

bool UIValueFormatter::AreRegionalSettingsUsed() const
{
    return useRegionalSettings;
}

std::string UIValueFormatter::DoSuffix(const std::string& text) const
{
    return text;
}

std::string UIValueFormatter::UndoSuffix(const std::string& text) const
{
    return text;
}

std::string UIValueFormatter::DoPrefix(const std::string& text) const
{
    return text;
}

std::string UIValueFormatter::UndoPrefix(const std::string& text) const
{
    return text;
}

} // namespace Quillon::Gui
