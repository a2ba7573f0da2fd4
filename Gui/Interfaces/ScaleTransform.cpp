// DoScale and UndoScale: the scale stage (detail/Scale.h) as a derived class
// sees and replaces it, with the helpers a derived class's transforms call.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/FixedDecimals.h"
#include "detail/NumberReading.h"
#include "detail/Scale.h"

#include <new>

namespace Quillon::Gui {

std::string UIValueFormatter::DoScale(const std::string& text, PropertyTypes kind) const
{
    return detail::ScaleText(text, kind, scale, scalePoint, nullptr);
}

std::string UIValueFormatter::UndoScale(const std::string& text, PropertyTypes kind) const
{
    return detail::UnscaleText(text, kind, scale, scalePoint, nullptr);
}

std::string UIValueFormatter::ScaleWithDecimals(const std::string& text, PropertyTypes kind,
                                                std::int32_t decimals) const
{
    if (kind != PropertyTypes::Int64 && kind != PropertyTypes::Double)
        return detail::ScaleText(text, kind, scale, scalePoint, nullptr);
    const auto places = static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
    if (places > detail::kMostShiftedZeros)
        throw std::bad_alloc();
    return detail::WithNumbers(nullptr, [&](const detail::NumberLocale& numbers) {
        // The value itself where `text` is the one written for it: its six
        // digits would show digits the value does not have.
        const Core::Property* value = nullptr;
        if (const detail::PipelineLocale* call = detail::CurrentPipelineLocale()) {
            const detail::PipelineLocale::Formatted& formatted = call->GetFormatted();
            if (formatted.formatter == this && formatted.value->Type() == kind && *formatted.numberText == text)
                value = formatted.value;
        }
        if (kind == PropertyTypes::Int64) {
            std::int64_t number = 0;
            if (value != nullptr)
                number = value->GetInt64();
            else if (!detail::LexicalReadInt64(text, numbers.Locale(), number))
                return detail::ScaleText(text, kind, scale, scalePoint, &numbers);
            return detail::FixedInt64(number, scale, scalePoint, places, numbers);
        }
        double number = 0;
        if (value != nullptr)
            number = value->GetDouble();
        else if (!detail::TryReadDouble(text, numbers, number))
            return detail::ScaleText(text, kind, scale, scalePoint, &numbers);
        if (auto fixed = detail::FixedDouble(number, scale, scalePoint, places, numbers))
            return *std::move(fixed);
        return detail::ScaleText(text, kind, scale, scalePoint, &numbers);
    });
}

bool UIValueFormatter::CutsDigits(const std::string& text, std::int32_t places) const
{
    return detail::WithNumbers(nullptr, [&](const detail::NumberLocale& numbers) {
        return detail::CutsDigits(text, scale, scalePoint, places, numbers);
    });
}

} // namespace Quillon::Gui
