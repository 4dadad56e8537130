/*
 * Pairs each of the twelve harnesses with the name its fuzz executable and fixture folder are
 * named after.
 */
#include "FuzzHarness.h"

namespace lumetra::fuzz {

const std::vector<Target>& Targets() {
    // Static, so it is built on the first call and shared by every later caller.
    static const std::vector<Target> targets = {
        {"lines", LoadLines},   {"tokenize", Tokenize},       {"scan", HeaderScan},  {"import", Import},
        {"swatch", Swatch},     {"smoothing", SmoothingRows}, {"spec", SpecRows},    {"road", Road},
        {"cgats", CgatsReader}, {"convert", ConvertExport},   {"misread", Misreads},
        {"average", AverageReadings},
    };
    return targets;
}

} // namespace lumetra::fuzz
