#pragma once

// valuefmt sweep: one formatter configuration run over many locales, each
// value shown and read back under each locale, with what came back, what
// failed loudly, what came back changed and which shown texts are not valid
// in the locale's character set.

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Valuefmt {

// The edge cases of a kind: 0, +-1, the limits, powers of ten and their
// neighbours, values with as many digits as `scale` and one fewer; for a
// double also -0, the smallest magnitudes, infinities and NaN. A string is
// the C-locale text of the int64 cases.
std::vector<Quillon::Core::Property> EdgeValues(Quillon::PropertyTypes kind, std::int32_t scale);

// `count` values over every magnitude, the same for a seed on every
// platform: int64s of 1 to 19 digits, doubles of exponents -300 to 300.
std::vector<Quillon::Core::Property> GeneratedValues(Quillon::PropertyTypes kind, std::size_t count,
                                                     std::uint64_t seed);

// The locales of the machine: on glibc those `locale -a` lists and those in
// the directories of LOCPATH; on Windows the system's list and "C". Sorted,
// without duplicates; not every name need load.
std::vector<std::string> SystemLocaleNames();

// A value whose round trip went wrong: the value, the text it showed as,
// and what that text read back as ("int64 25", "error: not a number").
struct SweepExample {
    std::string value;
    std::string shown;
    std::string readBack;
};

struct SweepTally {
    std::size_t count = 0;
    std::vector<SweepExample> examples; // the first few
    std::string reason;                 // why, where it is known
};

struct LocaleSweep {
    std::string name;
    bool loaded = false;
    std::string decimalMark;    // as the C++ locale gives it
    std::string groupSeparator; // empty where the locale does not group
    std::string grouping;       // "3", "3;2"
    std::string cDecimalMark;   // the C library's, which may differ
    std::string codeset;        // where the platform tells it
    std::size_t values = 0;
    std::size_t readBack = 0;
    SweepTally loud;    // Parse refused the shown text
    SweepTally changed; // the shown text read back as another value
    SweepTally invalid; // the shown text is not valid in the character set
};

struct SweepConfiguration {
    Quillon::PropertyTypes kind = Quillon::PropertyTypes::Int64;
    std::optional<std::string> cLocale; // the C library's numeric locale, kept apart
    std::size_t examples = 3;
};

// Installs the locale called `name` as the global C++ locale and, unless
// `cLocale` is set, as the C library's numeric locale, then shows and reads
// back every value. The previous global locale is put back before it returns.
LocaleSweep SweepLocale(const Quillon::Gui::UIValueFormatter& formatter, const std::string& name,
                        const std::vector<Quillon::Core::Property>& values, const SweepConfiguration& configuration);

// 1 when a value came back changed or a text was invalid, 3 when only loud
// failures occurred, else 0.
int SweepStatus(const std::vector<LocaleSweep>& results);

// What the report says about the run as a whole.
struct SweepRun {
    std::string configuration; // the command line's formatter options, as typed
    const SweepConfiguration* settings = nullptr;
    std::size_t valuesPerLocale = 0;
    double seconds = 0;
};

void PrintSweepTable(std::ostream& out, const std::vector<LocaleSweep>& results, const SweepRun& run);
void PrintSweepJson(std::ostream& out, const std::vector<LocaleSweep>& results, const SweepRun& run);

} // namespace Valuefmt
