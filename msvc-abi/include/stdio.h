// Wine's <stdio.h>, and the va_list forms of scanf it leaves out.
#pragma once
#include_next <stdio.h>
#include <vcruntime.h>

_CRT_BEGIN_C_HEADER
static __inline int __cdecl vfscanf(FILE* _F, const char* _Fmt, va_list _A) {
    return __stdio_common_vfscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, _F, _Fmt, NULL, _A);
}
static __inline int __cdecl vsscanf(const char* _B, const char* _Fmt, va_list _A) {
    return __stdio_common_vsscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, _B, (size_t) -1, _Fmt, NULL, _A);
}
static __inline int __cdecl vscanf(const char* _Fmt, va_list _A) {
    return __stdio_common_vfscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, stdin, _Fmt, NULL, _A);
}
_CRT_END_C_HEADER
