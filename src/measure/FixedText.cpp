#include "measure/FixedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

// Below this the scaled value's rounding error (half its last place, at most 2^-24) stays far
// from the 1e-6 the tie guard leaves.
constexpr double kLargestScaled = 1e9;
constexpr double kTieGuard = 1e-6;

// The long way, for what the quick one cannot settle: exact ties, large values, inf and nan.
void appendByToChars(std::string& out, double value, int decimals) {
    char buffer[400]; // any finite double, with a few decimals, fits
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
    const char* first = buffer;
    if (buffer[0] == '-' && std::all_of(buffer + 1, end, [](char c) { return c == '0' || c == '.'; }))
        ++first;
    out.append(first, static_cast<size_t>(end - first));
}

} // namespace

void AppendFixed(std::string& out, double value, int decimals) {
    // The value times 10^decimals, rounded to a whole number, is the digits to write. The product
    // is within 2^-24 of the exact one, so where it is not within kTieGuard of a half its
    // rounding is the exact value's, and so are the digits.
    const double scaled = std::abs(value) * kPowers[decimals];
    if (!(scaled < kLargestScaled)) // nan included
        return appendByToChars(out, value, decimals);
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact
    if (std::abs(fraction - 0.5) <= kTieGuard)
        return appendByToChars(out, value, decimals);
    std::uint64_t digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    // Written backwards from the end of a buffer: the decimals, the point, the whole part, a sign.
    char buffer[32];
    char* p = buffer + sizeof buffer;
    const bool negative = digits != 0 && std::signbit(value);
    for (int i = 0; i < decimals; ++i, digits /= 10)
        *--p = static_cast<char>('0' + digits % 10);
    if (decimals > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    if (negative)
        *--p = '-';
    out.append(p, static_cast<size_t>(buffer + sizeof buffer - p));
}
