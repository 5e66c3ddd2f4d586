#pragma once

// Number rules of the PDF writer: rounding halves to even, decimals written
// with as many places as they need and no point when whole.

#include <cstdint>
#include <string>

namespace pdf {

// num / den rounded to the nearest integer, a half going to the even neighbour.
int64_t roundHalfEven(int64_t num, int64_t den);

// A decimal fixed-point value held in ten-thousandths ("9.6" for 96000).
std::string fixed4(int64_t tenThousandths);

// Appends the decimal digits of `value` (no leading zeros).
void appendInt(std::string& out, int64_t value);

// Ten digits with leading zeros, as the cross-reference table writes offsets.
std::string tenDigits(int64_t value);

} // namespace pdf
