// std::exception and its first derived classes as the MSVC ABI lays them out:
// a message pointer and an ownership flag, copied and freed by
// vcruntime140.dll's __std_exception_copy and __std_exception_destroy.
#pragma once
#include <eh.h>
#include <vcruntime.h>

#pragma pack(push, _CRT_PACKING)

extern "C" {
// The pair shared with the runtime: when _DoFree is true the object owns _What and the destroy
// call frees it; when false the pointer is only borrowed.
struct __std_exception_data {
    const char* _What;
    bool _DoFree;
};
_VCRTIMP void __cdecl __std_exception_copy(const __std_exception_data* _From, __std_exception_data* _To);
_VCRTIMP void __cdecl __std_exception_destroy(__std_exception_data* _Data);
}

namespace std {
class exception {
public:
    exception() noexcept : _Data() {}
    explicit exception(const char* const _Message) noexcept : _Data() {
        // Setting the flag to true makes the runtime duplicate the text, so the caller's buffer
        // may go away once the constructor returns.
        __std_exception_data _InitData = {_Message, true};
        __std_exception_copy(&_InitData, &_Data);
    }
    // The int only selects this overload. _DoFree stays false from _Data(), so the pointer is kept
    // as given and never freed; the text must outlive this object and its copies, as a string
    // literal does.
    exception(const char* const _Message, int) noexcept : _Data() { _Data._What = _Message; }
    exception(const exception& _Other) noexcept : _Data() { __std_exception_copy(&_Other._Data, &_Data); }
    exception& operator=(const exception& _Other) noexcept {
        // Without this exit, self-assignment would free an owned message and then copy from it.
        if (this == &_Other) {
            return *this;
        }
        __std_exception_destroy(&_Data);
        __std_exception_copy(&_Other._Data, &_Data);
        return *this;
    }
    virtual ~exception() noexcept { __std_exception_destroy(&_Data); }
    // A default-constructed exception holds a null _What and reports the fallback text.
    [[nodiscard]] virtual const char* what() const { return _Data._What ? _Data._What : "Unknown exception"; }

private:
    __std_exception_data _Data;
};

class bad_exception : public exception {
public:
    bad_exception() noexcept : exception("bad exception", 1) {}
};

class bad_alloc : public exception {
public:
    bad_alloc() noexcept : exception("bad allocation", 1) {}

private:
    friend class bad_array_new_length;
    bad_alloc(const char* const _Message) noexcept : exception(_Message, 1) {}
};

class bad_array_new_length : public bad_alloc {
public:
    bad_array_new_length() noexcept : bad_alloc("bad array new length") {}
};
} // namespace std

#pragma pack(pop)
