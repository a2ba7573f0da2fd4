#pragma once

// The locale sweep: any formatter (a derived one included) run over many
// locales, each value shown and read back under each locale, with what came
// back, what failed loudly, what came back changed and which shown texts are
// not valid in the locale's character set.
//
// Header-only and apart from libGuiInt, which enumerates nothing of the
// machine: it lists the machine's locales, runs a pipe to `locale -a` on
// glibc and replaces the process's global locale while it sweeps. Being
// compiled into the program that includes it, it shares no C++ types across
// a library boundary, so it suits a Windows host of any runtime.

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>
#include <Quillon/PropertyTypes.h>

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <limits>
#include <locale>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#if defined(_WIN32)
#  if !defined(NOMINMAX)
#    define NOMINMAX
#    define GUIINT_SWEEP_UNDEF_NOMINMAX
#  endif
#  include <windows.h>
#  if defined(GUIINT_SWEEP_UNDEF_NOMINMAX)
#    undef NOMINMAX
#    undef GUIINT_SWEEP_UNDEF_NOMINMAX
#  endif
#else
#  include <cstdlib>
#  include <filesystem>
#  if defined(__GLIBC__)
#    include <langinfo.h>
#  endif
#endif

namespace Quillon::Gui::Sweep {

/// The kind as the sweep's report spells it: "double", "int64", "string";
/// another kind as "kind N".
std::string KindName(PropertyTypes kind);

/// A text in double quotes, with '"', '\' and control bytes escaped the C way
/// (\n, \t, \r, \xHH); other bytes, UTF-8 included, are copied.
std::string Quote(std::string_view text);

/// The kind and the value, as the report's examples give them: int64 128500,
/// double 128.5 (the fewest digits that read back to the same double),
/// string "abc".
std::string DescribeValue(const Core::Property& value);

/// True when both hold the same kind and the same value; for doubles the same
/// bits up to the payload of a NaN, so -0 differs from 0 and a NaN equals a
/// NaN.
bool SameValue(const Core::Property& a, const Core::Property& b);

/// The edge cases of a kind: 0, +-1, the limits, powers of ten and their
/// neighbours, values with as many digits as `scale` and one fewer; for a
/// Double also -0, the smallest magnitudes, infinities and NaN. A String
/// holds the C-locale text of the Int64 cases.
std::vector<Core::Property> EdgeValues(PropertyTypes kind, std::int32_t scale);

/// `count` values over every magnitude, the same for a seed on every
/// platform: Int64s of 1 to 19 digits, Doubles of exponents -300 to 300.
std::vector<Core::Property> GeneratedValues(PropertyTypes kind, std::size_t count, std::uint64_t seed);

/// The locales of the machine: on glibc those `locale -a` lists and those in
/// the directories of LOCPATH; on Windows the system's list and "C". Sorted,
/// one spelling of each; not every name need load.
std::vector<std::string> SystemLocaleNames();

/// A value whose round trip went wrong: the value (DescribeValue), the text
/// it showed as, and what that text read back as ("int64 25", "error: not a
/// number").
struct Example {
    std::string value;    ///< the value, as DescribeValue gives it
    std::string shown;    ///< what FormatValue showed
    std::string readBack; ///< what Parse gave, or "error: " and why
};

/// The round trips of one outcome under one locale.
struct Tally {
    std::size_t count = 0;         ///< the values of this outcome
    std::vector<Example> examples; ///< the first few
    std::string reason;            ///< why, where it is known; else empty
};

/// What one locale did to the values.
///
/// A value *reads back* when Parse of its shown text, as the value's kind,
/// gives the value again, and the text is valid in the locale's character
/// set. An Int64 or a Double shown with fewer digits than it has reads back
/// when the text stands for the value rounded at its last digit: the two
/// differ by at most half the unit of that digit (a Double by a few units in
/// its last binary place more, the scale's own rounding). That unit is what
/// the formatter reads for the text with its last digit one higher, less what
/// it reads for the text; the last digit is the last ASCII digit before any
/// letter that follows a digit (an exponent, a unit). So "12345.70" for
/// 12345.678 shows a digit the value does not have (rounded it is 12345.68)
/// and counts as changed, while "1.23 MB" for 1234567 at scale 6 reads back.
/// A Double's -0 shown without its sign reads back. With regional settings
/// on, which show every digit, a value must come back exactly.
struct LocaleResult {
    std::string name;           ///< as given or listed
    bool loaded = false;        ///< false where the locale could not be made
    std::string decimalMark;    ///< as the C++ locale gives it
    std::string groupSeparator; ///< empty where the locale does not group
    std::string grouping;       ///< "3", "3;2"
    std::string cDecimalMark;   ///< the C library's, which may differ
    std::string codeset;        ///< where the platform tells it
    std::size_t values = 0;     ///< round trips
    std::size_t readBack = 0;   ///< values that read back
    Tally loud;                 ///< FormatValue or Parse threw: the text cannot be typed back
    Tally changed;              ///< the shown text read back as another value
    Tally invalid;              ///< the shown text is not valid in the character set

    /// True when every value read back.
    bool Clean() const { return loud.count == 0 && changed.count == 0 && invalid.count == 0; }
};

/// What to sweep.
struct Options {
    /// The kind of the generated values; a given value keeps its own.
    PropertyTypes kind = PropertyTypes::Int64;
    /// The values; without them EdgeValues of `kind` at the formatter's
    /// scale, then `generated` values of GeneratedValues.
    std::optional<std::vector<Core::Property>> values;
    std::size_t generated = 3000; ///< generated values without `values`
    std::uint64_t seed = 1;       ///< the seed of the generated values
    /// The locales; empty: SystemLocaleNames().
    std::vector<std::string> locales;
    /// The C library's numeric locale during the sweep; without it each swept
    /// locale's own.
    std::optional<std::string> cLocale;
    /// The examples kept of each outcome.
    std::size_t examples = 3;
    /// Called after each locale with the result and the number of locales
    /// done and in all.
    std::function<void(const LocaleResult&, std::size_t done, std::size_t total)> progress;
};

/// The counts over every locale of a report.
struct Totals {
    std::size_t locales = 0;  ///< those that loaded
    std::size_t unloaded = 0; ///< those that did not
    std::size_t values = 0;   ///< round trips
    std::size_t readBack = 0; ///< values that read back
    std::size_t loud = 0;     ///< texts that failed loudly
    std::size_t changed = 0;  ///< values that came back changed
    std::size_t invalid = 0;  ///< texts not valid in the character set
};

/// The whole sweep.
struct Report {
    PropertyTypes kind = PropertyTypes::Int64; ///< Options::kind
    std::optional<std::string> cLocale;        ///< Options::cLocale
    std::size_t valuesPerLocale = 0;           ///< the values swept under each locale
    std::vector<LocaleResult> locales;         ///< in the order swept

    /// 1 when a value came back changed or a text was invalid (something was
    /// lost silently), 3 when only loud failures occurred, else 0.
    int Status() const;
    /// True when nothing was lost silently: Status() is 0 or 3.
    bool NothingLost() const { return Status() != 1; }
    /// The counts summed over the locales.
    Totals Sum() const;
};

/// Installs the locale called `name` as the global C++ locale and as the C
/// library's numeric locale (or `options.cLocale`), then shows every value
/// with `formatter.FormatValue` and reads the text back with
/// `formatter.Parse` as the value's kind. The previous global locale and the
/// C library's locale are put back before it returns, also when it throws.
/// A name that does not load gives a result that is not `loaded`. A
/// std::exception of FormatValue or Parse counts as a loud failure, with
/// its what() (for boost::bad_lexical_cast itself "not a number"); anything
/// else passes through. No other thread may format, parse or change the
/// locale meanwhile.
LocaleResult SweepLocale(const UIValueFormatter& formatter, const std::string& name,
                         const std::vector<Core::Property>& values, const Options& options);

/// SweepLocale over every locale of `options`, with its values. Names given
/// in `options.locales` that do not load are reported as not loaded, as
/// those of the system are.
Report SweepLocales(const UIValueFormatter& formatter, const Options& options);

/// The report as `valuefmt sweep` prints it: a line naming `what` (the
/// formatter, in the caller's words), a table of the locales where something
/// went wrong, then per such locale each outcome with its count, reason and
/// examples, and the totals.
void PrintReport(std::ostream& out, const Report& report, std::string_view what);

/// The text PrintReport writes, for a test's failure message.
std::string ReportText(const Report& report, std::string_view what);

// Everything below is the implementation; none of it is a contract.
/// \cond
namespace detail {

inline constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

inline std::vector<std::int64_t> EdgeInt64s(std::int32_t scale)
{
    std::vector<std::int64_t> values = {0, 1, -1, kInt64Max, kInt64Max - 1, kInt64Min, kInt64Min + 1};
    std::int64_t power = 1;
    for (int digits = 1; digits <= 18; ++digits) {
        power *= 10;
        for (const std::int64_t v : {power - 1, power, power + 1})
            values.insert(values.end(), {v, -v});
    }
    // As many digits as the scale and one fewer: the texts whose point
    // stands right before the first digit, and those that need a zero
    // before it.
    const std::int32_t digits = std::clamp<std::int32_t>(scale < 0 ? -scale : scale, 0, 18);
    std::int64_t many = 0;
    for (std::int32_t i = 0; i < digits; ++i) {
        if (i == digits - 1 && many > 0)
            values.insert(values.end(), {many, -many});
        many = many * 10 + (i % 9) + 1;
    }
    if (many > 0)
        values.insert(values.end(), {many, -many});
    return values;
}

inline std::vector<double> EdgeDoubles(std::int32_t scale)
{
    using Limits = std::numeric_limits<double>;
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  -2.5,
                                  0.1,
                                  Limits::max(),
                                  Limits::lowest(),
                                  Limits::min(),
                                  -Limits::min(),
                                  Limits::denorm_min(),
                                  Limits::epsilon(),
                                  Limits::infinity(),
                                  -Limits::infinity(),
                                  Limits::quiet_NaN()};
    double power = 1;
    for (int exponent = 1; exponent <= 15; ++exponent) {
        power *= 10;
        for (const double v : {power - 1, power, power + 1})
            values.insert(values.end(), {v, -v});
    }
    for (const double v : {1e-3, 1e-6, 1e-9, 1e20, 1e100, 1e-100, 1e300, 1e-300})
        values.insert(values.end(), {v, -v});
    for (const std::int64_t whole : EdgeInt64s(scale))
        if (whole > 0 && whole < 1'000'000'000'000'000)
            values.insert(values.end(), {static_cast<double>(whole), -static_cast<double>(whole)});
    return values;
}

// Reproducible on every platform: the engine's numbers are defined by the
// standard, its distributions are not.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t Below(std::uint64_t bound) { return engine_() % bound; }
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine_;
};

inline std::int64_t GeneratedInt64(Generator& generator)
{
    const auto digits = static_cast<int>(generator.Below(19)) + 1;
    std::uint64_t low = 1;
    for (int i = 1; i < digits; ++i)
        low *= 10;
    const std::uint64_t high = digits == 19 ? static_cast<std::uint64_t>(kInt64Max) : low * 10 - 1;
    const std::uint64_t magnitude = digits == 1 ? generator.Below(10) : low + generator.Below(high - low + 1);
    const auto value = static_cast<std::int64_t>(magnitude);
    return generator.Below(2) == 0 ? value : -value;
}

inline double GeneratedDouble(Generator& generator)
{
    const double mantissa = 1.0 + 9.0 * generator.Unit();
    const auto exponent = static_cast<int>(generator.Below(601)) - 300;
    const double value = mantissa * std::pow(10.0, exponent);
    return generator.Below(2) == 0 ? value : -value;
}

// Whether `text` is valid in the character set of `locale`. Every character
// set of the platforms is a superset of ASCII, which most texts are.
inline bool ValidIn(const std::locale& locale, const std::string& text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    using Codecvt = std::codecvt<wchar_t, char, std::mbstate_t>;
    const auto& codecvt = std::use_facet<Codecvt>(locale);
    std::mbstate_t state{};
    std::vector<wchar_t> wide(text.size() + 1);
    const char* from = text.data();
    wchar_t* to = wide.data();
    const auto result =
        codecvt.in(state, text.data(), text.data() + text.size(), from, wide.data(), wide.data() + wide.size(), to);
    return result == std::codecvt_base::ok && from == text.data() + text.size();
}

// Where the last digit of the shown number stands: the last ASCII digit
// before the first letter that follows a digit (an exponent, a unit); npos
// where the text has no digit.
inline std::size_t LastShownDigit(const std::string& shown)
{
    std::size_t last = std::string::npos;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        const char c = shown[at];
        if (c >= '0' && c <= '9')
            last = at;
        else if (last != std::string::npos && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            break;
    }
    return last;
}

// The unit of the shown text's last digit, as the formatter reads it: the
// difference to what the same text reads as with that digit one higher (one
// lower for a 9). Reading both texts puts the scale, the point and the
// grouping of the formatter into it without knowing any of them.
inline std::optional<Core::Property> LastDigitUnit(const UIValueFormatter& formatter, const std::string& shown,
                                                   const Core::Property& back)
{
    const std::size_t at = LastShownDigit(shown);
    if (at == std::string::npos)
        return std::nullopt;
    std::string neighbour = shown;
    neighbour[at] = shown[at] == '9' ? '8' : static_cast<char>(shown[at] + 1);
    try {
        const Core::Property next = formatter.Parse(neighbour, back.Type());
        if (next.Type() != back.Type())
            return std::nullopt;
        if (back.Type() == PropertyTypes::Int64) {
            const auto difference = static_cast<std::uint64_t>(next.GetInt64()) -
                                    static_cast<std::uint64_t>(back.GetInt64());
            const std::uint64_t unit = next.GetInt64() > back.GetInt64() ? difference : std::uint64_t{0} - difference;
            if (unit == 0 || unit > static_cast<std::uint64_t>(kInt64Max))
                return std::nullopt;
            return Core::Property(static_cast<std::int64_t>(unit));
        }
        const double unit = std::abs(next.GetDouble() - back.GetDouble());
        if (!std::isfinite(unit) || unit == 0)
            return std::nullopt;
        return Core::Property(unit);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A number shown with fewer digits than it has reads back as the value
// rounded at the text's last digit: within half that digit's unit, and for a
// Double a few units in the last binary place more (the scale's own
// rounding). Regional settings show every digit: there it must be exact.
inline bool ReadsBack(const UIValueFormatter& formatter, const Core::Property& value, const Core::Property& back,
                      const std::string& shown, bool regional)
{
    if (SameValue(value, back))
        return true;
    if (regional || value.Type() != back.Type())
        return false;
    if (value.Type() == PropertyTypes::Double) {
        const double v = value.GetDouble();
        const double b = back.GetDouble();
        if (v == b)
            return true; // -0 shown without its sign
        if (!std::isfinite(v) || !std::isfinite(b))
            return false;
        const auto unit = LastDigitUnit(formatter, shown, back);
        const double slack = 4 * std::numeric_limits<double>::epsilon() * std::max(std::abs(v), std::abs(b));
        return unit && std::abs(b - v) <= unit->GetDouble() / 2 + slack;
    }
    if (value.Type() == PropertyTypes::Int64) {
        const std::int64_t v = value.GetInt64();
        const std::int64_t b = back.GetInt64();
        const auto unit = LastDigitUnit(formatter, shown, back);
        const std::uint64_t difference = v < b ? static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(v)
                                               : static_cast<std::uint64_t>(v) - static_cast<std::uint64_t>(b);
        return unit && difference <= static_cast<std::uint64_t>(unit->GetInt64()) / 2;
    }
    return false;
}

// The length of the UTF-8 character at `at`, or 0 where none begins there.
inline std::size_t Utf8Length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t least = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    std::uint32_t code = lead & (0x7fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3fu);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

inline void AppendHexByte(std::string& out, char c)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xf];
}

// The text as it is, but a byte that is not part of a UTF-8 character as
// \xHH; `quoted` also escapes as Quote does and puts the text in double
// quotes. Either keeps the report valid UTF-8.
inline std::string Printable(std::string_view text, bool quoted = true)
{
    std::string result = quoted ? "\"" : "";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            result += "\\x";
            AppendHexByte(result, text[at]);
            ++at;
        } else if (length == 1 && quoted) {
            const std::string one = Quote(text.substr(at, 1));
            result.append(one, 1, one.size() - 2);
            ++at;
        } else {
            result.append(text, at, length);
            at += length;
        }
    }
    return quoted ? result + '"' : result;
}

inline std::string Mark(char c)
{
    return c == '\0' ? std::string() : std::string(1, c);
}

// What the formatter's settings make of a locale's texts, for the reasons.
struct Settings {
    std::int32_t scale = 0;
    std::string point;
    std::string pattern;
    std::string separator;
    bool regional = false;
};

inline Settings SettingsOf(const UIValueFormatter& formatter)
{
    Settings settings;
    settings.point = formatter.GetScale(&settings.scale);
    settings.separator = formatter.GetSeparator(&settings.pattern);
    settings.regional = formatter.AreRegionalSettingsUsed();
    return settings;
}

inline std::string LoudReason(const Settings& settings, const LocaleResult& locale, const std::string& shown)
{
    if (!settings.regional && settings.scale > 0 && !settings.point.empty() && settings.point != locale.decimalMark &&
        shown.find(settings.point) != std::string::npos)
        return "the point " + Printable(settings.point) + " is not the locale's decimal mark " +
               Printable(locale.decimalMark);
    return {};
}

inline std::string ChangedReason(const Settings& settings, const LocaleResult& locale, const Core::Property& value,
                                 const Core::Property& back, const std::string& shown)
{
    if (!locale.groupSeparator.empty() && locale.groupSeparator == locale.decimalMark)
        return "the locale's decimal mark " + Printable(locale.decimalMark) +
               " is also its group separator: its grouped numbers cannot be read unambiguously";
    if (!settings.regional && !settings.separator.empty() && shown.find(settings.separator) != std::string::npos) {
        const bool point = settings.scale != 0 && settings.separator == settings.point;
        if (point || settings.separator == locale.decimalMark || settings.separator == "." || settings.separator == ",")
            return "the separator " + Printable(settings.separator) +
                   " is a mark of the number, which reading takes out with the separators";
    }
    if (value.Type() == PropertyTypes::Double && back.Type() == PropertyTypes::Double && !settings.regional &&
        std::isfinite(value.GetDouble()) && std::isfinite(back.GetDouble()) && back.GetDouble() != 0) {
        const double v = value.GetDouble();
        const double b = back.GetDouble();
        // Close to the value, but not the value rounded at the text's last
        // digit: the text's last digits were made up, or reading, which
        // keeps six significant digits of a Double, dropped them.
        if (std::abs(b - v) < std::abs(v) * 1e-3 && LastShownDigit(shown) != std::string::npos)
            return "the text is not the value rounded at its last digit: it shows digits the value does not have, "
                   "or more than reading keeps (six significant digits)";
    }
    if (value.Type() == PropertyTypes::Double && std::isfinite(value.GetDouble()) && value.GetDouble() != 0 &&
        !settings.regional && settings.scale != 0)
        return "the value divided by 10^" + std::to_string(settings.scale) + " is beyond a double's range";
    return {};
}

inline std::string InvalidReason(const LocaleResult& locale, const std::string& shown)
{
    for (const auto& [mark, what] :
         {std::pair{locale.groupSeparator, "group separator"}, std::pair{locale.decimalMark, "decimal mark"}}) {
        if (mark.size() == 1 && static_cast<unsigned char>(mark.front()) >= 0x80 &&
            shown.find(mark) != std::string::npos)
            return std::string("the C++ library gives the locale's ") + what + " as the single byte " +
                   Printable(mark) + ", part of a character of several bytes";
    }
    return {};
}

inline void Add(Tally& tally, std::size_t keep, const Core::Property& value, const std::string& shown,
                const std::string& readBack, const std::string& reason)
{
    if (tally.examples.size() < keep)
        tally.examples.push_back({DescribeValue(value), shown, readBack});
    if (tally.reason.empty())
        tally.reason = reason;
    ++tally.count;
}

class LocaleInstall {
public:
    LocaleInstall(const std::locale& locale, const std::string& numeric)
        : previousC_(CurrentCLocale()), previous_(std::locale::global(locale))
    {
        // A named C++ locale also sets the C library's locale; the numeric
        // category may then be set apart.
        std::setlocale(LC_NUMERIC, numeric.c_str());
    }
    ~LocaleInstall()
    {
        std::locale::global(previous_);
        // A previous C++ locale without a name does not set the C library's
        // back.
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    LocaleInstall(const LocaleInstall&) = delete;
    LocaleInstall& operator=(const LocaleInstall&) = delete;

private:
    static std::string CurrentCLocale()
    {
        const char* name = std::setlocale(LC_ALL, nullptr);
        return name == nullptr ? std::string("C") : std::string(name);
    }
    std::string previousC_;
    std::locale previous_;
};

inline std::string Grouping(const std::string& grouping)
{
    std::string text;
    for (const char size : grouping) {
        if (!text.empty())
            text += ';';
        text += std::to_string(static_cast<int>(static_cast<unsigned char>(size)));
    }
    return text;
}

// Counts are written with to_string: the report must not follow the locale
// that a caller's stream is imbued with.
inline void AppendTally(std::string& out, const Tally& tally, const char* one, const char* many)
{
    if (tally.count == 0)
        return;
    out += "  " + std::to_string(tally.count) + ' ' + (tally.count == 1 ? one : many);
    if (!tally.reason.empty())
        out += ": " + tally.reason;
    out += '\n';
    for (const auto& example : tally.examples)
        out += "    " + example.value + " shows as " + Printable(example.shown) + ", " +
               (example.readBack.rfind("error: ", 0) == 0 ? "" : "reads back as ") + example.readBack + '\n';
}

} // namespace detail

inline std::string KindName(PropertyTypes kind)
{
    switch (kind) {
    case PropertyTypes::Double:
        return "double";
    case PropertyTypes::Int64:
        return "int64";
    case PropertyTypes::String:
        return "string";
    default:
        return "kind " + std::to_string(static_cast<int>(kind));
    }
}

inline std::string Quote(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                quoted += "\\x";
                detail::AppendHexByte(quoted, c);
            } else {
                quoted.push_back(c);
            }
        }
    }
    quoted.push_back('"');
    return quoted;
}

inline std::string DescribeValue(const Core::Property& value)
{
    switch (value.Type()) {
    case PropertyTypes::Double: {
        std::array<char, 32> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value.GetDouble());
        return "double " + std::string(buffer.data(), result.ptr);
    }
    case PropertyTypes::Int64:
        return "int64 " + std::to_string(value.GetInt64());
    case PropertyTypes::String:
        return "string " + Quote(value.GetString());
    default:
        return KindName(value.Type());
    }
}

inline bool SameValue(const Core::Property& a, const Core::Property& b)
{
    if (a.Type() != b.Type())
        return false;
    if (a.Type() == PropertyTypes::Double) {
        const double x = a.GetDouble();
        const double y = b.GetDouble();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y) && std::signbit(x) == std::signbit(y);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    return a == b;
}

inline std::vector<Core::Property> EdgeValues(PropertyTypes kind, std::int32_t scale)
{
    std::vector<Core::Property> values;
    if (kind == PropertyTypes::Double) {
        for (const double value : detail::EdgeDoubles(scale))
            values.emplace_back(value);
    } else {
        for (const std::int64_t value : detail::EdgeInt64s(scale)) {
            if (kind == PropertyTypes::String)
                values.emplace_back(std::to_string(value));
            else
                values.emplace_back(value);
        }
    }
    return values;
}

inline std::vector<Core::Property> GeneratedValues(PropertyTypes kind, std::size_t count, std::uint64_t seed)
{
    detail::Generator generator(seed);
    std::vector<Core::Property> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (kind == PropertyTypes::Double)
            values.emplace_back(detail::GeneratedDouble(generator));
        else if (kind == PropertyTypes::String)
            values.emplace_back(std::to_string(detail::GeneratedInt64(generator)));
        else
            values.emplace_back(detail::GeneratedInt64(generator));
    }
    return values;
}

inline std::vector<std::string> SystemLocaleNames()
{
    std::vector<std::string> names;
#if defined(_WIN32)
    names.emplace_back("C");
    EnumSystemLocalesEx(
        [](LPWSTR name, DWORD, LPARAM list) -> BOOL {
            std::string narrow;
            for (; *name != 0; ++name) {
                if (*name >= 0x80)
                    return TRUE;
                narrow += static_cast<char>(*name);
            }
            if (!narrow.empty())
                reinterpret_cast<std::vector<std::string>*>(list)->push_back(narrow);
            return TRUE;
        },
        LOCALE_WINDOWS, reinterpret_cast<LPARAM>(&names), nullptr);
#else
    // The directories of LOCPATH first: a locale made there is found under
    // the name of its directory, while glibc would look for the name that
    // `locale -a` prints only under its own spelling.
    if (const char* path = std::getenv("LOCPATH"); path != nullptr) {
        const std::string list(path);
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            const std::filesystem::path directory(list.substr(start, end - start));
            std::error_code error;
            if (!directory.empty() && std::filesystem::is_directory(directory, error)) {
                for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
                    if (std::filesystem::exists(entry.path() / "LC_NUMERIC", error))
                        names.push_back(entry.path().filename().string());
                }
            }
            start = end + 1;
        }
    }
    // A fixed command, no input of anyone's in it.
    if (FILE* pipe = popen("locale -a 2>/dev/null", "r"); pipe != nullptr) {
        std::array<char, 256> line{};
        while (std::fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr) {
            std::string name(line.data());
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                name.pop_back();
            if (!name.empty())
                names.push_back(name);
        }
        pclose(pipe);
    }
#endif
    // "de_DE.UTF-8" and "de_DE.utf8" are one locale: the first spelling
    // seen stays.
    std::set<std::string> seen;
    std::vector<std::string> unique;
    for (const auto& name : names) {
        std::string key;
        for (const char c : name) {
            if (c != '-')
                key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (seen.insert(key).second)
            unique.push_back(name);
    }
    std::sort(unique.begin(), unique.end());
    return unique;
}

inline LocaleResult SweepLocale(const UIValueFormatter& formatter, const std::string& name,
                                const std::vector<Core::Property>& values, const Options& options)
{
    using detail::Add;
    LocaleResult result;
    result.name = name;
    std::locale locale;
    try {
        locale = std::locale(name);
    } catch (const std::runtime_error&) {
        return result;
    }
    result.loaded = true;
    const detail::LocaleInstall install(locale, options.cLocale.value_or(name));

    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    result.decimalMark = detail::Mark(punct.decimal_point());
    const std::string grouping = punct.grouping();
    if (!grouping.empty() && grouping.front() > 0)
        result.groupSeparator = detail::Mark(punct.thousands_sep());
    result.grouping = detail::Grouping(grouping);
    if (const std::lconv* conventions = std::localeconv(); conventions != nullptr)
        result.cDecimalMark = conventions->decimal_point;
#if defined(__GLIBC__)
    result.codeset = nl_langinfo(CODESET);
#endif

    const detail::Settings settings = detail::SettingsOf(formatter);
    const std::size_t keep = options.examples;
    for (const Core::Property& value : values) {
        ++result.values;
        std::string shown;
        try {
            shown = formatter.FormatValue(value);
        } catch (const std::exception& error) {
            Add(result.loud, keep, value, shown, std::string("error: cannot be shown: ") + error.what(), {});
            continue;
        }
        std::optional<Core::Property> back;
        std::string failure;
        try {
            back = formatter.Parse(shown, value.Type());
        } catch (const boost::bad_lexical_cast& error) {
            // A refusal of a derived formatter's own says why; the
            // conversion's own text names neither the text nor the reason.
            const std::string what = error.what();
            failure = what == boost::bad_lexical_cast().what() ? std::string("error: not a number") : "error: " + what;
        } catch (const std::exception& error) {
            failure = std::string("error: ") + error.what();
        }
        const std::string readBack = back ? DescribeValue(*back) : failure;
        const bool valid = detail::ValidIn(locale, shown);
        if (!valid)
            Add(result.invalid, keep, value, shown, readBack, detail::InvalidReason(result, shown));
        if (!back)
            Add(result.loud, keep, value, shown, readBack, detail::LoudReason(settings, result, shown));
        else if (!detail::ReadsBack(formatter, value, *back, shown, settings.regional))
            Add(result.changed, keep, value, shown, readBack,
                detail::ChangedReason(settings, result, value, *back, shown));
        else if (valid)
            ++result.readBack;
    }
    return result;
}

inline Report SweepLocales(const UIValueFormatter& formatter, const Options& options)
{
    Report report;
    report.kind = options.kind;
    report.cLocale = options.cLocale;
    std::vector<Core::Property> values;
    if (options.values) {
        values = *options.values;
    } else {
        std::int32_t scale = 0;
        formatter.GetScale(&scale);
        values = EdgeValues(options.kind, scale);
        const auto generated = GeneratedValues(options.kind, options.generated, options.seed);
        values.insert(values.end(), generated.begin(), generated.end());
    }
    report.valuesPerLocale = values.size();
    const std::vector<std::string> names = options.locales.empty() ? SystemLocaleNames() : options.locales;
    report.locales.reserve(names.size());
    for (const auto& name : names) {
        report.locales.push_back(SweepLocale(formatter, name, values, options));
        if (options.progress)
            options.progress(report.locales.back(), report.locales.size(), names.size());
    }
    return report;
}

inline int Report::Status() const
{
    bool loud = false;
    for (const auto& result : locales) {
        if (result.changed.count > 0 || result.invalid.count > 0)
            return 1;
        loud = loud || result.loud.count > 0;
    }
    return loud ? 3 : 0;
}

inline std::string ReportText(const Report& report, std::string_view what)
{
    using detail::Printable;
    const auto number = [](std::size_t n) { return std::to_string(n); };
    const Totals totals = report.Sum();
    const std::size_t locales = totals.locales;
    const std::size_t invalid = totals.invalid;

    std::string out = "Swept " + Printable(what, false) + " over " + number(locales) +
                      (locales == 1 ? " locale" : " locales") + ", " + number(report.valuesPerLocale) +
                      (report.valuesPerLocale == 1 ? " value" : " values") + " each";
    if (report.cLocale)
        out += ", the C library's numeric locale " + *report.cLocale;
    out += ".\n";

    std::vector<std::vector<std::string>> rows{
        {"locale", "mark", "group", "values", "read back", "loud", "changed", "invalid"}};
    std::size_t clean = 0;
    for (const auto& result : report.locales) {
        if (!result.loaded)
            continue;
        if (result.Clean()) {
            ++clean;
            continue;
        }
        rows.push_back({result.name, Printable(result.decimalMark), Printable(result.groupSeparator),
                        number(result.values), number(result.readBack), number(result.loud.count),
                        number(result.changed.count), number(result.invalid.count)});
    }
    if (rows.size() > 1) {
        out += '\n';
        std::vector<std::size_t> widths(rows.front().size(), 0);
        for (const auto& row : rows)
            for (std::size_t column = 0; column < row.size(); ++column)
                widths[column] = std::max(widths[column], row[column].size());
        for (const auto& row : rows) {
            for (std::size_t column = 0; column < row.size(); ++column) {
                out += row[column];
                if (column + 1 < row.size())
                    out.append(widths[column] - row[column].size() + 2, ' ');
            }
            out += '\n';
        }
    }
    if (clean > 0)
        out += std::string("\n") + (rows.size() > 1 ? "The other " : "In ") + number(clean) +
               (clean == 1 ? " locale" : " locales") + " every value read back.\n";

    for (const auto& result : report.locales) {
        if (!result.loaded || result.Clean())
            continue;
        out += '\n' + result.name + ":\n";
        detail::AppendTally(out, result.changed, "value came back changed", "values came back changed");
        detail::AppendTally(out, result.invalid, "text is not valid in the locale's character set",
                            "texts are not valid in the locale's character set");
        detail::AppendTally(out, result.loud, "text fails loudly (cannot be typed back)",
                            "texts fail loudly (cannot be typed back)");
    }

    out += "\nTotal: " + number(totals.values) + " round trips, " + number(totals.readBack) + " read back, " +
           number(totals.loud) + " failed loudly, " + number(totals.changed) + " came back changed, " +
           number(invalid) + (invalid == 1 ? " text" : " texts") + " invalid.\n";
    if (totals.unloaded > 0)
        out += number(totals.unloaded) + (totals.unloaded == 1 ? " locale" : " locales") + " could not be loaded.\n";
    return out;
}

inline Totals Report::Sum() const
{
    Totals totals;
    for (const auto& result : locales) {
        if (!result.loaded) {
            ++totals.unloaded;
            continue;
        }
        ++totals.locales;
        totals.values += result.values;
        totals.readBack += result.readBack;
        totals.loud += result.loud.count;
        totals.changed += result.changed.count;
        totals.invalid += result.invalid.count;
    }
    return totals;
}

inline void PrintReport(std::ostream& out, const Report& report, std::string_view what)
{
    out << ReportText(report, what);
}

/// \endcond

} // namespace Quillon::Gui::Sweep
