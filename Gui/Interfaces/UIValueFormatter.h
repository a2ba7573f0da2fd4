#pragma once

#include <Gui/Interfaces/Export.h>
#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

// Parse throws boost::bad_lexical_cast: its declaration comes with this header,
// so that a caller can catch it by that type without including Boost itself.
// It derives from std::bad_cast, which catches it as well.
#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// GuiInt: the value formatter with its presets, and the exported interfaces
/// of settings widgets, UI helpers and playlist and playback observers.
namespace Quillon::Gui {

/// @cond
namespace detail {
struct FormatterSettings;
}
/// @endcond

/// Shows typed setting values as text and reads typed text back.
///
///     FormatValue: marker lookup -> number text -> DoScale -> DoSeparator -> DoPrefix -> DoSuffix
///     Parse:       preparsed lookup -> UndoSuffix -> UndoPrefix -> UndoSeparator -> UndoScale -> conversion
///
/// With regional settings on, the transforms are skipped in both directions and
/// numbers are written in their full-precision ("lexical") form.
///
/// Numbers are written and read in the global std::locale as it is at the
/// moment of the call: FormatValue and Parse copy it once, when they start,
/// and every stage of the call uses that copy, also the transforms a derived
/// class's pipeline calls, so another thread replacing the locale meanwhile
/// changes the next call, not half of this one. A transform called on its own
/// reads the global locale as it is then. The C library's numeric locale does
/// not enter: the full-precision form of a double carries the decimal mark of
/// the global std::locale, which Parse reads it with. The formatter never
/// changes the locale settings.
///
/// Deliberate departures from what the streams and boost::lexical_cast alone
/// would give, each so that what is shown reads back:
/// - Marks of the locale's numpunct that cannot serve are replaced, for the
///   written and the read texts alike: a decimal mark that is a digit, a sign
///   or NUL is "."; a digit group mark (thousands_sep) that is a digit, a
///   sign, "e" or "E", a control character (NUL included) or the decimal mark
///   means no digit groups; a grouping with a zero size ends there, the size before it
///   repeating, as the streams write it.
/// - A mark that the narrow numpunct holds only the first byte of (a mark of
///   several bytes in the locale's encoding, such as a lead byte of UTF-8,
///   whatever the locale is named) is replaced the same way: a decimal mark
///   by ".", a digit group mark by no digit groups.
/// - A num_put facet of the host's own does not write the numbers: the
///   standard one does, with the locale's numpunct, so that the standard
///   readers read them back.
/// - UndoScale multiplies a Double by 10^scale rounded to a float and widened,
///   but beyond |scale| 38, where that factor would be infinite or zero, by
///   the double nearest to 10^scale ("1" at scale 39 reads as 1e+39, at -40 as
///   1e-40).
/// - DoScale shows a Double whose quotient by 10^scale is no normal double
///   (infinite, zero or subnormal) as its own six digits with the power taken
///   off their exponent ("1e+309" for 1e+308 at scale -1), and UndoScale
///   reads such a text with the power put back on its exponent wherever the
///   result is a nonzero double, normal or subnormal ("4.94066e-327" at
///   scale 3 reads as 4.94066e-324).
///
/// Thread safety: the const operations only read the formatter, so any number
/// of threads may call them on one formatter at once while no thread changes
/// it. Setters, Add*, assignment and destruction need exclusive use.
///
/// Failures: boost::bad_lexical_cast (text that is not a number, or an Int64
/// out of range), std::regex_error (an invalid separator pattern, or, with
/// error_complexity, a pattern or text the pattern engine cannot search
/// safely) and std::bad_alloc (also for an Int64 text that would need more
/// than 16 MiB of zeros), whether the libraries the formatter calls raise them
/// or the formatter itself; anything an override throws passes through too.
/// Values and kinds it does not handle are logged through glog and give a
/// neutral result.
class GUIINT_EXPORT UIValueFormatter {
public:
    /// No markers, no preparsed values, scale 0 with an empty point, the
    /// separator pattern "(.+)" with an empty separator, regional settings off:
    /// the transforms leave a one-line text unchanged.
    UIValueFormatter();
    /// Copies every setting and list entry; the copy is a plain
    /// UIValueFormatter even when `other` is of a derived class.
    UIValueFormatter(const UIValueFormatter& other);
    /// Releases every setting and list entry.
    virtual ~UIValueFormatter();
    /// Replaces every setting and list by a copy of those of `other`, member by
    /// member; self-assignment changes nothing. There are no move operations:
    /// moving a formatter copies it.
    UIValueFormatter& operator=(const UIValueFormatter& other);

    /// The text a control shows for `value`. The first marker whose value has
    /// the same kind and compares equal wins outright; otherwise Double and
    /// Int64 are written as numbers and String is taken as it is, then the
    /// transforms run (unless regional settings are on). Another kind logs
    /// "Unsupported property type: N" and yields an empty text.
    ///
    /// With regional settings off a Double keeps at most six significant
    /// digits (1234567.0 shows as "1.23457e+06", which reads back as
    /// 1234570); with them on it is written in full precision.
    std::string FormatValue(const Core::Property& value) const;

    /// The value of `kind` that `text` stands for. The first preparsed entry
    /// whose text equals `text` byte for byte wins outright, whatever `kind`
    /// is; otherwise the undo transforms run (unless regional settings are on)
    /// and the result is converted to Double, Int64 or String. Throws
    /// boost::bad_lexical_cast when the text is not a number of that kind.
    /// An Int64 loses a fraction without an error: "1.5" reads as 1. With
    /// regional settings off an empty text reads as the Double or Int64 0,
    /// unless a preparsed entry holds it (the bit-rate preset reads it as the
    /// String "").
    /// Another kind logs "Unsupported property type: N" and yields the
    /// Property made from the empty text.
    Core::Property Parse(const std::string& text, PropertyTypes kind) const;

    /// Shows `value` as `text`. Entries are never replaced: of two entries for
    /// equal values the one added first wins.
    void AddMarkerValue(const Core::Property& value, const std::string& text);
    /// Reads `text` as `value`. Entries are never replaced: of two entries for
    /// the same text the one added first wins.
    void AddPreparsedValue(const std::string& text, const Core::Property& value);

    /// Shows numbers divided by 10^scale with `point` as the decimal mark
    /// (scale 3 with "." shows 128500 as "128.5"). Any scale and point are
    /// accepted, negative scales included.
    void SetScale(std::int32_t scale, const std::string& point);
    /// Writes the scale to `*scale` unless it is null; returns the point.
    std::string GetScale(std::int32_t* scale) const;

    /// Splits shown text into the groups that `pattern` (ECMAScript) matches
    /// and joins them with `separator`. The pattern is not checked here; an
    /// invalid one makes FormatValue throw std::regex_error.
    void SetSeparator(const std::string& pattern, const std::string& separator);
    /// Writes the pattern to `*pattern` unless it is null; returns the separator.
    std::string GetSeparator(std::string* pattern) const;

    /// Regional settings on: numbers are converted in their full-precision form
    /// and none of the eight transforms runs.
    void UseRegionalSettings(bool use);
    /// Whether regional settings are on (UseRegionalSettings).
    bool AreRegionalSettingsUsed() const;

protected:
    /// @name Transforms, in the order of their virtual slots
    /// Each returns a new text and changes nothing in the formatter. A derived
    /// class may replace any of them: on an object of a derived class,
    /// FormatValue and Parse call each virtually, on the text the one before
    /// returned. On a plain UIValueFormatter, where nothing can replace them,
    /// they run the same stages directly, with the same results.
    /// @{

    /// Appends a suffix to the shown text; returns `text` unchanged here.
    virtual std::string DoSuffix(const std::string& text) const;
    /// Removes what DoSuffix added; returns `text` unchanged here.
    virtual std::string UndoSuffix(const std::string& text) const;
    /// Puts a prefix in front of the shown text; returns `text` unchanged here.
    virtual std::string DoPrefix(const std::string& text) const;
    /// Removes what DoPrefix added; returns `text` unchanged here.
    virtual std::string UndoPrefix(const std::string& text) const;
    /// Joins the groups that the separator pattern finds with the separator.
    /// Characters outside every group stay where they are. Throws
    /// std::regex_error for an invalid pattern, or with error_complexity for a
    /// pattern longer than 1024 characters or, under a pattern other than the
    /// two the presets use whose single match can grow with the text, a text
    /// too long to search safely.
    virtual std::string DoSeparator(const std::string& text) const;
    /// Removes every occurrence of the separator, left to right.
    virtual std::string UndoSeparator(const std::string& text) const;
    /// Moves the decimal point of a number text `scale` places to the left
    /// (Int64 128500 at scale 3 with "." gives "128.5"; a Double is divided by
    /// 10^scale; where the quotient is no normal double, the value's six
    /// digits with the power taken off their exponent: "1e+309" for 1e+308 at
    /// scale -1). String texts pass unchanged; another kind is logged as
    /// "Unknown property type = N" and passes unchanged. Throws std::bad_alloc
    /// at once where an Int64's text would need more than 16 MiB of zeros
    /// (a scale beyond +-16777216).
    virtual std::string DoScale(const std::string& text, PropertyTypes kind) const;
    /// Reads a shown number (empty reads as 0) and writes it multiplied by
    /// 10^scale as number text; a failed first reading is logged and retried
    /// with the point replaced by "," (by the locale's own decimal mark where
    /// the locale groups digits with ",") and white space removed. Where the
    /// locale groups digits with the one character of the point, a text
    /// without the locale's decimal mark has that character read as the
    /// point, at a scale above 0 only. A Double text whose number has no
    /// normal double but whose value times 10^scale is a nonzero double,
    /// normal or subnormal, is read with the power put on its exponent. Throws
    /// boost::bad_lexical_cast when the text is no number, or, for Int64, when
    /// the result lies outside the 64-bit range.
    virtual std::string UndoScale(const std::string& text, PropertyTypes kind) const;
    /// @}

    /// @name Helpers for the transforms of a derived class
    /// Not virtual; they read the locale of the FormatValue or Parse that
    /// calls the transform, or the global locale as it is where none does.
    /// @{

    /// What DoScale gives for `text`, with exactly `decimals` places behind
    /// the decimal mark (a negative count shows none). Where `text` is the
    /// number text FormatValue wrote for the value it is formatting with this
    /// formatter, that value is written anew, else the number `text` reads
    /// as. An Int64 is shifted by the scale exactly and rounded half away
    /// from zero; where the rounded text would not read back as an Int64
    /// (INT64_MAX at scale 6 with 2 places) every decimal of the value is
    /// shown instead. A Double is shown correctly rounded from its quotient
    /// by 10^scale (as std::to_chars with chars_format::fixed rounds), as far
    /// as 15 significant digits reach: beyond them fewer places are shown,
    /// and a quotient of 10^15 or more, an infinity, a NaN or a text of no
    /// number is shown as DoScale shows it. The mark is the point for an
    /// Int64 at a scale above 0, else the locale's decimal mark; the integer
    /// digits are grouped as DoScale groups them, before rounding or after.
    /// A number that rounds to zero shows no sign. Throws std::bad_alloc at
    /// once for more than 16777216 places, as DoScale does for such a scale.
    std::string ScaleWithDecimals(const std::string& text, PropertyTypes kind, std::int32_t decimals) const;

    /// Whether UndoScale, reading `text` as an Int64, leaves out a digit
    /// that was typed: one other than 0 below the units of the result
    /// ("44.1" at scale 0, "128.5005" at scale 3), or any digit more than
    /// `places` places behind the decimal mark ("44.000" with `places` 0).
    /// False for a text UndoScale cannot read.
    bool CutsDigits(const std::string& text, std::int32_t places) const;
    /// @}

private:
    /// @cond
    // How the library's stages read the settings of the call they serve.
    friend struct detail::FormatterSettings;
    /// @endcond

    std::vector<std::pair<Core::Property, std::string>> markerValues;
    std::vector<std::pair<std::string, Core::Property>> preparsedValues;
    std::string reservedText1; // kept for binary layout; no operation uses it
    std::string reservedText2; // kept for binary layout; no operation uses it
    std::string separatorPattern;
    std::string separator;
    std::int32_t scale;
    std::string scalePoint;
    bool useRegionalSettings;
};

/// A new formatter for bit rates: scale 3 with the point "." (128500 shows as
/// "128.5"), and the empty text read as the Property made from the empty text.
/// The caller owns the result and deletes it through UIValueFormatter.
GUIINT_EXPORT UIValueFormatter* CreateBitrateUIValueFormatter();

/// A new formatter for sample rates: digit groups of three joined by a space
/// (44100 shows as "44 100"). The caller owns the result and deletes it
/// through UIValueFormatter.
GUIINT_EXPORT UIValueFormatter* CreateSampleRateUIValueFormatter();

} // namespace Quillon::Gui
