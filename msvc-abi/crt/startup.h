// Shared by the DLL and the program entry points.
#pragma once
extern "C" {
typedef void(__cdecl* _PVFV)(void);
typedef int(__cdecl* _PIFV)(void);
extern _PIFV __xi_a[], __xi_z[];
extern _PVFV __xc_a[], __xc_z[];
__declspec(dllimport) int __cdecl _initterm_e(_PIFV*, _PIFV*);
__declspec(dllimport) void __cdecl _initterm(_PVFV*, _PVFV*);
void __cdecl __security_init_cookie(void);
}
