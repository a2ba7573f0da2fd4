/*
 * Exits with 0 when the library's factory returns a formatter and with 1 when it returns null.
 */
#include <Gui/Interfaces/UIValueFormatter.h>

#include <memory>

int main()
{
    std::unique_ptr<Quillon::Gui::UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    return bitrate ? 0 : 1;
}
