#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>

#include <boost/lexical_cast.hpp>

#include <iostream>
#include <memory>

int main()
{
    using Quillon::PropertyTypes;
    using Quillon::Core::Property;

    std::unique_ptr<Quillon::Gui::UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    std::unique_ptr<Quillon::Gui::UIValueFormatter> sampleRate(Quillon::Gui::CreateSampleRateUIValueFormatter());

    std::cout << bitrate->FormatValue(Property(128500)) << '\n';
    std::cout << sampleRate->FormatValue(Property(44100)) << '\n';
    std::cout << sampleRate->Parse("44 100", PropertyTypes::Int64).GetInt64() << '\n';
    try {
        bitrate->Parse("abc", PropertyTypes::Int64);
        std::cout << "no exception\n";
    } catch (const boost::bad_lexical_cast&) {
        std::cout << "bad_lexical_cast\n";
    }
    return 0;
}
