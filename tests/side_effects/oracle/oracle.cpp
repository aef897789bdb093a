// Reads programs from standard input, one per line as hex of their UTF-8 bytes, and writes one
// answer line per program: "1" when the last statement may have side effects under the default
// settings, "0" when it is free, "?" when the program does not parse.

#include <iostream>
#include <string>
#include <string_view>

#include "side_effects/side_effects_run.h"

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  std::string out;
  while (std::getline(std::cin, line)) {
    std::string source;
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
      source.push_back(static_cast<char>(hex_value(line[i]) * 16 + hex_value(line[i + 1])));
    }
    velk::testing::SideEffectRun run(source, velk::SideEffectSettings{});
    out += !run.parsed() ? "?" : run.last_statement_has_side_effects() ? "1" : "0";
    out.push_back('\n');
  }
  std::cout << out;
}
