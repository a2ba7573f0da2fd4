#!/usr/bin/env bash
# Builds what the MSVC-ABI cross build needs besides the compiler and
# Microsoft's STL headers, into a prefix of its own:
#
#   kit.sh PREFIX STL_DIR
#
#   PREFIX/bin/clang-cl, lld-link   the compiler and linker with this build's
#                                   flags, include paths and libraries
#   PREFIX/lib/*.lib                import libraries made from Wine's DLLs,
#                                   the start-up library (crt/) and the STL's
#                                   static parts (STL_DIR/stl/src)
#
# STL_DIR is a checkout of Microsoft's STL (the folder holding stl/).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mkdir -p "$1" && cd "$1" && pwd)
stl=$(cd "$2" && pwd)/stl
[[ -f $stl/inc/yvals_core.h ]] || { echo "kit.sh: no Microsoft STL in $2" >&2; exit 1; }
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
wine_include=/usr/include/wine/wine
llvm=/usr/lib/llvm-19/bin

rm -rf "$prefix"
mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/obj"

# The compiler: cl's options as CMake gives an MSVC build (C++ exceptions
# included, for a project that empties CMAKE_CXX_FLAGS), Microsoft's STL,
# this folder's headers over Wine's MSVC-mode C runtime headers. The STL's
# vectorised algorithms need assembler this route lacks. The headers' folders
# appear in __FILE__ and the debug information under short names of their
# own, and the debug information carries neither the command line nor the
# working folder, so that no binary names a folder of the build machine.
cat >"$prefix/bin/clang-cl" <<SH
#!/bin/sh
exec $llvm/clang --driver-mode=cl --target=x86_64-pc-windows-msvc -fms-compatibility-version=19.44 \\
  /Zc:__cplusplus /EHsc /X -D_USE_STD_VECTOR_ALGORITHMS=0 -DWINE_UNICODE_NATIVE \\
  -imsvc "$here/include" -imsvc "$stl/inc" -imsvc "$wine_include/msvcrt" -imsvc "$wine_include/windows" \\
  /clang:-ffile-prefix-map="$here/include=msvc-kit/include" /clang:-ffile-prefix-map="$stl/inc=msvc-stl/inc" \\
  /clang:-ffile-prefix-map="$wine_include=wine" /clang:-fdebug-compilation-dir=. /clang:-gno-codeview-command-line -Qunused-arguments "\$@"
SH
# The linker: the start-up objects for a DLL or a program, the STL's static
# parts, and the import libraries of the runtime and the system DLLs. They,
# and any library given by its absolute path, are named relative to the
# working folder, and a PDB's paths relative to a root
# of its own (/pdbsourcepath) and the PDB itself by its file name
# (/pdbaltpath), so that neither binary nor PDB names a folder of the build
# machine; the linker is started under its bare name, which the PDB records
# as the linker's. _load_config_used (the start-up library's load
# configuration) is always linked.
cat >"$prefix/bin/lld-link" <<SH
#!/bin/bash
lib=\$(realpath --relative-to=. "$prefix/lib")
entry="/entry:mainCRTStartup /subsystem:console \$lib/guiint-crt-exe.lib"
count=\$#
while [ "\$count" -gt 0 ]; do
  arg=\$1
  shift
  count=\$((count - 1))
  case "\$arg" in
    /dll | -dll | /DLL | -DLL) entry="/entry:_DllMainCRTStartup \$lib/guiint-crt-dll.lib" ;;
    /*.lib | /*.LIB) [ ! -f "\$arg" ] || arg=\$(realpath --relative-to=. "\$arg") ;;
  esac
  set -- "\$@" "\$arg"
done
exec -a lld-link $llvm/lld-link /nodefaultlib /libpath:"\$lib" /pdbsourcepath:'C:\\src' /pdbaltpath:%_PDB% \\
  /include:_load_config_used "\$@" \$entry "\$lib/guiint-crt.lib" "\$lib/guiint-stl-static.lib" \\
  "\$lib/msvcp140.lib" "\$lib/msvcp140_1.lib" "\$lib/msvcp140_2.lib" "\$lib/msvcp140_atomic_wait.lib" \\
  "\$lib/vcruntime140.lib" "\$lib/vcruntime140_1.lib" "\$lib/ucrtbase.lib" \\
  "\$lib/kernel32.lib" "\$lib/ntdll.lib" "\$lib/user32.lib" "\$lib/advapi32.lib" "\$lib/dbghelp.lib" \\
  "\$lib/shlwapi.lib" "\$lib/shell32.lib" "\$lib/ws2_32.lib" "\$lib/psapi.lib" "\$lib/ole32.lib"
SH
cat >"$prefix/bin/lib" <<SH
#!/bin/sh
exec $llvm/llvm-lib "\$@"
SH
chmod +x "$prefix/bin/"*

# What Microsoft's STL asks of binaries that contain its code: its licence
# and notice, installed with the binaries linked with it.
mkdir -p "$prefix/share/licenses/msvc-stl"
cp "$stl/../LICENSE.txt" "$stl/../NOTICE.txt" "$prefix/share/licenses/msvc-stl/"

# Import libraries from the export tables of Wine's PE DLLs. They name
# ucrtbase.dll itself rather than the api-ms-win-crt-* sets that Microsoft's
# import libraries name; Windows 10 and later have it in the system folder.
for dll in ucrtbase vcruntime140 vcruntime140_1 msvcp140 msvcp140_1 msvcp140_2 msvcp140_atomic_wait \
  kernel32 ntdll user32 advapi32 dbghelp shlwapi shell32 ws2_32 psapi ole32; do
  {
    echo "LIBRARY $dll.dll"
    echo "EXPORTS"
    "$llvm/llvm-readobj" --coff-exports "$wine_dlls/$dll.dll" |
      sed -n 's/^  Name: \(.\+\)$/  \1/p' | grep -v '^  $'
  } >"$prefix/obj/$dll.def"
  "$llvm/llvm-dlltool" -m i386:x86-64 -d "$prefix/obj/$dll.def" -l "$prefix/lib/$dll.lib"
done

cxx=("$prefix/bin/clang-cl" /nologo /std:c++20 /EHsc /MD /O2 /W3)

# The start-up library, compiled without stack cookies (it sets the cookie
# up): common.cpp and the stand-ins for what Wine's builtin
# msvcp140 lacks in every module; dll.cpp or exe.cpp by the link's kind.
compile() { "${cxx[@]}" /GS- "${@:2}" /c "/Fo$prefix/obj/$1.obj" -- "$here/crt/$1.cpp"; }
compile common
compile dll
compile exe
compile wine-gaps
# Members are named by their file names only: a PDB lists them.
(cd "$prefix/obj" && "$llvm/llvm-lib" /out:../lib/guiint-crt.lib common.obj wine-gaps.obj &&
  "$llvm/llvm-lib" /out:../lib/guiint-crt-dll.lib dll.obj && "$llvm/llvm-lib" /out:../lib/guiint-crt-exe.lib exe.obj)

# The parts of the STL that its import library msvcprt.lib carries as
# object code rather than imports (the list of the STL's own build).
objects=()
for src in charconv locale0_implib nothrow sharedmutex syserror_import_lib xcharconv_ryu_tables \
  xcharconv_tables_double xcharconv_tables_float xonce2 filesystem format print; do
  extra=()
  [[ $src != filesystem ]] || extra=(/FI"$here/stl-build/filesystem-sdk.h")
  "${cxx[@]}" "${extra[@]}" /std:c++latest -D_CRTBLD -D_VCRT_ALLOW_INTERNALS -D_HAS_OLD_IOSTREAMS_MEMBERS=1 \
    -I"$stl/src" -I"$here/stl-build" /c "/Fo$prefix/obj/stl-$src.obj" -- "$stl/src/$src.cpp"
  objects+=("stl-$src.obj")
done
(cd "$prefix/obj" && "$llvm/llvm-lib" /out:../lib/guiint-stl-static.lib "${objects[@]}")
rm -rf "$prefix/obj"
