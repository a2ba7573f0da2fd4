#pragma once

#include "RefCounted.h"

#include <Gui/Interfaces/IUiHelperFormat.h>
#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qtsettings {

// The page's IUiHelperFormat: one formatter for each parameter id, and a
// default-constructed formatter for the parameters that have none.
class ParameterFormats final : public RefCounted, public Quillon::Gui::IUiHelperFormat {
public:
    // With one reference, owned by the caller.
    static ParameterFormats* Create() { return new ParameterFormats(); }

    // Gives `parameterId` its own formatter, replacing the one it had.
    void Set(const std::string& parameterId, std::unique_ptr<Quillon::Gui::UIValueFormatter> formatter);
    // The formatter of `parameterId`, null when it has none. Changing its
    // settings changes what the controls show the next time they format.
    Quillon::Gui::UIValueFormatter* Find(const std::string& parameterId) const;

    // Throw what the formatter throws: boost::bad_lexical_cast for text that
    // is no number of `kind`, std::regex_error for a broken digit pattern.
    std::string FormatParameterValue(const std::string& parameterId,
                                     const Quillon::Core::Property& value) const override;
    Quillon::Core::Property ParseParameterValue(const std::string& parameterId, const std::string& text,
                                                Quillon::PropertyTypes kind) const override;

private:
    ParameterFormats() = default;
    ~ParameterFormats() override = default;

    const Quillon::Gui::UIValueFormatter& FormatterOf(const std::string& parameterId) const;

    Quillon::Gui::UIValueFormatter plain_;
    std::map<std::string, std::unique_ptr<Quillon::Gui::UIValueFormatter>, std::less<>> formatters_;
};

} // namespace qtsettings
