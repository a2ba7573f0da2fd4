#pragma once

/// @file
/// The export macro of the core library.

/// @def QUILLON_CORE_EXPORT
/// Marks what the core library exports. On Windows a translation unit imports
/// it from the core library's DLL unless it is the library itself, which is
/// compiled with QUILLON_CORE_LIB_EXPORT (dllexport): a host needs no
/// definition, and QUILLON_CORE_SHARED, which the packages set, changes
/// nothing. Elsewhere the library is built with hidden visibility, so only
/// marked symbols are visible.
#if defined(_WIN32)
#  if defined(QUILLON_CORE_LIB_EXPORT)
#    define QUILLON_CORE_EXPORT __declspec(dllexport)
#  else
#    define QUILLON_CORE_EXPORT __declspec(dllimport)
#  endif
#elif defined(__GNUC__) || defined(__clang__)
#  define QUILLON_CORE_EXPORT __attribute__((visibility("default")))
#else
#  define QUILLON_CORE_EXPORT
#endif
