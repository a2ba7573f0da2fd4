// The termination handlers as ucrtbase.dll exports them: C names (Wine's own
// header declares them with C++ linkage, which the import library lacks).
#pragma once
#define _INC_EH
#include <corecrt.h>
#include <vcruntime.h>

typedef void(__cdecl* terminate_handler)(void);
typedef void(__cdecl* terminate_function)(void);
typedef void(__cdecl* unexpected_handler)(void);
typedef void(__cdecl* unexpected_function)(void);
struct _EXCEPTION_POINTERS;
typedef void(__cdecl* _se_translator_function)(unsigned int, struct _EXCEPTION_POINTERS*);

_CRT_BEGIN_C_HEADER
__declspec(dllimport) __declspec(noreturn) void __cdecl terminate(void) throw();
__declspec(dllimport) terminate_handler __cdecl set_terminate(terminate_handler) throw();
__declspec(dllimport) terminate_handler __cdecl _get_terminate(void);
_CRT_END_C_HEADER

__declspec(noreturn) void __cdecl unexpected(void) noexcept(false);
unexpected_handler __cdecl set_unexpected(unexpected_handler) throw();
unexpected_handler __cdecl _get_unexpected(void);
_VCRTIMP _se_translator_function __cdecl _set_se_translator(_se_translator_function);
