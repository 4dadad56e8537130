#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

// A value written as the road writes its values: fixed-point with the given decimals (0 to 6),
// locale-free, correctly rounded (an exact tie to the even digit), and no negative zero
// ("-0.00001" to 4 decimals is "0.0000"). The bytes std::to_chars gives, less a sign on zero.
void AppendFixed(std::string& out, double value, int decimals);

// The room WriteFixed may need: any double with six decimals, infinities and NaN included.
inline constexpr std::size_t kFixedTextRoom = 330;
// The same text written at out, which has kFixedTextRoom bytes; returns where it ends. For rows of
// many values, with no string growing between them.
inline char* WriteFixed(char* out, double value, int decimals);

namespace fixed_text {

// A scaled value this near a half is an exact tie or too close to tell: the long way decides.
inline constexpr double kTieGuard = 1e-6;
// "00" to "99": two digits a division.
inline constexpr char kPairs[] = "000102030405060708091011121314151617181920212223242526272829303132333435363738"
                                 "394041424344454647484950515253545556575859606162636465666768697071727374757677"
                                 "78798081828384858687888990919293949596979899";

char* WriteAnyFixed(char* out, double value, int decimals);

} // namespace fixed_text

// Reflectances to four decimals ("0.1234"), sixty thousand a spectral file, are written here,
// inline; every other value the long way, which gives the same text for these too.
inline char* WriteFixed(char* out, double value, int decimals) {
    if (decimals == 4) {
        const double scaled = std::abs(value) * 1e4;
        if (scaled < 99999) { // nan not
            const auto whole = static_cast<std::uint32_t>(scaled);
            const double fraction = scaled - static_cast<double>(whole); // exact
            if (std::abs(fraction - 0.5) > fixed_text::kTieGuard) {
                const std::uint32_t digits = whole + (fraction > 0.5 ? 1 : 0);
                if (digits != 0 && std::signbit(value))
                    *out++ = '-';
                const std::uint32_t fractionDigits = digits % 10000;
                const std::uint32_t high = fractionDigits / 100, low = fractionDigits % 100;
                out[0] = static_cast<char>('0' + digits / 10000);
                out[1] = '.';
                out[2] = fixed_text::kPairs[2 * high];
                out[3] = fixed_text::kPairs[2 * high + 1];
                out[4] = fixed_text::kPairs[2 * low];
                out[5] = fixed_text::kPairs[2 * low + 1];
                return out + 6;
            }
        }
    }
    return fixed_text::WriteAnyFixed(out, value, decimals);
}
