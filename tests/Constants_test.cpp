// The constant texts the library defines, each exactly as the host compares
// it.

#include <Gui/Interfaces/ISettingsWidget.h>

#include <gtest/gtest.h>

#include <string>

using Quillon::Gui::ISettingsWidget;

namespace {

TEST(SettingsWidgetConstants, TextsAreExact)
{
    const struct {
        const std::string& constant;
        const char* text;
    } cases[] = {
        {ISettingsWidget::HAS_ADVANCED_SETTINGS, "hasAdvancedSettings"},
        {ISettingsWidget::KEY_PARAMETER_ID, "parameterId"},
        {ISettingsWidget::KEY_CONTROL_TYPE_ID, "controlTypeId"},
        {ISettingsWidget::KEY_LABEL_LID, "labelLid"},
        {ISettingsWidget::CONTROL_TYPE_COMBO, "combo"},
        {ISettingsWidget::CONTROL_TYPE_SPIN, "spin"},
        {ISettingsWidget::CONTROL_TYPE_EDIT, "edit"},
        {ISettingsWidget::CONTROL_TYPE_SLIDER, "slider"},
        {ISettingsWidget::CONTROL_TYPE_CHECKBOX, "checkbox"},
        {ISettingsWidget::CONTROL_SLIDER_LABEL_RIGHT, "slider_label_right"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.constant, c.text);
}

} // namespace
