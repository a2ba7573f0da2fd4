#pragma once

// Int64 values that reach every digit count and both ends of the range, for
// the round trips and for the threads that must repeat them.

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace testsupport {

// Limits, powers of ten and their neighbours, values of every digit count and
// random bit patterns over the whole range.
inline std::vector<std::int64_t> Int64Values()
{
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    std::vector<std::int64_t> values = {0, 1, -1, kMin, kMin + 1, kMax, kMax - 1, 999, 1000, 1001, -999, -1000};
    std::int64_t power = 1;
    for (int digits = 1; digits <= 18; ++digits) {
        power *= 10;
        for (const std::int64_t v : {power - 1, power, power + 1, power / 2})
            values.insert(values.end(), {v, -v});
    }
    std::mt19937_64 engine(42);
    for (int i = 0; i < 400; ++i)
        values.push_back(static_cast<std::int64_t>(engine()));
    for (int digits = 1; digits <= 18; ++digits) {
        const std::int64_t bound = static_cast<std::int64_t>(std::pow(10.0, digits));
        std::uniform_int_distribution<std::int64_t> within(-bound, bound);
        for (int i = 0; i < 20; ++i)
            values.push_back(within(engine));
    }
    return values;
}

} // namespace testsupport
