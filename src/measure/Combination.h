#pragma once

#include "colour/Colour.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One patch's readings made one, the way a careful technician would: two readings averaged, and
// flagged when they part by more than 1.0 ΔE00 (or, where the misread check can tell which one fits
// the patch's neighbours, that one kept); of three or more, those far from the others' geometric
// median left out and the rest averaged. And the drift of a whole reading against the others.
namespace measure {

struct Reading {
    colour::Spectrum spectrum; // reflectance, 0–1
    colour::Lab lab;           // D50/2°
};

// Which of a patch's readings fits its neighbours on the chart; none when it cannot tell. Given
// the patch's index in the written order and its readings.
using MisreadJudge = std::function<std::optional<int>(int patch, const std::vector<Reading>& readings)>;

// Two readings further apart than this are flagged.
inline constexpr double kPairFlagDe00 = 1.0;
// Of three or more, a reading is dropped beyond max(this, 3 × 1.4826 × MAD) from their median.
inline constexpr double kDropFloorDe00 = 1.0;
// A whole reading further than this from the others, on average, has drifted.
inline constexpr double kDriftDe00 = 0.5;

struct Combined {
    colour::Spectrum spectrum{};
    std::vector<int> used;    // the readings averaged, from 0
    std::vector<int> dropped; // the readings left out, from 0
    // ΔE00: of two readings, between them; of more, the largest from their geometric median.
    double spread = 0;
    bool flagged = false; // two readings apart by more than kPairFlagDe00
    bool judged = false;  // the judge chose the reading kept
};

// readings holds at least one. The judge is asked about flagged pairs only.
Combined CombineReadings(int patch, const std::vector<Reading>& readings, const MisreadJudge& judge = {});

// The point of least summed distance to the points (Weiszfeld's iteration, in L*a*b*).
colour::Lab GeometricMedian(const std::vector<colour::Lab>& points);

struct Drift {
    int reading = 0;  // from 0
    int against = -1; // the reading it is held against (two readings), -1 for the others' mean
    double meanDe00 = 0;
    QString direction; // "lighter", "darker", "redder", "greener", "yellower", "bluer"
};

// patches[p][r]: reading r's L*a*b* of patch p, every patch with the same readings. A reading
// drifts when its mean ΔE00 from the others' mean exceeds kDriftDe00 and most patches (three in
// four) part from the others the same way. Of two readings, the second is held against the first.
std::vector<Drift> FindDrift(const std::vector<std::vector<colour::Lab>>& patches);

// "reading 1 is darker by 0.62 ΔE00 on average: measured before the ink dried?"
QString DriftText(const Drift& drift);

} // namespace measure
