/*
 * Evaluates string methods, and the text forms of numbers and regular expressions, on constant
 * arguments. Methods that take or return positions convert the UTF-8 text to UTF-16 units, turn
 * the arguments into indexes within it, and convert any resulting text back, which fails if half a
 * surrogate pair is left alone. Trimming and the prefix test work on the UTF-8 bytes directly.
 * Case changes first check that every character has a stable mapping. No state is kept between
 * calls.
 */
#include "ecmascript/known_calls/string_methods.h"

#include <algorithm>
#include <cmath>

#include "allocator/fatal.h"
#include "data_structures/text.h"
#include "ecmascript/known_calls/utf16.h"
#include "ecmascript/numbers/number_to_string.h"
#include "ecmascript/numbers/white_space.h"

namespace velk {

namespace {

// A position clamped into [0, length] after ToIntegerOrInfinity; `missing` stands for undefined.
std::size_t clamp_position(std::optional<double> position, double missing, std::size_t length) {
  double value = position ? to_integer_or_infinity(*position) : missing;
  // Both bounds are tested as doubles before the cast, because converting an infinity or an
  // oversized value to an integer is undefined.
  if (value <= 0) return 0;
  if (value >= static_cast<double>(length)) return length;
  return static_cast<std::size_t>(value);
}

// Takes the half-open range from `from` to `to`, which callers keep ordered and within the units.
// The result is none when an edge of the range splits a surrogate pair.
std::optional<String> units_text(const Utf16Units& units, std::size_t from, std::size_t to) {
  return utf16_to_utf8(units.data() + from, units.data() + to);
}

// First index at or after `from` where `search` occurs; npos when none.
std::size_t find_units(const Utf16Units& text, const Utf16Units& search, std::size_t from) {
  // The size test comes first so that the unsigned subtraction cannot wrap.
  if (search.size() > text.size() || from > text.size() - search.size())
    return std::string_view::npos;
  auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                           search.begin(), search.end());
  // An empty search matches where it starts, and at the end of the text that match equals
  // text.end(). It must still count as found, at index text.size().
  if (found == text.end() && !search.empty()) return std::string_view::npos;
  return static_cast<std::size_t>(found - text.begin());
}

}  // namespace

double to_integer_or_infinity(double value) {
  if (std::isnan(value)) return 0;
  double truncated = std::trunc(value);
  // Turns -0 into +0, so that -0.5 becomes a plain 0.
  return truncated == 0 ? 0 : truncated;
}

std::optional<std::uint16_t> string_char_code_at(std::string_view text,
                                                 std::optional<double> position) {
  double index = position ? to_integer_or_infinity(*position) : 0;
  if (index < 0) return std::nullopt;
  Utf16Units units = utf8_to_utf16(text);
  if (index >= static_cast<double>(units.size())) return std::nullopt;
  return units[static_cast<std::size_t>(index)];
}

std::optional<String> string_char_at(std::string_view text, std::optional<double> position) {
  std::optional<std::uint16_t> unit = string_char_code_at(text, position);
  // None from the lookup means out of range, for which the answer is an empty string. None from
  // this function means that the unit is half of a pair and cannot be written as UTF-8.
  if (!unit) return String();
  if (is_surrogate_unit(*unit)) return std::nullopt;
  char16_t one = *unit;
  return utf16_to_utf8(&one, &one + 1);
}

double string_index_of(std::string_view text, std::string_view search,
                       std::optional<double> position) {
  Utf16Units units = utf8_to_utf16(text);
  Utf16Units needle = utf8_to_utf16(search);
  // A position past the end becomes the length, so an empty search in "abc" from 10 gives 3.
  std::size_t from = clamp_position(position, 0, units.size());
  std::size_t found = find_units(units, needle, from);
  return found == std::string_view::npos ? -1 : static_cast<double>(found);
}

double string_last_index_of(std::string_view text, std::string_view search,
                            std::optional<double> position) {
  Utf16Units units = utf8_to_utf16(text);
  Utf16Units needle = utf8_to_utf16(search);
  // A missing or NaN position searches from the end.
  std::optional<double> limit = position;
  if (limit && std::isnan(*limit)) limit.reset();
  std::size_t start = clamp_position(limit, INFINITY, units.size());
  if (needle.size() > units.size()) return -1;
  // The last start that leaves room for the needle; the check above keeps the subtraction from
  // wrapping. For "abcabc" and "abc" with no position it is min(6, 3) = 3, where the match is
  // found at once.
  std::size_t last = std::min(start, units.size() - needle.size());
  // Testing before the decrement lets the unsigned index reach 0 and stop there.
  for (std::size_t i = last + 1; i-- > 0;) {
    if (std::equal(needle.begin(), needle.end(), units.begin() + static_cast<std::ptrdiff_t>(i))) {
      return static_cast<double>(i);
    }
  }
  return -1;
}

bool string_starts_with(std::string_view text, std::string_view search) {
  // Valid UTF-8 prefixes are UTF-16 prefixes too.
  return text.substr(0, search.size()) == search;
}

std::optional<String> string_slice(std::string_view text, std::optional<double> start,
                                   std::optional<double> end) {
  Utf16Units units = utf8_to_utf16(text);
  const double length = static_cast<double>(units.size());
  auto relative = [length](std::optional<double> position, double missing) -> std::size_t {
    double value = position ? to_integer_or_infinity(*position) : missing;
    // Negative positions count from the end and stop at 0: on "hello", -3 and -1 become 2 and 4,
    // which gives "ll".
    if (value < 0) value = std::max(length + value, 0.0);
    return static_cast<std::size_t>(std::min(value, length));
  };
  std::size_t from = relative(start, 0);
  std::size_t to = relative(end, length);
  if (from >= to) return String();
  return units_text(units, from, to);
}

std::optional<String> string_substring(std::string_view text, std::optional<double> start,
                                       std::optional<double> end) {
  Utf16Units units = utf8_to_utf16(text);
  std::size_t a = clamp_position(start, 0, units.size());
  std::size_t b = end ? clamp_position(end, 0, units.size()) : units.size();
  // Bounds in the wrong order are swapped, where string_slice gives an empty string: on "hello", 4
  // and 1 give "ell".
  return units_text(units, std::min(a, b), std::max(a, b));
}

std::optional<String> string_replace(std::string_view text, std::string_view pattern,
                                     std::string_view replacement, bool all) {
  Utf16Units units = utf8_to_utf16(text);
  Utf16Units needle = utf8_to_utf16(pattern);
  Utf16Units with = utf8_to_utf16(replacement);
  Utf16Units out;
  // Units before `copied` are already in the output or replaced. The search reads only the
  // original units, so inserted text is never matched again.
  std::size_t copied = 0;
  std::size_t from = 0;
  for (;;) {
    std::size_t found = find_units(units, needle, from);
    if (found == std::string_view::npos) break;
    out.insert(out.end(), units.begin() + static_cast<std::ptrdiff_t>(copied),
               units.begin() + static_cast<std::ptrdiff_t>(found));
    out.insert(out.end(), with.begin(), with.end());
    copied = found + needle.size();
    if (!all) break;
    // An empty pattern matches at every position, the end included, once each.
    from = needle.empty() ? found + 1 : copied;
    if (from > units.size()) break;
  }
  out.insert(out.end(), units.begin() + static_cast<std::ptrdiff_t>(copied), units.end());
  // With an empty pattern, "ab" and "-" give "-a-b-". The same call on a character outside the
  // 16-bit range puts "-" between its two surrogates, so the result is none.
  return utf16_to_utf8(out.data(), out.data() + out.size());
}

// The result is a view and owns nothing, so the bytes behind `text` must outlive it.
std::string_view string_trim(std::string_view text, TrimEnds ends) {
  switch (ends) {
    case TrimEnds::Start:
      return trim_js_white_space_start(text);
    case TrimEnds::End:
      return trim_js_white_space_end(text);
    case TrimEnds::Both:
      return trim_js_white_space(text);
  }
  return text;
}

namespace {

// Blocks whose characters were all assigned, with their case mappings and the properties that
// the final-sigma rule reads, long before this build's ICU (Unicode 15.0) and that later versions
// did not change: Basic Latin, Latin-1, Latin Extended-A, Greek from U+0386, Cyrillic, and Latin
// Extended Additional. Latin Extended-B and the IPA letters are left out on purpose: Unicode keeps
// giving their lower-case letters new capitals (U+019B and U+0264 got theirs in 16.0). A text
// with any other character is not folded, since the engine's tables may be newer than ours. The
// differential tests against Node compare every character of these blocks.
bool has_stable_case_mapping(std::uint32_t cp) {
  if (cp <= 0x017F) return true;
  if (cp >= 0x0386 && cp <= 0x03FF) return true;
  if (cp >= 0x0400 && cp <= 0x04FF) return true;
  return cp >= 0x1E00 && cp <= 0x1EFF;
}

bool all_stable_case_mapping(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    // Decoding moves `i` past the character; this branch has no other step forward.
    if (!has_stable_case_mapping(decode_utf8(text, i))) return false;
  }
  return true;
}

}  // namespace

std::optional<String> string_to_lower_case(std::string_view text) {
  if (!all_stable_case_mapping(text)) return std::nullopt;
  // None here means that the text is already in lower case, not that the call is refused, so the
  // text itself is copied as the answer.
  std::optional<String> changed = to_lowercase_if_changed(text);
  return changed ? std::move(*changed) : to_heap_string(text);
}

std::optional<String> string_to_upper_case(std::string_view text) {
  if (!all_stable_case_mapping(text)) return std::nullopt;
  std::optional<String> changed = to_uppercase_if_changed(text);
  return changed ? std::move(*changed) : to_heap_string(text);
}

String write_radix_digits(std::uint32_t value, int radix) {
  VELK_ASSERT(radix >= 2 && radix <= 36, "radix outside 2 to 36");
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // Radix 2 needs the most digits, 32 for the largest value.
  char buffer[32];
  int count = 0;
  // Digits come out least significant first and are reversed below: 6 in radix 2 fills the buffer
  // with 0, 1, 1 and returns "110". The body runs before the test so that 0 gives "0".
  do {
    buffer[count++] = kDigits[value % static_cast<std::uint32_t>(radix)];
    value /= static_cast<std::uint32_t>(radix);
  } while (value != 0);
  String out;
  out.reserve(static_cast<std::size_t>(count));
  while (count > 0) out.push_back(buffer[--count]);
  return out;
}

std::optional<String> number_to_string_radix(double value, int radix) {
  if (radix < 2 || radix > 36) return std::nullopt;
  // Radix 10 is settled before the checks on the value, so fractions, negative numbers and large
  // values get an answer here although other radices refuse them.
  if (radix == 10) return to_heap_string(number_to_js_string(value).view());
  if (std::isnan(value)) return to_heap_string("NaN");
  if (std::isinf(value)) return to_heap_string(value > 0 ? "Infinity" : "-Infinity");
  if (value < 0 && value != 0) return std::nullopt;
  // The range must be checked before the cast to 32 bits, which is undefined for larger values. -0
  // passes both tests and is written as "0".
  if (value > 4294967295.0 || value != std::trunc(value)) return std::nullopt;
  return write_radix_digits(static_cast<std::uint32_t>(value), radix);
}

String regexp_literal_text(std::string_view pattern, std::string_view flags) {
  String out;
  out.reserve(pattern.size() + flags.size() + 2);
  out.push_back('/');
  out.append(pattern.data(), pattern.size());
  out.push_back('/');
  // Walking the fixed list instead of `flags` sets the order and writes each flag once: "yig"
  // comes out as "giy". A letter outside the list is dropped.
  for (char flag : std::string_view("dgimsuvy")) {
    if (flags.find(flag) != std::string_view::npos) out.push_back(flag);
  }
  return out;
}

}  // namespace velk
