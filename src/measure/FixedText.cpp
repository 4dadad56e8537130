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
using fixed_text::kPairs;
using fixed_text::kTieGuard;

// The long way, for what the quick one cannot settle: exact ties, large values, inf and nan.
char* writeByToChars(char* out, double value, int decimals) {
    char* const end = std::to_chars(out, out + kFixedTextRoom, value, std::chars_format::fixed, decimals).ptr;
    if (out[0] == '-' && std::all_of(out + 1, end, [](char c) { return c == '0' || c == '.'; })) {
        std::copy(out + 1, end, out);
        return end - 1;
    }
    return end;
}

constexpr std::uint32_t kWholePowers[] = {1,         10,         100,        1000,       10000,
                                          100000,    1000000,    10000000,   100000000,  1000000000};

char* putPair(char* p, unsigned pair) {
    p -= 2;
    p[0] = kPairs[2 * pair];
    p[1] = kPairs[2 * pair + 1];
    return p;
}

} // namespace

char* fixed_text::WriteAnyFixed(char* out, double value, int decimals) {
    // The value times 10^decimals, rounded to a whole number, is the digits to write. The product
    // is within 2^-24 of the exact one, so where it is not within kTieGuard of a half its
    // rounding is the exact value's, and so are the digits.
    const double scaled = std::abs(value) * kPowers[decimals];
    if (!(scaled < kLargestScaled)) // nan included
        return writeByToChars(out, value, decimals);
    // Below 1e9 the conversion truncates exactly, and the difference is exact too.
    const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled));
    const double fraction = scaled - static_cast<double>(static_cast<std::int64_t>(whole));
    if (std::abs(fraction - 0.5) <= kTieGuard)
        return writeByToChars(out, value, decimals);
    // At most 1e9: 32 bits, and divisions by constants only.
    auto digits = static_cast<std::uint32_t>(whole + (fraction > 0.5 ? 1 : 0));
    if (digits != 0 && std::signbit(value))
        *out++ = '-';
    // The length first, then the digits backwards from the end, two at a time.
    int length = decimals + 1; // at least one digit before the point
    while (length < 10 && digits >= kWholePowers[length])
        ++length;
    char* const end = out + length + (decimals > 0 ? 1 : 0);
    char* p = end;
    int left = decimals;
    for (; left >= 2; left -= 2, digits /= 100)
        p = putPair(p, digits % 100);
    if (left == 1) {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    for (; digits >= 100; digits /= 100)
        p = putPair(p, digits % 100);
    if (digits >= 10)
        putPair(p, digits);
    else
        *--p = static_cast<char>('0' + digits);
    return end;
}

void AppendFixed(std::string& out, double value, int decimals) {
    char buffer[kFixedTextRoom];
    out.append(buffer, static_cast<size_t>(WriteFixed(buffer, value, decimals) - buffer));
}
