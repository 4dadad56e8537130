// The scale and range rule for spectral values.

#include "doc/SpectralBands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One case per row: the values, whether they are judged to be in percent, and whether any value
// falls outside the allowed range.
struct RangeCase {
    const char* name;
    std::vector<double> values;
    bool percent;
    bool outOfRange;
};

class SpectralRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SpectralRange, ScaleAndRange) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(SpectralValuesInPercent(c.values), c.percent);
    EXPECT_EQ(SpectralValuesOutOfRange(c.values), c.outOfRange);
}

// A largest value of 2 is still a fraction, while 5 or more reads as percent. Fractions may reach
// 1.5 and percent values 150. A negative value is always out of range, and an empty list is
// neither.
const RangeCase kRangeCases[] = {
    {"Reflectance", {0.05, 0.5, 0.92}, false, false},
    {"FluorescentUpTo1Point5", {0.1, 1.5}, false, false},
    {"ReflectanceAbove1Point5", {0.1, 1.8}, false, true},
    {"LargestAt2IsStillReflectance", {0.1, 2.0}, false, true},
    {"Negative", {-0.01, 0.5}, false, true},
    {"Percent", {5, 50, 92}, true, false},
    {"PercentUpTo150", {5, 150}, true, false},
    {"PercentAbove150", {5, 150.5}, true, true},
    {"PercentNegative", {-1, 80}, true, true},
    {"Empty", {}, false, false},
};

INSTANTIATE_TEST_SUITE_P(Values, SpectralRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
