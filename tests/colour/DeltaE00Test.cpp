#include "colour/Colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numbers>

namespace {

using colour::Lab;

// The 34 test pairs of G. Sharma, W. Wu and E. N. Dalal, "The CIEDE2000 color-difference formula:
// Implementation notes, supplementary test data, and mathematical observations", Color Research &
// Application 30(1):21-30 (2005), Table 1, with their CIEDE2000 (kL = kC = kH = 1) to 4 decimals.
// Pairs 7-16 probe the hue-angle cases (a zero chroma, mean hue and hue difference across 0/360).
struct Pair {
    Lab first, second;
    double deltaE00;
};
constexpr Pair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};
static_assert(std::size(kSharmaPairs) == 34);

TEST(DeltaE00, GivesThePublishedValueOfEveryTestPairBothWays) {
    int number = 1;
    for (const Pair& p : kSharmaPairs) {
        // Half a unit of the fourth decimal: the published values are rounded there.
        EXPECT_NEAR(colour::DeltaE00(p.first, p.second), p.deltaE00, 0.00005) << "pair " << number;
        EXPECT_NEAR(colour::DeltaE00(p.second, p.first), p.deltaE00, 0.00005)
            << "pair " << number << ", swapped";
        ++number;
    }
}

TEST(DeltaE00, IsZeroForEqualColours) {
    for (const Lab& lab : {Lab{0, 0, 0}, Lab{50, 0, 0}, Lab{100, 0, 0}, Lab{43.24, -20.18, 20.87}})
        EXPECT_EQ(colour::DeltaE00(lab, lab), 0.0);
}

// Pairs the distance says are within a limit are within it by CIEDE2000 itself: each published pair
// drawn together to the very edge of what the bound allows, and pairs around every hue, from grey to
// saturated, light to dark (the stretch of a* near grey and the rotation term near blue are where
// CIEDE2000 outgrows the distance most).
TEST(DeltaE00, TheDistanceBoundNeverSaysWithinWrongly) {
    // The farthest point from a towards b that the bound still says is within the limit.
    const auto edge = [](const Lab& a, const Lab& b, double limit) {
        const auto at = [&](double t) { return Lab{a.L + t * (b.L - a.L), a.a + t * (b.a - a.a), a.b + t * (b.b - a.b)}; };
        double within = 0, beyond = 1;
        while (colour::CertainlyWithinDeltaE00(a, at(beyond), limit))
            beyond *= 2;
        for (int i = 0; i < 60; ++i) {
            const double mid = (within + beyond) / 2;
            (colour::CertainlyWithinDeltaE00(a, at(mid), limit) ? within : beyond) = mid;
        }
        return at(within);
    };
    const auto expectWithin = [](const Lab& a, const Lab& b, double limit) {
        EXPECT_LE(colour::DeltaE00(a, b), limit) << a.L << " " << a.a << " " << a.b;
    };
    for (const Pair& p : kSharmaPairs)
        for (const double limit : {0.5, 2.0})
            expectWithin(p.first, edge(p.first, p.second, limit), limit);
    for (int hue = 0; hue < 360; hue += 5)
        for (const double chroma : {0.0, 0.5, 5.0, 25.0, 60.0, 110.0})
            for (const double L : {5.0, 50.0, 95.0})
                for (int direction = 0; direction < 8; ++direction) {
                    const double h = hue * std::numbers::pi / 180, g = direction * std::numbers::pi / 4;
                    const Lab a{L, chroma * std::cos(h), chroma * std::sin(h)};
                    const Lab b{L + std::sin(g), a.a + std::cos(g) * std::cos(h + g), a.b + std::cos(g) * std::sin(h + g)};
                    expectWithin(a, edge(a, b, 0.5), 0.5);
                }
    EXPECT_FALSE(colour::CertainlyWithinDeltaE00({50, 0, 0}, {50, 0.5, 0}, 0.5)); // the bound, not CIEDE2000
}

} // namespace
