#pragma once

#include <Gui/Interfaces/Export.h>
#include <Quillon/IRefCountable.h>

#include <string>

namespace Quillon::Gui {

/// Common dialogs and localized texts for the application's modules, so that
/// they need no window-system code of their own.
class GUIINT_EXPORT IUiHelper : public virtual IRefCountable {
public:
    /// Sets the object up as an instance of the interface; there is no state.
    IUiHelper() = default;
    /// Copies nothing: the interface holds no state.
    IUiHelper(const IUiHelper&) = default;
    /// Assigns the IRefCountable part once; the counts stay each object's own.
    IUiHelper& operator=(const IUiHelper& other);

    /// @name Operations, in the order of their virtual slots
    /// @{

    /// Shows a modal message with the given button set; returns the button the user chose.
    virtual int ShowMessage(const std::string& caption, const std::string& text, int buttons) = 0;
    /// Lets the user pick a file to open (or to save to); returns its path, empty when cancelled.
    virtual std::string BrowseForFile(const std::string& caption, const std::string& filter, bool forSaving) = 0;
    /// The text in the user's language for a label identifier (a KEY_LABEL_LID value).
    virtual std::string GetLocalizedText(const std::string& labelLid) const = 0;
    /// @}

protected:
    /// Destroys the object. Overrides the destructor of IRefCountable, so
    /// ending the object through that base destroys all of it.
    ~IUiHelper() override;
};

} // namespace Quillon::Gui
