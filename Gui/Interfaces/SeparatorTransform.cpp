// DoSeparator and UndoSeparator: the separator stage (detail/Separator.h) as
// a derived class sees and replaces it.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/Call.h"
#include "detail/Separator.h"
#include "detail/StageText.h"

namespace Quillon::Gui {

std::string UIValueFormatter::DoSeparator(const std::string& text) const
{
    const detail::Call call(*this, detail::Call::Running());
    detail::BorrowedText borrowed(text);
    return detail::SeparateMatches(borrowed, call);
}

std::string UIValueFormatter::UndoSeparator(const std::string& text) const
{
    return detail::RemoveSeparator(text, separator);
}

} // namespace Quillon::Gui
