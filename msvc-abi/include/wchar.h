// <wchar.h> in place of Wine's: the conversion state is the UCRT's 8-byte
// _Mbstatet (Wine's header makes it an int, which changes the size of every
// stream and codecvt object of the STL), and the functions Wine leaves out.
#pragma once
#define __WINE_WCHAR_H
#define _INC_WCHAR

#include <corecrt.h>
#include <corecrt_wctype.h>
#include <corecrt_wdirect.h>
#include <corecrt_wio.h>
#include <corecrt_wprocess.h>
#include <corecrt_wstdio.h>
#include <corecrt_wstdlib.h>
#include <corecrt_wstring.h>
#include <corecrt_wtime.h>
#include <string.h>
#include <sys/stat.h>

#ifndef WCHAR_MIN
// wchar_t is an unsigned 16-bit type here, hence the range from 0 to 0xffff.
#define WCHAR_MIN 0x0000
#define WCHAR_MAX 0xffff
#endif

// Supplies the wide-character functions partly as imports and partly as inline code over memcpy,
// memmove and the runtime's common scanf entry points. The memory search has one shared loop,
// which C++ reaches through two overloads and C through a macro.
_CRT_BEGIN_C_HEADER
typedef _Mbstatet mbstate_t;

#ifndef _WLOCALE_DEFINED
#define _WLOCALE_DEFINED
_ACRTIMP wchar_t* __cdecl _wsetlocale(int, const wchar_t*);
#endif

_ACRTIMP wint_t __cdecl btowc(int);
_ACRTIMP size_t __cdecl mbrlen(const char*, size_t, mbstate_t*);
// The state carries an incomplete multibyte character from one call to the next, so its layout
// must match the one the imported library uses.
_ACRTIMP size_t __cdecl mbrtowc(wchar_t*, const char*, size_t, mbstate_t*);
_ACRTIMP size_t __cdecl mbsrtowcs(wchar_t*, const char**, size_t, mbstate_t*);
_ACRTIMP size_t __cdecl wcrtomb(char*, wchar_t, mbstate_t*);
_ACRTIMP size_t __cdecl wcsrtombs(char*, const wchar_t**, size_t, mbstate_t*);
_ACRTIMP int __cdecl wctob(wint_t);
_ACRTIMP errno_t __cdecl wmemcpy_s(wchar_t*, size_t, const wchar_t*, size_t);
_ACRTIMP errno_t __cdecl wmemmove_s(wchar_t*, size_t, const wchar_t*, size_t);
_ACRTIMP long double __cdecl wcstold(const wchar_t*, wchar_t**);

// Leaves the stream untouched and echoes the requested mode, so a query with 0 returns 0.
static __inline int __cdecl fwide(FILE* _F, int _M) { (void)_F; return _M; }
// A null pointer counts as the initial state.
static __inline int __cdecl mbsinit(const mbstate_t* _P) { return !_P || _P->_Wchar == 0; }

// Returns the first match, or null if there is none; with _N zero, nothing is read.
static __inline const wchar_t* __cdecl __wine_wmemchr(const wchar_t* _S, wchar_t _C, size_t _N) {
    for (; _N != 0; ++_S, --_N) {
        if (*_S == _C) {
            return _S;
        }
    }
    return 0;
}
// Compares whole characters, since memcmp would see the low byte first: 0x0100 against 0x00ff
// gives 1 here, but a negative result from memcmp.
static __inline int __cdecl wmemcmp(const wchar_t* _S1, const wchar_t* _S2, size_t _N) {
    for (; _N != 0; ++_S1, ++_S2, --_N) {
        if (*_S1 != *_S2) {
            return *_S1 < *_S2 ? -1 : 1;
        }
    }
    return 0;
}
// _N counts characters, so 3 copies 6 bytes. The ranges must not overlap; wmemmove below allows
// that.
static __inline wchar_t* __cdecl wmemcpy(wchar_t* _D, const wchar_t* _S, size_t _N) {
    return (wchar_t*) memcpy(_D, _S, _N * sizeof(wchar_t));
}
static __inline wchar_t* __cdecl wmemmove(wchar_t* _D, const wchar_t* _S, size_t _N) {
    return (wchar_t*) memmove(_D, _S, _N * sizeof(wchar_t));
}
// A loop is needed because memset repeats a single byte and cannot write an arbitrary 16-bit
// value.
static __inline wchar_t* __cdecl wmemset(wchar_t* _S, wchar_t _C, size_t _N) {
    for (size_t _I = 0; _I != _N; ++_I) {
        _S[_I] = _C;
    }
    return _S;
}

static __inline int __cdecl vfwscanf(FILE* _F, const wchar_t* _Fmt, va_list _A) {
    return __stdio_common_vfwscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, _F, _Fmt, NULL, _A);
}
// A buffer count of (size_t) -1 sets no practical limit, so _B must be null-terminated.
static __inline int __cdecl vswscanf(const wchar_t* _B, const wchar_t* _Fmt, va_list _A) {
    return __stdio_common_vswscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, _B, (size_t) -1, _Fmt, NULL, _A);
}
static __inline int __cdecl vwscanf(const wchar_t* _Fmt, va_list _A) {
    return __stdio_common_vfwscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, stdin, _Fmt, NULL, _A);
}
_CRT_END_C_HEADER

#ifdef __cplusplus
extern "C++" {
// Casting const away is sound because _S came in as a pointer to non-const characters.
inline wchar_t* __cdecl wmemchr(wchar_t* _S, wchar_t _C, size_t _N) {
    return const_cast<wchar_t*>(__wine_wmemchr(_S, _C, _N));
}
inline const wchar_t* __cdecl wmemchr(const wchar_t* _S, wchar_t _C, size_t _N) { return __wine_wmemchr(_S, _C, _N); }
}
#else
// C has no overloads, so this one form accepts const and non-const input and always yields a
// non-const pointer.
#define wmemchr(s, c, n) ((wchar_t*) __wine_wmemchr(s, c, n))
#endif
