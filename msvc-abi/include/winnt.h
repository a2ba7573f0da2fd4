// Wine's <winnt.h>: it defines _InterlockedCompareExchange128 for compilers
// other than cl.exe, which clang-cl has as a builtin. Its definition is
// renamed out of the way.
#pragma once
#define _InterlockedCompareExchange128 __wine_InterlockedCompareExchange128
#include_next <winnt.h>
#undef _InterlockedCompareExchange128

#ifdef __cplusplus
extern "C" {
#endif
__declspec(dllimport) WORD WINAPI RtlCaptureStackBackTrace(DWORD, DWORD, PVOID*, PDWORD);
#ifdef __cplusplus
}
#endif
#ifndef CaptureStackBackTrace
#define CaptureStackBackTrace RtlCaptureStackBackTrace
#endif
