// What Microsoft's static C runtime gives every module and what the compiler
// expects to find in it: the initializer sections, the global allocation
// functions, type_info's destructor and name cache, the /GS cookie, the TLS
// directory and thread-safe local statics. Written from the documented ABI.
#include <limits.h>
#include <stdlib.h>
#include <malloc.h>
#include <new>
#include <typeinfo>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" {
// Initializer tables: the compiler puts pointers to the C++ dynamic
// initializers into .CRT$XCU; the linker sorts the sections by name, so these
// markers bracket them. C initializers (.CRT$XI*) return an error code.
typedef void(__cdecl* _PVFV)(void);
typedef int(__cdecl* _PIFV)(void);
#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
__declspec(allocate(".CRT$XIA")) _PIFV __xi_a[] = {nullptr};
__declspec(allocate(".CRT$XIZ")) _PIFV __xi_z[] = {nullptr};
__declspec(allocate(".CRT$XCA")) _PVFV __xc_a[] = {nullptr};
__declspec(allocate(".CRT$XCZ")) _PVFV __xc_z[] = {nullptr};

// Floating-point use is announced to the linker through this symbol.
int _fltused = 0x9875;

// The /GS cookie: any value that is not the default will do until it is set
// from the clock and the process at start-up.
uintptr_t __security_cookie = 0x00002B992DDFA232ull;

void __cdecl __security_init_cookie(void)
{
    // The loader has set it already when it found the cookie in the load
    // configuration below.
    if (__security_cookie != 0x00002B992DDFA232ull) {
        return;
    }
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    uintptr_t cookie = static_cast<uintptr_t>(counter.QuadPart) << 16;
    cookie ^= static_cast<uintptr_t>(GetCurrentProcessId()) << 32;
    cookie ^= static_cast<uintptr_t>(GetCurrentThreadId());
    cookie ^= reinterpret_cast<uintptr_t>(&cookie);
    cookie &= 0x0000FFFFFFFFFFFFull;
    __security_cookie = cookie != 0 ? cookie : 0x00002B992DDFA233ull;
}

void __cdecl __security_check_cookie(uintptr_t cookie)
{
    if (cookie != __security_cookie) {
        __fastfail(2); // FAST_FAIL_STACK_COOKIE_CHECK_FAILURE
    }
}

// Control Flow Guard: code compiled with /guard:cf calls through these two
// pointers. Until the loader of a system with Control Flow Guard points them
// at its checks, the check accepts every target and the dispatch jumps to the
// target in rax. Both live in .00cfg, which the loader may write.
__asm__(".text\n"
        ".p2align 4\n"
        "__guiint_guard_check_icall_nop:\n"
        "  ret\n"
        ".p2align 4\n"
        "__guiint_guard_dispatch_icall_nop:\n"
        "  .byte 0xff, 0xe0\n" // jmp rax
        ".section .00cfg,\"dr\"\n"
        ".p2align 3\n"
        ".globl __guard_check_icall_fptr\n"
        "__guard_check_icall_fptr:\n"
        "  .quad __guiint_guard_check_icall_nop\n"
        ".globl __guard_dispatch_icall_fptr\n"
        "__guard_dispatch_icall_fptr:\n"
        "  .quad __guiint_guard_dispatch_icall_nop\n"
        ".text\n");

// The load configuration directory (IMAGE_LOAD_CONFIG_DIRECTORY64 up to the
// EH continuation table, 280 bytes), which the linker points the PE header
// at: the /GS cookie for the loader to set, and the Control Flow Guard
// tables and flags, which lld-link fills in (__guard_* are its symbols; all
// zero without /guard:cf).
// The fields' names stay aligned in a column beside them.
// clang-format off
__asm__(".section .rdata,\"dr\"\n"
        ".p2align 3\n"
        ".globl _load_config_used\n"
        "_load_config_used:\n"
        "  .long 280\n"                     // Size
        "  .long 0\n"                       // TimeDateStamp
        "  .short 0, 0\n"                   // MajorVersion, MinorVersion
        "  .long 0, 0, 0\n"                 // GlobalFlagsClear, GlobalFlagsSet, CriticalSectionDefaultTimeout
        "  .quad 0, 0, 0, 0, 0, 0\n"        // DeCommit..., LockPrefixTable, MaximumAllocationSize, VirtualMemoryThreshold, ProcessAffinityMask
        "  .long 0\n"                       // ProcessHeapFlags
        "  .short 0, 0\n"                   // CSDVersion, DependentLoadFlags
        "  .quad 0\n"                       // EditList
        "  .quad __security_cookie\n"       // SecurityCookie
        "  .quad 0, 0\n"                    // SEHandlerTable, SEHandlerCount (x86 only)
        "  .quad __guard_check_icall_fptr\n"
        "  .quad __guard_dispatch_icall_fptr\n"
        "  .quad __guard_fids_table\n"
        "  .quad __guard_fids_count\n"
        "  .long __guard_flags\n"
        "  .short 0, 0\n"                   // CodeIntegrity: Flags, Catalog
        "  .long 0, 0\n"                    // CodeIntegrity: CatalogOffset, Reserved
        "  .quad __guard_iat_table\n"
        "  .quad __guard_iat_count\n"
        "  .quad __guard_longjmp_table\n"
        "  .quad __guard_longjmp_count\n"
        "  .quad 0, 0, 0, 0\n"              // DynamicValueRelocTable, CHPEMetadataPointer, GuardRFFailureRoutine(FunctionPointer)
        "  .long 0\n"                       // DynamicValueRelocTableOffset
        "  .short 0, 0\n"                   // DynamicValueRelocTableSection, Reserved2
        "  .quad 0\n"                       // GuardRFVerifyStackPointerFunctionPointer
        "  .long 0, 0\n"                    // HotPatchTableOffset, Reserved3
        "  .quad 0, 0\n"                    // EnclaveConfigurationPointer, VolatileMetadataPointer
        "  .quad __guard_eh_cont_table\n"
        "  .quad __guard_eh_cont_count\n"
        ".text\n");
// clang-format on

// The TLS directory: the loader copies what lies between these markers (the
// compiler's .tls$ sections sort between .tls and .tls$ZZZ) into each thread
// and stores the module's slot in _tls_index.
ULONG _tls_index = 0;
#pragma section(".tls", long, read, write)
#pragma section(".tls$ZZZ", long, read, write)
#pragma section(".CRT$XLA", long, read)
#pragma section(".CRT$XLZ", long, read)
__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;
__declspec(allocate(".CRT$XLA")) PIMAGE_TLS_CALLBACK __xl_a = nullptr;
__declspec(allocate(".CRT$XLZ")) PIMAGE_TLS_CALLBACK __xl_z = nullptr;
extern const IMAGE_TLS_DIRECTORY64 _tls_used = {reinterpret_cast<ULONGLONG>(&_tls_start),
                                                reinterpret_cast<ULONGLONG>(&_tls_end),
                                                reinterpret_cast<ULONGLONG>(&_tls_index),
                                                reinterpret_cast<ULONGLONG>(&__xl_a + 1),
                                                0,
                                                {}};

// Thread-safe local statics: a guard is 0 before, -1 during and an epoch
// number after its initialisation; each thread remembers the last epoch it
// saw, so that the fast path needs no lock.
int _Init_global_epoch = INT_MIN;
thread_local int _Init_thread_epoch = INT_MIN;
}

namespace {
SRWLOCK initLock = SRWLOCK_INIT;
CONDITION_VARIABLE initDone = CONDITION_VARIABLE_INIT;
constexpr int uninitialized = 0;
constexpr int beingInitialized = -1;
} // namespace

extern "C" void __cdecl _Init_thread_header(int* const guard) noexcept
{
    AcquireSRWLockExclusive(&initLock);
    while (*guard == beingInitialized) {
        SleepConditionVariableSRW(&initDone, &initLock, INFINITE, 0);
    }
    if (*guard == uninitialized) {
        *guard = beingInitialized;
    } else {
        _Init_thread_epoch = _Init_global_epoch;
    }
    ReleaseSRWLockExclusive(&initLock);
}

extern "C" void __cdecl _Init_thread_footer(int* const guard) noexcept
{
    AcquireSRWLockExclusive(&initLock);
    ++_Init_global_epoch;
    *guard = _Init_global_epoch;
    _Init_thread_epoch = _Init_global_epoch;
    ReleaseSRWLockExclusive(&initLock);
    WakeAllConditionVariable(&initDone);
}

extern "C" void __cdecl _Init_thread_abort(int* const guard) noexcept
{
    AcquireSRWLockExclusive(&initLock);
    *guard = uninitialized;
    ReleaseSRWLockExclusive(&initLock);
    WakeAllConditionVariable(&initDone);
}

// type_info keeps the undecorated names it hands out in a list per module,
// freed when the module goes (see the entry points). The list head is an
// SLIST_HEADER and must be 16-byte aligned.
extern "C" __declspec(align(16)) SLIST_HEADER __type_info_root_node = {};

type_info::~type_info() noexcept {}

// type_info's vftable, which every type descriptor the compiler emits points
// to: its one slot is the deleting destructor, and no locator precedes it
// (nothing asks for the dynamic type of a type_info).
extern "C" void* __cdecl __guiint_type_info_deleting_destructor(type_info* const self, const unsigned int flags)
{
    self->type_info::~type_info();
    if ((flags & 1) != 0) {
        ::operator delete(self);
    }
    return self;
}
__asm__(".section .rdata,\"dr\"\n"
        ".p2align 3\n"
        ".quad 0\n"
        ".globl \"??_7type_info@@6B@\"\n"
        "\"??_7type_info@@6B@\":\n"
        ".quad __guiint_type_info_deleting_destructor\n"
        ".text\n");

const char* type_info::name() const noexcept
{
    return __std_type_info_name(&_Data, reinterpret_cast<__type_info_node*>(&__type_info_root_node));
}

// The global allocation functions over ucrtbase.dll's heap, with the new
// handler through _callnewh.
extern "C" __declspec(dllimport) int __cdecl _callnewh(size_t);

void* __cdecl operator new(size_t size)
{
    for (;;) {
        if (void* const block = malloc(size != 0 ? size : 1)) {
            return block;
        }
        if (_callnewh(size) == 0) {
            throw std::bad_alloc();
        }
    }
}

void* __cdecl operator new(size_t size, std::align_val_t alignment)
{
    for (;;) {
        if (void* const block = _aligned_malloc(size != 0 ? size : 1, static_cast<size_t>(alignment))) {
            return block;
        }
        if (_callnewh(size) == 0) {
            throw std::bad_alloc();
        }
    }
}

void* __cdecl operator new(size_t size, std::nothrow_t const&) noexcept
{
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* __cdecl operator new(size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept
{
    try {
        return operator new(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* __cdecl operator new[](size_t size)
{
    return operator new(size);
}
void* __cdecl operator new[](size_t size, std::nothrow_t const& tag) noexcept
{
    return operator new(size, tag);
}
void* __cdecl operator new[](size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void* __cdecl operator new[](size_t size, std::align_val_t alignment, std::nothrow_t const& tag) noexcept
{
    return operator new(size, alignment, tag);
}

void __cdecl operator delete(void* block) noexcept
{
    free(block);
}
void __cdecl operator delete(void* block, std::nothrow_t const&) noexcept
{
    free(block);
}
void __cdecl operator delete(void* block, size_t) noexcept
{
    free(block);
}
void __cdecl operator delete[](void* block) noexcept
{
    free(block);
}
void __cdecl operator delete[](void* block, std::nothrow_t const&) noexcept
{
    free(block);
}
void __cdecl operator delete[](void* block, size_t) noexcept
{
    free(block);
}
void __cdecl operator delete(void* block, std::align_val_t) noexcept
{
    _aligned_free(block);
}
void __cdecl operator delete(void* block, std::align_val_t, std::nothrow_t const&) noexcept
{
    _aligned_free(block);
}
void __cdecl operator delete(void* block, size_t, std::align_val_t) noexcept
{
    _aligned_free(block);
}
void __cdecl operator delete[](void* block, std::align_val_t) noexcept
{
    _aligned_free(block);
}
void __cdecl operator delete[](void* block, std::align_val_t, std::nothrow_t const&) noexcept
{
    _aligned_free(block);
}
void __cdecl operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    _aligned_free(block);
}

// The instruction-set level the STL's run-time dispatch reads; 0 is the
// x64 baseline, which every path supports.
extern "C" int __isa_available = 0;
