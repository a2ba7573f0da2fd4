#pragma once

#include <Gui/Interfaces/Export.h>
#include <Quillon/Core/Property.h>
#include <Quillon/IRefCountable.h>
#include <Quillon/PropertyTypes.h>

#include <string>

namespace Quillon::Gui {

/// Turns parameter values into the texts the user interface shows and back.
/// Independent of IUiHelper: an object may implement either or both, and still
/// carries one IRefCountable.
class GUIINT_EXPORT IUiHelperFormat : public virtual IRefCountable {
public:
    /// Sets the object up as an instance of the interface; there is no state.
    IUiHelperFormat() = default;
    /// Copies nothing: the interface holds no state.
    IUiHelperFormat(const IUiHelperFormat&) = default;
    /// Assigns the IRefCountable part once; the counts stay each object's own.
    IUiHelperFormat& operator=(const IUiHelperFormat& other);

    /// @name Operations, in the order of their virtual slots
    /// @{

    /// The text shown for `value` of the parameter `parameterId`.
    virtual std::string FormatParameterValue(const std::string& parameterId, const Core::Property& value) const = 0;
    /// The value of `kind` that the user's `text` stands for, for the parameter `parameterId`.
    /// Text that stands for no value throws, as UIValueFormatter::Parse does
    /// (boost::bad_lexical_cast); a control keeps its value and shows the problem.
    virtual Core::Property ParseParameterValue(const std::string& parameterId, const std::string& text,
                                               PropertyTypes kind) const = 0;
    /// @}

protected:
    /// Destroys the object. Overrides the destructor of IRefCountable, so
    /// ending the object through that base destroys all of it.
    ~IUiHelperFormat() override;
};

} // namespace Quillon::Gui
