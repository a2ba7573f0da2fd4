#pragma once

/// @file
/// The export macro of GuiInt, and the check that a translation unit built
/// with Microsoft's compiler matches the library's runtime
/// (BuildConfiguration.h).

#include <Gui/Interfaces/BuildConfiguration.h>

/// @def GUIINT_EXPORT
/// Marks what GuiInt exports. The library itself is compiled with
/// GUIINT_LIB_EXPORT; consumers of the shared library see GUIINT_SHARED, which
/// selects dllimport on Windows. Elsewhere the library is built with hidden
/// visibility, so only marked symbols are visible.
#if defined(_WIN32)
#  if defined(GUIINT_LIB_EXPORT)
#    define GUIINT_EXPORT __declspec(dllexport)
#  elif defined(GUIINT_SHARED)
#    define GUIINT_EXPORT __declspec(dllimport)
#  else
#    define GUIINT_EXPORT
#  endif
#elif defined(__GNUC__) || defined(__clang__)
#  define GUIINT_EXPORT __attribute__((visibility("default")))
#else
#  define GUIINT_EXPORT
#endif
