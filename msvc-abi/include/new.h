// <new.h>: the C++ allocation declarations and the CRT's new-handler mode.
#pragma once
#include <vcruntime_new.h>
#include <corecrt.h>
typedef int(__cdecl* _PNH)(size_t);
extern "C" __declspec(dllimport) int __cdecl _set_new_mode(int);
