// Wine's <math.h>, and the long double functions (long double is double in
// the MSVC ABI) and the C++ overloads of the classification functions that
// the UCRT's header provides.
#pragma once
#include_next <math.h>
#include <vcruntime.h>

// Completes the included math header for C and C++ callers. Imports come first, then inline long
// double forms that narrow their arguments to double, call the double function and widen the
// result; nothing is lost, because both types have the same representation in this ABI. For C++,
// the classification macros are then removed and overloads put in place of some of them, after the
// C block has closed, since overloads differing only in parameters cannot share C linkage.
_CRT_BEGIN_C_HEADER
typedef float float_t;
typedef double double_t;
// These imports precede the wrappers because erfcl, fmal and nanl below call erfc, fma and nan,
// which must be declared by then.
_ACRTIMP double __cdecl erfc(double);
_ACRTIMP float __cdecl erfcf(float);
_ACRTIMP double __cdecl fma(double, double, double);
_ACRTIMP float __cdecl fmaf(float, float, float);
_ACRTIMP double __cdecl nan(const char*);
_ACRTIMP float __cdecl nanf(const char*);
static __inline double __cdecl nexttoward(double _X, long double _Y) { return nextafter(_X, (double) _Y); }
static __inline float __cdecl nexttowardf(float _X, long double _Y) { return nextafterf(_X, (float) _Y); }
// Pastes an l onto the name, so passing fabs defines fabsl, which calls fabs. The cast to double
// also picks the double function where C++ overloads are visible.
#define _GUIINT_LDOUBLE_1(name) \
    static __inline long double __cdecl name##l(long double _X) { return (long double) name((double) _X); }
#define _GUIINT_LDOUBLE_2(name)                                                \
    static __inline long double __cdecl name##l(long double _X, long double _Y) { \
        return (long double) name((double) _X, (double) _Y);                    \
    }
// Each use expands to a whole function definition, hence no semicolons. The double function must
// already be declared.
_GUIINT_LDOUBLE_1(fabs) _GUIINT_LDOUBLE_1(acos) _GUIINT_LDOUBLE_1(asin) _GUIINT_LDOUBLE_1(atan)
_GUIINT_LDOUBLE_1(ceil) _GUIINT_LDOUBLE_1(cos) _GUIINT_LDOUBLE_1(cosh) _GUIINT_LDOUBLE_1(exp)
_GUIINT_LDOUBLE_1(floor) _GUIINT_LDOUBLE_1(log) _GUIINT_LDOUBLE_1(log10) _GUIINT_LDOUBLE_1(sin)
_GUIINT_LDOUBLE_1(sinh) _GUIINT_LDOUBLE_1(sqrt) _GUIINT_LDOUBLE_1(tan) _GUIINT_LDOUBLE_1(tanh)
_GUIINT_LDOUBLE_1(acosh) _GUIINT_LDOUBLE_1(asinh) _GUIINT_LDOUBLE_1(atanh) _GUIINT_LDOUBLE_1(cbrt)
_GUIINT_LDOUBLE_1(erf) _GUIINT_LDOUBLE_1(erfc) _GUIINT_LDOUBLE_1(exp2) _GUIINT_LDOUBLE_1(expm1)
_GUIINT_LDOUBLE_1(lgamma) _GUIINT_LDOUBLE_1(log1p) _GUIINT_LDOUBLE_1(log2) _GUIINT_LDOUBLE_1(logb)
_GUIINT_LDOUBLE_1(nearbyint) _GUIINT_LDOUBLE_1(rint) _GUIINT_LDOUBLE_1(round) _GUIINT_LDOUBLE_1(tgamma)
_GUIINT_LDOUBLE_1(trunc)
_GUIINT_LDOUBLE_2(atan2) _GUIINT_LDOUBLE_2(fmod) _GUIINT_LDOUBLE_2(pow) _GUIINT_LDOUBLE_2(copysign)
_GUIINT_LDOUBLE_2(fdim) _GUIINT_LDOUBLE_2(fmax) _GUIINT_LDOUBLE_2(fmin) _GUIINT_LDOUBLE_2(hypot)
_GUIINT_LDOUBLE_2(nextafter) _GUIINT_LDOUBLE_2(remainder)
#undef _GUIINT_LDOUBLE_1
#undef _GUIINT_LDOUBLE_2
static __inline long double __cdecl frexpl(long double _X, int* _E) { return frexp((double) _X, _E); }
static __inline long double __cdecl ldexpl(long double _X, int _E) { return ldexp((double) _X, _E); }
// Splits 3.75 into 3.0 through _I and 0.75 as the result; both parts keep the sign of the input.
static __inline long double __cdecl modfl(long double _X, long double* _I) {
    // modf needs a double to write to, and long double* is a different pointer type despite the
    // equal size.
    double _D;
    long double _R = modf((double) _X, &_D);
    *_I            = _D;
    return _R;
}
// Forwards to fma to keep its single rounding; _X * _Y + _Z could round twice.
static __inline long double __cdecl fmal(long double _X, long double _Y, long double _Z) {
    return fma((double) _X, (double) _Y, (double) _Z);
}
static __inline long double __cdecl scalbnl(long double _X, int _N) { return scalbn((double) _X, _N); }
static __inline long double __cdecl scalblnl(long double _X, long _N) { return scalbln((double) _X, _N); }
// The quotient is rounded to nearest, ties to even: for 7 and 2, 3.5 becomes 4 and the result is
// -1.
static __inline long double __cdecl remquol(long double _X, long double _Y, int* _Q) {
    return remquo((double) _X, (double) _Y, _Q);
}
static __inline long double __cdecl nexttowardl(long double _X, long double _Y) {
    return nextafter((double) _X, (double) _Y);
}
static __inline int __cdecl ilogbl(long double _X) { return ilogb((double) _X); }
// Follows the current rounding mode, so 2.5 gives 2 by default, while lroundl below takes halves
// away from zero and gives 3.
static __inline long __cdecl lrintl(long double _X) { return lrint((double) _X); }
static __inline long long __cdecl llrintl(long double _X) { return llrint((double) _X); }
static __inline long __cdecl lroundl(long double _X) { return lround((double) _X); }
static __inline long long __cdecl llroundl(long double _X) { return llround((double) _X); }
static __inline long double __cdecl nanl(const char* _T) { return nan(_T); }
_CRT_END_C_HEADER

#ifdef __cplusplus
// The UCRT's header gives C++ the classification functions as overloads;
// the STL adds the rest of them from the compiler's builtins.
#undef fpclassify
#undef signbit
#undef isinf
#undef isnan
#undef isnormal
#undef isfinite
#undef isgreater
#undef isgreaterequal
#undef isless
#undef islessequal
#undef islessgreater
#undef isunordered
extern "C++" {
// The builtin returns whichever of the five constants fits, so their order is fixed. The float
// overload matters: 1e-40f is subnormal as a float but normal once widened to double.
inline int fpclassify(float _X) noexcept { return __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, _X); }
inline int fpclassify(double _X) noexcept { return __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, _X); }
// Without this overload a long double argument would be ambiguous between float and double, since
// C++ keeps the types distinct.
inline int fpclassify(long double _X) noexcept { return __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, _X); }
// Reads the sign itself, so -0.0 gives true where a comparison with zero would not.
inline bool signbit(float _X) noexcept { return __builtin_signbit(_X) != 0; }
inline bool signbit(double _X) noexcept { return __builtin_signbit(_X) != 0; }
inline bool signbit(long double _X) noexcept { return __builtin_signbit(_X) != 0; }
}
#endif
