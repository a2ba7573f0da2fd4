// The entry point of the Windows library. The constant texts (and the cache of
// compiled separator patterns, freed at unload) are created and released by
// the C runtime around it; the entry point itself only reports success and,
// as no part of the library keeps per-thread state, asks not to be called for
// every thread that starts or ends.

#if defined(_WIN32)

#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>

// With C linkage, the name the C runtime's entry point calls; a C++ name
// would leave the runtime's default in its place.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(module);
    return TRUE;
}

#endif // defined(_WIN32)
