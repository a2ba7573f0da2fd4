#pragma once

// The two functions libFuzzer calls, which each target defines and
// ReplayMain.cpp calls in its place.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
