// Source maps of printed programs: the mappings are decoded independently and every identifier in
// the output must map back to the same identifier in the source.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "codegen/print_support.h"
#include "support/mappings_decoder.h"

namespace velk {
namespace {

using velk::testing::decode_mappings;
using velk::testing::DecodedSegment;

// Takes the settings by value, so a preset is changed only in this copy. Setting the path is what
// turns the map on, and check_words expects the same path back as the map's source name.
CodegenSettings with_map(CodegenSettings settings) {
  settings.source_map_path = to_heap_string("input.js");
  return settings;
}

// Byte offset of (line, UTF-16 column) in `text`, with the five line terminators of source maps;
// npos when the position does not exist.
std::size_t offset_of(std::string_view text, std::uint32_t line, std::uint32_t column) {
  // Two passes: the first walks bytes until `line` terminators have gone by, the second walks
  // whole characters until `column` UTF-16 units are used up.
  std::size_t i = 0;
  std::uint32_t current = 0;
  while (current < line) {
    if (i >= text.size()) return std::string_view::npos;
    auto b = static_cast<unsigned char>(text[i]);
    if (b == '\n') {
      ++current;
      ++i;
    } else if (b == '\r') {
      ++current;
      ++i;
      // A line feed right after the carriage return belongs to the same break. Counting it again
      // would shift every later line of a CRLF source by one.
      if (i < text.size() && text[i] == '\n') ++i;
    } else if (b == 0xE2 && i + 2 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) | 1) == 0xA9) {
      // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8. Setting the low bit folds both onto
      // A9, and all three bytes are skipped at once.
      ++current;
      i += 3;
    } else {
      ++i;
    }
  }
  std::uint32_t units = 0;
  while (units < column) {
    // Tested only while units are still owed, so the position just past the last character gives
    // text.size() and not npos.
    if (i >= text.size()) return std::string_view::npos;
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length, which relies on valid UTF-8 and on the first pass
    // stopping at a character boundary.
    std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Four-byte characters are surrogate pairs in UTF-16. In "x;`é😀`+y;" column 8 is reached after
    // eight units but eleven bytes, so y is found at offset 11.
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return i;
}

// Bytes from 0x80 up all count, which keeps a name such as café in one piece without decoding it.
bool is_word_byte(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' ||
         b == '$' || b >= 0x80;
}

// Empty when the offset is at punctuation or at the end of the text. The offset must not exceed
// the size, since substr throws beyond it.
std::string_view word_at(std::string_view text, std::size_t offset) {
  std::size_t end = offset;
  while (end < text.size() && is_word_byte(static_cast<unsigned char>(text[end]))) ++end;
  return text.substr(offset, end - offset);
}

struct Checked {
  std::string code;
  std::vector<DecodedSegment> segments;
  // Number of mappings whose words were compared, so a caller can tell a real pass from one that
  // checked nothing.
  int words = 0;
};

// Every mapped word of the output equals the word at its source position.
Checked check_words(std::string_view source, CodegenSettings settings) {
  Checked checked;
  auto result = velk::testing::print_source(source, with_map(std::move(settings)));
  EXPECT_TRUE(result.parsed) << result.errors;
  EXPECT_TRUE(result.map.has_value());
  if (!result.map) return checked;
  checked.code = result.code;
  SourceMapRecord record = result.map->to_json_record();
  EXPECT_EQ(record.sources.size(), 1u);
  EXPECT_EQ(record.sources[0].view(), "input.js");
  EXPECT_EQ((*record.sources_content)[0]->view(), source);
  auto decoded = decode_mappings(record.mappings);
  EXPECT_TRUE(decoded.has_value()) << record.mappings;
  if (!decoded) return checked;
  checked.segments = *decoded;
  for (const DecodedSegment& s : *decoded) {
    std::size_t out = offset_of(result.code, s.dst_line, s.dst_col);
    std::size_t in = offset_of(source, s.src_line, s.src_col);
    EXPECT_NE(out, std::string_view::npos) << s.dst_line << ":" << s.dst_col;
    EXPECT_NE(in, std::string_view::npos) << s.src_line << ":" << s.src_col;
    if (out == std::string_view::npos || in == std::string_view::npos) continue;
    // No mapping points at whitespace the printer wrote.
    EXPECT_NE(result.code[out], ' ') << "mapping at a space: " << s.dst_line << ":" << s.dst_col;
    std::string_view printed = word_at(result.code, out);
    // Punctuation and opening quotes give an empty word, so a string printed with other quotes is
    // not compared. Words starting with a digit are skipped too.
    if (printed.empty() || (printed[0] >= '0' && printed[0] <= '9')) continue;
    EXPECT_EQ(printed, word_at(source, in)) << "at " << s.dst_line << ":" << s.dst_col;
    ++checked.words;
  }
  return checked;
}

TEST(SourceMaps, ExactMappingsOfSmallPrograms) {
  auto minified = velk::testing::print_source("a;\nb;", with_map(velk::testing::minified()));
  ASSERT_TRUE(minified.map.has_value());
  EXPECT_EQ(minified.code, "a;b;");
  EXPECT_EQ(minified.map->to_json_record().mappings, "AAAA,EACA");
  EXPECT_TRUE(minified.map->names.empty());

  auto pretty = velk::testing::print_source("a;\nb;", with_map(velk::testing::pretty()));
  EXPECT_EQ(pretty.code, "a;\nb;\n");
  // The semicolon starts a new output line and resets the output column, so the second segment
  // begins with A where the minified one has E.
  EXPECT_EQ(pretty.map->to_json_record().mappings, "AAAA;AACA");

  // CRLF is one line break; "é" is one UTF-16 unit, "😀" two.
  auto crlf = velk::testing::print_source("x\r\n\"\xC3\xA9\xF0\x9F\x98\x80\" + y",
                                          with_map(velk::testing::minified()));
  EXPECT_EQ(crlf.code, "x;`\xC3\xA9\xF0\x9F\x98\x80`+y;");
  // x (0,0)->(0,0); the string (0,2)->(1,0); + (0,7)->(1,6); y (0,8)->(1,8)
  EXPECT_EQ(crlf.map->to_json_record().mappings, "AAAA,EACA,KAAM,CAAE");
}

TEST(SourceMaps, WordsMapBackToTheSameWords) {
  struct Case {
    std::string_view name;
    std::string_view source;
  };
  const Case cases[] = {
      {"multi-byte",
       "const caf\xC3\xA9 = '\xC3\xA9t\xC3\xA9';\nfunction f(a, b) { return caf\xC3\xA9 + a; }\n"},
      {"astral", "let s = '\xF0\x9F\x98\x80\xF0\x9F\x98\x80', t = s;\nif (t) { call(s, t); }"},
      {"crlf", "var a = 1;\r\nvar b = a;\r\n\r\nfunction g() {\r\n  return b;\r\n}\r\n"},
      {"lone cr", "var a = 1;\rvar b = a;\rb;"},
      {"line separator in a string", "var a = 'x\xE2\x80\xA8y'; var b = a;\nuse(b);"},
      {"paragraph separator", "var a = 'x\xE2\x80\xA9y', c = 2;\nuse(a, c);"},
      {"classes and modules",
       "import { one, two as three } from 'm';\nexport class K extends one {\n  m(x) { return "
       "three(x); }\n}\n"},
      {"template", "let t = `a${b}c${d}`;\nlet u = tag`x`;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool minify : {true, false}) {
      Checked checked =
          check_words(c.source, minify ? velk::testing::minified() : velk::testing::pretty());
      // Without this floor, a map with few or no segments would pass, because check_words compares
      // only the mappings it finds.
      EXPECT_GT(checked.words, 3) << checked.code;
    }
  }
}

TEST(SourceMaps, EmptyProgramAndNoMap) {
  auto empty = velk::testing::print_source("", with_map(velk::testing::minified()));
  ASSERT_TRUE(empty.map.has_value());
  // An empty program still yields a map, just one without segments, unlike the run below where no
  // path is set.
  EXPECT_EQ(empty.map->to_json_record().mappings, "");
  auto none = velk::testing::print_source("a", velk::testing::minified());
  EXPECT_FALSE(none.map.has_value());
}

}  // namespace
}  // namespace velk
