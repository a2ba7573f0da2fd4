// The formatter object and its two pipelines, FormatValue and Parse.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/NumberText.h"
#include "detail/Patterns.h"
#include "detail/ScaleTexts.h"

#include <glog/logging.h>

#include <charconv>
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

// The longest typed text whose separators are taken out on the stack.
constexpr std::size_t kShortText = 64;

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
    if (plain && kind == PropertyTypes::Int64 && detail::GlobalLocaleIsClassic()) {
        char digits[kInt64TextSize];
        const char* const written = std::to_chars(digits, digits + sizeof digits, value.GetInt64()).ptr;
        std::string_view number(digits, static_cast<std::size_t>(written - digits));
        // DoScale of an Int64, which the classic locale does not group.
        std::string scaled;
        if (scale != 0 && number != detail::kScaleZero) {
            if (scale > 0) {
                scaled = detail::ShiftIntegerLeft(number, static_cast<std::size_t>(scale),
                                                  scalePoint.empty() ? detail::kScaleDot : scalePoint);
            } else {
                scaled.assign(number);
                scaled.append(static_cast<std::size_t>(-static_cast<std::int64_t>(scale)), detail::kScaleZero.front());
            }
            number = scaled;
        }
        if (separatorPattern == detail::kWholeLinePattern)
            return scaled.empty() ? std::string(number) : scaled;
        if (separatorPattern == detail::kDigitTriplesPattern)
            return detail::JoinClassicDigitTriples(number, separator);
        return UIValueFormatter::DoSeparator(scaled.empty() ? std::string(number) : scaled);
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
        if (kind == PropertyTypes::Int64 && scale >= 0 && detail::GlobalLocaleIsClassic()) {
            char kept[kShortText];
            std::string_view number = text;
            std::string withoutSeparators;
            if (separator.size() == 1 && text.size() <= sizeof kept) {
                std::size_t length = 0;
                for (const char c : text)
                    if (c != separator.front())
                        kept[length++] = c;
                number = std::string_view(kept, length);
            } else if (!separator.empty()) {
                withoutSeparators = UIValueFormatter::UndoSeparator(text);
                number = withoutSeparators;
            }
            // UndoScale reads an empty text as "0".
            if (number.empty())
                return Core::Property(std::int64_t{0});
            if (const auto value = detail::ClassicScaledInt64(number, scale))
                return Core::Property(*value);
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
