#pragma once

// A locale with chosen number punctuation, for the tests and the fuzz
// targets alike. Header-only and free of test frameworks on purpose.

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

} // namespace testsupport
