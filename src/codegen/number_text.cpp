#include "codegen/number_text.h"

#include <charconv>
#include <cstring>

#include "allocator/fatal.h"

namespace velk::number_text {

namespace {

// The decimal digits of `v`, most significant first.
char* write_decimal(char* out, std::uint64_t v) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

}  // namespace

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
  // so their shortest text is their decimal digits. Most numbers in real code are such.
  if (value < 9007199254740992.0 &&
      static_cast<double>(static_cast<std::uint64_t>(value)) == value) {
    return write_decimal(out, static_cast<std::uint64_t>(value));
  }
  // The scientific form of to_chars holds the shortest round-trip digits, nearest on ties.
  char sci[32];
  auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
  VELK_ASSERT(result.ec == std::errc(), "number text overflow");
  char digits[20];
  int k = 0;
  const char* p = sci;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits[k++] = *p;
  }
  VELK_ASSERT(p < result.ptr, "number text without exponent");
  ++p;
  bool negative_exponent = *p == '-';
  ++p;
  int exponent = 0;
  for (; p < result.ptr; ++p) exponent = exponent * 10 + (*p - '0');
  if (negative_exponent) exponent = -exponent;
  while (k > 1 && digits[k - 1] == '0') --k;
  const int n = exponent + 1;  // position of the decimal point after the first digit
  if (k <= n && n <= 21) {
    std::memcpy(out, digits, k);
    out += k;
    std::memset(out, '0', n - k);
    return out + (n - k);
  }
  if (0 < n && n <= 21) {
    std::memcpy(out, digits, n);
    out += n;
    *out++ = '.';
    std::memcpy(out, digits + n, k - n);
    return out + (k - n);
  }
  if (-6 < n && n <= 0) {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', -n);
    out += -n;
    std::memcpy(out, digits, k);
    return out + k;
  }
  *out++ = digits[0];
  if (k > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, k - 1);
    out += k - 1;
  }
  *out++ = 'e';
  *out++ = n >= 1 ? '+' : '-';
  return write_decimal(out, static_cast<std::uint64_t>(n - 1 < 0 ? 1 - n : n - 1));
}

}  // namespace velk::number_text
