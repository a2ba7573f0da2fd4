// The in-process loop that valuefmt format's batch is measured against
// (bench/batch.sh): the same lines read as int64 the way valuefmt reads a
// VALUE, shown with the same preset, the texts collected in memory and
// written at once. What it prints is byte for byte what valuefmt prints.
//
//   BatchLoop PRESET < VALUES > TEXTS      PRESET: default, bitrate, samplerate

#include <Gui/Interfaces/UIValueFormatter.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

int main(int argc, char** argv)
{
    namespace Gui = Quillon::Gui;
    const std::string preset = argc > 1 ? argv[1] : "default";
    std::unique_ptr<Gui::UIValueFormatter> formatter;
    if (preset == "bitrate")
        formatter.reset(Gui::CreateBitrateUIValueFormatter());
    else if (preset == "samplerate")
        formatter.reset(Gui::CreateSampleRateUIValueFormatter());
    else
        formatter = std::make_unique<Gui::UIValueFormatter>();

    std::string input;
    char block[1 << 16];
    for (std::size_t got = 0; (got = std::fread(block, 1, sizeof block, stdin)) > 0;)
        input.append(block, got);

    std::string output;
    output.reserve(input.size());
    for (std::size_t start = 0; start < input.size();) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        std::string_view line(input.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::int64_t value = 0;
        const auto [stop, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (ec == std::errc() && stop == line.data() + line.size())
            output += formatter->FormatValue(Quillon::Core::Property(value));
        output += '\n';
        start = end + 1;
    }
    std::fwrite(output.data(), 1, output.size(), stdout);
    return 0;
}
