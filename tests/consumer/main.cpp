#include <Gui/Interfaces/ISettingsWidget.h>
#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>

// Nothing of Boost is included here: the exception that Parse throws must be
// declared by the library's own header.
#include <iostream>
#include <typeinfo>
#include <memory>

int main()
{
    using Quillon::PropertyTypes;
    using Quillon::Core::Property;

    std::unique_ptr<Quillon::Gui::UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    std::unique_ptr<Quillon::Gui::UIValueFormatter> sampleRate(Quillon::Gui::CreateSampleRateUIValueFormatter());

    // An exported constant: data, which a Windows host imports from the DLL.
    std::cout << Quillon::Gui::ISettingsWidget::CONTROL_TYPE_EDIT << '\n';
    std::cout << bitrate->FormatValue(Property(128500)) << '\n';
    std::cout << sampleRate->FormatValue(Property(44100)) << '\n';
    std::cout << sampleRate->Parse("44 100", PropertyTypes::Int64).GetInt64() << '\n';
    try {
        bitrate->Parse("abc", PropertyTypes::Int64);
        std::cout << "no exception\n";
    } catch (const boost::bad_lexical_cast&) {
        std::cout << "bad_lexical_cast\n";
    }
    try {
        sampleRate->Parse("1,5", PropertyTypes::Double);
        std::cout << "no exception\n";
    } catch (const std::bad_cast&) {
        std::cout << "bad_cast\n";
    }
    return 0;
}
