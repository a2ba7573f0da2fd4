#pragma once

#include "RefCounted.h"

#include <Gui/Interfaces/ISettingsWidget.h>
#include <Gui/Interfaces/ISettingsWidgetNotificationSink.h>
#include <Gui/Interfaces/IUiHelper.h>
#include <Gui/Interfaces/IUiHelperFormat.h>
#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QValidator>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qtsettings {

// A control's description: KEY_PARAMETER_ID, KEY_LABEL_LID,
// KEY_CONTROL_TYPE_ID and whatever else the page puts there.
using Description = std::map<std::string, std::string>;

// Description key of this program: "true" makes a combo box editable, so the
// user may type a value that is not in the list.
inline const std::string KEY_EDITABLE = "editable";

// Accepts exactly the texts that `reads` accepts and never refuses a
// keystroke: a text that does not read (yet) is Intermediate, so "44 " on the
// way to "44 100" can be typed.
class ReadableTextValidator : public QValidator {
public:
    ReadableTextValidator(std::function<bool(const std::string&)> reads, QObject* parent)
        : QValidator(parent), reads_(std::move(reads))
    {
    }
    State validate(QString& input, int& position) const override;

private:
    std::function<bool(const std::string&)> reads_;
};

// A line edit that reports the end of an edit: Enter, or the focus leaving.
// QLineEdit's editingFinished stays silent for text its validator does not
// accept, and that is exactly the text a control has to mark as wrong.
class FinishingLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onFinished;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// What the settings controls of the page share: the reference count, the
// description, the label, the value with its kind, the sink, and reading and
// showing values through the page's IUiHelperFormat.
//
// The control owns its label and field widgets. The page puts them in its
// layout, which makes them Qt children of the page: whichever goes first, the
// control or the page, deletes them, and the other one finds them gone (the
// control watches them through QPointer). Until then all operations keep
// working on the stored value.
class SettingControl : public RefCounted, public Quillon::Gui::ISettingsWidget {
public:
    QLabel* Label() const { return label_; }
    QWidget* Field() const { return field_; }
    // What was wrong with the text the user entered last, in plain words;
    // empty when it was read (or nothing was entered).
    QString Problem() const { return problem_; }
    // Whether `text` reads as a value of this control.
    bool Reads(const std::string& text) const;
    // Called with Problem() whenever it changes, e.g. to show it on the page
    // as well as in the field's tool tip.
    void OnProblemChanged(std::function<void(const QString&)> listener) { problemListener_ = std::move(listener); }

    // ISettingsWidget. KEY_PARAMETER_ID names the parameter reported to the
    // sink and the formatter used; KEY_LABEL_LID the label, through the UI
    // helper when there is one. The control type is fixed when the control is
    // made (see CreateSettingControl); setting it again changes nothing.
    void SetDescription(const std::string& key, const std::string& value) override;
    std::string GetDescription(const std::string& key) const override;
    void SetValue(const Quillon::Core::Property& value) override;
    // The value set last or read from the user's last good text; text that is
    // still being typed, or that did not read, does not count.
    Quillon::Core::Property GetValue() const override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void SetVisible(bool visible) override;
    // Whether the control is meant to be shown; a hidden page does not change it.
    bool IsVisible() const override;
    int GetPreferredHeight() const override;
    void SetNotificationSink(Quillon::Gui::ISettingsWidgetNotificationSink* sink) override;

protected:
    // `formats` must not be null; `helper` may be. The control holds a
    // reference to each. The label is made here as a child of `parent`; the
    // derived class makes the field and hands it to SetField.
    SettingControl(const Description& description, const std::string& controlType, Quillon::PropertyTypes kind,
                   Quillon::Gui::IUiHelperFormat* formats, const Quillon::Gui::IUiHelper* helper, QWidget* parent);
    ~SettingControl() override;

    void SetField(QWidget* field);

    std::string ParameterId() const { return GetDescription(KEY_PARAMETER_ID); }
    // The text of `value`, or nullopt when the formatter fails on it.
    std::optional<std::string> Format(const Quillon::Core::Property& value) const;
    // The end of an edit with `text` in the field: a text that reads becomes
    // the value, is shown formatted and, when the value changed, reported to
    // the sink; any other text leaves the value, marks the field and reports
    // nothing. A text the control showed itself is not read again.
    void FinishEdit(const QString& text);
    // The user picked `value` (a list entry): stored, shown, reported when new.
    void Choose(const Quillon::Core::Property& value);
    // Shows the stored value in the field.
    void ShowValue();

private:
    // Puts `text` (the formatted value) in the field.
    virtual void ShowText(const QString& text) = 0;
    void Store(const Quillon::Core::Property& value);
    void Mark(const QString& problem);
    void Unmark();
    void UpdateLabel();
    // Calls `visit` with the label and with the field, each that Qt has not
    // deleted yet.
    template <typename Visit>
    void ForEachWidget(Visit visit) const
    {
        for (QWidget* widget : {static_cast<QWidget*>(label_.data()), field_.data()})
            if (widget != nullptr)
                visit(*widget);
    }

    Description description_;
    Quillon::PropertyTypes kind_;
    Ref<Quillon::Gui::IUiHelperFormat> formats_;
    Ref<const Quillon::Gui::IUiHelper> helper_;
    Quillon::Gui::ISettingsWidgetNotificationSink* sink_ = nullptr;
    Quillon::Core::Property value_;
    QString shown_;
    QString problem_;
    std::function<void(const QString&)> problemListener_;
    bool enabled_ = true;
    bool visible_ = true;
    QPointer<QLabel> label_;
    QPointer<QWidget> field_;
};

// CONTROL_TYPE_EDIT: a line edit. Typed text is checked by a
// ReadableTextValidator as it is typed and read when the edit ends.
class TextFieldControl final : public SettingControl {
public:
    TextFieldControl(const Description& description, Quillon::PropertyTypes kind,
                     Quillon::Gui::IUiHelperFormat* formats, const Quillon::Gui::IUiHelper* helper, QWidget* parent);
    QLineEdit* LineEdit() const { return edit_; }

private:
    ~TextFieldControl() override;
    void ShowText(const QString& text) override;

    QPointer<FinishingLineEdit> edit_;
};

// CONTROL_TYPE_COMBO: a combo box over a fixed list of values, each shown
// through the formatter. With KEY_EDITABLE "true" the user may also type a
// value, which is read like the text of a TextFieldControl.
class ComboControl final : public SettingControl {
public:
    ComboControl(const Description& description, Quillon::PropertyTypes kind, Quillon::Gui::IUiHelperFormat* formats,
                 const Quillon::Gui::IUiHelper* helper, QWidget* parent, std::vector<Quillon::Core::Property> choices);
    QComboBox* ComboBox() const { return combo_; }

private:
    ~ComboControl() override;
    void ShowText(const QString& text) override;

    std::vector<Quillon::Core::Property> choices_;
    QPointer<QComboBox> combo_;
    QPointer<FinishingLineEdit> edit_;
    QMetaObject::Connection activated_;
};

// The control that the description's KEY_CONTROL_TYPE_ID asks for, with one
// reference owned by the caller, holding values of `kind`: a TextFieldControl
// for CONTROL_TYPE_EDIT, a ComboControl over `choices` for CONTROL_TYPE_COMBO.
// Null for the other control types and when `formats` is null. The widgets
// are made as children of `parent` (without one they are windows of their
// own); the control type stays the one the control was made as.
SettingControl* CreateSettingControl(const Description& description, Quillon::PropertyTypes kind,
                                     Quillon::Gui::IUiHelperFormat* formats, const Quillon::Gui::IUiHelper* helper,
                                     QWidget* parent, std::vector<Quillon::Core::Property> choices = {});

} // namespace qtsettings
