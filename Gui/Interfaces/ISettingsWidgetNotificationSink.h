#pragma once

#include <Gui/Interfaces/Export.h>
#include <Quillon/Core/Property.h>

#include <string>

namespace Quillon::Gui {

/// Receives what a user does in an ISettingsWidget. The widget does not own its
/// sink; whoever connects the two keeps the sink alive while it is connected.
class GUIINT_EXPORT ISettingsWidgetNotificationSink {
public:
    /// Sets the object up as an instance of the interface; there is no state.
    ISettingsWidgetNotificationSink() = default;
    /// Copies nothing: the interface holds no state.
    ISettingsWidgetNotificationSink(const ISettingsWidgetNotificationSink&) = default;
    /// Assigns nothing (the interface holds no state); returns this object.
    ISettingsWidgetNotificationSink& operator=(const ISettingsWidgetNotificationSink&) = default;

    /// Destroys the sink. Declared before the operation, so it takes the first slot.
    virtual ~ISettingsWidgetNotificationSink();

    /// The user changed the value of the parameter `parameterId` to `value`.
    virtual void OnValueChanged(const std::string& parameterId, const Core::Property& value) = 0;
};

} // namespace Quillon::Gui
