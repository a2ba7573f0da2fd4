// Wine's <corecrt.h>, and what the UCRT's declares besides.
#pragma once
#include_next <corecrt.h>
#include <vcruntime.h>

_CRT_BEGIN_C_HEADER
#ifndef _CRT_MBSTATET_DEFINED
#define _CRT_MBSTATET_DEFINED
typedef struct _Mbstatet {
    unsigned long _Wchar;
    unsigned short _Byte, _State;
} _Mbstatet;
#endif
__declspec(dllimport) __declspec(noreturn) void __cdecl _invoke_watson(const wchar_t*, const wchar_t*, const wchar_t*,
    unsigned int, uintptr_t);
// Unlike its _noreturn sibling below, this can come back when the installed invalid-parameter
// handler returns, so a caller still needs an error path of its own after the call.
__declspec(dllimport) void __cdecl _invalid_parameter_noinfo(void);
__declspec(dllimport) __declspec(noreturn) void __cdecl _invalid_parameter_noinfo_noreturn(void);
_CRT_END_C_HEADER
