/*
 * Shows a list of values under one locale after another, reads each text back and counts what did
 * not survive, then prints the outcome as a table or as JSON. EdgeValues and GeneratedValues make
 * the values and SystemLocaleNames the names; SweepLocale takes one name and fills one
 * LocaleSweep, from which SweepStatus and the two printers draw all they report. The locale is
 * state of the whole process: SweepLocale installs it before it measures anything and
 * LocaleInstall puts it back on the way out, so two sweeps must not run at the same time. A failed
 * value ends up in a tally with an example and, where one can be told, a reason; it does not stop
 * the sweep.
 */
#include "Sweep.h"

#include "ValueText.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <locale>
#include <map>
#include <ostream>
#include <random>
#include <regex>
#include <set>
#include <stdexcept>
#include <system_error>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <cstdlib>
#  include <filesystem>
#  if defined(__GLIBC__)
#    include <langinfo.h>
#  endif
#endif

namespace Valuefmt {
namespace {

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// The list may hold a value twice: at scale 1 the scale's own digits give 1 and -1 again.
// Duplicates are kept and count as separate round trips.
std::vector<std::int64_t> EdgeInt64s(std::int32_t scale)
{
    std::vector<std::int64_t> values = {0, 1, -1, kInt64Max, kInt64Max - 1, kInt64Min, kInt64Min + 1};
    std::int64_t power = 1;
    // 10^18 is the largest power of ten an int64 holds, so one more step would overflow. The first
    // step adds 9, 10, 11 and their negatives. The smallest int64 has no positive counterpart,
    // which is why it stands in the list above and is not made by negation.
    for (int digits = 1; digits <= 18; ++digits) {
        power *= 10;
        for (const std::int64_t v : {power - 1, power, power + 1})
            values.insert(values.end(), {v, -v});
    }
    // As many digits as the scale and one fewer: the texts whose point
    // stands right before the first digit, and those that need a zero
    // before it.
    const std::int32_t digits = std::clamp<std::int32_t>(scale < 0 ? -scale : scale, 0, 18);
    // At scale 3 `many` grows 1, 12, 123: the last pass of the loop adds 12 and -12 before it
    // appends the 3, and 123 and -123 follow after the loop. At scale 1 there is no shorter
    // number, as `many` is still 0 in the only pass, and at scale 0 nothing is added. The digits
    // run 1 to 9 and start over, so 18 of them still fit.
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

// Holds the values that text handles worst: both zeros, the infinities, NaN, the smallest normal
// and subnormal numbers, and the largest finite ones. As with the integers, some values occur
// twice.
std::vector<double> EdgeDoubles(std::int32_t scale)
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
    // Up to 10^15 a double holds each power and its two neighbours exactly, being below 2^53, so a
    // difference after reading back is not caused by the input.
    double power = 1;
    for (int exponent = 1; exponent <= 15; ++exponent) {
        power *= 10;
        for (const double v : {power - 1, power, power + 1})
            values.insert(values.end(), {v, -v});
    }
    for (const double v : {1e-3, 1e-6, 1e-9, 1e20, 1e100, 1e-100, 1e300, 1e-300})
        values.insert(values.end(), {v, -v});
    // Takes over the integers that follow the scale's digits. Below 10^15 they have at most 15
    // digits and convert exactly. Only the positive ones are picked, because each is added with
    // its negative here.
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
    // From 0 to bound - 1, so the bound must not be 0. The remainder slightly favours low numbers,
    // which does no harm to test values, and each call takes exactly one number from the engine.
    std::uint64_t Below(std::uint64_t bound) { return engine_() % bound; }
    // The top 53 bits of the number, as many as a double's significand holds, scaled by 2^-53: the
    // result is exact, from 0 up to but not including 1.
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine_;
};

// Draws the number of digits first, then a number of that length, then the sign. Drawing evenly
// from the whole range would give almost nothing but numbers of 18 and 19 digits. The three draws
// and their order decide what a seed produces, so changing either changes the values of every
// existing seed.
std::int64_t GeneratedInt64(Generator& generator)
{
    const auto digits = static_cast<int>(generator.Below(19)) + 1;
    std::uint64_t low = 1;
    for (int i = 1; i < digits; ++i)
        low *= 10;
    // For 3 digits low is 100 and high 999, so the draw below is 100 plus a number below 900. For
    // 19 digits the upper end is the largest int64, since 19 nines would not fit.
    const std::uint64_t high = digits == 19 ? static_cast<std::uint64_t>(kInt64Max) : low * 10 - 1;
    // One digit is a case of its own because it has to include 0, which low = 1 would leave out.
    const std::uint64_t magnitude = digits == 1 ? generator.Below(10) : low + generator.Below(high - low + 1);
    const auto value = static_cast<std::int64_t>(magnitude);
    // The magnitude is at most the largest int64, so the negation cannot overflow; the smallest
    // int64 is therefore never generated and comes from the edge values alone.
    return generator.Below(2) == 0 ? value : -value;
}

// Spreads the values evenly over the exponents from -300 to 300, with a mantissa from 1 up to 10.
// The results stay finite and above the subnormal range, which EdgeDoubles covers instead.
double GeneratedDouble(Generator& generator)
{
    const double mantissa = 1.0 + 9.0 * generator.Unit();
    const auto exponent = static_cast<int>(generator.Below(601)) - 300;
    const double value = mantissa * std::pow(10.0, exponent);
    return generator.Below(2) == 0 ? value : -value;
}

// Whether `text` is valid in the character set of `locale`. Every character
// set of the platforms is a superset of ASCII, which most texts are.
bool ValidIn(const std::locale& locale, const std::string& text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    using Codecvt = std::codecvt<wchar_t, char, std::mbstate_t>;
    // The facet comes from the locale passed in, not from the global one, so the answer does not
    // depend on what is installed.
    const auto& codecvt = std::use_facet<Codecvt>(locale);
    std::mbstate_t state{};
    // A byte gives at most one wide character, so the buffer cannot run out of room, and a result
    // other than ok speaks of the bytes alone.
    std::vector<wchar_t> wide(text.size() + 1);
    const char* from = text.data();
    wchar_t* to = wide.data();
    const auto result =
        codecvt.in(state, text.data(), text.data() + text.size(), from, wide.data(), wide.data() + wide.size(), to);
    // A text that breaks off inside a character gives partial or leaves `from` short of the end;
    // either way it counts as invalid.
    return result == std::codecvt_base::ok && from == text.data() + text.size();
}

// An exact match passes first; only finite numbers that differ get the tolerance, and only without
// fullPrecision. Half a unit in the sixth digit is at most 5e-6 of the value, and the rest of
// 5.2e-6 is for the scaling. For example 1234567 cut to six digits is 1234570: it is off by 3,
// where about 6.4 is allowed. For a value of 0 the allowance is 0.
bool SameDouble(double value, double back, bool fullPrecision)
{
    if (SameValue(Property(value), Property(back)))
        return true;
    // Six significant digits both ways, the factor's own rounding aside.
    return !fullPrecision && std::isfinite(value) && std::isfinite(back) &&
           std::abs(back - value) <= std::abs(value) * 5.2e-6;
}

// The regional flag is passed on as fullPrecision, so a double shown with regional settings has to
// come back exactly. Other kinds, and a result whose type is not that of the value, are left to
// SameValue.
bool ReadsBack(const Property& value, const Property& back, bool regional)
{
    if (value.Type() == PropertyTypes::Double && back.Type() == PropertyTypes::Double)
        return SameDouble(value.GetDouble(), back.GetDouble(), regional);
    return SameValue(value, back);
}

// The bytes c3 and a9 become "c3 a9", and an empty text stays empty. The cast to unsigned comes
// before the shift because a char may be negative and would then index outside the digits.
std::string Hex(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!hex.empty())
            hex += ' ';
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xf];
    }
    return hex;
}

// The length of the UTF-8 character at `at`, or 0 where none begins there.
std::size_t Utf8Length(const std::string& text, std::size_t at)
{
    // `at` must lie within the text: the lead byte is read before any length is checked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t least = 0;
    if (lead < 0x80)
        return 1;
    // c0 and c1 are left out because they could only begin an overlong form of an ASCII character,
    // and the leads end at f4 because a higher one would pass U+10FFFF. `least` is the smallest
    // code that needs this length.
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
    // Has to come before the loop, which reads the following bytes without a check of its own.
    if (at + length > text.size())
        return 0;
    // The shift leaves the payload bits of the lead: 1f for two bytes, 0f for three, 07 for four.
    // For e2 82 ac the code goes from 2 to 82 to 20ac, six bits for each following byte.
    std::uint32_t code = lead & (0x7fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3fu);
    }
    // Catches what the pattern of the bytes alone lets through: e0 80 af decodes to 2f, below 800
    // and so overlong; f4 90 80 80 gives 110000, past the last code; and ed a0 80 gives the
    // surrogate d800.
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

// A byte that is not part of a UTF-8 character, as \xHH.
void AppendStrayByte(std::string& out, char c)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xf];
}

// A text for the report: in double quotes, escaped as Quote does, and any
// byte that is not part of a UTF-8 character as \xHH, so that the report
// itself stays valid.
std::string Printable(const std::string& text)
{
    std::string result = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            AppendStrayByte(result, text[at]);
            // Only one byte is passed over, so that a good character right behind a broken one is
            // kept: e2 82 41 prints as \xe2\x82A.
            ++at;
        } else if (length == 1) {
            // Quote puts its result in quotes, so the first and last characters are cut off and
            // only the character, or its escape, is taken over. This holds as long as Quote adds
            // exactly one quote mark at each end.
            const std::string quoted = Quote(std::string_view(text).substr(at, 1));
            result.append(quoted, 1, quoted.size() - 2);
            ++at;
        } else {
            result.append(text, at, length);
            at += length;
        }
    }
    return result + '"';
}

// The text as it is, but a byte that is not part of a UTF-8 character as
// \xHH.
std::string WithoutStrayBytes(const std::string& text)
{
    // Adds neither quotes nor escapes, unlike Printable, so a text that is already valid UTF-8
    // comes out unchanged.
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            AppendStrayByte(result, text[at]);
            ++at;
        } else {
            result.append(text, at, length);
            at += length;
        }
    }
    return result;
}

// Returns the text with its surrounding quotes. JSON has no escape for a raw byte, so each stray
// byte becomes U+FFFD and its value is lost; where the bytes matter, PrintSweepJson writes them in
// hex as well.
std::string JsonString(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            json += "\\ufffd";
            ++at;
            continue;
        }
        // These tests look at the first byte only, which is enough: the lead of a longer character
        // is at least c2 and matches none of them, so the whole character reaches the last branch.
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += static_cast<char>(byte);
        } else if (byte == '\n') {
            json += "\\n";
        } else if (byte == '\t') {
            json += "\\t";
        } else if (byte == '\r') {
            json += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            json += "\\u00";
            json += kDigits[byte >> 4];
            json += kDigits[byte & 0xf];
        } else {
            json.append(text, at, length);
        }
        at += length;
    }
    return json + '"';
}

// A locale without a mark reports the character 0, which becomes an empty text here, so that the
// reasons can test for it with empty().
std::string Mark(char c)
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

// The two getters each give two settings, one as the result and one through the pointer.
Settings SettingsOf(const UIValueFormatter& formatter)
{
    Settings settings;
    settings.point = formatter.GetScale(&settings.scale);
    settings.separator = formatter.GetSeparator(&settings.pattern);
    settings.regional = formatter.AreRegionalSettingsUsed();
    return settings;
}

// For a text that Parse refused. An empty result means that no cause is known. With the point ","
// in a locale whose mark is ".", a text containing the comma gets this reason.
std::string LoudReason(const Settings& settings, const LocaleSweep& locale, const std::string& shown)
{
    if (!settings.regional && settings.scale > 0 && !settings.point.empty() && settings.point != locale.decimalMark &&
        shown.find(settings.point) != std::string::npos)
        return "the point " + Printable(settings.point) + " is not the locale's decimal mark " +
               Printable(locale.decimalMark);
    return {};
}

// For a value that was read back as another one. The order of the tests counts, as the first that
// fits gives the reason: a locale with one mark for two purposes is named before the formatter's
// own separator.
std::string ChangedReason(const Settings& settings, const LocaleSweep& locale, const Property& value,
                          const std::string& shown)
{
    if (!locale.groupSeparator.empty() && locale.groupSeparator == locale.decimalMark)
        return "the locale's decimal mark " + Printable(locale.decimalMark) +
               " is also its group separator: its grouped numbers cannot be read unambiguously";
    if (!settings.regional && !settings.separator.empty() && shown.find(settings.separator) != std::string::npos) {
        // The point matters only with a scale: without one, a separator equal to it is not taken
        // for a mark on that ground.
        const bool point = settings.scale != 0 && settings.separator == settings.point;
        if (point || settings.separator == locale.decimalMark || settings.separator == "." || settings.separator == ",")
            return "the separator " + Printable(settings.separator) +
                   " is a mark of the number, which reading takes out with the separators";
    }
    // Zero, the infinities and NaN are left out because dividing them by a power of ten does not
    // change them, so the range cannot be why they came back different.
    if (value.Type() == PropertyTypes::Double && std::isfinite(value.GetDouble()) && value.GetDouble() != 0 &&
        !settings.regional && settings.scale != 0)
        return "the value divided by 10^" + std::to_string(settings.scale) + " is beyond a double's range";
    return {};
}

// Is asked only about texts that ValidIn refused. In a character set of one byte per character a
// mark of 80 or above is an ordinary character and passes there, so it does not get this reason.
// When both marks are in the text, the group separator is the one named.
std::string InvalidReason(const LocaleSweep& locale, const std::string& shown)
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

// The count goes up for each failure, but examples stop at `keep`, and with 0 none is kept. The
// first reason that is not empty stays for the whole tally, so it may come from a later value than
// the examples shown with it.
void Add(SweepTally& tally, std::size_t keep, const Property& value, const std::string& shown,
         const std::string& readBack, const std::string& reason)
{
    if (tally.examples.size() < keep)
        tally.examples.push_back({DescribeValue(value), shown, readBack});
    if (tally.reason.empty())
        tally.reason = reason;
    ++tally.count;
}

// Makes a locale the global one for as long as the object lives. The destructor restores it on an
// early return or an exception too.
class LocaleInstall {
public:
    // The C++ locale has to go first: installed second, a named one would overwrite the numeric
    // category again.
    LocaleInstall(const std::locale& locale, const std::string& numeric) : previous_(std::locale::global(locale))
    {
        // A named C++ locale also sets the C library's locale; the numeric
        // category may then be set apart.
        std::setlocale(LC_NUMERIC, numeric.c_str());
    }
    ~LocaleInstall()
    {
        std::locale::global(previous_);
        // Outside a sweep the tool runs in the C locale; a previous C++
        // locale without a name would not set the C library's back.
        std::setlocale(LC_ALL, "C");
    }
    // A copy would restore the locale a second time, perhaps in the middle of another sweep.
    LocaleInstall(const LocaleInstall&) = delete;
    LocaleInstall& operator=(const LocaleInstall&) = delete;

private:
    std::locale previous_;
};

// The bytes of a grouping are group sizes, not characters: the two bytes 3 and 2 become "3;2", and
// an empty grouping gives an empty text.
std::string Grouping(const std::string& grouping)
{
    std::string text;
    for (const char size : grouping) {
        if (!text.empty())
            text += ';';
        text += std::to_string(static_cast<int>(static_cast<unsigned char>(size)));
    }
    return text;
}

} // namespace

// Any kind other than Double starts from the integers; String gets them as decimal texts. The
// scale does not change the values, it only adds those with about as many digits.
std::vector<Property> EdgeValues(PropertyTypes kind, std::int32_t scale)
{
    std::vector<Property> values;
    if (kind == PropertyTypes::Double) {
        for (const double value : EdgeDoubles(scale))
            values.emplace_back(value);
    } else {
        for (const std::int64_t value : EdgeInt64s(scale)) {
            if (kind == PropertyTypes::String)
                values.emplace_back(std::to_string(value));
            else
                values.emplace_back(value);
        }
    }
    return values;
}

// The same kind and seed give the same list, and a larger count only extends it. String and Int64
// draw the same numbers from a seed, so their sweeps can be compared value by value.
std::vector<Property> GeneratedValues(PropertyTypes kind, std::size_t count, std::uint64_t seed)
{
    Generator generator(seed);
    std::vector<Property> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (kind == PropertyTypes::Double)
            values.emplace_back(GeneratedDouble(generator));
        else if (kind == PropertyTypes::String)
            values.emplace_back(std::to_string(GeneratedInt64(generator)));
        else
            values.emplace_back(GeneratedInt64(generator));
    }
    return values;
}

std::vector<std::string> SystemLocaleNames()
{
    std::vector<std::string> names;
#if defined(_WIN32)
    // Added by hand because Windows lists its own locale names, while "C" is a name of the C and
    // C++ libraries.
    names.emplace_back("C");
    // The callback is a plain function pointer and cannot capture, so the list travels through the
    // LPARAM. Returning TRUE asks for the next name, also after one that was skipped.
    EnumSystemLocalesEx(
        [](LPWSTR name, DWORD, LPARAM list) -> BOOL {
            std::string narrow;
            // A name with a character outside ASCII is dropped whole, because cutting it down to
            // char would make another name. The invariant locale has an empty name and is left out
            // below.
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
        std::string list(path);
        std::size_t start = 0;
        // For "/a:/b" the parts start at 0 and 3; the next start is 6, past the size of 5, and
        // ends the loop. An empty part, as between two colons, gives an empty path and is skipped.
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            const std::filesystem::path directory(list.substr(start, end - start));
            // With an error code, a directory that does not exist or cannot be opened adds no
            // names instead of throwing.
            std::error_code error;
            if (!directory.empty() && std::filesystem::is_directory(directory, error)) {
                for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
                    // Only a directory that holds numeric data counts as a locale; others beside
                    // it are passed over.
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
            // fgets leaves the line end in the buffer, and with it the name would match no locale.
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
        // The key serves the comparison only: both spellings become "de_de.utf8", while the list
        // keeps the name as it was found. As the first one wins, the names from LOCPATH have to be
        // gathered before those of the command.
        std::string key;
        for (const char c : name) {
            if (c != '-')
                key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (seen.insert(key).second)
            unique.push_back(name);
    }
    // Sorted only now, since sorting earlier would let the alphabet choose which spelling stays.
    // The order of the report then does not depend on the order in which the system lists its
    // locales.
    std::sort(unique.begin(), unique.end());
    return unique;
}

// Each value ends either in readBack or in at least one tally. An invalid text can also be loud or
// changed, so the counts may add up to more than `values`.
LocaleSweep SweepLocale(const UIValueFormatter& formatter, const std::string& name, const std::vector<Property>& values,
                        const SweepConfiguration& configuration)
{
    LocaleSweep result;
    result.name = name;
    std::locale locale;
    try {
        locale = std::locale(name);
    } catch (const std::runtime_error&) {
        // A name the library does not know is no error here: the result goes back with `loaded`
        // still unset, and the printers report it apart.
        return result;
    }
    result.loaded = true;
    // Has to be a named object: a temporary would restore the old locale at once. It also covers
    // exceptions that the loop below lets through.
    const LocaleInstall install(locale, configuration.cLocale.value_or(name));

    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    result.decimalMark = Mark(punct.decimal_point());
    const std::string grouping = punct.grouping();
    // A grouping that is empty or starts with 0 or less means that digits are not grouped,
    // whatever thousands_sep says. The C locale, for one, gives a comma there but never uses it.
    if (!grouping.empty() && grouping.front() > 0)
        result.groupSeparator = Mark(punct.thousands_sep());
    result.grouping = Grouping(grouping);
    // Read after the install, so it is the mark the C library now uses, which differs from
    // decimalMark when the configuration names another numeric locale.
    if (const std::lconv* conventions = std::localeconv(); conventions != nullptr)
        result.cDecimalMark = conventions->decimal_point;
#if defined(__GLIBC__)
    result.codeset = nl_langinfo(CODESET);
#endif

    const Settings settings = SettingsOf(formatter);
    const std::size_t keep = configuration.examples;
    for (const Property& value : values) {
        // Counted before anything can fail, so values that cannot even be shown are included.
        ++result.values;
        std::string shown;
        try {
            shown = formatter.FormatValue(value);
        } catch (const std::exception& error) {
            // The text is still empty here. The prefix "error: " is more than wording: PrintTally
            // tells a failure from a value by it.
            Add(result.loud, keep, value, shown, std::string("error: cannot be shown: ") + error.what(), {});
            continue;
        }
        const PropertyTypes kind = value.Type();
        // Stays empty when Parse throws one of the two errors caught below, which is how the rest
        // of the loop recognises a loud failure.
        std::optional<Property> back;
        std::string failure;
        try {
            back = formatter.Parse(shown, kind);
        } catch (const boost::bad_lexical_cast&) {
            failure = "error: not a number";
        } catch (const std::regex_error& error) {
            failure = std::string("error: ") + error.what();
        }
        const std::string readBack = back ? DescribeValue(*back) : failure;
        // Checked apart from reading, because a text can read back well and still be broken for
        // display; such a value counts as invalid and not as read back.
        const bool valid = ValidIn(locale, shown);
        if (!valid)
            Add(result.invalid, keep, value, shown, readBack, InvalidReason(result, shown));
        if (!back)
            Add(result.loud, keep, value, shown, readBack, LoudReason(settings, result, shown));
        else if (!ReadsBack(value, *back, settings.regional))
            Add(result.changed, keep, value, shown, readBack, ChangedReason(settings, result, value, shown));
        else if (valid)
            ++result.readBack;
    }
    return result;
}

// A changed value or an invalid text decides at once for 1, since nobody would notice it in use.
// Loud failures alone give 3, so the loop has to see all results before it can say so. An empty
// list gives 0.
int SweepStatus(const std::vector<LocaleSweep>& results)
{
    bool loud = false;
    for (const auto& result : results) {
        if (result.changed.count > 0 || result.invalid.count > 0)
            return 1;
        loud = loud || result.loud.count > 0;
    }
    return loud ? 3 : 0;
}

namespace {

struct Totals {
    std::size_t locales = 0;
    std::size_t unloaded = 0;
    std::size_t values = 0;
    std::size_t readBack = 0;
    std::size_t loud = 0;
    std::size_t changed = 0;
    std::size_t invalid = 0;
};

// Locales that did not load are only counted as such, and `locales` covers the others.
Totals Sum(const std::vector<LocaleSweep>& results)
{
    Totals totals;
    for (const auto& result : results) {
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

// Does not look at `loaded`, so callers have to sort out the locales that did not load first.
bool Clean(const LocaleSweep& result)
{
    return result.loud.count == 0 && result.changed.count == 0 && result.invalid.count == 0;
}

void PrintTally(std::ostream& out, const SweepTally& tally, const char* one, const char* many)
{
    if (tally.count == 0)
        return;
    out << "  " << tally.count << ' ' << (tally.count == 1 ? one : many);
    if (!tally.reason.empty())
        out << ": " << tally.reason;
    out << '\n';
    // rfind with position 0 tests whether the text starts with "error: "; a failure is then
    // printed as it stands, without "reads back as".
    for (const auto& example : tally.examples)
        out << "    " << example.value << " shows as " << Printable(example.shown) << ", "
            << (example.readBack.rfind("error: ", 0) == 0 ? "" : "reads back as ") << example.readBack << '\n';
}

} // namespace

void PrintSweepTable(std::ostream& out, const std::vector<LocaleSweep>& results, const SweepRun& run)
{
    const Totals totals = Sum(results);
    out << "Swept " << WithoutStrayBytes(run.configuration) << " over " << totals.locales
        << (totals.locales == 1 ? " locale" : " locales") << ", " << run.valuesPerLocale
        << (run.valuesPerLocale == 1 ? " value" : " values") << " each";
    if (run.settings != nullptr && run.settings->cLocale)
        out << ", the C library's numeric locale " << *run.settings->cLocale;
    out << ".\n";

    std::vector<std::vector<std::string>> rows{
        {"locale", "mark", "group", "values", "read back", "loud", "changed", "invalid"}};
    // Locales without a failure are only counted and get no row, which keeps the table to those
    // that need a look.
    std::size_t clean = 0;
    for (const auto& result : results) {
        if (!result.loaded)
            continue;
        if (Clean(result)) {
            ++clean;
            continue;
        }
        rows.push_back({result.name, Printable(result.decimalMark), Printable(result.groupSeparator),
                        std::to_string(result.values), std::to_string(result.readBack),
                        std::to_string(result.loud.count), std::to_string(result.changed.count),
                        std::to_string(result.invalid.count)});
    }
    // The first row is the heading, so one row alone means that there is nothing to show.
    if (rows.size() > 1) {
        out << '\n';
        std::vector<std::size_t> widths(rows.front().size(), 0);
        for (const auto& row : rows)
            for (std::size_t column = 0; column < row.size(); ++column)
                widths[column] = std::max(widths[column], row[column].size());
        for (const auto& row : rows) {
            std::string line;
            for (std::size_t column = 0; column < row.size(); ++column) {
                // Each cell is filled up to the width of its column and two spaces more: a mark of
                // 3 characters under "mark" gets 3 spaces. The last column gets none, so lines do
                // not end in spaces.
                line += row[column];
                if (column + 1 < row.size())
                    line.append(widths[column] - row[column].size() + 2, ' ');
            }
            out << line << '\n';
        }
    }
    if (clean > 0)
        out << '\n'
            << (rows.size() > 1 ? "The other " : "In ") << clean << (clean == 1 ? " locale" : " locales")
            << " every value read back.\n";

    // A second pass, so that the table stays in one piece and the reasons and examples follow it.
    // Failures that go unnoticed come before the loud ones.
    for (const auto& result : results) {
        if (!result.loaded || Clean(result))
            continue;
        out << '\n' << result.name << ":\n";
        PrintTally(out, result.changed, "value came back changed", "values came back changed");
        PrintTally(out, result.invalid, "text is not valid in the locale's character set",
                   "texts are not valid in the locale's character set");
        PrintTally(out, result.loud, "text fails loudly (cannot be typed back)",
                   "texts fail loudly (cannot be typed back)");
    }

    out << "\nTotal: " << totals.values << " round trips, " << totals.readBack << " read back, " << totals.loud
        << " failed loudly, " << totals.changed << " came back changed, " << totals.invalid
        << (totals.invalid == 1 ? " text" : " texts") << " invalid.\n";
    if (totals.unloaded > 0)
        out << totals.unloaded << (totals.unloaded == 1 ? " locale" : " locales")
            << " listed by the system could not be loaded.\n";
}

void PrintSweepJson(std::ostream& out, const std::vector<LocaleSweep>& results, const SweepRun& run)
{
    const Totals totals = Sum(results);
    // `bytes` is set for the invalid texts only: JsonString has replaced the very bytes that make
    // them invalid, so the hex form is the one that shows them.
    const auto tally = [&](const SweepTally& t, bool bytes) {
        out << "{\"count\": " << t.count << ", \"reason\": " << (t.reason.empty() ? "null" : JsonString(t.reason))
            << ", \"examples\": [";
        for (std::size_t i = 0; i < t.examples.size(); ++i) {
            const auto& example = t.examples[i];
            out << (i == 0 ? "" : ", ") << "{\"value\": " << JsonString(example.value)
                << ", \"shown\": " << JsonString(example.shown);
            if (bytes)
                out << ", \"shown_bytes\": " << JsonString(Hex(example.shown));
            out << ", \"read_back\": " << JsonString(example.readBack) << '}';
        }
        out << "]}";
    };
    out << "{\n  \"configuration\": " << JsonString(run.configuration) << ",\n";
    // Without settings the kind is given as that of Int64, while c_locale below becomes null.
    out << "  \"kind\": " << JsonString(KindName(run.settings != nullptr ? run.settings->kind : PropertyTypes::Int64))
        << ",\n";
    out << "  \"c_locale\": "
        << (run.settings != nullptr && run.settings->cLocale ? JsonString(*run.settings->cLocale) : "null") << ",\n";
    out << "  \"values_per_locale\": " << run.valuesPerLocale << ",\n";
    out << "  \"locales\": [";
    // The comma goes before each entry but the first, so none is left behind the last, which JSON
    // does not allow.
    bool first = true;
    for (const auto& result : results) {
        out << (first ? "\n" : ",\n") << "    {\"name\": " << JsonString(result.name)
            << ", \"loaded\": " << (result.loaded ? "true" : "false");
        first = false;
        // A locale that did not load has only its name and the flag; readers must look at `loaded`
        // before the other keys.
        if (result.loaded) {
            out << ", \"decimal_mark\": " << JsonString(result.decimalMark)
                << ", \"group_separator\": " << JsonString(result.groupSeparator)
                << ", \"grouping\": " << JsonString(result.grouping)
                << ", \"c_decimal_mark\": " << JsonString(result.cDecimalMark)
                << ", \"codeset\": " << (result.codeset.empty() ? "null" : JsonString(result.codeset))
                << ",\n     \"values\": " << result.values << ", \"read_back\": " << result.readBack
                << ",\n     \"loud\": ";
            tally(result.loud, false);
            out << ",\n     \"changed\": ";
            tally(result.changed, false);
            out << ",\n     \"invalid\": ";
            tally(result.invalid, true);
        }
        out << '}';
    }
    out << "\n  ],\n";
    out << "  \"totals\": {\"locales\": " << totals.locales << ", \"not_loaded\": " << totals.unloaded
        << ", \"values\": " << totals.values << ", \"read_back\": " << totals.readBack << ", \"loud\": " << totals.loud
        << ", \"changed\": " << totals.changed << ", \"invalid\": " << totals.invalid << "},\n";
    // Rounded to milliseconds: 1.23456 is multiplied to 1234.56, rounded to 1235 and written as
    // 1.235.
    out << "  \"seconds\": " << std::round(run.seconds * 1000) / 1000 << ",\n";
    out << "  \"exit_status\": " << SweepStatus(results) << "\n}\n";
}

} // namespace Valuefmt
