#pragma once

#include <Gui/Interfaces/Export.h>
#include <Gui/Interfaces/ISettingsWidget.h>
#include <Gui/Interfaces/ISettingsWidgetFormatNotificationSink.h>

#include <string>

namespace Quillon::Gui {

/// A settings widget whose parameter belongs to an output format (a codec's bit
/// rate, a container's option): its choices and ranges follow the format, and
/// some edits switch the format itself. ISettingsWidget is a virtual base, so
/// the object still carries one IRefCountable.
class GUIINT_EXPORT ISettingsWidgetFormat : public virtual ISettingsWidget {
public:
    /// Sets the object up as an instance of the interface; there is no state.
    ISettingsWidgetFormat() = default;
    /// Copies nothing: the interface holds no state.
    ISettingsWidgetFormat(const ISettingsWidgetFormat&) = default;
    /// Assigns through ISettingsWidget, so the IRefCountable part is assigned
    /// once.
    ISettingsWidgetFormat& operator=(const ISettingsWidgetFormat& other);

    /// @name Operations, in the order of their virtual slots
    /// @{

    /// Sets the output format whose parameter the widget edits; the widget adapts its choices to it.
    virtual void SetFormatId(const std::string& formatId) = 0;
    /// The output format set last; empty before the first SetFormatId.
    virtual std::string GetFormatId() const = 0;
    /// Where format switches are reported; null disconnects. The sink is not owned.
    virtual void SetFormatNotificationSink(ISettingsWidgetFormatNotificationSink* sink) = 0;
    /// @}

protected:
    /// Destroys the object. Overrides the destructor of IRefCountable, so
    /// ending the object through that base destroys all of it.
    ~ISettingsWidgetFormat() override;
};

} // namespace Quillon::Gui
