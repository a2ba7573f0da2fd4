// The formatter object and its two pipelines, FormatValue and Parse.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/Call.h"
#include "detail/NumberReading.h"
#include "detail/Scale.h"
#include "detail/Separator.h"
#include "detail/StageText.h"
#include "detail/TextForms.h"

#include <glog/logging.h>

#include <typeinfo>
#include <utility>

namespace Quillon::Gui {
namespace {

void LogUnsupportedKind(PropertyTypes kind)
{
    LOG(ERROR) << "Unsupported property type: " << detail::KindNumber(kind) << '\n';
}

// The first stage of FormatValue: the value's number text, the stream form
// or, with regional settings, the lexical form. Another kind is logged and
// gives the empty text. The call's locale is taken only for a number.
std::string NumberText(const Core::Property& value, bool lexical, const detail::Call& call)
{
    switch (value.Type()) {
    case PropertyTypes::Double:
        return lexical ? detail::LexicalForm(value.GetDouble(), call.Numbers())
                       : detail::StreamForm(value.GetDouble(), call.Numbers());
    case PropertyTypes::Int64:
        return lexical ? detail::LexicalForm(value.GetInt64(), call.Numbers())
                       : detail::StreamForm(value.GetInt64(), call.Numbers());
    case PropertyTypes::String:
        return value.GetString();
    default:
        LogUnsupportedKind(value.Type());
        return {};
    }
}

// The last stage of Parse. The result is made once, of the kind converted
// to; for any other kind it is the Property made from the empty text. A
// text the caller owns is moved into a String result, and only there.
template <typename Text>
Core::Property ConvertText(Text&& text, PropertyTypes kind, const detail::Call& call)
{
    switch (kind) {
    case PropertyTypes::Double:
        return Core::Property(detail::ReadDouble(text, call.Numbers()));
    case PropertyTypes::Int64:
        return Core::Property(detail::ReadInt64(text, call.Numbers()));
    case PropertyTypes::String:
        return Core::Property(std::string(std::forward<Text>(text)));
    default:
        LogUnsupportedKind(kind);
        return Core::Property("");
    }
}

} // namespace

UIValueFormatter::UIValueFormatter() : separatorPattern(detail::kWholeLinePattern), scale(0), useRegionalSettings(false)
{
}

// Member by member, in declaration order.
UIValueFormatter::UIValueFormatter(const UIValueFormatter& other) = default;
UIValueFormatter::~UIValueFormatter() = default;
UIValueFormatter& UIValueFormatter::operator=(const UIValueFormatter& other) = default;

// marker lookup -> number text -> DoScale -> DoSeparator -> DoPrefix -> DoSuffix
std::string UIValueFormatter::FormatValue(const Core::Property& value) const
{
    const PropertyTypes kind = value.Type();
    for (const auto& [markerValue, markerText] : markerValues)
        if (markerValue.Type() == kind && markerValue.operator==(value))
            return markerText;

    if (useRegionalSettings) {
        if (kind == PropertyTypes::String)
            return value.GetString();
        const detail::Call call(*this);
        return NumberText(value, true, call);
    }
    // A derived class may replace any transform: each gets its text through
    // the virtual call, and the library's own read the locale of this call,
    // the running one. A nested text lives to the end of its statement.
    if (typeid(*this) != typeid(UIValueFormatter)) {
        detail::Call call(*this);
        const detail::RunningCall running(call);
        const std::string number = NumberText(value, false, call);
        const detail::Formatted formatted{this, &value, &number};
        call.SetFormatted(formatted);
        const std::string separated = DoSeparator(DoScale(number, kind));
        return DoSuffix(DoPrefix(separated));
    }
    // The stages of the derived formatter's pipeline above, as direct calls:
    // nothing can see the texts between them. DoScale returns a String's
    // text as it is, which the separator stage reads where it stands (under
    // the default pattern it gives it back as it is); an Int64 goes to the
    // scale stage as a number. DoPrefix and DoSuffix return their argument.
    if (kind == PropertyTypes::String) {
        if (detail::IsPattern(separatorPattern, detail::kWholeLinePattern))
            return value.GetString();
        const detail::Call call(*this);
        detail::BorrowedText text(value.GetString());
        return detail::SeparateMatches(text, call);
    }
    const detail::Call call(*this, detail::Call::TakeLocaleNow{});
    detail::StageText scaled;
    if (kind == PropertyTypes::Int64)
        detail::ScaleInt64(value.GetInt64(), call, scaled);
    else
        scaled.Assign(detail::ScaleText(NumberText(value, false, call), kind, call));
    return detail::SeparateMatches(scaled, call);
}

// preparsed lookup -> UndoSuffix -> UndoPrefix -> UndoSeparator -> UndoScale -> conversion
Core::Property UIValueFormatter::Parse(const std::string& text, PropertyTypes kind) const
{
    for (const auto& [preparsedText, preparsedValue] : preparsedValues)
        if (preparsedText == text)
            return preparsedValue;

    if (useRegionalSettings) {
        if (kind == PropertyTypes::String)
            return Core::Property(text);
        const detail::Call call(*this);
        return ConvertText(text, kind, call);
    }
    if (typeid(*this) != typeid(UIValueFormatter)) {
        detail::Call call(*this);
        const detail::RunningCall running(call);
        const std::string withoutSeparators = UndoSeparator(UndoPrefix(UndoSuffix(text)));
        return ConvertText(UndoScale(withoutSeparators, kind), kind, call);
    }
    // UndoScale returns a String's text as it is, and no stage of a String
    // reads the locale.
    if (kind == PropertyTypes::String)
        return Core::Property(detail::RemoveSeparator(text, separator));
    const detail::Call call(*this);
    // Direct calls, without UndoSuffix and UndoPrefix, which return their
    // argument. For an Int64 the separator stage hands its text over
    // unwritten, and the scale stage reads the number its text would be read
    // as, where the library writes that text itself: where the streams
    // decide, that text need not read back (a locale that groups with "-").
    const detail::NumberLocale& numbers = call.Numbers();
    if (kind == PropertyTypes::Int64 && (numbers.IsClassic() || numbers.WritingPunct() != nullptr))
        return Core::Property(detail::ReadScaledInt64(detail::SeparatedText(text, call), call));
    const std::string withoutSeparators = detail::RemoveSeparator(text, separator);
    return ConvertText(detail::UnscaleText(withoutSeparators, kind, call), kind, call);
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
