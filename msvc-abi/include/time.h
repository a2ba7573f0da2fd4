// Wine's <time.h>, and the UCRT's timespec, timespec_get and the _s forms
// of gmtime and localtime.
#pragma once
#include_next <time.h>
#include <vcruntime.h>

_CRT_BEGIN_C_HEADER
#ifndef _CRT_NO_TIME_T
struct timespec {
    time_t tv_sec;
    long tv_nsec;
};
#endif
#ifndef TIME_UTC
#define TIME_UTC 1
#endif
_ACRTIMP int __cdecl _timespec64_get(struct timespec*, int);
static __inline int __cdecl timespec_get(struct timespec* _Ts, int _Base) { return _timespec64_get(_Ts, _Base); }
_ACRTIMP errno_t __cdecl _gmtime64_s(struct tm*, const __time64_t*);
static __inline errno_t __cdecl gmtime_s(struct tm* _Tm, const time_t* _Time) { return _gmtime64_s(_Tm, _Time); }
static __inline errno_t __cdecl localtime_s(struct tm* _Tm, const time_t* _Time) { return _localtime64_s(_Tm, _Time); }
_CRT_END_C_HEADER
