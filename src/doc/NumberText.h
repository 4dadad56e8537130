#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// Locale-free reading of a decimal number: optional sign, digits with at most one full stop (a
// digit on at least one side), optional exponent; no blanks, no "inf", "nan" or hex. The readers
// differ in two details, which the syntax names.
struct NumberSyntax {
    // A number too small for a double ("1e-400") reads as 0; otherwise it is refused like one too
    // large.
    bool underflowIsZero = false;
    // Longer texts are refused; 0: any length.
    qsizetype maxLength = 0;
};

// The CMYK columns of the smoothing build: any length, a vanishing number is 0.
inline constexpr NumberSyntax kCmykNumberSyntax{.underflowIsZero = true};
// The preflight's measurement values: at most 63 characters.
inline constexpr NumberSyntax kPreflightNumberSyntax{.maxLength = 63};

// The finite value, or nullopt when text is no number of the syntax.
std::optional<double> ReadDecimalNumber(QStringView text, const NumberSyntax& syntax);

// Plain "[-+]digits[.digits]" with 1 to 15 digits in all, the way measurement values are written:
// the digits as a whole number are exact in a double, and so is a power of ten up to 10^15, so one
// division gives the correctly rounded value, the very double from_chars gives. False for
// anything else (exponents, more digits, not a number), which ReadDecimalNumber reads the long way.
// Inline: a table of a hundred thousand values reads them here. Of UTF-16 or of bytes.
template <typename Char> inline bool ReadPlainDecimal(const Char* p, const Char* const end, double& value) {
    if (p == end)
        return false;
    const bool negative = *p == Char('-');
    if (negative || *p == Char('+'))
        ++p;
    std::uint64_t digits = 0;
    const Char* const first = p;
    for (unsigned d; p != end && (d = unsigned(*p) - unsigned('0')) < 10; ++p)
        digits = digits * 10 + d;
    qsizetype count = p - first;
    qsizetype decimals = 0;
    if (p != end && *p == Char('.')) {
        const Char* const fraction = ++p;
        for (unsigned d; p != end && (d = unsigned(*p) - unsigned('0')) < 10; ++p)
            digits = digits * 10 + d;
        decimals = p - fraction;
        count += decimals;
    }
    if (p != end || count == 0 || count > 15)
        return false;
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = static_cast<double>(static_cast<std::int64_t>(digits)) / kPowers[decimals];
    value = negative ? -v : v;
    return true;
}

inline bool ReadPlainDecimal(QStringView text, double& value) {
    return ReadPlainDecimal(text.utf16(), text.utf16() + text.size(), value);
}
