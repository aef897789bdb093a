#pragma once

#include <gmp.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

enum class BigIntSign : std::uint8_t { Minus, NoSign, Plus };
enum class Ordering : std::int8_t { Less = -1, Equal = 0, Greater = 1 };

// An arbitrary-precision integer with the language's BigInt operations (bitwise operators in
// two's complement, as GMP defines them too). Move-only; `clone` copies.
class BigInt {
 public:
  BigInt() noexcept { mpz_init(value_); }
  ~BigInt() { mpz_clear(value_); }
  BigInt(BigInt&& other) noexcept {
    mpz_init(value_);
    mpz_swap(value_, other.value_);
  }
  BigInt& operator=(BigInt&& other) noexcept {
    mpz_swap(value_, other.value_);
    return *this;
  }
  BigInt(const BigInt&) = delete;
  BigInt& operator=(const BigInt&) = delete;

  static BigInt from_int64(std::int64_t value);
  // The integer part of a finite double; none for NaN and the infinities.
  static std::optional<BigInt> from_double_truncated(double value);
  // One or more digits of `radix` (2 to 36, letters in either case) and nothing else.
  static std::optional<BigInt> from_digits(std::string_view digits, int radix);

  BigInt clone() const;
  BigIntSign sign() const;
  bool is_zero() const { return mpz_sgn(value_) == 0; }
  Ordering compare(const BigInt& other) const;

  BigInt negated() const;
  BigInt plus(const BigInt& other) const;
  BigInt bit_and(const BigInt& other) const;
  BigInt bit_or(const BigInt& other) const;
  BigInt bit_xor(const BigInt& other) const;
  BigInt bit_not() const;

  // Whether the value fits the unsigned 32-bit range, and that value.
  std::optional<std::uint32_t> to_uint32() const;
  // Decimal digits with a leading "-" for negative values.
  String to_decimal() const;

 private:
  mpz_t value_;
};

// The language's StringToBigInt (`BigInt(text)` for a string): white space and line terminators
// trimmed, "" is 0n, decimal digits with one optional sign (leading zeros allowed) or a 0b/0o/0x
// integer without sign; none for every other text.
std::optional<BigInt> string_to_big_int(std::string_view text);

// The digit text of a BigInt literal node: an optional sign, then decimal digits, underscores
// allowed after the first digit.
std::optional<BigInt> parse_bigint_literal_text(std::string_view text);

// 0n to 2^32 - 1 as an unsigned 32-bit value; none for negative and larger values.
std::optional<std::uint32_t> bigint_to_uint32(const BigInt& value);

// The order of `value` relative to the number `n`; none when `n` is NaN or infinite.
std::optional<Ordering> compare_bigint_with_number(const BigInt& value, double n);

}  // namespace velk
