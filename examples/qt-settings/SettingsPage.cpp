/*
 * Builds a page of four encoder settings, each edited by a control that uses the page's formatters
 * and UI helper. The constructor fills the formats, then creates each control, gives it a start
 * value, a sink and a problem listener, and adds it to the form. From then on a user's change
 * reaches changeList_, which adds a line to the list, and a reading problem reaches ShowProblem.
 * The check box changes the bit-rate formatter and has the control show its value again.
 */
#include "SettingsPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <Gui/Interfaces/UnitFormatter.h>

#include <cstdint>
#include <memory>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::ISettingsWidget;
using Quillon::Gui::UIValueFormatter;

namespace qtsettings {

namespace {

QString KindAndValue(const Property& value)
{
    switch (value.Type()) {
    case PropertyTypes::Int64:
        return QStringLiteral("Int64 %1").arg(value.GetInt64());
    case PropertyTypes::Double:
        // 17 significant digits are enough to tell any two doubles apart; 0.1 is listed as
        // 0.10000000000000001.
        return QStringLiteral("Double %1").arg(value.GetDouble(), 0, 'g', 17);
    case PropertyTypes::String:
        return QStringLiteral("String \"%1\"").arg(QString::fromStdString(value.GetString()));
    default:
        return QStringLiteral("kind %1").arg(static_cast<int>(value.Type()));
    }
}

Description Describe(const std::string& parameterId, const std::string& controlType, const std::string& labelLid)
{
    return {{ISettingsWidget::KEY_PARAMETER_ID, parameterId},
            {ISettingsWidget::KEY_CONTROL_TYPE_ID, controlType},
            {ISettingsWidget::KEY_LABEL_LID, labelLid}};
}

} // namespace

void ChangeList::OnValueChanged(const std::string& parameterId, const Property& value)
{
    list_->addItem(
        QStringLiteral("OnValueChanged(\"%1\", %2)").arg(QString::fromStdString(parameterId), KindAndValue(value)));
    list_->scrollToBottom();
}

void SetPageFormats(ParameterFormats& formats)
{
    formats.Set(kBitrate, std::unique_ptr<UIValueFormatter>(Quillon::Gui::CreateBitrateUIValueFormatter()));
    std::unique_ptr<UIValueFormatter> sampleRate(Quillon::Gui::CreateSampleRateUIValueFormatter());
    // Digit groups as for sample rates, and the unit behind them: "4 096 KiB".
    formats.Set(kBufferSize, std::make_unique<Quillon::Gui::UnitFormatter>(*sampleRate, " KiB"));
    // Moved only now, because the UnitFormatter above is built from *sampleRate and the pointer is
    // null after the move.
    formats.Set(kSampleRate, std::move(sampleRate));
    auto threads = std::make_unique<UIValueFormatter>();
    // One call for each direction: 0 is shown as "auto", and a typed "auto" is read as 0.
    threads->AddMarkerValue(Property(0), "auto");
    threads->AddPreparsedValue("auto", Property(0));
    formats.Set(kThreads, std::move(threads));
}

// The member order matters: changes_ is declared before changeList_, which copies the pointer, and
// controls_ comes last, so the controls are destroyed while the sink they point to still exists.
SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent)
    , formats_(Ref<ParameterFormats>::Adopt(ParameterFormats::Create()))
    , helper_(Ref<UiHelper>::Adopt(UiHelper::Create({
          {"label.bitrate", "Bit rate (kbit/s)"},
          {"label.sampleRate", "Sample rate (Hz)"},
          {"label.bufferSize", "Buffer size"},
          {"label.threads", "Encoder threads"},
      })))
    , changes_(new QListWidget)
    , changeList_(changes_)
{
    setWindowTitle(QStringLiteral("Encoder settings"));

    SetPageFormats(*formats_);

    problemLine_ = new QLabel;
    problemLine_->setStyleSheet(QStringLiteral("color: #c62828;"));

    auto* form = new QFormLayout;
    // The control must not be null, which holds because formats_ is set and the calls below ask
    // for edit and combo controls only. The listener captures a bare pointer: a Ref stored inside
    // the control it refers to would keep its count from reaching zero.
    const auto add = [&](SettingControl* control, const Property& value) {
        control->SetValue(value);
        control->SetNotificationSink(&changeList_);
        control->OnProblemChanged([this, control](const QString& problem) { ShowProblem(control, problem); });
        form->addRow(control->Label(), control->Field());
        controls_.push_back(Ref<SettingControl>::Adopt(control));
    };
    add(CreateSettingControl(Describe(kBitrate, ISettingsWidget::CONTROL_TYPE_EDIT, "label.bitrate"),
                             PropertyTypes::Int64, formats_.Get(), helper_.Get(), this),
        Property(128500));

    std::vector<Property> rates;
    for (const std::int64_t rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000}) {
        rates.emplace_back(rate);
    }
    Description sampleRateDescription = Describe(kSampleRate, ISettingsWidget::CONTROL_TYPE_COMBO, "label.sampleRate");
    sampleRateDescription[KEY_EDITABLE] = "true";
    add(CreateSettingControl(sampleRateDescription, PropertyTypes::Int64, formats_.Get(), helper_.Get(), this,
                             std::move(rates)),
        Property(44100));

    add(CreateSettingControl(Describe(kBufferSize, ISettingsWidget::CONTROL_TYPE_EDIT, "label.bufferSize"),
                             PropertyTypes::Int64, formats_.Get(), helper_.Get(), this),
        Property(4096));
    add(CreateSettingControl(Describe(kThreads, ISettingsWidget::CONTROL_TYPE_EDIT, "label.threads"),
                             PropertyTypes::Int64, formats_.Get(), helper_.Get(), this),
        Property(0));

    regional_ = new QCheckBox(QStringLiteral("Show the bit rate with regional settings"));
    QObject::connect(regional_, &QCheckBox::toggled, this, [this](bool on) { ShowBitrateRegionally(on); });
    form->addRow(QString(), regional_);
    form->addRow(QString(), problemLine_);

    auto* changesBox = new QGroupBox(QStringLiteral("Changes reported to the sink"));
    auto* changesLayout = new QVBoxLayout(changesBox);
    changesLayout->addWidget(changes_);
    changes_->setFixedHeight(96);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(changesBox);
}

// The controls go first (members are destroyed before the QWidget base
// deletes the children), deleting their widgets themselves.
SettingsPage::~SettingsPage() = default;

// Compares with the id in the control's description at the time of the call. The page keeps its
// reference, so a caller that holds the control longer needs Ref::Share.
SettingControl* SettingsPage::Control(const std::string& parameterId) const
{
    for (const Ref<SettingControl>& control : controls_) {
        if (control->GetDescription(ISettingsWidget::KEY_PARAMETER_ID) == parameterId) {
            return control.Get();
        }
    }
    return nullptr;
}

// Only the control whose message is shown can clear it: if the bit rate and then the threads field
// are marked, correcting the bit rate leaves the threads message in place.
void SettingsPage::ShowProblem(const SettingControl* control, const QString& problem)
{
    if (!problem.isEmpty()) {
        problemOwner_ = control;
        problemLine_->setText(problem);
    } else if (problemOwner_ == control) {
        problemOwner_ = nullptr;
        problemLine_->clear();
    }
}

void SettingsPage::ShowBitrateRegionally(bool regional)
{
    // The formatter has to change first, since setting the same value again is what formats it
    // anew. SetValue does not tell the sink, so no change is listed, but text still being typed in
    // the field is replaced.
    formats_->Find(kBitrate)->UseRegionalSettings(regional);
    SettingControl* bitrate = Control(kBitrate);
    bitrate->SetValue(bitrate->GetValue());
}

} // namespace qtsettings
