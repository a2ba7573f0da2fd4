#pragma once

/// @file
/// The export macro of GuiInt, and the check that a translation unit built
/// with Microsoft's compiler matches the library's runtime
/// (BuildConfiguration.h).

#include <Gui/Interfaces/BuildConfiguration.h>

/// @def GUIINT_EXPORT
/// Marks what GuiInt exports. On Windows a translation unit imports it from
/// GuiInt.dll unless it says otherwise: the library itself is compiled with
/// GUIINT_LIB_EXPORT (dllexport), and a program that compiles the library's
/// sources into itself defines GUIINT_STATIC (neither). A host needs no
/// definition; GUIINT_SHARED, which the CMake and pkg-config packages set,
/// changes nothing. Elsewhere the library is built with hidden visibility, so
/// only marked symbols are visible.
#if defined(_WIN32)
#  if defined(GUIINT_LIB_EXPORT)
#    define GUIINT_EXPORT __declspec(dllexport)
#  elif defined(GUIINT_STATIC)
#    define GUIINT_EXPORT
#  else
#    define GUIINT_EXPORT __declspec(dllimport)
#  endif
#elif defined(__GNUC__) || defined(__clang__)
#  define GUIINT_EXPORT __attribute__((visibility("default")))
#else
#  define GUIINT_EXPORT
#endif
