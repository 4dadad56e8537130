// Fixed-point values as the road writes them: the quick path must give the very bytes of
// std::to_chars, ties and their neighbours included.

#include "measure/FixedText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace {

std::string fixed(double value, int decimals) {
    std::string out;
    AppendFixed(out, value, decimals);
    return out;
}

// std::to_chars, less the sign of a zero.
std::string reference(double value, int decimals) {
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
    std::string text(buffer, end);
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

TEST(FixedText, WritesWhatTheRoadWrites) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.5, 4, "0.5000"},
        {95.125, 2, "95.12"},
        {95.375, 2, "95.38"}, // exact ties: to even
        {0.00005, 4, "0.0001"},
        {-0.00001, 4, "0.0000"},
        {-0.0, 2, "0.00"},
        {-12.3456, 2, "-12.35"},
        {1.0, 0, "1"},
        {2.5, 0, "2"},
        {0.1 + 0.2, 4, "0.3000"},
        {999999.99999, 4, "1000000.0000"},
        {9.99994, 4, "9.9999"}, // the last of one digit before the point
        {-9.99996, 4, "-10.0000"},
        {123456789.5, 4, "123456789.5000"}, // beyond the quick path
        {std::numeric_limits<double>::infinity(), 2, "inf"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
}

// Reflectances, L*a*b* and their neighbours in the last place, against the library's rounding.
TEST(FixedText, GivesTheBytesOfToCharsEverywhere) {
    std::mt19937_64 random(1617);
    std::uniform_real_distribution<double> reflectance(-0.01, 1.3);
    std::uniform_real_distribution<double> lab(-130, 130);
    std::uniform_int_distribution<long long> tie(-2000000, 2000000);
    int differences = 0;
    for (int i = 0; i < 300000; ++i) {
        // Exact and near ties: k + 0.5 in the last decimal, and the doubles either side of it.
        const int decimals = i % 2 ? 4 : 2;
        const double near = (double(tie(random)) + 0.5) / std::pow(10.0, decimals);
        for (double v :
             {reflectance(random), lab(random), near, std::nextafter(near, 1e9), std::nextafter(near, -1e9)})
            if (fixed(v, decimals) != reference(v, decimals) && ++differences <= 5)
                ADD_FAILURE() << v << " to " << decimals << ": " << fixed(v, decimals) << " vs "
                              << reference(v, decimals);
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
