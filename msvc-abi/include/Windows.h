// Windows SDK spelling of the header name; the Linux file system is case sensitive.
#pragma once
#include <windows.h>
