#pragma once

// A shared library opened the way a host opens a module on demand, through
// the platform's loader only: dlopen and dlsym, or LoadLibrary and
// GetProcAddress. Header-only, so that a program that must not link the
// formatter's library can use it too.

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

#include <cstddef>
#include <cstring>
#include <string>

namespace testsupport {

class SharedLibrary {
public:
    // `file` is a path, or on Windows a file name that the loader looks up
    // beside the program.
    explicit SharedLibrary(const char* file)
    {
#if defined(_WIN32)
        handle_ = LoadLibraryA(file);
#else
        handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
#endif
        if (handle_ == nullptr)
            error_ = LastError();
    }
    ~SharedLibrary()
    {
        Close();
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool IsOpen() const
    {
        return handle_ != nullptr;
    }
    // Why the last operation failed.
    const std::string& Error() const
    {
        return error_;
    }

    // The address of an exported function or variable, by its (mangled)
    // name; null when there is none.
    void* Symbol(const std::string& name)
    {
#if defined(_WIN32)
        void* symbol = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
#else
        void* symbol = dlsym(handle_, name.c_str());
#endif
        if (symbol == nullptr)
            error_ = LastError();
        return symbol;
    }

    // A data symbol of type std::string carries libstdc++'s "cxx11" ABI tag;
    // other standard libraries mangle it without. `prefix` ends before the
    // closing "E" of the nested name. The MSVC ABI's name is given whole.
    const std::string* StringConstant(const std::string& prefix)
    {
#if defined(_MSC_VER)
        return static_cast<const std::string*>(Symbol(prefix));
#else
        if (void* symbol = Symbol(prefix + "B5cxx11E"))
            return static_cast<const std::string*>(symbol);
        return static_cast<const std::string*>(Symbol(prefix + "E"));
#endif
    }

    // Gives up this program's reference; true when the loader agreed.
    bool Close()
    {
        if (handle_ == nullptr)
            return true;
#if defined(_WIN32)
        const bool closed = FreeLibrary(static_cast<HMODULE>(handle_)) != 0;
#else
        const bool closed = dlclose(handle_) == 0;
#endif
        if (!closed)
            error_ = LastError();
        handle_ = nullptr;
        return closed;
    }

    // Whether the process still has the library mapped, with nobody's
    // reference count changed.
    static bool IsLoaded(const char* file)
    {
#if defined(_WIN32)
        HMODULE module = nullptr;
        return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, file, &module) != 0;
#else
        void* handle = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr)
            dlclose(handle);
        return handle != nullptr;
#endif
    }

private:
    static std::string LastError()
    {
#if defined(_WIN32)
        return "error " + std::to_string(GetLastError());
#else
        const char* text = dlerror();
        return text != nullptr ? text : "no error text";
#endif
    }

    void* handle_ = nullptr;
    std::string error_;
};

// A pointer to a member function from the address of that (non-virtual)
// function, for calling members that a program reaches only through the
// loader. GCC and clang use the Itanium C++ ABI on Linux and MinGW alike: such
// a pointer is the function's address followed by a zero adjustment of
// `this`. In the MSVC ABI a member of a class with single inheritance is the
// address alone.
template <typename MemberFunction>
MemberFunction ToMemberFunction(void* address)
{
#if defined(_MSC_VER)
    static_assert(sizeof(MemberFunction) == sizeof(void*));
    MemberFunction member;
    std::memcpy(&member, &address, sizeof member);
#else
    struct Representation {
        void* function;
        std::ptrdiff_t adjustment;
    };
    static_assert(sizeof(MemberFunction) == sizeof(Representation));
    const Representation representation{address, 0};
    MemberFunction member;
    std::memcpy(&member, &representation, sizeof member);
#endif
    return member;
}

} // namespace testsupport
