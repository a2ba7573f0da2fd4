#pragma once

/// The application's modules. The core library's contract lives here
/// (PropertyTypes, IRefCountable) and in Core; GuiInt's in Gui.
namespace Quillon {

/// The kind of value a Core::Property holds. The numbers are part of the
/// binary contract between modules and show up in log records, so enumerators
/// are never renumbered; new kinds get new numbers. GuiInt handles Double,
/// Int64 and String; it logs every other kind as unsupported, by its number.
enum class PropertyTypes : int {
    Empty = 0,  ///< No value (a default-constructed Property).
    Bool = 1,   ///< A bool.
    Double = 2, ///< A double.
    Int64 = 3,  ///< A signed 64-bit integer.
    String = 4, ///< A narrow-character text (bytes, no encoding).
    Binary = 5, ///< An opaque byte buffer.
    Time = 6,   ///< A point in time, in microseconds since the Unix epoch.
    Guid = 7,   ///< A 128-bit identifier.
};

} // namespace Quillon
