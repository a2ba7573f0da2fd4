// The entry point of a console program: arguments and environment from
// ucrtbase.dll, the initializers, main, then exit (which runs the
// process's atexit functions).
#include <stdlib.h>

#include "startup.h"

extern "C" {
enum _crt_argv_mode { _crt_argv_no_arguments, _crt_argv_unexpanded_arguments, _crt_argv_expanded_arguments };
__declspec(dllimport) int __cdecl _configure_narrow_argv(_crt_argv_mode);
__declspec(dllimport) int __cdecl _initialize_narrow_environment(void);
__declspec(dllimport) int* __cdecl __p___argc(void);
__declspec(dllimport) char*** __cdecl __p___argv(void);
__declspec(dllimport) char** __cdecl _get_initial_narrow_environment(void);
__declspec(dllimport) int __cdecl _crt_atexit(_PVFV);
__declspec(dllimport) void __cdecl _set_app_type(int);
__declspec(dllimport) int __cdecl _set_fmode(int);

int __cdecl atexit(_PVFV function)
{
    return _crt_atexit(function);
}

int __cdecl main(int, char**, char**);

int __cdecl mainCRTStartup(void)
{
    __security_init_cookie();
    _set_app_type(1); // console
    _configure_narrow_argv(_crt_argv_unexpanded_arguments);
    _initialize_narrow_environment();
    if (_initterm_e(__xi_a, __xi_z) != 0) {
        return 255;
    }
    _initterm(__xc_a, __xc_z);
    exit(main(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}
}
