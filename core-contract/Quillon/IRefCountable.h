#pragma once

#include <Quillon/CoreExport.h>

namespace Quillon {

/// Base of every reference-counted interface. It holds no data: the count
/// lives in the implementing object, which also decides what Release does when
/// the count drops to zero. Interfaces take it as a public virtual base so that
/// an object implementing several of them carries one count.
class QUILLON_CORE_EXPORT IRefCountable {
public:
    /// Destroys the object. Virtual so that an object whose count drops to
    /// zero can be destroyed through this base.
    virtual ~IRefCountable();

    /// Adds one reference; returns the new count.
    virtual long AddRef() const = 0;
    /// Drops one reference and destroys the object when none is left; returns
    /// the count left.
    virtual long Release() const = 0;
    /// The current count, for diagnostics only: it may change at any moment.
    virtual long GetRefCount() const = 0;

    /// There is no state to copy; the count of the target stays its own.
    IRefCountable& operator=(const IRefCountable& other);

protected:
    /// Sets the base up; it holds no state.
    IRefCountable() = default;
    /// Copies nothing: the count of the new object is its own.
    IRefCountable(const IRefCountable&) = default;
};

} // namespace Quillon
