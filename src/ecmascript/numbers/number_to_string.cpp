#include "ecmascript/numbers/number_to_string.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "allocator/fatal.h"

namespace velk {

namespace {

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly eight digits of `v` (below 10^8), leading zeros included, two at a time.
void write_eight_digits(std::uint32_t v, char* out) {
  for (int i = 6; i >= 0; i -= 2) {
    const std::uint32_t q = v / 100;
    std::memcpy(out + i, kTwoDigits + 2 * (v - q * 100), 2);
    v = q;
  }
}

// The decimal digits of `v` (below 10^17), most significant first.
char* write_u64(char* out, std::uint64_t v) {
  if (v < 100000000) return out + write_decimal_digits(static_cast<std::uint32_t>(v), out);
  out += write_decimal_digits(static_cast<std::uint32_t>(v / 100000000), out);
  write_eight_digits(static_cast<std::uint32_t>(v % 100000000), out);
  return out + 8;
}

}  // namespace

int write_decimal_digits(std::uint32_t value, char* buffer) {
  char digits[10];
  int count = 0;
  while (value >= 100) {
    std::uint32_t q = value / 100;
    std::memcpy(digits + 8 - count, kTwoDigits + 2 * (value - q * 100), 2);
    count += 2;
    value = q;
  }
  if (value >= 10) {
    std::memcpy(digits + 8 - count, kTwoDigits + 2 * value, 2);
    count += 2;
  } else {
    digits[9 - count] = static_cast<char>('0' + value);
    ++count;
  }
  std::memcpy(buffer, digits + 10 - count, static_cast<std::size_t>(count));
  return count;
}

DecimalDigits shortest_decimal_digits(double magnitude) {
  // The scientific form of to_chars holds exactly the shortest round-trip digits, nearest to the
  // value among those of that length, even on exact ties: the digits the language asks for.
  char buffer[40];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific);
  VELK_ASSERT(error == std::errc(), "number formatting failed");
  DecimalDigits result;
  const char* cursor = buffer;
  while (cursor < end && *cursor != 'e') {
    if (*cursor != '.') result.digits[result.count++] = *cursor;
    ++cursor;
  }
  VELK_ASSERT(cursor < end, "number text without exponent");
  ++cursor;
  const bool negative = *cursor == '-';
  ++cursor;
  int exponent = 0;
  for (; cursor < end; ++cursor) exponent = exponent * 10 + (*cursor - '0');
  if (negative) exponent = -exponent;
  while (result.count > 1 && result.digits[result.count - 1] == '0') --result.count;
  result.point = exponent + 1;
  return result;
}

char* write_shortest_number(char* out, double value) {
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  if (value < 0) {
    *out++ = '-';
    value = -value;
  }
  // Integers below 2^53 are exact and no shorter digit string lies within half a unit of them,
  // so their text is their decimal digits; most numbers in real code are such.
  if (value < 9007199254740992.0) {
    auto integer = static_cast<std::uint64_t>(value);
    if (static_cast<double>(integer) == value) return write_u64(out, integer);
  }
  DecimalDigits d = shortest_decimal_digits(value);
  const int k = d.count;
  const int n = d.point;
  if (k <= n && n <= 21) {
    std::memcpy(out, d.digits, static_cast<std::size_t>(k));
    out += k;
    std::memset(out, '0', static_cast<std::size_t>(n - k));
    return out + (n - k);
  }
  if (0 < n && n <= 21) {
    std::memcpy(out, d.digits, static_cast<std::size_t>(n));
    out += n;
    *out++ = '.';
    std::memcpy(out, d.digits + n, static_cast<std::size_t>(k - n));
    return out + (k - n);
  }
  if (-6 < n && n <= 0) {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-n));
    out += -n;
    std::memcpy(out, d.digits, static_cast<std::size_t>(k));
    return out + k;
  }
  *out++ = d.digits[0];
  if (k > 1) {
    *out++ = '.';
    std::memcpy(out, d.digits + 1, static_cast<std::size_t>(k - 1));
    out += k - 1;
  }
  *out++ = 'e';
  *out++ = n >= 1 ? '+' : '-';
  return out + write_decimal_digits(static_cast<std::uint32_t>(n >= 1 ? n - 1 : 1 - n), out);
}

NumberText number_to_js_string(double value) {
  NumberText text;
  std::string_view special;
  if (std::isnan(value)) {
    special = "NaN";
  } else if (std::isinf(value)) {
    special = value > 0 ? "Infinity" : "-Infinity";
  }
  if (!special.empty()) {
    std::memcpy(text.bytes, special.data(), special.size());
    text.length = static_cast<std::uint8_t>(special.size());
    return text;
  }
  text.length = static_cast<std::uint8_t>(write_shortest_number(text.bytes, value) - text.bytes);
  return text;
}

}  // namespace velk
