#pragma once

#include <Gui/Interfaces/Export.h>

#include <string>

namespace Quillon::Gui {

/// Receives the format-level notifications of an ISettingsWidgetFormat. The
/// widget does not own its sink; whoever connects the two keeps the sink alive
/// while it is connected.
class GUIINT_EXPORT ISettingsWidgetFormatNotificationSink {
public:
    /// Sets the object up as an instance of the interface; there is no state.
    ISettingsWidgetFormatNotificationSink() = default;
    /// Copies nothing: the interface holds no state.
    ISettingsWidgetFormatNotificationSink(const ISettingsWidgetFormatNotificationSink&) = default;
    /// Assigns nothing (the interface holds no state); returns this object.
    ISettingsWidgetFormatNotificationSink& operator=(const ISettingsWidgetFormatNotificationSink&) = default;

    /// Destroys the sink. Declared before the operation, so it takes the first slot.
    virtual ~ISettingsWidgetFormatNotificationSink();

    /// An edit in the widget switched the output format to `formatId`; the
    /// widgets of the other parameters of the format have to be set up anew.
    virtual void OnFormatChanged(const std::string& formatId) = 0;
};

} // namespace Quillon::Gui
