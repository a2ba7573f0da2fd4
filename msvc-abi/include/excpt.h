// Wine's <excpt.h>, and the structured-exception intrinsics that the SDK's
// header names for every cl-compatible compiler.
#pragma once
#ifndef USE_COMPILER_EXCEPTIONS
#define USE_COMPILER_EXCEPTIONS
#endif
#include_next <excpt.h>
