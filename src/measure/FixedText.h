#pragma once

#include <string>

// A value written as the road writes its values: fixed-point with the given decimals (0 to 6),
// locale-free, correctly rounded (an exact tie to the even digit), and no negative zero
// ("-0.00001" to 4 decimals is "0.0000"). The bytes std::to_chars gives, less a sign on zero.
void AppendFixed(std::string& out, double value, int decimals);
