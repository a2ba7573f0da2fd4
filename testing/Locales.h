#pragma once

// Global locales for tests, fuzz targets and benchmarks: a locale with chosen
// number punctuation, and a guard that installs one for a while. Free of test
// frameworks on purpose.

#include <locale>
#include <string>
#include <utility>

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
    return std::locale(std::locale::classic(), new CustomNumpunct(decimalPoint, thousandsSeparator, std::move(grouping)));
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
