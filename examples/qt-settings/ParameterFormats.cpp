/*
 * Looks up a formatter by parameter id and hands formatting and parsing to it; both overrides go
 * through FormatterOf, so an id without an entry falls back to plain_ instead of failing.
 */
#include "ParameterFormats.h"

#include <utility>

namespace qtsettings {

void ParameterFormats::Set(const std::string& parameterId, std::unique_ptr<Quillon::Gui::UIValueFormatter> formatter)
{
    // Assigning over an existing entry deletes the formatter stored before, so a pointer that Find
    // returned earlier for this id must not be used after this call.
    formatters_[parameterId] = std::move(formatter);
}

Quillon::Gui::UIValueFormatter* ParameterFormats::Find(const std::string& parameterId) const
{
    const auto found = formatters_.find(parameterId);
    return found == formatters_.end() ? nullptr : found->second.get();
}

const Quillon::Gui::UIValueFormatter& ParameterFormats::FormatterOf(const std::string& parameterId) const
{
    const Quillon::Gui::UIValueFormatter* formatter = Find(parameterId);
    return formatter != nullptr ? *formatter : plain_;
}

std::string ParameterFormats::FormatParameterValue(const std::string& parameterId,
                                                   const Quillon::Core::Property& value) const
{
    return FormatterOf(parameterId).FormatValue(value);
}

Quillon::Core::Property ParameterFormats::ParseParameterValue(const std::string& parameterId, const std::string& text,
                                                              Quillon::PropertyTypes kind) const
{
    return FormatterOf(parameterId).Parse(text, kind);
}

} // namespace qtsettings
