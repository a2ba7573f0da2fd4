#pragma once

// GUIINT_HOT_INLINE: for the few functions that make up a plain formatter's
// whole call (the fast paths of the stages). Inlined into FormatValue and
// Parse they run as one function, without the register saves of a call per
// stage that the compiler's size limits would otherwise leave in.
#if defined(__GNUC__) || defined(__clang__)
#  define GUIINT_HOT_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#  define GUIINT_HOT_INLINE __forceinline
#else
#  define GUIINT_HOT_INLINE inline
#endif
