// std::type_info as the MSVC ABI lays it out (the name cache and the decorated
// name follow the vtable pointer); comparison, hashing and the undecorated
// name come from vcruntime140.dll. The destructor and the class's vftable
// are defined in the start-up library (crt/common.cpp).
#pragma once
#include <vcruntime.h>
#include <vcruntime_exception.h>

#pragma pack(push, _CRT_PACKING)

extern "C" {
struct __std_type_info_data {
    const char* _UndecoratedName;
    // First character of a NUL-terminated name that runs on past the declared array, so sizeof
    // does not cover it and copying the struct would cut the name off.
    const char _DecoratedName[1];
};
_VCRTIMP int __cdecl __std_type_info_compare(const __std_type_info_data* _Lhs, const __std_type_info_data* _Rhs);
_VCRTIMP size_t __cdecl __std_type_info_hash(const __std_type_info_data* _Data);
_VCRTIMP const char* __cdecl __std_type_info_name(__std_type_info_data* _Data, struct __type_info_node* _RootNode);
}

class type_info {
public:
    type_info(const type_info&) = delete;
    type_info& operator=(const type_info&) = delete;

    size_t hash_code() const noexcept { return __std_type_info_hash(&_Data); }
    // Equality goes by the decorated names, not by object addresses, so the type_info objects that
    // two DLLs hold for one type still compare equal.
    bool operator==(const type_info& _Other) const noexcept { return __std_type_info_compare(&_Data, &_Other._Data) == 0; }
    // A negative result means this type sorts first; the order is usable for sorted containers but
    // says nothing about inheritance.
    bool before(const type_info& _Other) const noexcept { return __std_type_info_compare(&_Data, &_Other._Data) < 0; }
    const char* name() const noexcept;
    const char* raw_name() const noexcept { return _Data._DecoratedName; }
    virtual ~type_info() noexcept;

private:
    // Mutable because the const name() has to let the runtime store the undecorated name in
    // _UndecoratedName, through a non-const pointer.
    mutable __std_type_info_data _Data;
};

namespace std {
using ::type_info;

class bad_cast : public exception {
public:
    bad_cast() noexcept : exception("bad cast", 1) {}
    // Stores the pointer without copying the text, so pass only strings with static storage.
    static bad_cast __construct_from_string_literal(const char* const _Message) noexcept { return bad_cast(_Message, 1); }

private:
    bad_cast(const char* const _Message, int) noexcept : exception(_Message, 1) {}
};

class bad_typeid : public exception {
public:
    bad_typeid() noexcept : exception("bad typeid", 1) {}
    static bad_typeid __construct_from_string_literal(const char* const _Message) noexcept {
        return bad_typeid(_Message, 1);
    }

private:
    // The derived class needs the private message constructor below.
    friend class __non_rtti_object;
    bad_typeid(const char* const _Message, int) noexcept : exception(_Message, 1) {}
};

class __non_rtti_object : public bad_typeid {
public:
    // Hides the factory inherited from bad_typeid, so that the object returned has the derived
    // type; a handler for bad_typeid still catches it.
    static __non_rtti_object __construct_from_string_literal(const char* const _Message) noexcept {
        return __non_rtti_object(_Message, 1);
    }

private:
    __non_rtti_object(const char* const _Message, int) noexcept : bad_typeid(_Message, 1) {}
};
} // namespace std

#pragma pack(pop)
