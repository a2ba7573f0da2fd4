// The controls and the page in a live Qt event loop (offscreen platform),
// driven by key and mouse events as a user drives them.

#include "ParameterFormats.h"
#include "RefCounted.h"
#include "SettingControls.h"
#include "SettingsPage.h"
#include "UiHelper.h"

#include <Gui/Interfaces/ISettingsWidget.h>
#include <Gui/Interfaces/UIValueFormatter.h>

#include <glog/logging.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include <locale>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::ISettingsWidget;
using namespace qtsettings;

namespace {

// One call of OnValueChanged, with its own copies of both arguments, so a test can look at them
// after the call has returned.
struct Change {
    std::string parameterId;
    Property value;
};

// Keeps the calls in the order they came. Tests check the size as well as the content, because a
// second report of one edit, or a report of a value set from code, would show up only there.
class RecordingSink final : public Quillon::Gui::ISettingsWidgetNotificationSink {
public:
    void OnValueChanged(const std::string& parameterId, const Property& value) override
    {
        changes.push_back({parameterId, value});
    }
    std::vector<Change> changes;
};

// Groups digits by three with `separator` and uses `point` as the decimal mark.
class Numpunct : public std::numpunct<char> {
public:
    Numpunct(char point, char separator) : point_(point), separator_(separator) {}

protected:
    char do_decimal_point() const override { return point_; }
    char do_thousands_sep() const override { return separator_; }
    // A single character with the value 3, not the digit. The last group size repeats, so 1234567
    // gets two separators, as in 1.234.567.
    std::string do_grouping() const override { return "\3"; }

private:
    char point_;
    char separator_;
};

// The three keys the tests' controls start from. The label identifier is derived from the
// parameter, "threads" giving "label.threads", and has to match the table that init() gives the
// helper for a translated label to appear.
Description Describe(const std::string& parameterId, const std::string& controlType)
{
    return {{ISettingsWidget::KEY_PARAMETER_ID, parameterId},
            {ISettingsWidget::KEY_CONTROL_TYPE_ID, controlType},
            {ISettingsWidget::KEY_LABEL_LID, "label." + parameterId}};
}

// Replaces the whole text of a field by typing `text`, as a user does.
void Retype(QWidget* field, const QString& text)
{
    // Selecting everything first makes the first typed character replace the old text. With an
    // empty `text` no key follows, so the old text would stay, selected.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

void Enter(QWidget* field)
{
    QTest::keyClick(field, Qt::Key_Return);
}

// Null for a combo box, whose field is no QLineEdit; the tests reach that one's editor through
// QComboBox::lineEdit(). It is also null once the field has been deleted.
QLineEdit* EditOf(SettingControl* control)
{
    return dynamic_cast<QLineEdit*>(control->Field());
}

} // namespace

// Lets a Property travel in a QVariant, which the data table with a Property column needs. The
// macro has to stand outside every namespace and before the first use of that column.
Q_DECLARE_METATYPE(Property)

class SettingControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function and every data row, so
    // no row sees the controls, reported changes or global locale of another.
    void init();
    void cleanup();

    // Qt Test pairs functions by name: the one ending in _data fills a table, and the one without
    // the ending then runs once for each row.
    void typedTextIsStoredShownFormattedAndReportedOnce_data();
    void typedTextIsStoredShownFormattedAndReportedOnce();
    void textThatDoesNotReadMarksTheFieldAndReportsNothing();
    void valueSetFromCodeShowsItsFormattedTextAndIsNotReported_data();
    void valueSetFromCodeShowsItsFormattedTextAndIsNotReported();
    void focusLeavingTheFieldFinishesTheEdit();
    void globalLocaleInstalledAtRunTimeChangesTheNextSetValue();
    void validatorAcceptsExactlyWhatParseReadsAndNeverBlocksTyping_data();
    void validatorAcceptsExactlyWhatParseReadsAndNeverBlocksTyping();
    void descriptionKeysDecideParameterLabelAndType();
    void comboShowsTheFixedValuesThroughTheFormatter();
    void editableComboReadsTypedValues();
    void enabledVisibleAndPreferredHeightMapToTheWidgets();
    void lastReleaseDestroysTheControlAndItsWidgets();
    void widgetsDeletedWithTheirParentAreNotDeletedAgain();
    void pageSwitchesTheBitrateToRegionalSettingsAndListsChanges();

private:
    // A control of the fixture's window; the fixture releases it.
    SettingControl* Make(const std::string& parameterId,
                         const std::string& controlType = ISettingsWidget::CONTROL_TYPE_EDIT,
                         std::vector<Property> choices = {}, Description extra = {});

    // Turns null when a test deletes the window itself, which makes the delete in cleanup()
    // harmless.
    QPointer<QWidget> window_;
    Ref<ParameterFormats> formats_;
    Ref<UiHelper> helper_;
    RecordingSink sink_;
    // Holds the reference of each control from Make(), so the plain pointers the tests work with
    // stay valid until cleanup().
    std::vector<Ref<SettingControl>> controls_;
    std::locale globalBefore_;
};

void SettingControlsTest::init()
{
    formats_ = Ref<ParameterFormats>::Adopt(ParameterFormats::Create());
    // Gives the formatters the page's settings before a control uses them. The expected texts of
    // the tests, such as "44 100" and "512 KiB", rest on it.
    SetPageFormats(*formats_);
    // Create() hands its one reference to the caller, and Adopt takes that over. Only two labels
    // have a text here, so a control for "bitrate" shows its identifier "label.bitrate".
    helper_ =
        Ref<UiHelper>::Adopt(UiHelper::Create({{"label.sampleRate", "Sample rate"}, {"label.threads", "Threads"}}));

    sink_.changes.clear();
    // A default-constructed std::locale is a copy of the current global one. It is kept because a
    // test replaces the global locale, and a failed check would leave that test before it could
    // put the old one back.
    globalBefore_ = std::locale();
    window_ = new QWidget;
    new QVBoxLayout(window_);
}

void SettingControlsTest::cleanup()
{
    // Runs after a failed test too, so a locale with other separators can't reach the next test.
    std::locale::global(globalBefore_);
    // Controls go before the window: the last release of a control deletes its label and field,
    // which are then gone from the window when it is deleted in turn.
    controls_.clear();
    delete window_.data();
    helper_.Reset();
    formats_.Reset();
}

// Builds a control for Int64 values, puts its widgets into the window and connects the sink. The
// returned pointer is borrowed, and it is null when the factory turns the description down, which
// some tests ask for on purpose.
SettingControl* SettingControlsTest::Make(const std::string& parameterId, const std::string& controlType,
                                          std::vector<Property> choices, Description extra)
{
    Description description = Describe(parameterId, controlType);
    // merge() takes over only keys that are not there yet. `extra` can add a key such as
    // KEY_EDITABLE but can't replace the parameter, control type or label set by Describe().
    description.merge(extra);
    SettingControl* control = CreateSettingControl(description, PropertyTypes::Int64, formats_.Get(), helper_.Get(),
                                                   window_, std::move(choices));
    if (control == nullptr) {
        return nullptr;
    }
    // Adopted, not shared: the factory returns the control with one reference, and a second one
    // would keep it alive past cleanup().
    controls_.push_back(Ref<SettingControl>::Adopt(control));
    window_->layout()->addWidget(control->Label());
    window_->layout()->addWidget(control->Field());
    // The sink comes last, so whatever it records happened after the control was built.
    control->SetNotificationSink(&sink_);
    return control;
}

void SettingControlsTest::typedTextIsStoredShownFormattedAndReportedOnce_data()
{
    QTest::addColumn<QString>("parameterId");
    QTest::addColumn<qint64>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("shown");

    // In every row the stored value differs from the one before, so exactly one report is due. The
    // shown text may differ from the typed one, as the control formats the value again after
    // reading it.
    QTest::newRow("sample rate with a group space")
        << "sampleRate" << qint64{48000} << "44 100" << qint64{44100} << "44 100";
    QTest::newRow("sample rate without it") << "sampleRate" << qint64{48000} << "44100" << qint64{44100} << "44 100";
    // The text is in thousands: 192.5 is stored as 192500.
    QTest::newRow("bit rate in kbit/s") << "bitrate" << qint64{128000} << "192.5" << qint64{192500} << "192.5";
    // The word stands for a number: "auto" is stored as 0, and 0 is shown as "auto" again.
    QTest::newRow("marker text") << "threads" << qint64{4} << "auto" << qint64{0} << "auto";
    QTest::newRow("number where a marker stands") << "threads" << qint64{0} << "8" << qint64{8} << "8";
    // The suffix is only text and doesn't scale the number: "512 KiB" is stored as 512, not
    // 524288.
    QTest::newRow("suffix typed") << "bufferSize" << qint64{4096} << "512 KiB" << qint64{512} << "512 KiB";
    QTest::newRow("suffix without space") << "bufferSize" << qint64{4096} << "2048KiB" << qint64{2048} << "2 048 KiB";
    QTest::newRow("suffix left out") << "bufferSize" << qint64{4096} << "512" << qint64{512} << "512 KiB";
}

void SettingControlsTest::typedTextIsStoredShownFormattedAndReportedOnce()
{
    QFETCH(QString, parameterId);
    QFETCH(qint64, before);
    QFETCH(QString, typed);
    QFETCH(qint64, stored);
    QFETCH(QString, shown);

    SettingControl* control = Make(parameterId.toStdString());
    // Set from code, so it is not reported, and the single change counted below is the typed one.
    control->SetValue(Property(before));
    QLineEdit* edit = EditOf(control);
    Retype(edit, typed);
    Enter(edit);

    QCOMPARE(control->GetValue().Type(), PropertyTypes::Int64);
    QCOMPARE(control->GetValue().GetInt64(), stored);
    QCOMPARE(edit->text(), shown);
    QVERIFY(control->Problem().isEmpty());
    QCOMPARE(sink_.changes.size(), std::size_t{1});
    QCOMPARE(sink_.changes[0].parameterId, parameterId.toStdString());
    QVERIFY(sink_.changes[0].value == Property(stored));

    // Enter again on the text the control showed: nothing new to report.
    Enter(edit);
    QCOMPARE(sink_.changes.size(), std::size_t{1});
}

void SettingControlsTest::textThatDoesNotReadMarksTheFieldAndReportsNothing()
{
    SettingControl* control = Make(kSampleRate);
    control->SetValue(Property(48000));
    QLineEdit* edit = EditOf(control);

    Retype(edit, QStringLiteral("abc"));
    Enter(edit);
    // A text that doesn't read leaves the stored value alone; only the field and the problem text
    // change.
    QCOMPARE(control->GetValue().GetInt64(), qint64{48000});
    QVERIFY(sink_.changes.empty());
    QCOMPARE(edit->text(), QStringLiteral("abc")); // left for the user to correct
    // The message joins three sources: the typed text, the label's text from the helper, and the
    // kept value as its formatter shows it.
    QCOMPARE(control->Problem(), QStringLiteral("\"abc\" is not a number. Sample rate stays 48 000."));
    QCOMPARE(edit->toolTip(), control->Problem());
    QVERIFY(edit->styleSheet().contains(QStringLiteral("border: 2px solid")));

    // Twenty digits, above the Int64 limit of 9223372036854775807. This is a number, but one out
    // of range, so the message is a different one from that for "abc".
    Retype(edit, QStringLiteral("99999999999999999999"));
    Enter(edit);
    QVERIFY(control->Problem().contains(QStringLiteral("is not a number this setting can hold")));
    QVERIFY(sink_.changes.empty());

    // A good text takes the mark away again.
    Retype(edit, QStringLiteral("32 000"));
    Enter(edit);
    QCOMPARE(control->GetValue().GetInt64(), qint64{32000});
    QVERIFY(control->Problem().isEmpty());
    QVERIFY(edit->styleSheet().isEmpty());
    QVERIFY(edit->toolTip().isEmpty());
    // The one change is 32000; neither rejected text has added to it.
    QCOMPARE(sink_.changes.size(), std::size_t{1});
}

void SettingControlsTest::valueSetFromCodeShowsItsFormattedTextAndIsNotReported_data()
{
    QTest::addColumn<QString>("parameterId");
    QTest::addColumn<Property>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("bit rate") << "bitrate" << Property(128500) << "128.5";
    // A string in a control made for Int64: it is shown as it is, and no number is made of it.
    QTest::newRow("bit rate, empty text") << "bitrate" << Property("") << "";
    QTest::newRow("sample rate") << "sampleRate" << Property(44100) << "44 100";
    QTest::newRow("buffer size") << "bufferSize" << Property(16384) << "16 384 KiB";
    QTest::newRow("marker") << "threads" << Property(0) << "auto";
    QTest::newRow("no marker") << "threads" << Property(12) << "12";
    // The marker belongs to the integer 0. A double 0.0 is formatted as an ordinary number and
    // shows "0", not "auto".
    QTest::newRow("double under the marker's formatter") << "threads" << Property(0.0) << "0";
    // Without a formatter for the parameter the digits follow the global locale, which groups
    // nothing until a test installs another one.
    QTest::newRow("no formatter of its own") << "frames" << Property(1234567) << "1234567";
}

void SettingControlsTest::valueSetFromCodeShowsItsFormattedTextAndIsNotReported()
{
    QFETCH(QString, parameterId);
    QFETCH(Property, value);
    QFETCH(QString, shown);

    SettingControl* control = Make(parameterId.toStdString());
    control->SetValue(value);
    QCOMPARE(EditOf(control)->text(), shown);
    QVERIFY(control->GetValue() == value);
    QVERIFY(sink_.changes.empty());
}

void SettingControlsTest::focusLeavingTheFieldFinishesTheEdit()
{
    SettingControl* control = Make(kSampleRate);
    SettingControl* other = Make(kThreads);
    control->SetValue(Property(48000));
    other->SetValue(Property(0));
    window_->show();
    // Keyboard focus moves only in an active window, so the focus checks below would time out
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(window_));

    QLineEdit* edit = EditOf(control);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    Retype(edit, QStringLiteral("96000"));
    // Typing alone reports nothing. The edit ends when Tab takes the focus away, and the next
    // field in Tab order is the one created after it.
    QVERIFY(sink_.changes.empty());
    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_VERIFY(EditOf(other)->hasFocus());

    QCOMPARE(control->GetValue().GetInt64(), qint64{96000});
    QCOMPARE(edit->text(), QStringLiteral("96 000"));
    QCOMPARE(sink_.changes.size(), std::size_t{1});

    // Leaving a field with a bad text marks it; coming back and leaving
    // without a change reports nothing.
    Retype(EditOf(other), QStringLiteral("many"));
    // Taking the focus back makes `other` lose it, which ends the edit there with "many" still in
    // the field.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QVERIFY(!other->Problem().isEmpty());
    // The field still holds the "96 000" it showed itself, so leaving it again finds no new value
    // and the count stays at 1.
    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(sink_.changes.size(), std::size_t{1});
}

void SettingControlsTest::globalLocaleInstalledAtRunTimeChangesTheNextSetValue()
{
    SettingControl* plain = Make("frames");
    SettingControl* bitrate = Make(kBitrate);
    plain->SetValue(Property(1234567));
    bitrate->SetValue(Property(1411200));
    QCOMPARE(EditOf(plain)->text(), QStringLiteral("1234567"));
    // 1411200 divided by 1000, with the point as decimal mark and no group separator.
    QCOMPARE(EditOf(bitrate)->text(), QStringLiteral("1411.2"));

    // The locale owns the facet and deletes it with its last copy. Here the point separates groups
    // and the comma is the decimal mark, the reverse of the text above, so a formatter that
    // ignored the locale would be noticed.
    std::locale::global(std::locale(std::locale::classic(), new Numpunct(',', '.')));
    QCOMPARE(EditOf(plain)->text(), QStringLiteral("1234567")); // shown texts stay until the next SetValue
    plain->SetValue(Property(1234567));
    QCOMPARE(EditOf(plain)->text(), QStringLiteral("1.234.567"));
    // Regional settings make the formatter follow the global locale and also drop the scaling by
    // 1000: 1411200 now shows in full as "1.411.200".
    formats_->Find(kBitrate)->UseRegionalSettings(true);
    bitrate->SetValue(Property(1411200));
    QCOMPARE(EditOf(bitrate)->text(), QStringLiteral("1.411.200"));

    // The grouped text reads back in the same locale.
    Retype(EditOf(bitrate), QStringLiteral("2.000.000"));
    Enter(EditOf(bitrate));
    QCOMPARE(bitrate->GetValue().GetInt64(), qint64{2000000});
}

void SettingControlsTest::validatorAcceptsExactlyWhatParseReadsAndNeverBlocksTyping_data()
{
    QTest::addColumn<QString>("parameterId");
    QTest::addColumn<bool>("regional");
    QTest::addColumn<QString>("text");

    // Five formatter settings times the twelve texts below give sixty rows. The texts include
    // halves of valid input, such as "44 " and "512 Ki", which a user passes through while typing.
    const std::vector<std::pair<const char*, bool>> formatters = {
        {"sampleRate", false}, {"sampleRate", true}, {"bitrate", false}, {"threads", false}, {"bufferSize", false}};
    for (const auto& [parameterId, regional] : formatters) {
        for (const char* text :
             {"44 100", "44 ", "44", "4", "", "abc", "44 1x", "-", "1e", "auto", "512 Ki", "512 KiB"}) {
            QTest::addRow("%s%s \"%s\"", parameterId, regional ? " regional" : "", text)
                << parameterId << regional << QString::fromLatin1(text);
        }
    }
}

void SettingControlsTest::validatorAcceptsExactlyWhatParseReadsAndNeverBlocksTyping()
{
    QFETCH(QString, parameterId);
    QFETCH(bool, regional);
    QFETCH(QString, text);

    // Set before the control exists, so the validator works with the chosen mode from the start.
    formats_->Find(parameterId.toStdString())->UseRegionalSettings(regional);
    SettingControl* control = Make(parameterId.toStdString());
    QLineEdit* edit = EditOf(control);
    QVERIFY(edit->validator() != nullptr);

    // The expected result is taken from the parser itself and not from the table. Validator and
    // parser are meant to agree, so a change to what the formatter reads needs no change here.
    bool reads = true;
    try {
        formats_->ParseParameterValue(parameterId.toStdString(), text.toStdString(), PropertyTypes::Int64);
    } catch (const std::exception&) {
        reads = false;
    }
    QString input = text;
    int position = 0;
    // Unreadable text must be Intermediate, never Invalid: QLineEdit refuses a key that would make
    // its text Invalid, and "512 KiB" could not be typed if "512 K" were. validate() may change
    // its arguments, hence the copies.
    QCOMPARE(edit->validator()->validate(input, position), reads ? QValidator::Acceptable : QValidator::Intermediate);

    // Every prefix of the text can be typed.
    Retype(edit, text);
    // For the empty text Retype() types nothing, and the field is still empty because no value was
    // set.
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->hasAcceptableInput(), reads);
}

void SettingControlsTest::descriptionKeysDecideParameterLabelAndType()
{
    SettingControl* control = Make(kSampleRate);
    QCOMPARE(control->Label()->text(), QStringLiteral("Sample rate")); // through IUiHelper::GetLocalizedText
    QCOMPARE(control->GetDescription(ISettingsWidget::KEY_CONTROL_TYPE_ID), ISettingsWidget::CONTROL_TYPE_EDIT);
    QVERIFY(control->GetDescription("no such key").empty());

    control->SetDescription(ISettingsWidget::KEY_LABEL_LID, "label.threads");
    QCOMPARE(control->Label()->text(), QStringLiteral("Threads"));
    control->SetDescription(ISettingsWidget::KEY_LABEL_LID, "label.untranslated");
    QCOMPARE(control->Label()->text(), QStringLiteral("label.untranslated"));
    // The type is settled when the control is created; a later change is ignored and the old type
    // is still returned.
    control->SetDescription(ISettingsWidget::KEY_CONTROL_TYPE_ID, ISettingsWidget::CONTROL_TYPE_SLIDER);
    QCOMPARE(control->GetDescription(ISettingsWidget::KEY_CONTROL_TYPE_ID), ISettingsWidget::CONTROL_TYPE_EDIT);

    // The parameter id picks the formatter and is what the sink hears.
    control->SetValue(Property(44100));
    control->SetDescription(ISettingsWidget::KEY_PARAMETER_ID, kBitrate);
    QCOMPARE(EditOf(control)->text(), QStringLiteral("44.1"));
    Retype(EditOf(control), QStringLiteral("48"));
    Enter(EditOf(control));
    QCOMPARE(sink_.changes.size(), std::size_t{1});
    QCOMPARE(sink_.changes[0].parameterId, kBitrate);
    QCOMPARE(sink_.changes[0].value.GetInt64(), std::int64_t{48000});

    // Without a UI helper the label shows the identifier.
    Ref<SettingControl> bare =
        Ref<SettingControl>::Adopt(CreateSettingControl(Describe(kThreads, ISettingsWidget::CONTROL_TYPE_EDIT),
                                                        PropertyTypes::Int64, formats_.Get(), nullptr, window_));
    // The helper may be null, unlike the formatter, for which the last check of this test expects
    // no control at all.
    QCOMPARE(bare->Label()->text(), QStringLiteral("label.threads"));

    QVERIFY(dynamic_cast<ComboControl*>(Make(kSampleRate, ISettingsWidget::CONTROL_TYPE_COMBO)) != nullptr);
    // The factory answers null for types it has no control for, and "Edit" with a capital is one
    // of them. Make() passes the null on before it touches the layout.
    for (const std::string& type : {ISettingsWidget::CONTROL_TYPE_SLIDER, ISettingsWidget::CONTROL_TYPE_SPIN,
                                    ISettingsWidget::CONTROL_TYPE_CHECKBOX, std::string("Edit")}) {
        QVERIFY(Make(kSampleRate, type) == nullptr);
    }
    // A description without a control type gives no control; there is no default.
    QVERIFY(CreateSettingControl({{ISettingsWidget::KEY_PARAMETER_ID, kSampleRate}}, PropertyTypes::Int64,
                                 formats_.Get(), nullptr, window_) == nullptr);
    QVERIFY(CreateSettingControl(Describe(kSampleRate, ISettingsWidget::CONTROL_TYPE_EDIT), PropertyTypes::Int64,
                                 nullptr, nullptr, window_) == nullptr);
}

void SettingControlsTest::comboShowsTheFixedValuesThroughTheFormatter()
{
    std::vector<Property> rates;
    for (const int rate : {8000, 44100, 48000, 192000}) {
        rates.emplace_back(rate);
    }
    SettingControl* control = Make(kSampleRate, ISettingsWidget::CONTROL_TYPE_COMBO, rates);
    auto* combo = qobject_cast<QComboBox*>(control->Field());
    QVERIFY(combo != nullptr);
    QVERIFY(!combo->isEditable());
    control->SetValue(Property(44100));

    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    QCOMPARE(items, (QStringList{"8 000", "44 100", "48 000", "192 000"}));
    QCOMPARE(combo->currentText(), QStringLiteral("44 100"));

    // One entry down from 44 100 is 48 000. A choice by key counts as the user's and is reported,
    // while the SetValue before it was not.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(control->GetValue().GetInt64(), qint64{48000});
    QCOMPARE(sink_.changes.size(), std::size_t{1});
    QCOMPARE(sink_.changes[0].value.GetInt64(), std::int64_t{48000});

    // The entries follow the formatter's settings.
    formats_->Find(kSampleRate)->UseRegionalSettings(true);
    control->SetValue(Property(192000));
    // The entry texts are made again by SetValue, not by the switch of settings. Regional settings
    // follow the global locale, which has no grouping here, so "8 000" becomes "8000".
    QCOMPARE(combo->itemText(0), QStringLiteral("8000"));
    QCOMPARE(combo->currentText(), QStringLiteral("192000"));
    QCOMPARE(sink_.changes.size(), std::size_t{1});
}

void SettingControlsTest::editableComboReadsTypedValues()
{
    // KEY_EDITABLE reaches the control through the `extra` argument of Make(). Without it the
    // combo offers only its fixed values, as the test above checks.
    SettingControl* control = Make(kSampleRate, ISettingsWidget::CONTROL_TYPE_COMBO, {Property(44100), Property(48000)},
                                   {{KEY_EDITABLE, "true"}});
    auto* combo = qobject_cast<QComboBox*>(control->Field());
    QVERIFY(combo->isEditable());
    control->SetValue(Property(44100));
    QLineEdit* edit = combo->lineEdit();
    QCOMPARE(edit->text(), QStringLiteral("44 100"));

    Retype(edit, QStringLiteral("12 000"));
    Enter(edit);
    QCOMPARE(control->GetValue().GetInt64(), qint64{12000});
    QCOMPARE(edit->text(), QStringLiteral("12 000"));
    QCOMPARE(combo->count(), 2); // typed values never join the list
    QCOMPARE(sink_.changes.size(), std::size_t{1});

    Retype(edit, QStringLiteral("48000"));
    Enter(edit);
    QCOMPARE(control->GetValue().GetInt64(), qint64{48000});
    // A typed value equal to a fixed one selects that entry, here the second. The comparison is by
    // value, since "48000" was typed while the entry reads "48 000".
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(edit->text(), QStringLiteral("48 000"));
    QCOMPARE(sink_.changes.size(), std::size_t{2});

    Retype(edit, QStringLiteral("fast"));
    Enter(edit);
    QCOMPARE(control->GetValue().GetInt64(), qint64{48000});
    QVERIFY(control->Problem().startsWith(QStringLiteral("\"fast\" is not a number.")));
    // The mark is set on the combo box and not on the line edit inside it.
    QVERIFY(combo->styleSheet().contains(QStringLiteral("QComboBox")));
    QCOMPARE(sink_.changes.size(), std::size_t{2});
}

void SettingControlsTest::enabledVisibleAndPreferredHeightMapToTheWidgets()
{
    SettingControl* control = Make(kBitrate);
    window_->show();
    // A widget counts as visible only while its parents are shown, so the window has to be on
    // screen before IsVisible() can be true.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QVERIFY(control->IsEnabled());
    QVERIFY(control->IsVisible());

    control->SetEnabled(false);
    QVERIFY(!control->IsEnabled());
    QVERIFY(!control->Field()->isEnabled());
    QVERIFY(!control->Label()->isEnabled());
    control->SetEnabled(true);
    QVERIFY(control->Field()->isEnabled());

    control->SetVisible(false);
    QVERIFY(!control->IsVisible());
    // isHidden() tells that the widget itself was hidden, where a false isVisible() could also
    // come from its window.
    QVERIFY(control->Field()->isHidden());
    QVERIFY(control->Label()->isHidden());
    control->SetVisible(true);
    QVERIFY(control->Field()->isVisible());

    const int height = control->GetPreferredHeight();
    QVERIFY(height > 0);
    // The taller of the two widgets decides, so that a row of this height cuts off neither.
    QCOMPARE(height, std::max(control->Field()->sizeHint().height(), control->Label()->sizeHint().height()));
}

void SettingControlsTest::lastReleaseDestroysTheControlAndItsWidgets()
{
    // Compared as a difference, because the fixture holds references to the formats as well.
    const long formatsBefore = formats_->GetRefCount();
    // Built without Make(), so the test owns the only reference and can count down to zero without
    // cleanup() releasing it again.
    SettingControl* control = CreateSettingControl(Describe(kBitrate, ISettingsWidget::CONTROL_TYPE_EDIT),
                                                   PropertyTypes::Int64, formats_.Get(), helper_.Get(), window_);
    // These turn null when the widgets are deleted, so they can be asked after the control has
    // gone.
    QPointer<QWidget> field = control->Field();
    QPointer<QWidget> label = control->Label();
    QCOMPARE(control->GetRefCount(), 1L);
    QCOMPARE(formats_->GetRefCount(), formatsBefore + 1);

    const Quillon::IRefCountable& counted = *control;
    QCOMPARE(counted.AddRef(), 2L);
    QCOMPARE(counted.Release(), 1L);
    QVERIFY(!field.isNull());

    // The analyzer takes either earlier Release for the one that deletes.
    QCOMPARE(counted.Release(), 0L); // NOLINT(clang-analyzer-cplusplus.NewDelete)
    // From here `control` and `counted` refer to a deleted object; only the guarded pointers and
    // the fixture's formats may be used.
    QVERIFY(field.isNull());
    QVERIFY(label.isNull());
    QCOMPARE(formats_->GetRefCount(), formatsBefore);
}

void SettingControlsTest::widgetsDeletedWithTheirParentAreNotDeletedAgain()
{
    SettingControl* control = Make(kSampleRate);
    SettingControl* combo =
        Make(kSampleRate, ISettingsWidget::CONTROL_TYPE_COMBO, {Property(8000)}, {{KEY_EDITABLE, "true"}});
    control->SetValue(Property(44100));
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    EditOf(control)->setFocus();
    QTRY_VERIFY(EditOf(control)->hasFocus());
    // No Enter follows, so the edit is still open when the window is deleted.
    Retype(EditOf(control), QStringLiteral("12"));

    // The reverse of the order in cleanup(): the widgets die with their parent while the controls
    // live on. The controls have to notice, or their own release would delete the widgets a second
    // time.
    delete window_.data();
    QVERIFY(control->Field() == nullptr);
    QVERIFY(control->Label() == nullptr);
    QVERIFY(combo->Field() == nullptr);
    // The window took the focus with it, which finished the edit while the
    // field was still whole.
    QCOMPARE(sink_.changes.size(), std::size_t{1});
    QCOMPARE(control->GetValue().GetInt64(), std::int64_t{12});

    // The control goes on without its widgets; the fixture releases it.
    control->SetValue(Property(48000));
    QCOMPARE(control->GetValue().GetInt64(), std::int64_t{48000});
    control->SetEnabled(false);
    control->SetVisible(false);
    // Without widgets there is nothing to measure, so the height is 0; the setters above still
    // have to work.
    QCOMPARE(control->GetPreferredHeight(), 0);
    combo->SetValue(Property(8000));
}

void SettingControlsTest::pageSwitchesTheBitrateToRegionalSettingsAndListsChanges()
{
    // The page brings its own formatters and controls. The fixture's sink hears nothing of it, so
    // changes are read from the page's list.
    SettingsPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* bitrate = qobject_cast<QLineEdit*>(page.Control(kBitrate)->Field());
    QVERIFY(bitrate != nullptr);
    QCOMPARE(bitrate->text(), QStringLiteral("128.5"));
    QCOMPARE(qobject_cast<QComboBox*>(page.Control(kSampleRate)->Field())->currentText(), QStringLiteral("44 100"));
    QCOMPARE(qobject_cast<QLineEdit*>(page.Control(kBufferSize)->Field())->text(), QStringLiteral("4 096 KiB"));
    QCOMPARE(qobject_cast<QLineEdit*>(page.Control(kThreads)->Field())->text(), QStringLiteral("auto"));
    QCOMPARE(page.Changes()->count(), 0);

    QTest::mouseClick(page.RegionalBitrate(), Qt::LeftButton);
    QVERIFY(page.RegionalBitrate()->isChecked());
    // The click shows the same value again in the other form, 128.5 as 128500. In this mode the
    // typed 192000 is taken unscaled, and after the second click it shows as 192.
    QCOMPARE(bitrate->text(), QStringLiteral("128500"));
    Retype(bitrate, QStringLiteral("192000"));
    Enter(bitrate);
    QTest::mouseClick(page.RegionalBitrate(), Qt::LeftButton);
    QCOMPARE(bitrate->text(), QStringLiteral("192"));

    // The page shows the problem of a marked field until that field reads.
    auto* threads = qobject_cast<QLineEdit*>(page.Control(kThreads)->Field());
    auto* buffer = qobject_cast<QLineEdit*>(page.Control(kBufferSize)->Field());
    Retype(threads, QStringLiteral("four"));
    Enter(threads);
    QCOMPARE(page.ProblemLine()->text(), QStringLiteral("\"four\" is not a number. Encoder threads stays auto."));
    Retype(buffer, QStringLiteral("1 MiB"));
    Enter(buffer);
    // Two fields are marked now, and the line shows the problem of the latest.
    QVERIFY(page.ProblemLine()->text().startsWith(QStringLiteral("\"1 MiB\"")));
    Retype(threads, QStringLiteral("6"));
    Enter(threads);
    QVERIFY(!page.ProblemLine()->text().isEmpty()); // the buffer size is still wrong
    Retype(buffer, QStringLiteral("64 KiB"));
    Enter(buffer);
    QVERIFY(page.ProblemLine()->text().isEmpty());

    // One line for each accepted edit, in the order they were made. The two clicks on the check
    // box and the two rejected texts add none.
    QCOMPARE(page.Changes()->count(), 3);
    QCOMPARE(page.Changes()->item(0)->text(), QStringLiteral("OnValueChanged(\"bitrate\", Int64 192000)"));
    QCOMPARE(page.Changes()->item(1)->text(), QStringLiteral("OnValueChanged(\"threads\", Int64 6)"));
    QCOMPARE(page.Changes()->item(2)->text(), QStringLiteral("OnValueChanged(\"bufferSize\", Int64 64)"));
}

// Written out, not left to QTEST_MAIN, so that glog is set up first. The QApplication has to exist
// before init() creates the first widget. qExec returns the number of failed tests, so the exit
// code is 0 only when all passed.
int main(int argc, char** argv)
{
    google::InitGoogleLogging(argv[0]);
    FLAGS_logtostderr = true;
    FLAGS_minloglevel = google::GLOG_WARNING;
    QApplication app(argc, argv);
    SettingControlsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SettingControls_test.moc"
