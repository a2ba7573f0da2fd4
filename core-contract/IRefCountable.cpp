#include <Quillon/IRefCountable.h>
#include <Quillon/Testing/RefCountableProbe.h>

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

namespace Testing {

std::uint64_t RefCountableAssignments() noexcept
{
    return assignmentCount;
}

} // namespace Testing

} // namespace Quillon
