#pragma once

#include <Gui/Interfaces/Export.h>
#include <Gui/Interfaces/ISettingsWidgetNotificationSink.h>
#include <Quillon/Core/Property.h>
#include <Quillon/IRefCountable.h>

#include <string>

namespace Quillon::Gui {

/// A control on a settings page that shows and edits the value of one
/// parameter. The control is described in key/value form with the texts below
/// (KEY_PARAMETER_ID, KEY_CONTROL_TYPE_ID with one of the CONTROL_TYPE_ texts,
/// KEY_LABEL_LID, ...). Its life is governed by the reference count: the
/// destructor is protected, and Release ends the object through IRefCountable.
class GUIINT_EXPORT ISettingsWidget : public virtual IRefCountable {
public:
    /// @name Texts for describing a control
    /// They exist while the library is loaded; the library never reads them
    /// itself.
    /// @{
    // One line a text, its comment beside it.
    // clang-format off
    static const std::string HAS_ADVANCED_SETTINGS;      ///< "hasAdvancedSettings": flag, the widget has advanced settings.
    static const std::string KEY_PARAMETER_ID;           ///< "parameterId": key, the identifier of the parameter.
    static const std::string KEY_CONTROL_TYPE_ID;        ///< "controlTypeId": key, the type of control, one of the CONTROL_TYPE_ texts.
    static const std::string KEY_LABEL_LID;              ///< "labelLid": key, the identifier of the label (see IUiHelper::GetLocalizedText).
    static const std::string CONTROL_TYPE_COMBO;         ///< "combo": control type, a combo box.
    static const std::string CONTROL_TYPE_SPIN;          ///< "spin": control type, a spin box.
    static const std::string CONTROL_TYPE_EDIT;          ///< "edit": control type, a line edit.
    static const std::string CONTROL_TYPE_SLIDER;        ///< "slider": control type, a slider.
    static const std::string CONTROL_TYPE_CHECKBOX;      ///< "checkbox": control type, a check box.
    static const std::string CONTROL_SLIDER_LABEL_RIGHT; ///< "slider_label_right": slider option, the label stands to the right.
    // clang-format on
    /// @}

    /// Sets the object up as a settings widget; there is no state.
    ISettingsWidget() = default;
    /// Copies nothing: the interface holds no state.
    ISettingsWidget(const ISettingsWidget&) = default;
    /// Assigns the IRefCountable part once; the counts stay each object's own.
    ISettingsWidget& operator=(const ISettingsWidget& other);

    /// @name Operations, in the order of their virtual slots
    /// @{

    /// Sets one entry of the control's description, e.g. KEY_CONTROL_TYPE_ID to CONTROL_TYPE_SPIN.
    virtual void SetDescription(const std::string& key, const std::string& value) = 0;
    /// The entry of the description stored under `key`; empty when there is none.
    virtual std::string GetDescription(const std::string& key) const = 0;
    /// Shows `value`; a change made this way is not reported to the sink.
    virtual void SetValue(const Core::Property& value) = 0;
    /// The value the control holds now: the one set last, or the one read from
    /// the user's last finished edit. Text still being typed, or text that did
    /// not read as a value, does not count.
    virtual Core::Property GetValue() const = 0;
    /// Lets the user edit the control, or greys it out.
    virtual void SetEnabled(bool enabled) = 0;
    /// Whether the user may edit the control.
    virtual bool IsEnabled() const = 0;
    /// Shows or hides the control, e.g. when advanced settings are folded away.
    virtual void SetVisible(bool visible) = 0;
    /// Whether the control is meant to be shown (the last SetVisible); a hidden
    /// page around it does not change the answer.
    virtual bool IsVisible() const = 0;
    /// The height in pixels the control needs in the page layout.
    virtual int GetPreferredHeight() const = 0;
    /// Where user edits are reported; null disconnects. The sink is not owned.
    virtual void SetNotificationSink(ISettingsWidgetNotificationSink* sink) = 0;
    /// @}

protected:
    /// Destroys the object. Overrides the destructor of IRefCountable, so
    /// ending the object through that base destroys all of it.
    ~ISettingsWidget() override;
};

} // namespace Quillon::Gui
