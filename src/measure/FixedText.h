#pragma once

#include <cstddef>
#include <string>

// A value written as the road writes its values: fixed-point with the given decimals (0 to 6),
// locale-free, correctly rounded (an exact tie to the even digit), and no negative zero
// ("-0.00001" to 4 decimals is "0.0000"). The bytes std::to_chars gives, less a sign on zero.
void AppendFixed(std::string& out, double value, int decimals);

// The room WriteFixed may need: any double with six decimals, infinities and NaN included.
inline constexpr std::size_t kFixedTextRoom = 330;
// The same text written at out, which has kFixedTextRoom bytes; returns where it ends. For rows of
// many values, with no string growing between them.
char* WriteFixed(char* out, double value, int decimals);
