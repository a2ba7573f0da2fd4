// DoScale and UndoScale: the scale stage (detail/Scale.h) as a derived class
// sees and replaces it.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/Scale.h"

namespace Quillon::Gui {

std::string UIValueFormatter::DoScale(const std::string& text, PropertyTypes kind) const
{
    return detail::ScaleText(text, kind, scale, scalePoint, nullptr);
}

std::string UIValueFormatter::UndoScale(const std::string& text, PropertyTypes kind) const
{
    return detail::UnscaleText(text, kind, scale, scalePoint, nullptr);
}

} // namespace Quillon::Gui
