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

// Whether `locale` is a UTF-8 locale (by its name) whose narrow numpunct has
// a decimal mark or group separator above 0x7f: a byte that is no character
// of UTF-8 on its own. The library writes and reads such a decimal mark as
// "." and such a group separator as no grouping, so the locale's own streams
// are no yardstick there. glibc's ps_AF has one (a mark of two bytes kept as
// its first); Microsoft's library under Wine others (U+00A0 and U+2019 kept
// as bytes of a Windows code page).
inline bool HasCutMarks(const std::locale& locale)
{
    std::string name = locale.name();
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (name.find("utf-8") == std::string::npos && name.find("utf8") == std::string::npos)
        return false;
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    return static_cast<unsigned char>(punct.decimal_point()) > 0x7f ||
           static_cast<unsigned char>(punct.thousands_sep()) > 0x7f;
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
