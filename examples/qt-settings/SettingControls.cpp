/*
 * Turns typed text and picked list entries into stored property values and shows those values as
 * formatted text in Qt widgets. A finished edit goes from FinishingLineEdit::onFinished to
 * FinishEdit, which parses it and passes a good value to Choose; a picked combo entry goes to
 * Choose directly. Choose stores the value, has ShowValue put it in the field through the virtual
 * ShowText, and then tells the sink. Text that fails to parse ends in Mark and leaves the value
 * alone. shown_ holds the formatted text of the stored value, which FinishEdit compares with the
 * field.
 */
#include "SettingControls.h"

#include <boost/lexical_cast.hpp>

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <exception>
#include <utility>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::ISettingsWidget;

namespace qtsettings {

namespace {

// The kinds are compared first, so values of different kinds count as different whatever == makes
// of them.
bool SameValue(const Property& a, const Property& b)
{
    return a.Type() == b.Type() && a == b;
}

// Picks the message in FinishEdit: "12x" has a digit and is reported as not a number the setting
// can hold, "abc" as not a number at all.
bool HasDigit(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QString Quoted(const std::string& text)
{
    return QStringLiteral("\"%1\"").arg(QString::fromStdString(text));
}

} // namespace

QValidator::State ReadableTextValidator::validate(QString& input, int& /*position*/) const
{
    return reads_(input.toStdString()) ? Acceptable : Intermediate;
}

void FinishingLineEdit::keyPressEvent(QKeyEvent* event)
{
    // The edit is finished before the base class handles the key, so QLineEdit sees the text as
    // FinishEdit left it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onFinished) {
        onFinished();
    }
    QLineEdit::keyPressEvent(event);
}

void FinishingLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the combo box's list, a context menu) takes the focus for a
    // moment while the user is still editing.
    if (event->reason() != Qt::PopupFocusReason && onFinished) {
        onFinished();
    }
}

// ---- SettingControl -------------------------------------------------------

SettingControl::SettingControl(const Description& description, const std::string& controlType, PropertyTypes kind,
                               Quillon::Gui::IUiHelperFormat* formats, const Quillon::Gui::IUiHelper* helper,
                               QWidget* parent)
    : description_(description)
    , kind_(kind)
    , formats_(Ref<Quillon::Gui::IUiHelperFormat>::Share(formats))
    , helper_(Ref<const Quillon::Gui::IUiHelper>::Share(helper))
    , label_(new QLabel(parent))
{
    description_[KEY_CONTROL_TYPE_ID] = controlType;
    // Only the label is filled here. ShowValue ends in the pure virtual ShowText, so each derived
    // constructor calls it once its field exists.
    UpdateLabel();
}

SettingControl::~SettingControl()
{
    // Null when Qt already deleted them with their parent.
    delete field_.data();
    delete label_.data();
}

void SettingControl::SetField(QWidget* field)
{
    field_ = field;
    label_->setBuddy(field);
}

// Parses with the same formatter and kind as FinishEdit, so the validator and the end of an edit
// agree. It runs while the user types and must not store or mark anything.
bool SettingControl::Reads(const std::string& text) const
{
    try {
        formats_->ParseParameterValue(ParameterId(), text, kind_);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SettingControl::SetDescription(const std::string& key, const std::string& value)
{
    if (key == KEY_CONTROL_TYPE_ID) {
        return;
    }
    // Other keys, such as KEY_EDITABLE, are only stored; ComboControl looks at that one in its
    // constructor alone.
    description_[key] = value;
    if (key == KEY_LABEL_LID) {
        UpdateLabel();
    } else if (key == KEY_PARAMETER_ID) {
        ShowValue();
    }
}

std::string SettingControl::GetDescription(const std::string& key) const
{
    const auto found = description_.find(key);
    return found == description_.end() ? std::string() : found->second;
}

void SettingControl::SetValue(const Property& value)
{
    value_ = value;
    // Unmark comes before ShowValue, which marks the field again when the formatter fails; the
    // other way round that mark would be lost. The sink is not told here, only in Choose.
    Unmark();
    ShowValue();
}

Property SettingControl::GetValue() const
{
    return value_;
}

void SettingControl::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    ForEachWidget([enabled](QWidget& widget) { widget.setEnabled(enabled); });
}

bool SettingControl::IsEnabled() const
{
    return enabled_;
}

void SettingControl::SetVisible(bool visible)
{
    visible_ = visible;
    ForEachWidget([visible](QWidget& widget) { widget.setVisible(visible); });
}

bool SettingControl::IsVisible() const
{
    return visible_;
}

int SettingControl::GetPreferredHeight() const
{
    // The label and the field sit side by side, so the taller one counts: hints of 17 and 24 give
    // 24. With both widgets gone the result is 0.
    int height = 0;
    ForEachWidget([&height](const QWidget& widget) { height = std::max(height, widget.sizeHint().height()); });
    return height;
}

void SettingControl::SetNotificationSink(Quillon::Gui::ISettingsWidgetNotificationSink* sink)
{
    // A bare pointer without a reference: the sink has to outlive its use here or be replaced by
    // null first.
    sink_ = sink;
}

std::optional<std::string> SettingControl::Format(const Property& value) const
{
    // Nothing has been set yet: an empty field, and no record about a kind
    // the formatter does not show.
    if (value.Type() == PropertyTypes::Empty) {
        return std::string();
    }
    try {
        return formats_->FormatParameterValue(ParameterId(), value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SettingControl::ShowValue()
{
    const std::optional<std::string> text = Format(value_);
    shown_ = text ? QString::fromStdString(*text) : QString();
    ShowText(shown_);
    if (!text) {
        Mark(QStringLiteral("The value of this setting cannot be shown."));
    }
}

void SettingControl::FinishEdit(const QString& text)
{
    // Reading back the control's own text could change the value just by tabbing through the
    // field: if a formatter rounded 44123 to "44.1", parsing would give 44100. It also makes the
    // focus loss after a successful Enter do nothing more.
    if (text == shown_) {
        Unmark();
        return;
    }
    const std::string typed = text.toStdString();
    Property value;
    // bad_lexical_cast derives from std::exception as well, so its handler has to come first.
    // Neither handler touches the field's text, which the user can then correct.
    try {
        value = formats_->ParseParameterValue(ParameterId(), typed, kind_);
    } catch (const boost::bad_lexical_cast&) {
        const QString what = HasDigit(typed) ? QStringLiteral("%1 is not a number this setting can hold.")
                                             : QStringLiteral("%1 is not a number.");
        Mark(what.arg(Quoted(typed)) +
             QStringLiteral(" %1 stays %2.").arg(label_ ? label_->text() : QString(), shown_));
        return;
    } catch (const std::exception& error) {
        // All strings go into one arg call, so a "%2" typed by the user is not taken for a
        // placeholder.
        Mark(
            QStringLiteral("%1 cannot be read (%2). %3 stays %4.")
                .arg(Quoted(typed), QString::fromLocal8Bit(error.what()), label_ ? label_->text() : QString(), shown_));
        return;
    }
    Choose(value);
}

void SettingControl::Choose(const Property& value)
{
    Unmark();
    // Compared before value_ is overwritten. The value is shown even when it is unchanged, which
    // brings other spellings of it back to the formatted text, and the sink comes last so that
    // GetValue already returns the new value.
    const bool changed = !SameValue(value, value_);
    value_ = value;
    ShowValue();
    if (changed && sink_ != nullptr) {
        sink_->OnValueChanged(ParameterId(), value_);
    }
}

void SettingControl::Mark(const QString& problem)
{
    problem_ = problem;
    if (field_ != nullptr) {
        // The class name as selector keeps the style off child widgets of other classes and off
        // the tool tip. For a text field it is QLineEdit, because FinishingLineEdit declares no
        // Q_OBJECT of its own.
        field_->setStyleSheet(
            QStringLiteral(
                "%1 { border: 2px solid #c62828; border-radius: 3px; padding: 1px 3px; background: #fff4f4; }")
                .arg(QString::fromLatin1(field_->metaObject()->className())));
        field_->setToolTip(problem);
    }
    if (problemListener_) {
        problemListener_(problem_);
    }
}

void SettingControl::Unmark()
{
    // A non-empty problem_ is what tells that the field is marked, so Mark needs a non-empty text.
    // Returning here spares the listener calls without a change.
    if (problem_.isEmpty()) {
        return;
    }
    problem_.clear();
    if (field_ != nullptr) {
        field_->setStyleSheet(QString());
        field_->setToolTip(QString());
    }
    if (problemListener_) {
        problemListener_(problem_);
    }
}

void SettingControl::UpdateLabel()
{
    const std::string lid = GetDescription(KEY_LABEL_LID);
    if (label_ != nullptr) {
        label_->setText(QString::fromStdString(helper_ ? helper_->GetLocalizedText(lid) : lid));
    }
}

// ---- TextFieldControl -----------------------------------------------------

TextFieldControl::TextFieldControl(const Description& description, PropertyTypes kind,
                                   Quillon::Gui::IUiHelperFormat* formats, const Quillon::Gui::IUiHelper* helper,
                                   QWidget* parent)
    : SettingControl(description, CONTROL_TYPE_EDIT, kind, formats, helper, parent)
    , edit_(new FinishingLineEdit(parent))
{
    SetField(edit_);
    // The line edit owns the validator. The base destructor deletes the edit while formats_ still
    // exists, so Reads has what it needs for as long as the validator lives.
    edit_->setValidator(new ReadableTextValidator([this](const std::string& text) { return Reads(text); }, edit_));
    edit_->onFinished = [this] { FinishEdit(edit_->text()); };
    ShowValue();
}

TextFieldControl::~TextFieldControl()
{
    // The base deletes the widget; nothing may call back into this part then.
    if (edit_ != nullptr) {
        edit_->onFinished = nullptr;
    }
}

void TextFieldControl::ShowText(const QString& text)
{
    if (edit_ != nullptr) {
        edit_->setText(text);
    }
}

// ---- ComboControl ---------------------------------------------------------

ComboControl::ComboControl(const Description& description, PropertyTypes kind, Quillon::Gui::IUiHelperFormat* formats,
                           const Quillon::Gui::IUiHelper* helper, QWidget* parent, std::vector<Property> choices)
    : SettingControl(description, CONTROL_TYPE_COMBO, kind, formats, helper, parent)
    , choices_(std::move(choices))
    , combo_(new QComboBox(parent))
{
    SetField(combo_);
    // Entry i of the combo box stands for choices_[i]. The entries start empty because ShowText
    // fills in their texts.
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        combo_->addItem(QString());
    }
    if (GetDescription(KEY_EDITABLE) == "true") {
        edit_ = new FinishingLineEdit(combo_);
        combo_->setLineEdit(edit_);
        // Typed values are read and stored by the control, never added to the list.
        combo_->setInsertPolicy(QComboBox::NoInsert);
        edit_->setValidator(new ReadableTextValidator([this](const std::string& text) { return Reads(text); }, edit_));
        edit_->onFinished = [this] { FinishEdit(edit_->text()); };
    }
    // activated is emitted for the user's choice and not for setCurrentIndex, so ShowText can
    // select an entry without coming back to Choose.
    activated_ = QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < choices_.size()) {
            Choose(choices_[static_cast<std::size_t>(index)]);
        }
    });
    ShowValue();
}

ComboControl::~ComboControl()
{
    // The combo box lives on until the base destructor, but choices_ does not, so the slot has to
    // be cut off here.
    QObject::disconnect(activated_);
    if (edit_ != nullptr) {
        edit_->onFinished = nullptr;
    }
}

void ComboControl::ShowText(const QString& text)
{
    if (combo_ == nullptr) {
        return;
    }
    // Formatter settings may have changed since the last time, so every entry
    // is shown anew.
    const Property value = GetValue();
    // Stays -1, no selection, when the value is not in the list. Among equal choices the first one
    // is selected.
    int current = -1;
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const int index = static_cast<int>(i);
        combo_->setItemText(index, QString::fromStdString(Format(choices_[i]).value_or(std::string())));
        if (current < 0 && SameValue(choices_[i], value)) {
            current = index;
        }
    }
    // Selecting an entry also changes the edit text, and -1 clears it, so setEditText has to
    // follow. A typed value outside the list is then still shown.
    combo_->setCurrentIndex(current);
    if (combo_->isEditable()) {
        combo_->setEditText(text);
    }
}

// ---- Factory --------------------------------------------------------------

SettingControl* CreateSettingControl(const Description& description, PropertyTypes kind,
                                     Quillon::Gui::IUiHelperFormat* formats, const Quillon::Gui::IUiHelper* helper,
                                     QWidget* parent, std::vector<Property> choices)
{
    // The controls use their formats without a null test, so null has to be stopped before one is
    // made.
    if (formats == nullptr) {
        return nullptr;
    }
    const auto type = description.find(ISettingsWidget::KEY_CONTROL_TYPE_ID);
    if (type == description.end()) {
        return nullptr;
    }
    if (type->second == ISettingsWidget::CONTROL_TYPE_EDIT) {
        return new TextFieldControl(description, kind, formats, helper, parent);
    }
    if (type->second == ISettingsWidget::CONTROL_TYPE_COMBO) {
        return new ComboControl(description, kind, formats, helper, parent, std::move(choices));
    }
    return nullptr;
}

} // namespace qtsettings
