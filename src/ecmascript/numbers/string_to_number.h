#pragma once

#include <cstdint>
#include <string_view>

namespace velk {

// The language's StringToNumber (`Number(text)` for a string): white space trimmed, "" is 0,
// "Infinity" with an optional sign, 0b/0o/0x integers without sign, and decimal literals without
// separators; NaN for everything else. `text` is UTF-8.
double string_to_number(std::string_view text);

// Digit texts of a numeric literal, read with one correct rounding (to nearest, ties to even):
// radix 16, 8 and 2 without prefix, optionally with "_" separators, and the decimal form
// (digits, optional "." and fraction, optional exponent; no sign, no separators).
double hex_digits_to_double(std::string_view digits);
double octal_digits_to_double(std::string_view digits);
double binary_digits_to_double(std::string_view digits);
double hex_digits_with_separators_to_double(std::string_view digits);
double octal_digits_with_separators_to_double(std::string_view digits);
double binary_digits_with_separators_to_double(std::string_view digits);
double decimal_text_to_double(std::string_view text);

// ToInt32 and ToUint32: the integer part modulo 2^32; 0 for NaN and the infinities.
std::int32_t to_int32(double value);
inline std::uint32_t to_uint32(double value) { return static_cast<std::uint32_t>(to_int32(value)); }

}  // namespace velk
