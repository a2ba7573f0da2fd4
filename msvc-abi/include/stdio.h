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

// POSIX names Wine's header adds and Microsoft's does not have.
#undef STDIN_FILENO
#undef STDOUT_FILENO
#undef STDERR_FILENO

_CRT_BEGIN_C_HEADER
_ACRTIMP errno_t __cdecl _get_stream_buffer_pointers(FILE*, char***, char***, int**);
_CRT_END_C_HEADER
