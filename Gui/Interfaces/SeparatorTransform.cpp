// DoSeparator and UndoSeparator: the separator stage (detail/Separator.h) as
// a derived class sees and replaces it.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/Separator.h"
#include "detail/StageText.h"

namespace Quillon::Gui {

std::string UIValueFormatter::DoSeparator(const std::string& text) const
{
    detail::BorrowedText borrowed(text);
    return detail::JoinGroups(borrowed, separatorPattern, separator, nullptr);
}

std::string UIValueFormatter::UndoSeparator(const std::string& text) const
{
    return detail::RemoveSeparator(text, separator);
}

} // namespace Quillon::Gui
