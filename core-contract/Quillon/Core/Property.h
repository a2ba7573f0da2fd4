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

/// The core library's value types: Property and the values it carries.
namespace Quillon::Core {

// Value types of the kinds that carry more than a plain number or text.

/// The value of a PropertyTypes::Binary property: an opaque byte buffer.
struct Binary {
    std::vector<std::uint8_t> bytes; ///< The bytes, in order.
    /// Equal when the bytes are.
    bool operator==(const Binary&) const = default;
};

/// The value of a PropertyTypes::Time property: a point in time.
struct Time {
    std::int64_t microsecondsSinceEpoch = 0; ///< Microseconds since 1970-01-01 00:00 UTC.
    /// Equal when the points in time are.
    bool operator==(const Time&) const = default;
};

/// The value of a PropertyTypes::Guid property: a 128-bit identifier.
struct Guid {
    std::array<std::uint8_t, 16> bytes{}; ///< The 16 bytes of the identifier.
    /// Equal when all 16 bytes are.
    bool operator==(const Guid&) const = default;
};

/// A typed value: exactly one value of one PropertyTypes kind.
///
/// How a value of each kind is made:
///
///     Property()                      Empty
///     Property(true)                  Bool
///     Property(2.5)                   Double (a float is widened)
///     Property(128500), Property(int64_t{5}), Property(7u)
///                                     Int64: every integer type except bool;
///                                     unsigned values above INT64_MAX wrap
///     Property(std::string("abc")), Property("abc"), Property("")
///                                     String (a null const char* is the empty text)
///     Property(Binary{...}), Property(Time{...}), Property(Guid{...})
///                                     Binary, Time, Guid
///
/// The assignments from a bool, a double, an integer or a text replace both the
/// value and the kind. The Get* accessors must only be called for the kind that
/// Type() reports; for another kind they throw std::bad_variant_access.
class QUILLON_CORE_EXPORT Property {
public:
    /// An Empty property.
    Property() noexcept;
    /// A Bool property holding `value`.
    Property(bool value) noexcept;
    /// A Double property holding `value` (a float is widened).
    Property(double value) noexcept;
    /// An Int64 property holding `value`.
    Property(std::int64_t value) noexcept;
    /// An Int64 property holding `value` of any other integer type but bool;
    /// unsigned values above INT64_MAX wrap.
    // clang-format 14 takes the noexcept of a constrained constructor for part
    // of its initialiser list.
    // clang-format off
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t>)
    Property(T value) noexcept : Property(static_cast<std::int64_t>(value))
    {
    }
    // clang-format on
    /// A String property holding `value`.
    Property(std::string value) noexcept;
    /// A String property holding the text `value` points to; a null pointer is
    /// the empty text.
    Property(const char* value);
    /// A literal null is no value: write Property("") or Property().
    Property(std::nullptr_t) = delete;
    /// A Binary property holding `value`.
    Property(Binary value) noexcept;
    /// A Time property holding `value`.
    Property(Time value) noexcept;
    /// A Guid property holding `value`.
    Property(Guid value) noexcept;

    /// An equal, independent copy of `other`.
    Property(const Property& other);
    /// Takes the value of `other`, which stays destructible and assignable.
    Property(Property&& other) noexcept;
    /// Releases the value.
    virtual ~Property();

    /// Makes this property equal to `other` (kind and value); returns it.
    Property& operator=(const Property& other);
    /// Takes the kind and value of `other`, which stays destructible and
    /// assignable; returns this property.
    Property& operator=(Property&& other) noexcept;

    /// Replaces kind and value: now a Bool holding `value`.
    void operator=(bool value) noexcept;
    /// Replaces kind and value: now a Double holding `value`.
    void operator=(double value) noexcept;
    /// Replaces kind and value: now an Int64 holding `value`.
    void operator=(std::int64_t value) noexcept;
    /// Replaces kind and value: now an Int64 holding `value` of any other
    /// integer type but bool; unsigned values above INT64_MAX wrap.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t>)
    void operator=(T value) noexcept { *this = static_cast<std::int64_t>(value); }
    /// Replaces kind and value: now a String holding `value`.
    void operator=(const std::string& value);
    /// Replaces kind and value: now a String holding the text `value` points
    /// to; a null pointer is the empty text.
    void operator=(const char* value);
    /// A literal null is no value: assign "" or Property().
    void operator=(std::nullptr_t) = delete;

    /// The kind of the value held.
    PropertyTypes Type() const noexcept;

    /// The value of a Bool property; throws std::bad_variant_access for
    /// another kind.
    bool GetBool() const;
    /// The value of a Double property; throws std::bad_variant_access for
    /// another kind.
    double GetDouble() const;
    /// The value of an Int64 property; throws std::bad_variant_access for
    /// another kind.
    std::int64_t GetInt64() const;
    /// The text of a String property, valid while the property holds it
    /// unchanged; throws std::bad_variant_access for another kind.
    const std::string& GetString() const;
    /// The value of a Binary property, valid while the property holds it
    /// unchanged; throws std::bad_variant_access for another kind.
    const Binary& GetBinary() const;
    /// The value of a Time property; throws std::bad_variant_access for
    /// another kind.
    Time GetTime() const;
    /// The value of a Guid property, valid while the property holds it
    /// unchanged; throws std::bad_variant_access for another kind.
    const Guid& GetGuid() const;

    /// Equal when both hold the same kind and equal values; a NaN equals
    /// nothing, as for doubles.
    bool operator==(const Property& other) const;

private:
    // The alternatives stand in the order of the PropertyTypes numbers, so the
    // index of the held alternative is the kind.
    using Value = std::variant<std::monostate, bool, double, std::int64_t, std::string, Binary, Time, Guid>;
    Value value_;
};

} // namespace Quillon::Core
