// DoScale and UndoScale: the scale stage (detail/Scale.h) as a derived class
// sees and replaces it, with the helpers a derived class's transforms call.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/Call.h"
#include "detail/FixedDecimals.h"
#include "detail/NumberReading.h"
#include "detail/Scale.h"

#include <new>

namespace Quillon::Gui {

// Each method here pairs this formatter with the running call and hands the text to the scale
// stage. DoScale and UndoScale are the overridable steps, while ScaleWithDecimals and CutsDigits
// serve overrides: FixedDecimalsFormatter shows its places through the first, StrictReading
// refuses texts through the second.
std::string UIValueFormatter::DoScale(const std::string& text, PropertyTypes kind) const
{
    const detail::Call call(*this, detail::Call::Running());
    return detail::ScaleText(text, kind, call);
}

std::string UIValueFormatter::UndoScale(const std::string& text, PropertyTypes kind) const
{
    const detail::Call call(*this, detail::Call::Running());
    return detail::UnscaleText(text, kind, call);
}

std::string UIValueFormatter::ScaleWithDecimals(const std::string& text, PropertyTypes kind,
                                                std::int32_t decimals) const
{
    const detail::Call call(*this, detail::Call::Running());
    // Other kinds have no decimals to fix, so they leave before the limit on places is checked and
    // cannot throw for it.
    if (kind != PropertyTypes::Int64 && kind != PropertyTypes::Double)
        return detail::ScaleText(text, kind, call);
    const auto places = static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
    if (places > detail::kMostShiftedZeros)
        throw std::bad_alloc();
    const detail::NumberLocale& numbers = call.Numbers();
    // The value itself where `text` is the one written for it: its six
    // digits would show digits the value does not have.
    const Core::Property* value = nullptr;
    // The value stands in only if this same formatter is running, the kind matches and the text is
    // unchanged; a text altered by an override is read as it stands. With 2 decimals at scale 0,
    // 1234567.0 gives "1234567.00", where its text "1.23457e+06" would give "1234570.00".
    if (const detail::Formatted* formatted = call.GetFormatted();
        formatted != nullptr && formatted->formatter == this && formatted->value->Type() == kind &&
        *formatted->numberText == text)
        value = formatted->value;
    if (kind == PropertyTypes::Int64) {
        std::int64_t number = 0;
        if (value != nullptr)
            number = value->GetInt64();
        else if (!detail::LexicalReadInt64(text, numbers.Locale(), number))
            return detail::ScaleText(text, kind, call);
        return detail::FixedInt64(number, scale, scalePoint, places, numbers);
    }
    double number = 0;
    if (value != nullptr)
        number = value->GetDouble();
    else if (!detail::TryReadDouble(text, numbers, number))
        return detail::ScaleText(text, kind, call);
    // An empty result means the number has no fixed form here, such as an infinity, so the
    // ordinary scaling below shows it.
    if (auto fixed = detail::FixedDouble(number, scale, scalePoint, places, numbers))
        return *std::move(fixed);
    return detail::ScaleText(text, kind, call);
}

bool UIValueFormatter::CutsDigits(const std::string& text, std::int32_t places) const
{
    const detail::Call call(*this, detail::Call::Running());
    return detail::CutsDigits(text, places, call);
}

} // namespace Quillon::Gui
