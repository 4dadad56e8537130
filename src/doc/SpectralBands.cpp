/*
 * Builds the spectral field names once and judges a spectrum's scale: the percent test picks the
 * upper bound that the range test then applies.
 */
#include "doc/SpectralBands.h"

#include <algorithm>

// Fails the build unless the band constants end at 730 nm, the last name the list holds.
static_assert(kSpectralLastNm == 730);

const QStringList& SpectralFieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (int i = 0; i < kSpectralBandCount; ++i)
            n.append(QStringLiteral("SPECTRAL_%1").arg(kSpectralFirstNm + i * kSpectralStepNm));
        return n;
    }();
    return names;
}

bool SpectralValuesInPercent(std::span<const double> values) {
    if (values.empty())
        return false;
    double largest = values.front();
    for (double v : values)
        largest = std::max(largest, v); // branch-free, unlike max_element
    // Example: a largest value of 85 means percent, while 0.92 or a fluorescent 1.4 stay
    // fractions.
    return largest > 2;
}

bool SpectralValuesOutOfRange(std::span<const double> values) {
    // A percent spectrum with 140 passes and 160 fails; an empty span counts as fractions and is
    // never out of range.
    const double top = SpectralValuesInPercent(values) ? 150 : 1.5;
    return std::any_of(values.begin(), values.end(), [top](double v) { return v < 0 || v > top; });
}
