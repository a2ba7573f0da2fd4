#pragma once

#include <string>

namespace testsupport {

// The sample-rate pattern and the default one, as the presets set them.
inline const std::string kDigitTriples = R"(\d{1,3}(?=(?:\d{3})*$))";
inline const std::string kWholeLine = "(.+)";

// The sample-rate pattern spelled so that the library recognises no shape in
// it and runs the regex engine: the same groups, found by the engine.
inline const std::string kDigitTriplesThroughTheEngine = R"(\d{1,3}(?=(?:\d{3}){0,}$))";

} // namespace testsupport
