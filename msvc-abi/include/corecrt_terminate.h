// The UCRT splits the termination functions into this header.
#pragma once
#include <eh.h>
