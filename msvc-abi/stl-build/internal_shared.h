// The few internals of Microsoft's runtime that the STL's separately
// compiled sources include, for the parts this build compiles itself.
#pragma once
#include <crtdbg.h>
#include <stdlib.h>
#include <vcruntime.h>
#ifdef __cplusplus
#  include <new>
#endif

#ifndef _malloc_dbg
#  define _malloc_dbg(size, block, file, line) malloc(size)
#  define _free_dbg(block, type) free(block)
#endif
#ifndef _CRT_BLOCK
#  define _CRT_BLOCK 2
#endif

// A heap pointer freed with free(), as the runtime's own sources use it.
#ifdef __cplusplus
template <typename _Ty>
class __crt_unique_heap_ptr {
public:
    __crt_unique_heap_ptr() noexcept = default;
    explicit __crt_unique_heap_ptr(_Ty* const _P) noexcept : _Ptr(_P) {}
    __crt_unique_heap_ptr(const __crt_unique_heap_ptr&) = delete;
    __crt_unique_heap_ptr& operator=(const __crt_unique_heap_ptr&) = delete;
    __crt_unique_heap_ptr(__crt_unique_heap_ptr&& _Other) noexcept : _Ptr(_Other._Ptr) { _Other._Ptr = nullptr; }
    __crt_unique_heap_ptr& operator=(__crt_unique_heap_ptr&& _Other) noexcept
    {
        if (this != &_Other) {
            free(_Ptr);
            _Ptr = _Other._Ptr;
            _Other._Ptr = nullptr;
        }
        return *this;
    }
    ~__crt_unique_heap_ptr() { free(_Ptr); }
    _Ty* get() const noexcept { return _Ptr; }
    _Ty* detach() noexcept
    {
        _Ty* const _P = _Ptr;
        _Ptr = nullptr;
        return _P;
    }
    explicit operator bool() const noexcept { return _Ptr != nullptr; }

private:
    _Ty* _Ptr = nullptr;
};
#  define _malloc_crt_t(_Ty, _Count) __crt_unique_heap_ptr<_Ty>(static_cast<_Ty*>(malloc(sizeof(_Ty) * (_Count))))
#  define _calloc_crt_t(_Ty, _Count) __crt_unique_heap_ptr<_Ty>(static_cast<_Ty*>(calloc((_Count), sizeof(_Ty))))
#endif
