#pragma once

#include <Quillon/CoreExport.h>
#include <Quillon/PropertyTypes.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Quillon::Core {

// Value types of the kinds that carry more than a plain number or text.
struct Binary {
    std::vector<std::uint8_t> bytes;
    bool operator==(const Binary&) const = default;
};

struct Time {
    std::int64_t microsecondsSinceEpoch = 0;
    bool operator==(const Time&) const = default;
};

struct Guid {
    std::array<std::uint8_t, 16> bytes{};
    bool operator==(const Guid&) const = default;
};

// A typed value: exactly one value of one PropertyTypes kind.
//
// How a value of each kind is made:
//   Property()                      Empty
//   Property(true)                  Bool
//   Property(2.5)                   Double (a float is widened)
//   Property(128500), Property(int64_t{5}), Property(7u)
//                                   Int64: every integer type except bool;
//                                   unsigned values above INT64_MAX wrap
//   Property(std::string("abc")), Property("abc"), Property("")
//                                   String (a null const char* is the empty text)
//   Property(Binary{...}), Property(Time{...}), Property(Guid{...})
//                                   Binary, Time, Guid
//
// The assignments from a bool, a double, an integer or a text replace both the
// value and the kind. The Get* accessors must only be called for the kind that
// Type() reports; for another kind they throw std::bad_variant_access.
class QUILLON_CORE_EXPORT Property {
public:
    Property() noexcept;
    Property(bool value) noexcept;
    Property(double value) noexcept;
    Property(std::int64_t value) noexcept;
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t>)
    Property(T value) noexcept : Property(static_cast<std::int64_t>(value))
    {
    }
    Property(std::string value) noexcept;
    Property(const char* value);
    Property(std::nullptr_t) = delete;
    Property(Binary value) noexcept;
    Property(Time value) noexcept;
    Property(Guid value) noexcept;

    Property(const Property& other);
    Property(Property&& other) noexcept;
    virtual ~Property();

    Property& operator=(const Property& other);
    Property& operator=(Property&& other) noexcept;

    void operator=(bool value) noexcept;
    void operator=(double value) noexcept;
    void operator=(std::int64_t value) noexcept;
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t>)
    void operator=(T value) noexcept
    {
        *this = static_cast<std::int64_t>(value);
    }
    void operator=(const std::string& value);
    void operator=(const char* value);
    void operator=(std::nullptr_t) = delete;

    PropertyTypes Type() const noexcept;

    bool GetBool() const;
    double GetDouble() const;
    std::int64_t GetInt64() const;
    const std::string& GetString() const;
    const Binary& GetBinary() const;
    Time GetTime() const;
    const Guid& GetGuid() const;

    // Equal when both hold the same kind and equal values; a NaN equals
    // nothing, as for doubles.
    bool operator==(const Property& other) const;

private:
    // The alternatives stand in the order of the PropertyTypes numbers, so the
    // index of the held alternative is the kind.
    using Value = std::variant<std::monostate, bool, double, std::int64_t, std::string, Binary, Time, Guid>;
    Value value_;
};

} // namespace Quillon::Core
