// Reads cases from standard input, one per line, and writes one answer line per case:
//   n <16 hex digits: the bits of a double>  ->  write_shortest_number of it
//   s <hex of UTF-8 bytes>                   ->  the bits of string_to_number of the text, in hex
//   e <hex of UTF-8 source of an expression> ->  its constant value: "none", "num:<bits>",
//                                                "str:<hex>", "big:<decimal>", "bool:true",
//                                                "undefined" or "null", then " effects" or
//                                                " free" as the side-effect test answers, then
//                                                the typed entry points' answers: the bits of
//                                                ToNumber, "s<hex>" of ToString and ToBoolean
//                                                ("true"/"false"), each "none" when unknown
// Texts travel as hex so that any byte, line breaks included, survives the line protocol.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "ecmascript/evaluation_run.h"
#include "ecmascript/numbers/number_to_string.h"
#include "ecmascript/numbers/string_to_number.h"

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

std::string from_hex(std::string_view hex) {
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(hex_value(hex[i]) * 16 + hex_value(hex[i + 1])));
  }
  return bytes;
}

void write_bits(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  out += hex;
}

std::string to_hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

void write_value(std::string& out, const velk::OptionalValue& value) {
  using velk::ValueKind;
  if (!value.has_value()) {
    out += "none";
    return;
  }
  switch (value->kind()) {
    case ValueKind::Number:
      out += "num:";
      write_bits(out, value->number_value());
      return;
    case ValueKind::BigInt:
      out += "big:";
      out += value->big_int_value().to_decimal();
      return;
    case ValueKind::String:
      out += "str:";
      out += to_hex(value->string_value().view());
      return;
    case ValueKind::Boolean:
      out += value->boolean_value() ? "bool:true" : "bool:false";
      return;
    case ValueKind::Undefined:
      out += "undefined";
      return;
    case ValueKind::Null:
      out += "null";
      return;
  }
}

void answer(std::string_view line, std::string& out) {
  if (line.size() < 2) {
    out += "?";
    return;
  }
  std::string_view payload = line.substr(2);
  switch (line[0]) {
    case 'n': {
      std::uint64_t bits = 0;
      for (char c : payload) bits = bits * 16 + static_cast<std::uint64_t>(hex_value(c));
      char buffer[25];
      out.append(buffer, velk::write_shortest_number(buffer, std::bit_cast<double>(bits)));
      return;
    }
    case 's':
      write_bits(out, velk::string_to_number(from_hex(payload)));
      return;
    case 'e': {
      velk::testing::EvaluationRun run("(" + from_hex(payload) + ")");
      if (!run.parsed()) {
        out += "unparsed";
        return;
      }
      write_value(out, run.evaluate());
      out += run.expression_has_side_effects(run.expression()) ? " effects" : " free";
      // The typed entry points: ToNumber, ToString and ToBoolean of the value.
      out += " ";
      if (std::optional<double> n = velk::evaluate_to_number(run.expression(), run)) {
        write_bits(out, *n);
      } else {
        out += "none";
      }
      out += " ";
      if (std::optional<velk::JsString> text = velk::evaluate_to_string(run.expression(), run)) {
        out += "s";
        out += to_hex(text->view());
      } else {
        out += "none";
      }
      out += " ";
      std::optional<bool> truth = velk::evaluate_to_boolean(run.expression(), run);
      out += truth.has_value() ? (*truth ? "true" : "false") : "none";
      return;
    }
    default:
      out += "?";
  }
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  std::string out;
  while (std::getline(std::cin, line)) {
    answer(line, out);
    out.push_back('\n');
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
