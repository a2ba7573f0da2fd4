#pragma once

// valuefmt sweep's JSON report. The sweep itself and its table are those of
// <Gui/Sweep/LocaleSweep.h>, which applications call from their own tests.

#include <Gui/Sweep/LocaleSweep.h>

#include <iosfwd>
#include <string>

namespace Valuefmt {

// What the JSON report says about the run as a whole.
struct SweepRun {
    std::string configuration; // the command line's formatter options, as typed
    double seconds = 0;
};

void PrintSweepJson(std::ostream& out, const Quillon::Gui::Sweep::Report& report, const SweepRun& run);

} // namespace Valuefmt
