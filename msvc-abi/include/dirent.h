// Not part of the Windows SDK: Wine's MSVC-mode headers have it, and
// configure checks that find it take a POSIX route Microsoft's runtime lacks.
#error "<dirent.h> is not a Windows header"
