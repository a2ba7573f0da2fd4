#pragma once

// Global locales for tests, fuzz targets and benchmarks: a locale with chosen
// number punctuation, and a guard that installs one for a while. Free of test
// frameworks on purpose.

#include <array>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

class CustomNumpunct : public std::numpunct<char> {
public:
    CustomNumpunct(char decimalPoint, char thousandsSeparator, std::string grouping)
        : decimalPoint_(decimalPoint), thousandsSeparator_(thousandsSeparator), grouping_(std::move(grouping))
    {
    }

protected:
    char do_decimal_point() const override { return decimalPoint_; }
    char do_thousands_sep() const override { return thousandsSeparator_; }
    std::string do_grouping() const override { return grouping_; }

private:
    char decimalPoint_;
    char thousandsSeparator_;
    std::string grouping_;
};

// The classic locale with a numpunct of the given decimal mark, thousands
// separator and grouping (for example ',' '.' "\3").
inline std::locale NumpunctLocale(char decimalPoint, char thousandsSeparator, std::string grouping)
{
    return std::locale(std::locale::classic(),
                       new CustomNumpunct(decimalPoint, thousandsSeparator, std::move(grouping)));
}

// The user locales whose number punctuation the tests and fuzz targets cover,
// by language and territory: groups of "." (de_DE ... da_DK), of "," (en_US,
// hi_IN, en_IN with groups of three then two), of "'" (de_CH) and of a blank
// (fr_FR ... pl_PL). scripts/locales.sh makes them on Linux.
inline constexpr std::array<std::string_view, 14> kUserLocales = {"de_DE", "es_ES", "it_IT", "nl_NL", "pt_BR",
                                                                  "da_DK", "en_US", "hi_IN", "en_IN", "de_CH",
                                                                  "fr_FR", "ru_RU", "sv_SE", "pl_PL"};

// User locales whose decimal mark is a character of several bytes, of which
// the C++ library's narrow numpunct keeps only the first (glibc's Pashto
// locale: U+066B). scripts/locales.sh makes them on Linux.
inline constexpr std::array<std::string_view, 1> kCutMarkLocales = {"ps_AF"};

// Whether `text` is well-formed UTF-8: each lead byte followed by as many
// continuation bytes as it announces.
inline bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xe  ? 3
                                   : (lead >> 3) == 0x1e ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        i += length;
    }
    return true;
}

// Whether `locale`'s narrow numpunct has a decimal mark or group separator
// that is a byte of a character of several bytes, no character on its own:
// a lead byte of UTF-8 (glibc's ps_AF keeps the first of its mark's two
// bytes) or, under Microsoft's library in a locale named UTF-8, any byte above
// 0x7f (Wine keeps U+00A0 and U+2019 as bytes of a Windows code page). The
// library writes and reads such a decimal mark as "." and such a group
// separator as no grouping, so the locale's own streams are no yardstick
// there.
inline bool HasCutMarks(const std::locale& locale)
{
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    const auto cut = [&locale](char mark) {
        const auto byte = static_cast<unsigned char>(mark);
        if (byte >= 0xc2 && byte <= 0xf4)
            return true;
#if defined(_MSVC_STL_VERSION)
        std::string name = locale.name();
        for (char& c : name)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return byte > 0x7f && (name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos);
#else
        (void)locale;
        return false;
#endif
    };
    return cut(punct.decimal_point()) || cut(punct.thousands_sep());
}

// `locale` as the library reads and writes its numbers: the marks of its
// numpunct that cannot serve replaced. A decimal mark that is a digit, a sign,
// NUL or a cut byte (HasCutMarks) is "."; a group separator that is a digit, a
// sign, an exponent letter, a control character, the decimal mark or a cut
// byte means no grouping; a grouping ends at its first zero size. `locale`
// itself where nothing is replaced.
inline std::locale ServingMarksLocale(const std::locale& locale)
{
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    const bool cut = HasCutMarks(locale);
    const auto isCut = [cut](char c) { return cut && static_cast<unsigned char>(c) > 0x7f; };
    const auto isNumberSyntax = [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; };
    const char original = punct.decimal_point();
    const char mark = isNumberSyntax(original) || original == '\0' || isCut(original) ? '.' : original;
    const char separator = punct.thousands_sep();
    const std::string grouping = punct.grouping();
    std::string serving;
    for (const char size : grouping) {
        if (size == 0)
            break;
        serving += size;
    }
    const auto byte = static_cast<unsigned char>(separator);
    if (isNumberSyntax(separator) || separator == 'e' || separator == 'E' || byte < 0x20 || byte == 0x7f ||
        separator == mark || isCut(separator))
        serving.clear();
    if (mark == original && serving == grouping)
        return locale;
    return std::locale(locale, new CustomNumpunct(mark, separator, serving));
}

// The system's locale for a language and territory such as "de_DE": glibc
// names it "de_DE.UTF-8", Windows "de-DE". None where the platform's library
// has no such locale (MinGW's knows only "C").
inline std::optional<std::locale> SystemLocale(std::string_view languageTerritory)
{
    std::string windowsName(languageTerritory);
    if (const auto underscore = windowsName.find('_'); underscore != std::string::npos)
        windowsName[underscore] = '-';
    for (const std::string& name : {std::string(languageTerritory) + ".UTF-8", windowsName}) {
        try {
            return std::locale(name);
        } catch (const std::runtime_error&) {
        }
    }
    return std::nullopt;
}

// True where the system locales are expected to exist, so that a missing one
// is a fault of the machine's setup rather than of the platform.
inline constexpr bool kSystemLocalesExpected =
#if defined(__GLIBC__)
    true;
#else
    false;
#endif

struct NamedLocale {
    std::string name;
    std::locale locale;
};

// The number locales the tests of the library's number code run under: the
// classic one, custom punctuation, and the user locales of kUserLocales the
// machine has. Made once: the library keeps what it reads of each locale it
// sees, up to a cap, and a custom locale made anew is another locale to it.
inline const std::vector<NamedLocale>& NumberLocales()
{
    static const std::vector<NamedLocale> kLocales = [] {
        std::vector<NamedLocale> locales = {
            {"C", std::locale::classic()},
            {"comma mark, dot groups", NumpunctLocale(',', '.', "\3")},
            {"dot mark, comma groups of 3 then 2", NumpunctLocale('.', ',', "\3\2")},
            {"blank groups of 1", NumpunctLocale(',', ' ', "\1")},
            {"apostrophe groups of 2 then 4", NumpunctLocale('.', '\'', "\2\4")},
            {"comma mark, no groups", NumpunctLocale(',', '.', "")},
        };
        for (const auto name : kUserLocales)
            if (auto locale = SystemLocale(name))
                locales.push_back({std::string(name), *locale});
        return locales;
    }();
    return kLocales;
}

// Installs `locale` as the global C++ locale for its lifetime, then puts the
// previous one back.
class GlobalLocaleGuard {
public:
    explicit GlobalLocaleGuard(const std::locale& locale) : previous_(std::locale::global(locale)) {}
    ~GlobalLocaleGuard() { std::locale::global(previous_); }
    GlobalLocaleGuard(const GlobalLocaleGuard&) = delete;
    GlobalLocaleGuard& operator=(const GlobalLocaleGuard&) = delete;

private:
    std::locale previous_;
};

} // namespace testsupport
