#pragma once

// The numeric built-ins on constant arguments, with the language's answers. Every function that
// can give no value returns none where the engine's result is not fixed exactly (an inexact root,
// a parseInt value too large to be read exactly).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

// `parseInt(text, radix)`; an absent radix is undefined. None when the digits give a value of
// 2^53 or more, where engines may round differently.
std::optional<double> parse_int_text(std::string_view text, std::optional<double> radix);

// `parseFloat(text)`.
double parse_float_text(std::string_view text);

// The longest prefix of `text` that is a StrDecimalLiteral (sign, "Infinity" or digits with an
// optional fraction and exponent); empty when there is none.
std::string_view decimal_literal_prefix(std::string_view text);

bool number_is_integer(double value);
bool number_is_safe_integer(double value);

double math_round(double value);
double math_sign(double value);
double math_clz32(double value);
double math_imul(double a, double b);
// `Math.min` / `Math.max` of the numbers; NaN when one is NaN, -0 below +0.
double math_min(std::span<const double> values);
double math_max(std::span<const double> values);
// The root when it is an integer (or the argument is ±0, +∞ or NaN; NaN for the square root of
// a negative number); none otherwise.
std::optional<double> math_exact_sqrt(double value);
std::optional<double> math_exact_cbrt(double value);

// `String.fromCharCode(...)`: the low 16 bits of each ToUint32; none when the units hold a lone
// surrogate.
std::optional<String> string_from_char_codes(std::span<const double> codes);

}  // namespace velk
