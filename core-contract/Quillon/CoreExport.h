#pragma once

/// @file
/// The export macro of the core library.

/// @def QUILLON_CORE_EXPORT
/// Marks what the core library exports. The library itself is compiled with
/// QUILLON_CORE_LIB_EXPORT; consumers of the shared library see
/// QUILLON_CORE_SHARED, which selects dllimport on Windows. Elsewhere the
/// library is built with hidden visibility, so only marked symbols are
/// visible.
#if defined(_WIN32)
#  if defined(QUILLON_CORE_LIB_EXPORT)
#    define QUILLON_CORE_EXPORT __declspec(dllexport)
#  elif defined(QUILLON_CORE_SHARED)
#    define QUILLON_CORE_EXPORT __declspec(dllimport)
#  else
#    define QUILLON_CORE_EXPORT
#  endif
#elif defined(__GNUC__) || defined(__clang__)
#  define QUILLON_CORE_EXPORT __attribute__((visibility("default")))
#else
#  define QUILLON_CORE_EXPORT
#endif
