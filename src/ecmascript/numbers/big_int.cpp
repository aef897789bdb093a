/*
 * Implements BigInt values on top of GMP integers, together with the parsing and comparison rules
 * the language adds. Each operation writes into a fresh BigInt and leaves its operands unchanged.
 * Both text parsers strip the sign themselves, hand bare digits to `from_digits` and negate
 * afterwards. Input that has no integer value comes back as an empty optional.
 */
#include "ecmascript/numbers/big_int.h"

#include <cmath>

#include "ecmascript/numbers/white_space.h"

namespace velk {

namespace {

// Gives 36 for anything that is not a digit or letter, which fails the `>= radix` test for every
// radix up to 36. Setting bit 0x20 folds case, so 'F' and 'f' both give 15.
constexpr int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(c | 0x20);
  if (lower >= 'a' && lower <= 'z') return lower - 'a' + 10;
  return 36;
}

Ordering ordering_of(int comparison) {
  return comparison < 0 ? Ordering::Less : comparison > 0 ? Ordering::Greater : Ordering::Equal;
}

}  // namespace

BigInt BigInt::from_int64(std::int64_t value) {
  BigInt result;
  // mpz_set_si takes a long, which is 64 bits on every platform this builds for.
  static_assert(sizeof(long) == 8);
  mpz_set_si(result.value_, static_cast<long>(value));
  return result;
}

std::optional<BigInt> BigInt::from_double_truncated(double value) {
  // NaN and infinities have no integer part, so they must not reach `mpz_set_d`, which drops the
  // fraction: -2.7 becomes -2.
  if (!std::isfinite(value)) return std::nullopt;
  BigInt result;
  mpz_set_d(result.value_, value);
  return result;
}

std::optional<BigInt> BigInt::from_digits(std::string_view digits, int radix) {
  if (digits.empty()) return std::nullopt;
  // GMP skips white space inside the text; only plain digits may reach it.
  for (char c : digits) {
    // This also turns away a sign, which GMP would accept.
    if (digit_value(c) >= radix) return std::nullopt;
  }
  String terminated(digits);
  BigInt result;
  if (mpz_set_str(result.value_, terminated.c_str(), radix) != 0) return std::nullopt;
  return result;
}

BigInt BigInt::clone() const {
  BigInt result;
  mpz_set(result.value_, value_);
  return result;
}

BigIntSign BigInt::sign() const {
  const int s = mpz_sgn(value_);
  return s < 0 ? BigIntSign::Minus : s > 0 ? BigIntSign::Plus : BigIntSign::NoSign;
}

Ordering BigInt::compare(const BigInt& other) const {
  return ordering_of(mpz_cmp(value_, other.value_));
}

BigInt BigInt::negated() const {
  BigInt result;
  mpz_neg(result.value_, value_);
  return result;
}

BigInt BigInt::plus(const BigInt& other) const {
  BigInt result;
  mpz_add(result.value_, value_, other.value_);
  return result;
}

BigInt BigInt::bit_and(const BigInt& other) const {
  BigInt result;
  mpz_and(result.value_, value_, other.value_);
  return result;
}

BigInt BigInt::bit_or(const BigInt& other) const {
  BigInt result;
  mpz_ior(result.value_, value_, other.value_);
  return result;
}

BigInt BigInt::bit_xor(const BigInt& other) const {
  BigInt result;
  mpz_xor(result.value_, value_, other.value_);
  return result;
}

BigInt BigInt::bit_not() const {
  BigInt result;
  mpz_com(result.value_, value_);
  return result;
}

std::optional<std::uint32_t> BigInt::to_uint32() const {
  // The bit size ignores the sign, hence the separate test. 4294967295 has 32 bits and passes;
  // 4294967296 has 33.
  if (mpz_sgn(value_) < 0 || mpz_sizeinbase(value_, 2) > 32) return std::nullopt;
  return static_cast<std::uint32_t>(mpz_get_ui(value_));
}

String BigInt::to_decimal() const {
  // The size estimate may be one too high and leaves out the sign and the terminator, so two bytes
  // are added and the text is cut to its real length below.
  String text(mpz_sizeinbase(value_, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, value_);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

std::optional<BigInt> string_to_big_int(std::string_view text) {
  text = trim_js_white_space(text);
  if (text.empty()) return BigInt();
  // A bare "0x" skips this and then fails as decimal, as does "-0x10" once its sign is gone.
  if (text.size() > 2 && text[0] == '0') {
    switch (text[1] | 0x20) {
      case 'x':
        return BigInt::from_digits(text.substr(2), 16);
      case 'o':
        return BigInt::from_digits(text.substr(2), 8);
      case 'b':
        return BigInt::from_digits(text.substr(2), 2);
      default:
        break;
    }
  }
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::optional<BigInt> magnitude = BigInt::from_digits(text, 10);
  if (!magnitude.has_value() || !negative) return magnitude;
  return magnitude->negated();
}

std::optional<BigInt> parse_bigint_literal_text(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Only a leading underscore is refused; later ones are dropped, so "1_000" is 1000.
  if (text.empty() || text[0] == '_') return std::nullopt;
  String digits;
  digits.reserve(text.size());
  for (char c : text) {
    if (c != '_') digits.push_back(c);
  }
  std::optional<BigInt> magnitude = BigInt::from_digits(digits, 10);
  if (!magnitude.has_value() || !negative) return magnitude;
  return magnitude->negated();
}

std::optional<std::uint32_t> bigint_to_uint32(const BigInt& value) { return value.to_uint32(); }

std::optional<Ordering> compare_bigint_with_number(const BigInt& value, double n) {
  std::optional<BigInt> integer = BigInt::from_double_truncated(n);
  if (!integer.has_value()) return std::nullopt;
  Ordering order = value.compare(*integer);
  if (order != Ordering::Equal) return order;
  // Only equal integer parts need the fraction: 2n is less than 2.5, and -2n is greater than -2.5.
  const double fraction = n - std::trunc(n);
  if (fraction > 0) return Ordering::Less;
  if (fraction < 0) return Ordering::Greater;
  return Ordering::Equal;
}

}  // namespace velk
