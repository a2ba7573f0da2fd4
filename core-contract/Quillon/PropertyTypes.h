#pragma once

namespace Quillon {

// The kind of value a Core::Property holds. The numbers are part of the
// binary contract between modules and show up in log records, so enumerators
// are never renumbered; new kinds get new numbers.
enum class PropertyTypes : int {
    Empty = 0,   // no value (a default-constructed Property)
    Bool = 1,    // a bool
    Double = 2,  // a double
    Int64 = 3,   // a signed 64-bit integer
    String = 4,  // a narrow-character text (bytes, no encoding)
    Binary = 5,  // an opaque byte buffer
    Time = 6,    // a point in time, in microseconds since the Unix epoch
    Guid = 7,    // a 128-bit identifier
};

} // namespace Quillon
