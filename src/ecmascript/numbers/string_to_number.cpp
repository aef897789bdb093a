#include "ecmascript/numbers/string_to_number.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "allocator/fatal.h"
#include "ecmascript/numbers/white_space.h"

namespace velk {

namespace {

// The value of a digit in radix up to 36, or 36 for anything else.
constexpr std::uint32_t digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  const char lower = static_cast<char>(c | 0x20);
  if (lower >= 'a' && lower <= 'z') return static_cast<std::uint32_t>(lower - 'a' + 10);
  return 36;
}

// m × 2^dropped, with `sticky` telling whether nonzero bits were dropped below m; `kept` is the
// bit length of m (at most 64). Rounds once, to nearest with ties to even.
double round_to_double(std::uint64_t mantissa, int kept, int dropped, bool sticky) {
  if (kept <= 53) return std::ldexp(static_cast<double>(mantissa), dropped);
  int shift = kept - 53;
  std::uint64_t quotient = mantissa >> shift;
  std::uint64_t remainder = mantissa & ((std::uint64_t{1} << shift) - 1);
  std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (remainder > half || (remainder == half && (sticky || (quotient & 1) != 0))) {
    ++quotient;
    if (quotient == (std::uint64_t{1} << 53)) {
      quotient >>= 1;
      ++shift;
    }
  }
  // Beyond the largest double ldexp gives infinity, which is the correctly rounded result.
  return std::ldexp(static_cast<double>(quotient), shift + dropped);
}

// Digits of a power-of-two radix (`Bits` bits each), read exactly and rounded once.
template <int Bits, bool Separators>
double power_of_two_digits_to_double(std::string_view digits) {
  std::uint64_t mantissa = 0;
  int kept = 0;
  int dropped = 0;
  bool sticky = false;
  for (char c : digits) {
    if (Separators && c == '_') continue;
    std::uint32_t value = digit_value(c);
    if (kept != 0 && kept + Bits <= 64) {
      mantissa = (mantissa << Bits) | value;
      kept += Bits;
      continue;
    }
    for (int bit = Bits - 1; bit >= 0; --bit) {
      std::uint32_t b = (value >> bit) & 1;
      if (kept == 0 && b == 0) continue;
      if (kept < 64) {
        mantissa = (mantissa << 1) | b;
        ++kept;
      } else {
        // Past 2^1100 or so every further bit only moves the value further into infinity.
        if (dropped < 4096) ++dropped;
        sticky = sticky || b != 0;
      }
    }
  }
  return round_to_double(mantissa, kept, dropped, sticky);
}

// Whether a decimal text that does not fit a double lies above its range (else below it).
bool decimal_text_overflows(std::string_view text) {
  std::size_t exponent_mark = text.find_first_of("eE");
  std::string_view mantissa = text.substr(0, exponent_mark);
  std::int64_t exponent = 0;
  if (exponent_mark != std::string_view::npos) {
    std::size_t i = exponent_mark + 1;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  std::size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;
  std::int64_t leading = first < point ? static_cast<std::int64_t>(point - first) - 1
                                       : -static_cast<std::int64_t>(first - point);
  return leading + exponent > 0;
}

constexpr bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` is an unsigned decimal literal of StringToNumber: digits with an optional "."
// and fraction (a digit on at least one side), then an optional exponent with at least one digit.
bool is_unsigned_decimal_text(std::string_view text) {
  std::size_t i = 0;
  std::size_t integer_digits = 0;
  while (i < text.size() && is_decimal_digit(text[i])) ++i, ++integer_digits;
  std::size_t fraction_digits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_decimal_digit(text[i])) ++i, ++fraction_digits;
  }
  if (integer_digits + fraction_digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && is_decimal_digit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

bool all_digits_of_radix(std::string_view digits, std::uint32_t radix) {
  if (digits.empty()) return false;
  for (char c : digits) {
    if (digit_value(c) >= radix) return false;
  }
  return true;
}

bool starts_with_inf_ignoring_case(std::string_view text) {
  return text.size() >= 3 && (text[0] | 0x20) == 'i' && (text[1] | 0x20) == 'n' &&
         (text[2] | 0x20) == 'f';
}

}  // namespace

double hex_digits_to_double(std::string_view digits) {
  return power_of_two_digits_to_double<4, false>(digits);
}
double octal_digits_to_double(std::string_view digits) {
  return power_of_two_digits_to_double<3, false>(digits);
}
double binary_digits_to_double(std::string_view digits) {
  return power_of_two_digits_to_double<1, false>(digits);
}
double hex_digits_with_separators_to_double(std::string_view digits) {
  return power_of_two_digits_to_double<4, true>(digits);
}
double octal_digits_with_separators_to_double(std::string_view digits) {
  return power_of_two_digits_to_double<3, true>(digits);
}
double binary_digits_with_separators_to_double(std::string_view digits) {
  return power_of_two_digits_to_double<1, true>(digits);
}

double decimal_text_to_double(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    return decimal_text_overflows(text) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  VELK_ASSERT(error == std::errc() && stop == end, "decimal text that does not convert");
  return value;
}

double string_to_number(std::string_view text) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  text = trim_js_white_space(text);
  if (text.empty()) return 0;
  if (text.size() > 2 && text[0] == '0') {
    switch (text[1] | 0x20) {
      case 'x':
        return all_digits_of_radix(text.substr(2), 16) ? hex_digits_to_double(text.substr(2))
                                                       : kNaN;
      case 'o':
        return all_digits_of_radix(text.substr(2), 8) ? octal_digits_to_double(text.substr(2))
                                                      : kNaN;
      case 'b':
        return all_digits_of_radix(text.substr(2), 2) ? binary_digits_to_double(text.substr(2))
                                                      : kNaN;
      default:
        break;
    }
  }
  bool negative = false;
  std::string_view unsigned_text = text;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    unsigned_text = text.substr(1);
  }
  // Up to 15 digits are an exact integer: no rounding to do.
  if (!unsigned_text.empty() && unsigned_text.size() <= 15) {
    std::uint64_t integer = 0;
    std::size_t i = 0;
    while (i < unsigned_text.size() && is_decimal_digit(unsigned_text[i])) {
      integer = integer * 10 + static_cast<std::uint64_t>(unsigned_text[i] - '0');
      ++i;
    }
    if (i == unsigned_text.size()) {
      const auto magnitude = static_cast<double>(integer);
      return negative ? -magnitude : magnitude;
    }
  }
  if (unsigned_text == "Infinity") return negative ? -kInfinity : kInfinity;
  if (starts_with_inf_ignoring_case(unsigned_text)) return kNaN;
  if (!is_unsigned_decimal_text(unsigned_text)) return kNaN;
  const double magnitude = decimal_text_to_double(unsigned_text);
  return negative ? -magnitude : magnitude;
}

std::int32_t to_int32(double value) {
  if (value >= -2147483648.0 && value <= 2147483647.0) {
    // Truncation is exact here; NaN fails both comparisons and falls through.
    return static_cast<std::int32_t>(value);
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  if (exponent == 0x7FF) return 0;  // NaN and the infinities
  // |value| ≥ 2^31 here, so the number is normal: significand × 2^shift with shift ≥ -21.
  const std::uint64_t significand =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = exponent - 1075;
  std::uint32_t low;
  if (shift >= 32) {
    low = 0;
  } else if (shift >= 0) {
    low = static_cast<std::uint32_t>(significand << shift);
  } else {
    low = static_cast<std::uint32_t>(significand >> -shift);
  }
  if (value < 0) low = 0u - low;
  return static_cast<std::int32_t>(low);
}

}  // namespace velk
