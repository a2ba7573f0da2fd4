// The formatter object and its two pipelines, FormatValue and Parse.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/NumberText.h"
#include "detail/Patterns.h"

#include <glog/logging.h>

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
