// What the compiler support headers of Microsoft's toolset declare and the
// STL's headers rely on: calling conventions, the packing and import macros,
// the basic types. Written from the documented interface of vcruntime140.dll
// and the STL's own use of these names; a build with Visual Studio uses the
// real header instead.
#pragma once
#define _VCRUNTIME_H

#include <sal.h>
#include <vadefs.h>

#ifdef __cplusplus
#define _CRT_BEGIN_C_HEADER __pragma(pack(push, 8)) extern "C" {
#define _CRT_END_C_HEADER } __pragma(pack(pop))
#else
#define _CRT_BEGIN_C_HEADER __pragma(pack(push, 8))
#define _CRT_END_C_HEADER __pragma(pack(pop))
#endif

#define _CRT_PACKING 8
#define _VCRTIMP __declspec(dllimport)
#define _VCRT_NOALIAS __declspec(noalias)
#define _VCRT_RESTRICT __declspec(restrict)
#define _VCRT_ALLOCATOR __declspec(allocator)
#define _CRTALLOCATOR __declspec(allocator)
#define _CRTRESTRICT __declspec(restrict)
#define _CRTNOALIAS __declspec(noalias)
#define _CRT_HYBRIDPATCHABLE
#define _CRT_GUARDOVERFLOW
#define _CRT_UNUSED(x) (void)x
#define __CRTDECL __cdecl
#define __CLR_OR_THIS_CALL
#define __CLRCALL_OR_CDECL __cdecl
#define __CLRCALL_PURE_OR_CDECL __cdecl
#define __CLRCALL_PURE_OR_STDCALL __stdcall
#define _VCRT_EXPORT_STD
#define _CRTIMP2 __declspec(dllimport)
#define _MRTIMP2 __declspec(dllimport)
#define _CRT_SATELLITE_1 __declspec(dllimport)
#define _CRT_SATELLITE_2 __declspec(dllimport)
#define _CRT_SATELLITE_CODECVT_IDS __declspec(dllimport)
#define _MSVC_CONSTEXPR
#define _CRT_SATELLITE_CODECVT_IDS_NOIMPORT
#define _PGLOBAL
#define _AGLOBAL
#ifndef _CRTIMP
#define _CRTIMP __declspec(dllimport)
#endif

#define _CRT_STRINGIZE_(x) #x
// The extra level lets the argument expand before # applies: with N defined as 7, this gives "7",
// while the inner macro gives "N". The wide and concatenating pairs below work the same way.
#define _CRT_STRINGIZE(x) _CRT_STRINGIZE_(x)
#define _CRT_WIDE_(s) L##s
#define _CRT_WIDE(s) _CRT_WIDE_(s)
#define _CRT_CONCATENATE_(a, b) a##b
#define _CRT_CONCATENATE(a, b) _CRT_CONCATENATE_(a, b)
#define _CRT_UNPARENTHESIZE_(...) __VA_ARGS__
// Takes one parenthesized argument and strips the parentheses: ((a, b)) becomes a, b.
#define _CRT_UNPARENTHESIZE(...) _CRT_UNPARENTHESIZE_ __VA_ARGS__

#ifdef _MSVC_LANG
// Preferred over __cplusplus, which cl-compatible compilers may keep at 199711L whatever the
// language mode.
#define _STL_LANG _MSVC_LANG
#elif defined(__cplusplus)
#define _STL_LANG __cplusplus
#else
#define _STL_LANG 0L
#endif
#ifndef _HAS_CXX17
#if _STL_LANG > 201402L
// Each level also requires the one before it, so 201703L gives 1, 0, 0 for C++17, 20 and 23, and
// C, with 0L, gives all zeros. A value defined beforehand is kept.
#define _HAS_CXX17 1
#else
#define _HAS_CXX17 0
#endif
#endif
#ifndef _HAS_CXX20
#if _HAS_CXX17 && _STL_LANG > 201703L
#define _HAS_CXX20 1
#else
#define _HAS_CXX20 0
#endif
#endif
#ifndef _HAS_CXX23
#if _HAS_CXX20 && _STL_LANG > 202002L
#define _HAS_CXX23 1
#else
#define _HAS_CXX23 0
#endif
#endif

#ifndef _HAS_EXCEPTIONS
#define _HAS_EXCEPTIONS 1
#endif
#ifndef _HAS_NODISCARD
#define _HAS_NODISCARD 1
#endif
#if _HAS_NODISCARD
#define _NODISCARD [[nodiscard]]
#else
#define _NODISCARD
#endif

#define _CRT_DEPRECATE_TEXT(_Text) __declspec(deprecated(_Text))
// Expands to nothing, so functions marked with it raise no deprecation warning, unlike those
// marked with _CRT_DEPRECATE_TEXT.
#define _CRT_INSECURE_DEPRECATE(_Replacement)
#define _CRT_INSECURE_DEPRECATE_MEMORY(_Replacement)
#define _CRT_OBSOLETE(_NewItem)

#ifdef __cplusplus
#define _CRT_HAS_CXX17 (__cplusplus >= 201703L)
extern "C++" {
// Needs no definition, as it is used only inside sizeof. For int a[5] it returns a pointer to
// char[5], whose dereferenced size is 5; a plain pointer fails to deduce and does not compile.
template <typename _CountofType, size_t _SizeOfArray>
char (*__countof_helper(_CountofType (&_Array)[_SizeOfArray]))[_SizeOfArray];
}
#define __crt_countof(_Array) (sizeof(*__countof_helper(_Array)) + 0)
#else
#define _CRT_HAS_CXX17 0
#define __crt_countof(_Array) (sizeof(_Array) / sizeof(_Array[0]))
#endif

#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
// The pointer-sized types are fixed at 64 bits, so these definitions suit 64-bit targets only.
typedef unsigned __int64 size_t;
#endif
#ifndef _PTRDIFF_T_DEFINED
#define _PTRDIFF_T_DEFINED
typedef __int64 ptrdiff_t;
#endif
#ifndef _INTPTR_T_DEFINED
#define _INTPTR_T_DEFINED
typedef __int64 intptr_t;
#endif
#ifndef _UINTPTR_T_DEFINED
#define _UINTPTR_T_DEFINED
typedef unsigned __int64 uintptr_t;
#endif
#ifdef __cplusplus
typedef bool __vcrt_bool;
#else
typedef _Bool __vcrt_bool;
#endif

_CRT_BEGIN_C_HEADER
void __cdecl __security_init_cookie(void);
// The compiler emits calls to this by name at the end of guarded functions, so the name and C
// linkage must stay as they are.
void __cdecl __security_check_cookie(uintptr_t _StackCookie);
extern uintptr_t __security_cookie;
_CRT_END_C_HEADER

#ifndef _CRT_FUNCTIONS_REQUIRED
#define _CRT_FUNCTIONS_REQUIRED 1
#endif
