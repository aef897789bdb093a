// Every input the fuzz targets ever failed on, fed again to the same check. The files live in
// regressions/<target>/, one raw fuzz input each, named after what they once broke.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"

namespace velk::fuzz {
namespace {

std::vector<std::filesystem::path> inputs_of(std::string_view target) {
  std::filesystem::path dir = std::filesystem::path(VELK_FUZZ_REGRESSIONS_DIR) / target;
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void expect_all_pass(std::string_view target, Check check) {
  for (const std::filesystem::path& path : inputs_of(target)) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    String failure = check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(std::string_view(failure), "") << path.filename().string();
  }
}

TEST(FuzzRegressions, Parse) { expect_all_pass("parse", check_parse); }
TEST(FuzzRegressions, RoundTrip) { expect_all_pass("round_trip", check_round_trip); }
TEST(FuzzRegressions, Pipeline) { expect_all_pass("pipeline", check_pipeline); }

// The harness itself: invalid UTF-8 must never reach the lexer, whose fast paths assume it is
// valid.
TEST(FuzzHarness, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string_view bytes;
    std::string_view text;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9", "\xC3\xA9"},                                  // two-byte form kept
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // four-byte form kept
      {"a\x80z", "a\xEF\xBF\xBDz"},                              // stray continuation byte
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong two-byte form
      {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong three-byte form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"x\xE2\x82", "x\xEF\xBF\xBD\xEF\xBF\xBD"},  // truncated at the end
      {std::string_view("\0a", 2), std::string_view("\0a", 2)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string_view(to_valid_utf8(c.bytes)), c.text);
  }
}

TEST(FuzzHarness, EverySelectorNamesASourceType) {
  bool seen_jsx = false, seen_definition = false, seen_script = false;
  for (int selector = 0; selector < 256; ++selector) {
    SourceType type = source_type_from_byte(static_cast<std::uint8_t>(selector));
    seen_jsx |= type.is_jsx();
    seen_definition |= type.is_typescript_definition();
    seen_script |= type.is_script();
  }
  EXPECT_TRUE(seen_jsx && seen_definition && seen_script);
}

}  // namespace
}  // namespace velk::fuzz
