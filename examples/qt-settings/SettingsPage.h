#pragma once

#include "ParameterFormats.h"
#include "RefCounted.h"
#include "SettingControls.h"
#include "UiHelper.h"

#include <Gui/Interfaces/ISettingsWidgetNotificationSink.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include <string>
#include <vector>

namespace qtsettings {

// The parameters of the page.
inline const std::string kBitrate = "bitrate";
inline const std::string kSampleRate = "sampleRate";
inline const std::string kBufferSize = "bufferSize";
inline const std::string kThreads = "threads";

// Gives each of the page's parameters its formatter: the bit-rate and
// sample-rate presets, sizes in KiB with the sample rate's digit groups, and a
// thread count shown as "auto" for 0.
void SetPageFormats(ParameterFormats& formats);

// Lists the changes that the page's controls report, one line each, as they
// arrive.
class ChangeList final : public Quillon::Gui::ISettingsWidgetNotificationSink {
public:
    explicit ChangeList(QListWidget* list) : list_(list) {}
    void OnValueChanged(const std::string& parameterId, const Quillon::Core::Property& value) override;

private:
    QListWidget* list_;
};

// An encoder's settings page: a bit rate, a sample rate from a list, a
// buffer size in KiB, a thread count where 0 means "auto", and a check box
// that shows the bit rate with regional settings.
class SettingsPage : public QWidget {
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    ~SettingsPage() override;

    // The control of one of the parameters above, null for any other id.
    SettingControl* Control(const std::string& parameterId) const;
    ParameterFormats& Formats() const { return *formats_; }
    QCheckBox* RegionalBitrate() const { return regional_; }
    QListWidget* Changes() const { return changes_; }
    // The problem of the field marked last, empty when none is marked.
    QLabel* ProblemLine() const { return problemLine_; }

private:
    void ShowBitrateRegionally(bool regional);
    void ShowProblem(const SettingControl* control, const QString& problem);

    Ref<ParameterFormats> formats_;
    Ref<UiHelper> helper_;
    QCheckBox* regional_ = nullptr;
    QListWidget* changes_ = nullptr;
    QLabel* problemLine_ = nullptr;
    const SettingControl* problemOwner_ = nullptr;
    ChangeList changeList_;
    std::vector<Ref<SettingControl>> controls_;
};

} // namespace qtsettings
