#pragma once

// How a numeric or BigInt literal was written. The lexer's number kinds map onto these when the
// parser builds the literal; the code generator and the compressor read them back.

#include <cstdint>

namespace velk {

enum class NumberBase : std::uint8_t {
  // Digits with a point, or integer digits with an exponent whose value is not an integer.
  Float = 0,
  // A decimal integer (also zero-led with 8 or 9), or digits with an integral exponent value.
  Decimal = 1,
  Binary = 2,
  // `0o` digits or a legacy octal integer.
  Octal = 3,
  Hex = 4,
};

enum class BigIntBase : std::uint8_t {
  Decimal = 0,
  Binary = 1,
  Octal = 2,
  Hex = 3,
};

}  // namespace velk
