#pragma once

#include <string>

namespace testsupport {

// The sample-rate pattern and the default one, as the presets set them.
inline const std::string kDigitTriples = R"(\d{1,3}(?=(?:\d{3})*$))";
inline const std::string kWholeLine = "(.+)";

} // namespace testsupport
