#pragma once

// The commands. Each returns the exit status: 0, or 1 when an item failed
// (or, for format --check, was flagged); sweep as SweepStatus says.

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/PropertyTypes.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Valuefmt {

// Shows each VALUE, read as `kind`; with no VALUE, one per line of standard
// input. With `check`, also reads each shown text back and flags the values
// that do not come back unchanged.
int RunFormat(const Quillon::Gui::UIValueFormatter& formatter, Quillon::PropertyTypes kind,
              const std::vector<std::string>& values, bool check);

// Reads each TEXT as `kind` and prints the kind and value of the result; with
// no TEXT, one per line of standard input.
int RunParse(const Quillon::Gui::UIValueFormatter& formatter, Quillon::PropertyTypes kind,
             const std::vector<std::string>& texts);

// A table of real bit rates and sample rates under their presets.
int RunDemo();

struct SweepCommand {
    std::vector<std::string> locales; // empty: every locale of the machine
    std::optional<std::string> cLocale;
    std::size_t generated = 3000;
    std::uint64_t seed = 1;
    std::optional<std::string> valuesFrom;            // a file, or "-" for standard input
    std::vector<Quillon::Core::Property> extraValues; // the markers' values
    bool json = false;
    std::string configuration; // the formatter options as typed
};

// Shows and reads back the values under every locale of `command` and
// prints the report. Throws UsageError for a locale the machine lacks or a
// values file that cannot be read.
int RunSweep(const Quillon::Gui::UIValueFormatter& formatter, Quillon::PropertyTypes kind, const SweepCommand& command);

} // namespace Valuefmt
