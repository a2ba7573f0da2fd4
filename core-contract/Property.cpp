/*
 * Keeps one typed value in a std::variant whose alternative index doubles as the kind.
 * Constructors and assignments name the alternative explicitly, so no implicit conversion picks
 * it. Type() reads the index back, and the getters go through std::get, which throws when another
 * kind is held.
 */
#include <Quillon/Core/Property.h>

#include <utility>

namespace Quillon::Core {

// Guid is number 7, so there must be 8 alternatives. Only the count is checked, not the order, and
// the list repeats the private Value type: a new kind has to be added in both places.
static_assert(
    std::variant_size_v<std::variant<std::monostate, bool, double, std::int64_t, std::string, Binary, Time, Guid>> ==
    static_cast<std::size_t>(PropertyTypes::Guid) + 1);

Property::Property() noexcept = default;
Property::Property(bool value) noexcept : value_(std::in_place_type<bool>, value) {}
Property::Property(double value) noexcept : value_(std::in_place_type<double>, value) {}
Property::Property(std::int64_t value) noexcept : value_(std::in_place_type<std::int64_t>, value) {}
Property::Property(std::string value) noexcept : value_(std::in_place_type<std::string>, std::move(value)) {}
// Building a std::string from a null pointer is undefined, hence the test before the text is made.
Property::Property(const char* value) : value_(std::in_place_type<std::string>, value != nullptr ? value : "") {}
Property::Property(Binary value) noexcept : value_(std::in_place_type<Binary>, std::move(value)) {}
Property::Property(Time value) noexcept : value_(std::in_place_type<Time>, value) {}
Property::Property(Guid value) noexcept : value_(std::in_place_type<Guid>, value) {}

Property::Property(const Property& other) = default;
// Moving a variant leaves the source's alternative in place, so `other` keeps its kind; only its
// contents are taken.
Property::Property(Property&& other) noexcept = default;
Property::~Property() = default;

Property& Property::operator=(const Property& other) = default;
Property& Property::operator=(Property&& other) noexcept = default;

void Property::operator=(bool value) noexcept
{
    value_.emplace<bool>(value);
}
void Property::operator=(double value) noexcept
{
    value_.emplace<double>(value);
}
void Property::operator=(std::int64_t value) noexcept
{
    value_.emplace<std::int64_t>(value);
}
void Property::operator=(const std::string& value)
{
    value_.emplace<std::string>(value);
}
void Property::operator=(const char* value)
{
    value_.emplace<std::string>(value != nullptr ? value : "");
}

PropertyTypes Property::Type() const noexcept
{
    return static_cast<PropertyTypes>(value_.index());
}

bool Property::GetBool() const
{
    return std::get<bool>(value_);
}
double Property::GetDouble() const
{
    return std::get<double>(value_);
}
std::int64_t Property::GetInt64() const
{
    return std::get<std::int64_t>(value_);
}
const std::string& Property::GetString() const
{
    return std::get<std::string>(value_);
}
const Binary& Property::GetBinary() const
{
    return std::get<Binary>(value_);
}
Time Property::GetTime() const
{
    return std::get<Time>(value_);
}
const Guid& Property::GetGuid() const
{
    return std::get<Guid>(value_);
}

bool Property::operator==(const Property& other) const
{
    // The variant compares the index before the value, so an Int64 1 and a Double 1.0 differ,
    // while two Empty properties are equal.
    return value_ == other.value_;
}

} // namespace Quillon::Core
