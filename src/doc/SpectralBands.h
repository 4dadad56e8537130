#pragma once

#include <QStringList>

#include <span>

// The bands of a spectral measurement: 36 of them, 10 nm apart, 380 to 730 nm. Their CGATS field
// names are SPECTRAL_380 ... SPECTRAL_730.
inline constexpr int kSpectralFirstNm = 380;
inline constexpr int kSpectralStepNm = 10;
inline constexpr int kSpectralBandCount = 36;
inline constexpr int kSpectralLastNm = kSpectralFirstNm + (kSpectralBandCount - 1) * kSpectralStepNm;

// "SPECTRAL_380", "SPECTRAL_390", ..., "SPECTRAL_730".
const QStringList& SpectralFieldNames();

// A spectrum whose largest value is above 2 is written in percent.
bool SpectralValuesInPercent(std::span<const double> values);

// Spectral values belong within 0-1.5, or 0-150 when in percent (a fluorescent paper may rise
// above 1).
bool SpectralValuesOutOfRange(std::span<const double> values);
