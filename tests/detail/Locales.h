#pragma once

// The number locales the tests of detail/ run under: the classic one, the
// glibc user locales the machine has, and custom punctuation.

#include "testing/Locales.h"

#include <locale>
#include <string>
#include <vector>

namespace detailtest {

struct NamedLocale {
  std::string name;
  std::locale locale;
};

// Made once: the library keeps what it reads of each locale it sees, up to a
// cap, and a custom locale made anew is another locale to it.
inline const std::vector<NamedLocale> &NumberLocales() {
  static const std::vector<NamedLocale> kLocales = [] {
    std::vector<NamedLocale> locales = {
        {"C", std::locale::classic()},
        {"comma mark, dot groups", testsupport::NumpunctLocale(',', '.', "\3")},
        {"dot mark, comma groups of 3 then 2",
         testsupport::NumpunctLocale('.', ',', "\3\2")},
        {"blank groups of 1", testsupport::NumpunctLocale(',', ' ', "\1")},
        {"apostrophe groups of 2 then 4",
         testsupport::NumpunctLocale('.', '\'', "\2\4")},
        {"comma mark, no groups", testsupport::NumpunctLocale(',', '.', "")},
    };
    for (const auto name : testsupport::kUserLocales)
      if (auto locale = testsupport::SystemLocale(name))
        locales.push_back({std::string(name), *locale});
    return locales;
  }();
  return kLocales;
}

} // namespace detailtest
