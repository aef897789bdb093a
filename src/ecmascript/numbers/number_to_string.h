#pragma once

#include <cstdint>
#include <string_view>

namespace velk {

// The shortest decimal digits that read back as a finite positive double, nearest to it on ties
// of length and even on exact ties: magnitude = 0.d1d2...dk * 10^point.
struct DecimalDigits {
  char digits[20] = {};
  int count = 0;
  int point = 0;
};
DecimalDigits shortest_decimal_digits(double magnitude);

// The language's Number::toString of a finite double in radix 10: shortest round-trip digits laid
// out positionally from 1e-6 up to below 1e21 and in exponent form ("1e+21", "1.5e-7") outside;
// "0" for both zeros. `buffer` must hold at least 25 bytes; returns the end of the written text.
// No terminator is written.
char* write_shortest_number(char* buffer, double value);

// `value` (below 10^9) in decimal without leading zeros; returns the number of digits written.
int write_decimal_digits(std::uint32_t value, char* buffer);

// Room for the text of any double.
struct NumberText {
  char bytes[32] = {};
  std::uint8_t length = 0;
  std::string_view view() const { return std::string_view(bytes, length); }
};
// `String(value)` for any double: "NaN", "Infinity", "-Infinity", else `write_shortest_number`.
NumberText number_to_js_string(double value);

}  // namespace velk
