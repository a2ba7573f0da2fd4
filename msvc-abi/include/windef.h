// Wine's <windef.h>, without its macro "inline" in C++ (the STL refuses a
// keyword redefined as a macro).
#pragma once
#include_next <windef.h>
#if defined(__cplusplus) && defined(inline)
#undef inline
#endif
