#pragma once

// The libraries a user might pick instead of GuiInt for the four jobs of the
// two presets, each written the way that library's documentation suggests.
// Each peer is compiled only when its development package was found; a job a
// peer has no operation for (parsing, for {fmt}) is left null.

#include <cstdint>
#include <string>
#include <vector>

namespace peers {

struct Peer {
    const char* id; // the last part of the benchmark's name: "icu", "fmt", "libc", "qt"
    const char* name;
    // 44100 -> "44 100"
    std::string (*formatSampleRate)(std::int64_t value);
    // "44 100" -> 44100
    std::int64_t (*parseSampleRate)(const std::string& text);
    // 128500 -> "128.5"
    std::string (*formatBitrate)(std::int64_t value);
    // "128.5" -> 128500
    std::int64_t (*parseBitrate)(const std::string& text);
};

// The peers built into this binary, in a fixed order.
std::vector<Peer> Available();

Peer CLibrary();
#if defined(GUIINT_BENCH_ICU)
Peer Icu();
#endif
#if defined(GUIINT_BENCH_FMT)
Peer Fmt();
#endif
#if defined(GUIINT_BENCH_QT)
Peer Qt();
#endif

} // namespace peers
