/*
 * Evaluates number parsing and Math calls on constant arguments, using plain doubles and string
 * views with no shared state. Both parsers trim leading white space, set the sign aside, read the
 * magnitude and negate last, so that "-0" gives -0. An empty optional means that no answer is
 * given, which differs from NaN, itself a valid answer.
 */
#include "ecmascript/known_calls/numeric_calls.h"

#include <bit>
#include <cmath>
#include <limits>

#include "ecmascript/known_calls/utf16.h"
#include "ecmascript/numbers/string_to_number.h"
#include "ecmascript/numbers/white_space.h"

namespace velk {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Doubles hold every integer up to this bound exactly, so a value below it converts without
// rounding.
constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;

// The result 99 is above the largest radix, 36, so a character that is neither digit nor letter
// ends the caller's loop by the same test as a digit too large for the radix.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  char lower = static_cast<char>(c | 0x20);
  if (lower >= 'a' && lower <= 'z') return lower - 'a' + 10;
  return 99;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits_from(std::string_view text, std::size_t i) {
  while (i < text.size() && is_digit(text[i])) ++i;
  return i;
}

}  // namespace

std::optional<double> parse_int_text(std::string_view text, std::optional<double> radix) {
  text = trim_js_white_space_start(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::int32_t r = radix ? to_int32(*radix) : 0;
  bool strip_prefix = true;
  // Zero reads as radix 10 but still lets a 0x prefix switch to 16. An explicit 10 does not:
  // "0x1F" gives 31 without a radix and 0 with 10.
  if (r != 0) {
    if (r < 2 || r > 36) return kNaN;
    strip_prefix = r == 16;
  } else {
    r = 10;
  }
  if (strip_prefix && text.size() >= 2 && text[0] == '0' && (text[1] | 0x20) == 'x') {
    text.remove_prefix(2);
    r = 16;
  }
  std::uint64_t value = 0;
  std::size_t count = 0;
  for (char c : text) {
    int digit = digit_value(c);
    if (digit >= r) break;
    // The old value is below 2^53 and the radix at most 36, so this cannot overflow 64 bits before
    // the limit is checked.
    value = value * static_cast<std::uint64_t>(r) + static_cast<std::uint64_t>(digit);
    // Below 2^53 every engine's reading is exact; beyond, radix 10 may be rounded per digit.
    if (value >= kExactLimit) return std::nullopt;
    ++count;
  }
  if (count == 0) return kNaN;
  double magnitude = static_cast<double>(value);
  return negative ? -magnitude : magnitude;
}

std::string_view decimal_literal_prefix(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (text.substr(i, 8) == "Infinity") return text.substr(0, i + 8);
  std::size_t integer_end = digits_from(text, i);
  std::size_t end = integer_end;
  bool has_digits = integer_end > i;
  if (end < text.size() && text[end] == '.') {
    std::size_t fraction_end = digits_from(text, end + 1);
    // A point needs a digit on at least one side: "5." and ".5" are taken whole, while "." alone
    // gives an empty result.
    if (has_digits || fraction_end > end + 1) {
      has_digits = true;
      end = fraction_end;
    }
  }
  if (!has_digits) return {};
  if (end < text.size() && (text[end] | 0x20) == 'e') {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    std::size_t exponent_end = digits_from(text, exponent);
    // An exponent without digits is left out, so "1.5e+x" yields "1.5".
    if (exponent_end > exponent) end = exponent_end;
  }
  return text.substr(0, end);
}

double parse_float_text(std::string_view text) {
  std::string_view prefix = decimal_literal_prefix(trim_js_white_space_start(text));
  if (prefix.empty()) return kNaN;
  bool negative = prefix[0] == '-';
  if (prefix[0] == '-' || prefix[0] == '+') prefix.remove_prefix(1);
  double magnitude = prefix == "Infinity" ? kInfinity : decimal_text_to_double(prefix);
  return negative ? -magnitude : magnitude;
}

bool number_is_integer(double value) { return std::isfinite(value) && std::trunc(value) == value; }

bool number_is_safe_integer(double value) {
  return number_is_integer(value) && std::fabs(value) <= 9007199254740991.0;
}

double math_round(double value) {
  if (!std::isfinite(value) || std::trunc(value) == value) return value;
  // For a non-integer (so below 2^52 in magnitude) the fraction is exact, and so is the test
  // against one half: no addition of 0.5 that could round up first.
  double floor = std::floor(value);
  double rounded = value - floor >= 0.5 ? floor + 1 : floor;
  // From -0.5 up to zero the result must be -0. For -0.3 the floor is -1 and the fraction 0.7, and
  // -1 + 1 is a zero without the sign.
  return rounded == 0 && value < 0 ? -0.0 : rounded;
}

double math_sign(double value) {
  if (std::isnan(value) || value == 0) return value;
  return value > 0 ? 1 : -1;
}

double math_clz32(double value) { return std::countl_zero(to_uint32(value)); }

double math_imul(double a, double b) {
  // Unsigned multiplication wraps modulo 2^32, where signed overflow would be undefined. For
  // 4294967295 and 5 the product is 4294967291, read back as -5.
  std::uint32_t product = to_uint32(a) * to_uint32(b);
  return static_cast<std::int32_t>(product);
}

double math_min(std::span<const double> values) {
  double result = kInfinity;
  for (double v : values) {
    if (std::isnan(v)) return kNaN;
    // The comparison takes -0 and +0 as equal, so the sign bit settles that tie. With no values
    // the starting infinity is the result.
    if (v < result || (v == 0 && result == 0 && std::signbit(v))) result = v;
  }
  return result;
}

double math_max(std::span<const double> values) {
  double result = -kInfinity;
  for (double v : values) {
    if (std::isnan(v)) return kNaN;
    if (v > result || (v == 0 && result == 0 && !std::signbit(v))) result = v;
  }
  return result;
}

std::optional<double> math_exact_sqrt(double value) {
  if (std::isnan(value) || value == 0 || value == kInfinity) return value;
  if (value < 0) return kNaN;
  double root = std::sqrt(value);
  if (std::trunc(root) != root || root * root != value) return std::nullopt;
  return root;
}

std::optional<double> math_exact_cbrt(double value) {
  if (std::isnan(value) || value == 0 || std::isinf(value)) return value;
  double root = std::cbrt(value);
  // Only a root whose cube is exactly the argument: then every engine's cube root is that
  // integer, whatever its library's rounding.
  if (std::trunc(root) != root || std::fabs(root) > 208063.0 || root * root * root != value) {
    return std::nullopt;
  }
  return root;
}

std::optional<String> string_from_char_codes(std::span<const double> codes) {
  Utf16Units units;
  units.reserve(codes.size());
  for (double code : codes) units.push_back(static_cast<char16_t>(to_uint32(code) & 0xFFFF));
  return utf16_to_utf8(units.data(), units.data() + units.size());
}

}  // namespace velk
