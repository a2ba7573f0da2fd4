#include <Quillon/IRefCountable.h>

namespace Quillon {

IRefCountable::~IRefCountable() = default;

IRefCountable& IRefCountable::operator=(const IRefCountable&)
{
    return *this;
}

} // namespace Quillon
