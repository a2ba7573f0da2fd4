#pragma once

// The three commands. Each returns the exit status: 0, or 1 when an item
// failed (or, for format --check, was flagged).

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/PropertyTypes.h>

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

} // namespace Valuefmt
