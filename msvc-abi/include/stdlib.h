// Wine's <stdlib.h>, and what the UCRT's declares besides.
#pragma once
// atexit and _onexit belong to each module's own start-up code, not to
// ucrtbase.dll, where Wine's header imports them from.
#define atexit __wine_imported_atexit
#define _onexit __wine_imported_onexit
#include_next <stdlib.h>
#undef atexit
#undef _onexit
#include <vcruntime.h>

_CRT_BEGIN_C_HEADER
int __cdecl atexit(void(__cdecl*)(void));
_onexit_t __cdecl _onexit(_onexit_t);
_CRT_END_C_HEADER

_CRT_BEGIN_C_HEADER
_ACRTIMP __declspec(noreturn) void __cdecl quick_exit(int);
_ACRTIMP int __cdecl at_quick_exit(void(__cdecl*)(void));
_ACRTIMP unsigned int __cdecl _set_abort_behavior(unsigned int, unsigned int);
_ACRTIMP errno_t __cdecl _dupenv_s(char**, size_t*, const char*);
_CRT_END_C_HEADER
#ifndef _WRITE_ABORT_MSG
#define _WRITE_ABORT_MSG 0x1
#define _CALL_REPORTFAULT 0x2
#endif
#include <errno.h>

#ifdef __cplusplus
extern "C++" {
inline long __cdecl abs(long const _X) throw() { return labs(_X); }
inline long long __cdecl abs(long long const _X) throw() { return llabs(_X); }
inline ldiv_t __cdecl div(long const _A1, long const _A2) throw() { return ldiv(_A1, _A2); }
inline lldiv_t __cdecl div(long long const _A1, long long const _A2) throw() { return lldiv(_A1, _A2); }
}
#endif
