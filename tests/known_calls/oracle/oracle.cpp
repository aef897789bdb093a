// Reads cases from standard input, one per line, and writes one answer line per case. A case is
// a function name and its arguments, separated by spaces:
//   s<hex of UTF-8 bytes>   a string
//   n<16 hex digits>        a double, by its bits
//   u                       undefined (an argument left out)
// An answer is "s<hex>", "n<bits>" ("nnan" for NaN), "b0"/"b1", or "none" when the function
// gives no value (the engine throws, or the result is not computed here).

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ecmascript/known_calls/numeric_calls.h"
#include "ecmascript/known_calls/string_methods.h"
#include "ecmascript/url_encoding/url_encoding.h"

namespace {

using Argument = std::variant<std::monostate, std::string, double>;

// Setting bit 0x20 folds an upper-case letter onto its lower-case form: 'B' (0x42) becomes 'b'
// (0x62), which gives 11. Digits return before that step. The caller must pass a hex digit, since
// nothing here rejects another character.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// The first character picks the alternative, and whatever is neither 'u' nor 'n' is decoded as a
// string. A lone "s" yields an empty string, which stays distinct from undefined.
Argument parse_argument(std::string_view word) {
  if (word.empty() || word[0] == 'u') return std::monostate{};
  std::string_view payload = word.substr(1);
  if (word[0] == 'n') {
    std::uint64_t bits = 0;
    // Each digit moves the earlier ones up four bits, so sixteen digits fill the 64 bits exactly:
    // 3ff0000000000000 becomes 1.0. Passing bits rather than decimal text keeps -0 and the
    // infinities exact.
    for (char c : payload) bits = bits * 16 + static_cast<std::uint64_t>(hex_value(c));
    return std::bit_cast<double>(bits);
  }
  std::string bytes;
  // Comparing `i + 1` with the size keeps the pair in range and also holds for an empty payload,
  // where `size() - 1` would wrap around. "c3a9" gives the two bytes C3 A9.
  for (std::size_t i = 0; i + 1 < payload.size(); i += 2) {
    bytes.push_back(static_cast<char>(hex_value(payload[i]) * 16 + hex_value(payload[i + 1])));
  }
  return bytes;
}

// A default-constructed answer already reads "none", so `return {}` anywhere below means that
// there is no value.
struct Answer {
  std::string text = "none";
  static Answer of_string(std::string_view value) {
    Answer a;
    a.text = "s";
    char hex[3];
    // The unsigned type matters: a byte such as C3 held in a signed char would be widened to
    // ffffffc3 and cut to "ff" by the three-byte buffer.
    for (unsigned char c : value) {
      std::snprintf(hex, sizeof hex, "%02x", c);
      a.text += hex;
    }
    return a;
  }
  static Answer of_number(double value) {
    Answer a;
    // NaN has many bit patterns, so all of them share one spelling. Zero and -0 still print
    // differently.
    if (std::isnan(value)) {
      a.text = "nnan";
      return a;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    a.text = std::string("n") + hex;
    return a;
  }
  static Answer of_bool(bool value) {
    Answer a;
    a.text = value ? "b1" : "b0";
    return a;
  }
  template <typename S>
  static Answer of_optional_string(const std::optional<S>& value) {
    // An optional holding an empty string answers "s"; only an empty optional answers "none".
    return value ? of_string(std::string_view(value->data(), value->size())) : Answer{};
  }
  static Answer of_optional_number(std::optional<double> value) {
    return value ? of_number(*value) : Answer{};
  }
};

// An index past the end, an explicit `u` and an argument of another type all give the same empty
// result.
std::optional<double> number_at(const std::vector<Argument>& args, std::size_t i) {
  if (i >= args.size() || !std::holds_alternative<double>(args[i])) return std::nullopt;
  return std::get<double>(args[i]);
}

// The view points into `args`, so it must not outlive that vector. The fallback is static so that
// its view stays valid after the return.
std::string_view string_at(const std::vector<Argument>& args, std::size_t i) {
  static const std::string empty;
  if (i >= args.size() || !std::holds_alternative<std::string>(args[i])) return empty;
  return std::get<std::string>(args[i]);
}

// Arguments that are not numbers become NaN instead of being dropped, so every position is kept.
std::vector<double> numbers_of(const std::vector<Argument>& args) {
  std::vector<double> numbers;
  for (std::size_t i = 0; i < args.size(); ++i) numbers.push_back(number_at(args, i).value_or(NAN));
  return numbers;
}

// For `Unchanged` the answer is built from the input text, not from `result.text`.
Answer uri(velk::UriFunction function, std::string_view text) {
  velk::UriResult result = velk::apply_uri_function(function, text);
  switch (result.outcome) {
    case velk::UriResult::Outcome::Fails:
      return {};
    case velk::UriResult::Outcome::Unchanged:
      return Answer::of_string(text);
    case velk::UriResult::Outcome::Changed:
      return Answer::of_string(result.text);
  }
  return {};
}

// For string methods argument 0 is the receiver, so the call's own arguments start at index 1. An
// unknown name falls through to "none".
Answer answer(std::string_view name, const std::vector<Argument>& args) {
  using namespace velk;
  std::string_view s = string_at(args, 0);
  if (name == "encodeURI") return uri(UriFunction::EncodeUri, s);
  if (name == "encodeURIComponent") return uri(UriFunction::EncodeUriComponent, s);
  if (name == "decodeURI") return uri(UriFunction::DecodeUri, s);
  if (name == "decodeURIComponent") return uri(UriFunction::DecodeUriComponent, s);
  if (name == "charAt") return Answer::of_optional_string(string_char_at(s, number_at(args, 1)));
  if (name == "charCodeAt") {
    auto unit = string_char_code_at(s, number_at(args, 1));
    // No code unit at that position is a NaN answer here, not "none".
    return Answer::of_number(unit ? *unit : NAN);
  }
  if (name == "indexOf") {
    return Answer::of_number(string_index_of(s, string_at(args, 1), number_at(args, 2)));
  }
  if (name == "lastIndexOf") {
    return Answer::of_number(string_last_index_of(s, string_at(args, 1), number_at(args, 2)));
  }
  if (name == "startsWith") return Answer::of_bool(string_starts_with(s, string_at(args, 1)));
  if (name == "slice") {
    return Answer::of_optional_string(string_slice(s, number_at(args, 1), number_at(args, 2)));
  }
  if (name == "substring") {
    return Answer::of_optional_string(string_substring(s, number_at(args, 1), number_at(args, 2)));
  }
  if (name == "replace" || name == "replaceAll") {
    return Answer::of_optional_string(
        string_replace(s, string_at(args, 1), string_at(args, 2), name == "replaceAll"));
  }
  if (name == "trim") return Answer::of_string(string_trim(s, TrimEnds::Both));
  if (name == "trimStart") return Answer::of_string(string_trim(s, TrimEnds::Start));
  if (name == "trimEnd") return Answer::of_string(string_trim(s, TrimEnds::End));
  if (name == "toLowerCase") return Answer::of_optional_string(string_to_lower_case(s));
  if (name == "toUpperCase") return Answer::of_optional_string(string_to_upper_case(s));
  // From here on argument 0 is usually the number itself; `parseInt` and `parseFloat` still read
  // it as text through `s`.
  std::vector<double> n = numbers_of(args);
  double x = n.empty() ? NAN : n[0];
  if (name == "toString") {
    return Answer::of_optional_string(number_to_string_radix(x, static_cast<int>(n[1])));
  }
  if (name == "parseInt") return Answer::of_optional_number(parse_int_text(s, number_at(args, 1)));
  if (name == "parseFloat") return Answer::of_number(parse_float_text(s));
  if (name == "isInteger") return Answer::of_bool(number_is_integer(x));
  if (name == "isSafeInteger") return Answer::of_bool(number_is_safe_integer(x));
  if (name == "round") return Answer::of_number(math_round(x));
  if (name == "sign") return Answer::of_number(math_sign(x));
  if (name == "clz32") return Answer::of_number(math_clz32(x));
  if (name == "imul") return Answer::of_number(math_imul(x, n.size() > 1 ? n[1] : NAN));
  if (name == "min") return Answer::of_number(math_min(n));
  if (name == "max") return Answer::of_number(math_max(n));
  if (name == "sqrt") return Answer::of_optional_number(math_exact_sqrt(x));
  if (name == "cbrt") return Answer::of_optional_number(math_exact_cbrt(x));
  if (name == "fromCharCode") return Answer::of_optional_string(string_from_char_codes(n));
  return {};
}

}  // namespace

int main() {
  // Unsynchronised streams are fine here because input goes only through `std::cin` and output
  // only through `stdout`.
  std::ios::sync_with_stdio(false);
  std::string line;
  std::string out;
  while (std::getline(std::cin, line)) {
    std::vector<Argument> args;
    // `rest` and `name` are views into `line`, valid until the next `getline`.
    std::string_view rest = line;
    std::size_t space = rest.find(' ');
    std::string_view name = rest.substr(0, space);
    // For "trim s61" the first space is at 4, `rest` becomes "s61", and the next search finds
    // none, so the whole remainder is the last argument. A doubled or trailing space produces an
    // empty word, which counts as undefined.
    while (space != std::string_view::npos) {
      rest = rest.substr(space + 1);
      space = rest.find(' ');
      args.push_back(parse_argument(rest.substr(0, space)));
    }
    out += answer(name, args).text;
    out.push_back('\n');
    // Answers are held back until more than 65536 bytes have gathered, so a caller must not wait
    // for one answer before sending the next case.
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  // Writes what is left below the threshold once input ends.
  std::fwrite(out.data(), 1, out.size(), stdout);
}
