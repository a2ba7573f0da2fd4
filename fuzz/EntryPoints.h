#pragma once

// The functions libFuzzer's driver calls, and the replay executable in its
// place: each fuzz target defines both.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
