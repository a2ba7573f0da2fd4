// The entry point of a DLL: the module's own atexit list (run when it is
// unloaded, as Microsoft's runtime does for a DLL), its initializers, then the
// module's DllMain if it has one.
#include <stdlib.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "startup.h"

extern "C" {
typedef struct _onexit_table_t {
    _PVFV* _first;
    _PVFV* _last;
    _PVFV* _end;
} _onexit_table_t;
__declspec(dllimport) int __cdecl _initialize_onexit_table(_onexit_table_t*);
__declspec(dllimport) int __cdecl _register_onexit_function(_onexit_table_t*, _onexit_t);
__declspec(dllimport) int __cdecl _execute_onexit_table(_onexit_table_t*);
__declspec(dllimport) void __cdecl __std_type_info_destroy_list(PSLIST_HEADER);
extern SLIST_HEADER __type_info_root_node;

static _onexit_table_t moduleExitTable;

// A registration that fails gives -1 here, while _onexit reports the same failure as a null
// pointer.
int __cdecl atexit(_PVFV function)
{
    return _register_onexit_function(&moduleExitTable, reinterpret_cast<_onexit_t>(function)) == 0 ? 0 : -1;
}

_onexit_t __cdecl _onexit(_onexit_t function)
{
    return _register_onexit_function(&moduleExitTable, function) == 0 ? function : nullptr;
}

BOOL WINAPI __guiint_default_DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
// The linker falls back on the default above only when nothing defines DllMain, so a module may
// leave it out.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID);
#pragma comment(linker, "/alternatename:DllMain=__guiint_default_DllMain")

BOOL WINAPI _DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        __security_init_cookie();
        // Must come before _initterm: the C++ initializers register the destructors of globals
        // through atexit, which writes to this table.
        _initialize_onexit_table(&moduleExitTable);
        // A C initializer that returns non-zero ends the start-up; FALSE on process attach makes
        // the load fail.
        if (_initterm_e(__xi_a, __xi_z) != 0) {
            return FALSE;
        }
        _initterm(__xc_a, __xc_z);
        return DllMain(instance, reason, reserved);
    }
    // Thread notifications need only this call. On unload DllMain runs before the exit table,
    // while the module's globals still exist.
    const BOOL result = DllMain(instance, reason, reserved);
    if (reason == DLL_PROCESS_DETACH) {
        _execute_onexit_table(&moduleExitTable);
        // Comes last, as an exit function may still use a name from type_info::name.
        __std_type_info_destroy_list(&__type_info_root_node);
    }
    return result;
}
}
