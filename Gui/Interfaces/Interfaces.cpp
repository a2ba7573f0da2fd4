// The few operations the exported interfaces implement themselves. Defining
// the destructors here also gives every interface one home for its vtable and
// type information, so a dynamic_cast between modules agrees on the type.

#include <Gui/Interfaces/IPlaybackControlPanelEventObserver.h>
#include <Gui/Interfaces/IPlaylistEventObserver.h>
#include <Gui/Interfaces/ISettingsWidget.h>
#include <Gui/Interfaces/ISettingsWidgetFormat.h>
#include <Gui/Interfaces/ISettingsWidgetFormatNotificationSink.h>
#include <Gui/Interfaces/ISettingsWidgetNotificationSink.h>
#include <Gui/Interfaces/IUiHelper.h>
#include <Gui/Interfaces/IUiHelperFormat.h>

namespace Quillon::Gui {

// The copy-assignments of the reference-counted interfaces are written out:
// with a virtual base, an implicitly defined one may assign the shared
// IRefCountable once for every path that leads to it. Each of these assigns it
// exactly once and ignores what it returns.

ISettingsWidget& ISettingsWidget::operator=(const ISettingsWidget& other)
{
    IRefCountable::operator=(other);
    return *this;
}

ISettingsWidget::~ISettingsWidget() = default;

// ISettingsWidget is the only path to IRefCountable here, and its assignment
// takes care of it.
ISettingsWidgetFormat& ISettingsWidgetFormat::operator=(const ISettingsWidgetFormat& other)
{
    ISettingsWidget::operator=(other);
    return *this;
}

ISettingsWidgetFormat::~ISettingsWidgetFormat() = default;

ISettingsWidgetNotificationSink::~ISettingsWidgetNotificationSink() = default;

ISettingsWidgetFormatNotificationSink::~ISettingsWidgetFormatNotificationSink() = default;

IUiHelper& IUiHelper::operator=(const IUiHelper& other)
{
    IRefCountable::operator=(other);
    return *this;
}

IUiHelper::~IUiHelper() = default;

IUiHelperFormat& IUiHelperFormat::operator=(const IUiHelperFormat& other)
{
    IRefCountable::operator=(other);
    return *this;
}

IUiHelperFormat::~IUiHelperFormat() = default;

IPlaylistEventObserver::~IPlaylistEventObserver() = default;

IPlaybackControlPanelEventObserver::~IPlaybackControlPanelEventObserver() = default;

} // namespace Quillon::Gui
