#include <Quillon/IRefCountable.h>
#if defined(QUILLON_CORE_TEST_HOOK)
#  include <Quillon/Testing/RefCountableProbe.h>
#endif

#include <cstdint>

namespace Quillon {

namespace {
// Counted only for the tests' probe; the assignment itself has nothing to do.
thread_local std::uint64_t assignmentCount = 0;
} // namespace

IRefCountable::~IRefCountable() = default;

IRefCountable& IRefCountable::operator=(const IRefCountable&)
{
    ++assignmentCount;
    return *this;
}

#if defined(QUILLON_CORE_TEST_HOOK)
namespace Testing {

std::uint64_t RefCountableAssignments() noexcept
{
    return assignmentCount;
}

} // namespace Testing
#endif

} // namespace Quillon
