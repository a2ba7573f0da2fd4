#pragma once

#include <Quillon/IRefCountable.h>

#include <atomic>
#include <utility>

namespace qtsettings {

// The reference count behind Quillon::IRefCountable for the objects of this
// program. An object starts with one reference, owned by whoever created it;
// the Release that drops the last one deletes the object through the virtual
// destructor of IRefCountable, so the whole object goes, whatever interface
// the caller held it by.
class RefCounted : public virtual Quillon::IRefCountable {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    long AddRef() const override { return ++count_; }
    long Release() const override
    {
        const long left = --count_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    long GetRefCount() const override { return count_.load(); }

protected:
    RefCounted() = default;
    ~RefCounted() override = default;

private:
    mutable std::atomic<long> count_{1};
};

// Holds one reference to a reference-counted object and releases it when it
// goes. Adopt takes over the reference a creator hands out; Share adds one.
template <class T>
class Ref {
public:
    Ref() = default;
    static Ref Adopt(T* object) { return Ref(object); }
    static Ref Share(T* object)
    {
        if (object != nullptr) {
            object->AddRef();
        }
        return Ref(object);
    }

    Ref(const Ref& other) : object_(other.object_)
    {
        if (object_ != nullptr) {
            object_->AddRef();
        }
    }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() { Reset(); }

    void Reset()
    {
        if (T* object = std::exchange(object_, nullptr)) {
            object->Release();
        }
    }
    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    explicit Ref(T* object) : object_(object) {}
    T* object_ = nullptr;
};

} // namespace qtsettings
