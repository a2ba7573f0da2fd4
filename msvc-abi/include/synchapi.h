// Wine's <synchapi.h> takes the basic Windows types as given; the SDK's
// header brings them itself.
#pragma once
#include <windows.h>
#include_next <synchapi.h>
