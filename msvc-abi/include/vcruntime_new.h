// The global allocation functions and the tags <new> builds on, declared as
// the MSVC ABI decorates them; the plain forms are defined in the start-up
// library (crt/new.cpp) over ucrtbase.dll's malloc.
#pragma once
#include <vcruntime.h>

#pragma pack(push, _CRT_PACKING)

extern "C++" {
namespace std {
// Declares the global allocation functions in plain, nothrow, sized and aligned forms, with the
// tag types that select among them, and defines the placement forms inline. A block must go back
// through the delete form that matches its new: array with array, aligned with aligned. This enum
// is scoped so that a plain integer never converts to an alignment and selects an aligned overload
// by accident.
enum class align_val_t : size_t {};
struct nothrow_t {
    // Being explicit, it keeps a bare {} argument from turning into a nothrow_t and making
    // overloads ambiguous.
    explicit nothrow_t() = default;
};
extern nothrow_t const nothrow;
} // namespace std

[[nodiscard]] __declspec(allocator) void* __cdecl operator new(size_t _Size);
// The noexcept tells the compiler that failure arrives as null, so a new expression tests the
// result before running the constructor.
[[nodiscard]] __declspec(allocator) void* __cdecl operator new(size_t _Size, std::nothrow_t const&) noexcept;
[[nodiscard]] __declspec(allocator) void* __cdecl operator new[](size_t _Size);
[[nodiscard]] __declspec(allocator) void* __cdecl operator new[](size_t _Size, std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block) noexcept;
// Called by a nothrow new expression whose constructor throws.
void __cdecl operator delete(void* _Block, std::nothrow_t const&) noexcept;
void __cdecl operator delete[](void* _Block) noexcept;
void __cdecl operator delete[](void* _Block, std::nothrow_t const&) noexcept;
// _Size must equal the size requested from the matching new.
void __cdecl operator delete(void* _Block, size_t _Size) noexcept;
void __cdecl operator delete[](void* _Block, size_t _Size) noexcept;
// Chosen by the compiler for types aligned more strictly than the default new alignment.
[[nodiscard]] __declspec(allocator) void* __cdecl operator new(size_t _Size, std::align_val_t _Al);
[[nodiscard]] __declspec(allocator) void* __cdecl operator new(size_t _Size, std::align_val_t _Al, std::nothrow_t const&) noexcept;
[[nodiscard]] __declspec(allocator) void* __cdecl operator new[](size_t _Size, std::align_val_t _Al);
[[nodiscard]] __declspec(allocator) void* __cdecl operator new[](size_t _Size, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete(void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __cdecl operator delete[](void* _Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block, size_t _Size, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void* _Block, size_t _Size, std::align_val_t _Al) noexcept;

#ifndef __PLACEMENT_NEW_INLINE
#define __PLACEMENT_NEW_INLINE
// Allocates nothing: the caller supplies storage that is large enough and aligned.
[[nodiscard]] inline void* __cdecl operator new(size_t, void* _Where) noexcept { return _Where; }
// Runs only if construction in placed storage throws; it is empty because the caller still owns
// the storage.
inline void __cdecl operator delete(void*, void*) noexcept {}
#endif
#ifndef __PLACEMENT_VEC_NEW_INLINE
#define __PLACEMENT_VEC_NEW_INLINE
[[nodiscard]] inline void* __cdecl operator new[](size_t, void* _Where) noexcept { return _Where; }
inline void __cdecl operator delete[](void*, void*) noexcept {}
#endif
}

#pragma pack(pop)
