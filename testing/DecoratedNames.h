#pragma once

// The names under which the library exports what the load tests reach
// through the loader alone: the Itanium C++ ABI's mangled names (GCC and
// clang on Linux and MinGW) or the MSVC ABI's decorated names. A string
// constant's Itanium name is given up to the closing "E" of its nested name
// (see SharedLibrary::StringConstant).

namespace testsupport::names {

#if defined(_MSC_VER)
// Quillon::Gui::CreateBitrateUIValueFormatter()
inline constexpr const char* createBitrateFormatter =
    "?CreateBitrateUIValueFormatter@Gui@Quillon@@YAPEAVUIValueFormatter@12@XZ";
// Quillon::Gui::CreateSampleRateUIValueFormatter()
inline constexpr const char* createSampleRateFormatter =
    "?CreateSampleRateUIValueFormatter@Gui@Quillon@@YAPEAVUIValueFormatter@12@XZ";
// Quillon::Gui::ISettingsWidget::KEY_PARAMETER_ID
inline constexpr const char* keyParameterId =
    "?KEY_PARAMETER_ID@ISettingsWidget@Gui@Quillon@@2V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@B";
// Quillon::Gui::ISettingsWidget::CONTROL_TYPE_SLIDER
inline constexpr const char* controlTypeSlider =
    "?CONTROL_TYPE_SLIDER@ISettingsWidget@Gui@Quillon@@2V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@B";
// Quillon::Gui::UIValueFormatter::SetSeparator(const std::string&, const std::string&)
inline constexpr const char* setSeparator =
    "?SetSeparator@UIValueFormatter@Gui@Quillon@@QEAAXAEBV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@0@Z";
// Quillon::Gui::UIValueFormatter::FormatValue(const Quillon::Core::Property&) const
inline constexpr const char* formatValue = "?FormatValue@UIValueFormatter@Gui@Quillon@@QEBA?AV?$basic_string@DU?$"
                                           "char_traits@D@std@@V?$allocator@D@2@@std@@AEBVProperty@Core@3@@Z";
#else
inline constexpr const char* createBitrateFormatter = "_ZN7Quillon3Gui29CreateBitrateUIValueFormatterEv";
inline constexpr const char* createSampleRateFormatter = "_ZN7Quillon3Gui32CreateSampleRateUIValueFormatterEv";
inline constexpr const char* keyParameterId = "_ZN7Quillon3Gui15ISettingsWidget16KEY_PARAMETER_ID";
inline constexpr const char* controlTypeSlider = "_ZN7Quillon3Gui15ISettingsWidget19CONTROL_TYPE_SLIDER";
inline constexpr const char* setSeparator =
    "_ZN7Quillon3Gui16UIValueFormatter12SetSeparatorERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES9_";
inline constexpr const char* formatValue =
    "_ZNK7Quillon3Gui16UIValueFormatter11FormatValueB5cxx11ERKNS_4Core8PropertyE";
#endif

} // namespace testsupport::names
