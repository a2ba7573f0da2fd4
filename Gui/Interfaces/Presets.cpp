// The two ready-made formatters.

#include <Gui/Interfaces/UIValueFormatter.h>

#include "detail/Separator.h"

#include <memory>

namespace Quillon::Gui {

UIValueFormatter* CreateBitrateUIValueFormatter()
{
    auto formatter = std::make_unique<UIValueFormatter>();
    formatter->SetScale(3, ".");
    // An empty field stays empty instead of reading as 0 bit/s.
    formatter->AddPreparsedValue("", Core::Property(""));
    return formatter.release();
}

UIValueFormatter* CreateSampleRateUIValueFormatter()
{
    auto formatter = std::make_unique<UIValueFormatter>();
    formatter->SetSeparator(std::string(detail::kDigitTriplesPattern), " ");
    return formatter.release();
}

} // namespace Quillon::Gui
