// {fmt}: "{:L}" with a std::locale whose numpunct groups by three with a
// space; the shortest form of the value in thousands. {fmt} does not parse.

#include "Peers.h"

#include <fmt/format.h>

#include <locale>

namespace peers {
namespace {

struct SpaceGroups : std::numpunct<char> {
    char do_thousands_sep() const override { return ' '; }
    std::string do_grouping() const override { return "\3"; }
};

const std::locale& Grouping()
{
    static const std::locale locale(std::locale::classic(), new SpaceGroups);
    return locale;
}

std::string FormatSampleRate(std::int64_t value)
{
    return fmt::format(Grouping(), "{:L}", value);
}

std::string FormatBitrate(std::int64_t value)
{
    return fmt::format("{}", static_cast<double>(value) / 1000.0);
}

} // namespace

Peer Fmt()
{
    return Peer{"fmt", "{fmt}", FormatSampleRate, nullptr, FormatBitrate, nullptr};
}

} // namespace peers
