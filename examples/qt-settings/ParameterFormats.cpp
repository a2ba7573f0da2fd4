#include "ParameterFormats.h"

#include <string_view>
#include <utility>

namespace qtsettings {

namespace {
constexpr std::string_view kUnit = "KiB";
}

std::string KibFormatter::DoSuffix(const std::string& text) const
{
    return text + " " + std::string(kUnit);
}

std::string KibFormatter::UndoSuffix(const std::string& text) const
{
    std::string_view rest = text;
    if (!rest.ends_with(kUnit)) {
        return text;
    }
    rest.remove_suffix(kUnit.size());
    if (rest.ends_with(' ')) {
        rest.remove_suffix(1);
    }
    return std::string(rest);
}

void ParameterFormats::Set(const std::string& parameterId, std::unique_ptr<Quillon::Gui::UIValueFormatter> formatter)
{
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
