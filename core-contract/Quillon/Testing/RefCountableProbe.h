#pragma once

// A diagnostic of the CoreInt stand-in for tests; the application's real core
// library has no such function, so nothing but tests may call it.

#include <Quillon/CoreExport.h>

#include <cstdint>

namespace Quillon::Testing {

// How many times Quillon::IRefCountable::operator= has run on the calling
// thread since it started. Interfaces built on IRefCountable must run it once
// per assignment; a test compares the count before and after one. The count is
// kept per thread so that tests running elsewhere in the process cannot
// disturb it.
QUILLON_CORE_EXPORT std::uint64_t RefCountableAssignments() noexcept;

} // namespace Quillon::Testing
