// Every constant text of the library is defined in this one translation unit.
// Within a translation unit, objects with static storage are initialised in
// the order of their definitions and destroyed in the reverse order, so the
// texts are created while the library loads, before any other module can reach
// it, in the order written here (the ten description texts of
// ISettingsWidget), and released in reverse while it unloads, on every
// platform and toolchain. Spread over several files, the
// order between them would be unspecified. (A compiler may set up a short text
// at build time instead; it is then ready earlier still, which no reader can
// tell apart.)

#include <Gui/Interfaces/ISettingsWidget.h>

#include <string>

namespace Quillon::Gui {

const std::string ISettingsWidget::HAS_ADVANCED_SETTINGS = "hasAdvancedSettings";
const std::string ISettingsWidget::KEY_PARAMETER_ID = "parameterId";
const std::string ISettingsWidget::KEY_CONTROL_TYPE_ID = "controlTypeId";
const std::string ISettingsWidget::KEY_LABEL_LID = "labelLid";
const std::string ISettingsWidget::CONTROL_TYPE_COMBO = "combo";
const std::string ISettingsWidget::CONTROL_TYPE_SPIN = "spin";
const std::string ISettingsWidget::CONTROL_TYPE_EDIT = "edit";
const std::string ISettingsWidget::CONTROL_TYPE_SLIDER = "slider";
const std::string ISettingsWidget::CONTROL_TYPE_CHECKBOX = "checkbox";
const std::string ISettingsWidget::CONTROL_SLIDER_LABEL_RIGHT = "slider_label_right";

} // namespace Quillon::Gui
