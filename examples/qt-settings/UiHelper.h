#pragma once

#include "RefCounted.h"

#include <Gui/Interfaces/IUiHelper.h>

#include <map>
#include <string>

namespace qtsettings {

// The page's IUiHelper: Qt's standard dialogs, and the texts of the label
// identifiers from a fixed table (a real application loads the user's
// language).
class UiHelper final : public RefCounted, public Quillon::Gui::IUiHelper {
public:
    // With one reference, owned by the caller.
    static UiHelper* Create(std::map<std::string, std::string> texts) { return new UiHelper(std::move(texts)); }

    // `buttons` is a set of QMessageBox::StandardButton flags; returns the one
    // chosen.
    int ShowMessage(const std::string& caption, const std::string& text, int buttons) override;
    // `filter` in the form of QFileDialog, e.g. "Presets (*.preset)".
    std::string BrowseForFile(const std::string& caption, const std::string& filter, bool forSaving) override;
    // The identifier itself when the table has no text for it, so that a
    // missing translation shows up on the page instead of an empty label.
    std::string GetLocalizedText(const std::string& labelLid) const override;

private:
    explicit UiHelper(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}
    ~UiHelper() override = default;

    std::map<std::string, std::string> texts_;
};

} // namespace qtsettings
