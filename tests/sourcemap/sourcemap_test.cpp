/*
 * Checks how source maps are built, from single encoded numbers up to whole recorded outputs. The
 * builder tests add tokens by hand and compare the encoded mappings text, while most recorder
 * tests pass output text with source byte offsets, finish the recorder and decode its text back
 * into segments. Inputs on the source side are UTF-8 byte offsets, but the expected columns count
 * UTF-16 units, and lines and columns start at zero. Within a recorder test every call passes the
 * whole output so far, which only grows at its end, because the recorder continues from where its
 * last scan stopped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sourcemap/mapping_recorder.h"
#include "sourcemap/source_map.h"
#include "support/mappings_decoder.h"

namespace velk {
namespace {

using testing::decode_mappings;
using testing::DecodedSegment;

// `encode_vlq` writes into a `String` given by the caller, so this wrapper supplies an empty one
// and returns the text in a form that gtest can compare and print.
std::string vlq(std::int64_t d) {
  String out;
  encode_vlq(out, d);
  return std::string(out);
}

// The sign sits in the lowest bit and each base64 digit carries five bits, lowest first, plus a
// continuation bit. For 1000 the shifted value is 2000: its low five bits are 16, plus 32 for
// continuation gives `w`; then 30 plus 32 gives `+`; the remaining 1 gives `B`. The pair 15 and 16
// marks where a second digit becomes necessary, and the 32-bit extremes need seven digits, which
// is why the value is 64 bits wide.
TEST(Vlq, EncodesSignedDifferences) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "A"},
      {1, "C"},
      {-1, "D"},
      {15, "e"},
      {16, "gB"},
      {-16, "hB"},
      {1000, "w+B"},
      {4294967295ll, "+/////H"},
      {-4294967295ll, "//////H"},
  };
  for (const Case& c : cases) EXPECT_EQ(vlq(c.value), c.text) << c.value;
}

// The text is copied out because the record is a temporary that ends with this statement.
std::string encode(const SourceMap& map) { return std::string(map.to_json_record().mappings); }

// A source alone must not produce a segment or a separator; only tokens do.
TEST(Mappings, NoTokensGiveAnEmptyText) {
  SourceMapBuilder builder;
  builder.set_source_and_content("a.js", "");
  SourceMap map = builder.finish();
  EXPECT_EQ(encode(map), "");
}

// Token arguments run generated line, generated column, source line, source column, source and
// name. Encoded fields run generated column, source, source line, source column and name, each as
// a difference.
TEST(Mappings, EncodesColumnsLinesSourcesAndNames) {
  {
    SourceMapBuilder b;
    b.add_token(0, 0, 0, 0, 0, std::nullopt);
    b.add_token(0, 4, 0, 4, 0, std::nullopt);
    // The second token moves four columns on both sides, so it becomes `I` (4), `A`, `A`, `I` (4).
    EXPECT_EQ(encode(b.finish()), "AAAA,IAAI");
  }
  {
    SourceMapBuilder b;
    b.add_token(2, 0, 0, 0, 0, std::nullopt);
    EXPECT_EQ(encode(b.finish()), ";;AAAA");
  }
  {
    // Only the generated column restarts at a new line; the source fields run on.
    SourceMapBuilder b;
    b.add_token(0, 5, 3, 7, 0, std::nullopt);
    b.add_token(1, 2, 3, 9, 0, std::nullopt);
    // The second segment starts with `E`, its full column 2, not the difference from 5. Its last
    // field is also `E`, but there it means 9 - 7 = 2.
    EXPECT_EQ(encode(b.finish()), "KAGO;EAAE");
  }
  {
    // A token without a source writes its column alone; the next one with a source is relative
    // to the last token that had one.
    SourceMapBuilder b;
    b.add_token(0, 0, 1, 1, 0, std::nullopt);
    b.add_token(0, 3, 0, 0, std::nullopt, std::nullopt);
    b.add_token(0, 4, 1, 2, 0, std::nullopt);
    // In the last segment the column difference is 4 - 3 = 1, taken from the sourceless token,
    // while the source column difference is 2 - 1 = 1, taken from the token before that one.
    EXPECT_EQ(encode(b.finish()), "AACC,G,CAAC");
  }
  {
    SourceMapBuilder b;
    std::uint32_t foo = b.add_name("foo");
    std::uint32_t bar = b.add_name("bar");
    // Adding a known name again returns its first index, so the table stays free of duplicates and
    // both `foo` tokens share index 0.
    EXPECT_EQ(b.add_name("foo"), foo);
    EXPECT_EQ(foo, 0u);
    EXPECT_EQ(bar, 1u);
    b.add_token(0, 0, 0, 0, 0, foo);
    b.add_token(0, 2, 0, 4, 0, foo);
    b.add_token(0, 4, 0, 8, 0, bar);
    SourceMap map = b.finish();
    // Name indexes are differences too: the second `foo` writes `A` for no change and `bar` writes
    // `C` for one step up.
    EXPECT_EQ(encode(map), "AAAAA,EAAIA,EAAIC");
    ASSERT_EQ(map.names.size(), 2u);
    EXPECT_EQ(map.names[0].view(), "foo");
    EXPECT_EQ(map.names[1].view(), "bar");
  }
}

// A chunk names a range of tokens and the values that the token before it left behind, so it can
// be encoded without looking at earlier chunks.
TEST(Mappings, ChunksContinueFromTheirPreviousValues) {
  SourceMapBuilder b;
  b.add_token(0, 0, 0, 0, 0, std::nullopt);
  b.add_token(0, 4, 0, 4, 0, std::nullopt);
  b.add_token(1, 1, 2, 0, 0, std::nullopt);
  Vec<TokenChunk> chunks;
  chunks.push_back(TokenChunk{0, 2, 0, 0, 0, 0, 0, 0});
  // Takes token 2 alone and starts from generated column 4 and source column 4, as token 1 left
  // them. The token's source column 0 is therefore written as -4, the final `J` of `CAEJ`. With
  // zeros here that field would come out as `A`.
  chunks.push_back(TokenChunk{2, 3, 0, 4, 0, 4, 0, 0});
  b.set_token_chunks(std::move(chunks));
  SourceMap map = b.finish();
  EXPECT_EQ(encode(map), "AAAA,IAAI;CAEJ");
  // An empty chunk list is not the same as no list: the tokens are still in the map, but no chunk
  // covers them, so nothing is written.
  map.token_chunks.emplace();
  EXPECT_EQ(encode(map), "");
}

TEST(SourceMapRecord, HoldsTheFieldsOfAVersion3Map) {
  SourceMapBuilder b;
  EXPECT_EQ(b.set_source_and_content("in.js", "let a"), 0u);
  EXPECT_EQ(b.set_source_and_content("in.js", "other"), 1u);  // equal paths are not merged
  // Uses source 1, so the second field of the mapping is `C`, a step of one from the initial 0.
  b.add_token(0, 0, 0, 0, 1, std::nullopt);
  SourceMap map = b.finish();
  SourceMapRecord record = map.to_json_record();
  EXPECT_FALSE(record.file.has_value());
  EXPECT_FALSE(record.source_root.has_value());
  EXPECT_FALSE(record.x_google_ignore_list.has_value());
  EXPECT_EQ(record.version, 3);
  ASSERT_EQ(record.sources.size(), 2u);
  EXPECT_EQ(record.sources[0].view(), "in.js");
  ASSERT_TRUE(record.sources_content.has_value());
  ASSERT_EQ(record.sources_content->size(), 2u);
  EXPECT_EQ((*record.sources_content)[1]->view(), "other");
  EXPECT_EQ(record.mappings, "ACAA");
  // The record shares the map's texts instead of copying them.
  EXPECT_GE(map.sources[0].use_count(), 2u);
}

// A line start is the byte offset just after a terminator, so CRLF counts once and U+2028 or
// U+2029 moves it by three bytes. In the last case `é` takes bytes 0 and 1, the lone CR ends its
// line at 3, and the CRLF at 3 and 4 starts the next one at 5. Empty text still has one line, and
// a final terminator opens another empty one.
TEST(LineTables, SplitAtEveryTerminator) {
  struct Case {
    std::string_view text;
    std::vector<std::uint32_t> starts;
  };
  // Some literals are split in two because a following `b` would be read as a further digit of the
  // hex escape.
  const Case cases[] = {
      {"", {0}},
      {"abc", {0}},
      {"a\nb", {0, 2}},
      {"a\r\nb", {0, 3}},
      {"a\rb", {0, 2}},
      {"a\n", {0, 2}},
      {"\n\n", {0, 1, 2}},
      {"a\xE2\x80\xA8"
       "b",
       {0, 4}},
      {"a\xE2\x80\xA9"
       "b\xC3\xA9\r\nc",
       {0, 4, 9}},
      {"\xC3\xA9\r\r\n", {0, 3, 5}},
  };
  for (const Case& c : cases) {
    LineTables t = build_line_tables(c.text);
    std::vector<std::uint32_t> starts;
    for (const LineInfo& l : t.lines) starts.push_back(l.start);
    EXPECT_EQ(starts, c.starts) << c.text;
  }
}

TEST(LineTables, ColumnsCountUtf16Units) {
  // "é" is two bytes and one unit; U+1F600 is four bytes and two units.
  std::string_view text =
      "ab\xC3\xA9"
      "c\xF0\x9F\x98\x80"
      "d\nxy";
  MappingRecorder r("a.js", text);
  struct Case {
    std::uint32_t offset, line, column;
  };
  // Offset 9 is the `d`: two ASCII letters, one unit for `é`, one for `c` and two for the emoji
  // give column 6. Offset 13 is the end of the text, which must also have a position.
  const Case cases[] = {{0, 0, 0}, {2, 0, 2},  {4, 0, 3},  {5, 0, 4},
                        {9, 0, 6}, {11, 1, 0}, {12, 1, 1}, {13, 1, 2}};
  for (const Case& c : cases) {
    auto [line, column] = r.source_position(c.offset);
    EXPECT_EQ(line, c.line) << c.offset;
    EXPECT_EQ(column, c.column) << c.offset;
  }
  // ASCII lines take no table; only the line with "é" has one, starting at its first byte.
  const LineTables& t = r.line_tables();
  ASSERT_EQ(t.column_tables.size(), 1u);
  EXPECT_EQ(t.column_tables[0].first_non_ascii, 2u);
  // Index 1 is the plain line `xy`, so this 0 means that it has no table and must not be taken for
  // the first entry of `column_tables`.
  EXPECT_EQ(t.lines[1].column_table, 0u);
}

TEST(LineTables, LookupsJumpAroundManyLines) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "x\xC3\xA9;\n";  // 5 bytes, 4 columns per line
  MappingRecorder r("a.js", text);
  // The order jumps forwards and backwards so that a lookup cannot rely on the line found before.
  // None of the offsets has remainder 2, which would fall inside `é`. For 999 the line is 199, and
  // remainder 4 gives column 3.
  const std::uint32_t offsets[] = {0, 999, 3, 500, 501, 85, 90, 4, 996, 100, 105};
  for (std::uint32_t offset : offsets) {
    auto [line, column] = r.source_position(offset);
    std::uint32_t in_line = offset % 5;
    EXPECT_EQ(line, offset / 5) << offset;
    EXPECT_EQ(column, in_line <= 1 ? in_line : in_line - 1) << offset;
  }
}

// Finishes the recorder, so a test calls it after its last mapping. EXPECT is used because ASSERT
// cannot return from a function with a result, and `value_or` keeps a failed decode from being
// dereferenced.
std::vector<DecodedSegment> segments(MappingRecorder& r) {
  SourceMap map = r.finish();
  auto decoded = decode_mappings(map.to_json_record().mappings);
  EXPECT_TRUE(decoded.has_value());
  return decoded.value_or(std::vector<DecodedSegment>{});
}

// The source index is fixed at 0 because a recorder here has a single source.
DecodedSegment at(std::uint32_t dst_line, std::uint32_t dst_col, std::uint32_t src_line,
                  std::uint32_t src_col, std::optional<std::uint32_t> name = std::nullopt) {
  return DecodedSegment{dst_line, dst_col, 0u, src_line, src_col, name};
}

TEST(MappingRecorder, TracksTheGeneratedPositionIncrementally) {
  MappingRecorder r("a.js", "a\nb");
  std::string out = "ab;";
  r.add_source_mapping(out, 2);
  out += "\n";
  r.add_source_mapping(out, 0);
  out += "x";
  r.add_source_mapping(out, 2);
  EXPECT_EQ(segments(r),
            (std::vector<DecodedSegment>{at(0, 3, 1, 0), at(1, 0, 0, 0), at(1, 1, 1, 0)}));
}

TEST(MappingRecorder, SourceColumnsAfterMultiByteText) {
  {
    std::string_view source = "\"\xC3\xA9\" + x";  // x at byte 7, UTF-16 column 6
    MappingRecorder r("a.js", source);
    r.add_source_mapping("", 7);
    EXPECT_EQ(segments(r), std::vector<DecodedSegment>{at(0, 0, 0, 6)});
  }
  {
    std::string_view source = "\"\xF0\x9F\x98\x80\" + x";  // x at byte 9, column 7
    MappingRecorder r("a.js", source);
    r.add_source_mapping("", 9);
    EXPECT_EQ(segments(r), std::vector<DecodedSegment>{at(0, 0, 0, 7)});
  }
}

TEST(MappingRecorder, EveryTerminatorEndsALineOnBothSides) {
  // Source lines: "a" CRLF "b" CR "c" U+2028 "d" U+2029 "e" LF "f".
  std::string_view source =
      "a\r\nb\rc\xE2\x80\xA8"
      "d\xE2\x80\xA9"
      "e\nf";
  MappingRecorder r("a.js", source);
  std::string out;
  // Start of each source line in bytes: CRLF takes two, CR and LF one, and the two Unicode
  // separators three each.
  const std::uint32_t offsets[] = {0, 3, 5, 9, 13, 15};
  const char* separators[] = {"\r\n", "\r", "\xE2\x80\xA8", "\xE2\x80\xA9", "\n"};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) out += separators[i - 1];
    out += "\xC3\xA9";  // a non-ASCII prefix on every output line
    r.add_source_mapping(out, offsets[i]);
    out += "x";
  }
  std::vector<DecodedSegment> expected;
  for (std::uint32_t i = 0; i < 6; ++i) expected.push_back(at(i, 1, i, 0));
  EXPECT_EQ(segments(r), expected);
}

TEST(MappingRecorder, CarriageReturnAndLineFeedSplitAcrossTwoScans) {
  MappingRecorder r("a.js", "ab");
  std::string out = "x\r";
  r.add_source_mapping(out, 0);
  out += "\nyz";
  r.add_source_mapping(out, 1);
  EXPECT_EQ(segments(r), (std::vector<DecodedSegment>{at(1, 0, 0, 0), at(1, 2, 0, 1)}));
}

// The second call repeats source offset 1 at a later column and adds nothing, since the first
// token already covers that stretch.
TEST(MappingRecorder, OneTokenPerRunOfTheSameSourceOffset) {
  MappingRecorder r("a.js", "abc");
  r.add_source_mapping("", 1);
  r.add_source_mapping("((", 1);
  r.add_source_mapping("((x", 2);
  EXPECT_EQ(segments(r), (std::vector<DecodedSegment>{at(0, 0, 0, 1), at(0, 3, 0, 2)}));
}

// A name is recorded only if the source text at the span equals the original name and the written
// name differs. Every call still adds its token, so six segments come back with just one name. The
// fourth span begins at byte 13, inside the two bytes of `é`, and the fifth ends before it starts,
// and neither may fail.
TEST(MappingRecorder, NamesOnlyForRenamedIdentifiersWrittenAtTheirSpan) {
  std::string_view source = "foo \\u0061 b\xC3\xA9";
  MappingRecorder r("a.js", source);
  r.add_source_mapping_for_name("", Span(0, 3), "a", "foo");                      // renamed: "foo"
  r.add_source_mapping_for_name("a ", Span(4, 10), "b", "a");                     // escaped: none
  r.add_source_mapping_for_name("a b ", Span(11, 14), "b\xC3\xA9", "b\xC3\xA9");  // unchanged
  r.add_source_mapping_for_name("a b b", Span(13, 14), "x", "y");                 // made up: none
  r.add_source_mapping_for_name("a b bx", Span(3, 2), "x", "foo");                // reversed span
  r.add_source_mapping_for_name("a b bxx", Span(0, 3), "x", "fo");                // part of a name
  SourceMap map = r.finish();
  ASSERT_EQ(map.names.size(), 1u);
  EXPECT_EQ(map.names[0].view(), "foo");
  auto decoded = decode_mappings(map.to_json_record().mappings);
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->size(), 6u);
  EXPECT_EQ((*decoded)[0].name, 0u);
  for (std::size_t i = 1; i < decoded->size(); ++i) EXPECT_FALSE((*decoded)[i].name.has_value());
  EXPECT_EQ((*decoded)[2].src_col, 11u);
  EXPECT_EQ(map.sources_content[0]->view(), source);
}

// After the claim, mappings at the same output position are dropped even though their source
// offsets differ, which the run rule alone would not do. The claim ends once the output grows:
// `return Error(` is 13 columns long and its mapping to offset 10 is kept.
TEST(MappingRecorder, ClaimedPositionDropsTheMappingsThatFollowThere) {
  MappingRecorder r("a.js", "new Error(x)");
  r.add_source_mapping("return ", 0);
  r.claim_position("return ");
  r.add_source_mapping("return ", 4);
  r.add_source_mapping_for_name("return ", Span(4, 9), "E", "Error");
  r.add_source_mapping("return Error(", 10);
  EXPECT_EQ(segments(r), (std::vector<DecodedSegment>{at(0, 7, 0, 0), at(0, 13, 0, 10)}));
}

// Line and UTF-16 column of every character boundary of `text`, worked out one character at a
// time; `positions[offset]` is empty off a boundary and inside a CRLF pair.
std::vector<std::optional<std::pair<std::uint32_t, std::uint32_t>>> naive_positions(
    std::string_view text) {
  // One entry more than there are bytes, since the end of the text is a position too.
  std::vector<std::optional<std::pair<std::uint32_t, std::uint32_t>>> positions(text.size() + 1);
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    positions[i] = std::pair{line, column};
    const auto b = static_cast<std::uint8_t>(text[i]);
    // The lead byte alone gives the length, so the text must be valid UTF-8.
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    const std::string_view ch = text.substr(i, length);
    i += length;
    // Steps over the LF while `ch` stays the CR, so the pair counts as one line break and the LF's
    // own entry stays empty.
    if (ch == "\r" && i < text.size() && text[i] == '\n') ++i;
    if (ch == "\n" || ch == "\r" || ch == "\xE2\x80\xA8" || ch == "\xE2\x80\xA9") {
      ++line;
      column = 0;
    } else {
      // A character of four bytes is a surrogate pair in UTF-16, hence two columns.
      column += length == 4 ? 2 : 1;
    }
  }
  positions[text.size()] = std::pair{line, column};
  return positions;
}

// The scans step over plain ASCII 16 bytes at a time: put each kind of stopping byte at every
// position around those blocks, on both the source and the output side.
TEST(MappingRecorder, PositionsAroundEveryStoppingByteAtEveryBlockPosition) {
  const std::string_view stops[] = {
      "\n",       "\r\n",         "\r",           "\t",           "\x01",
      "\xC3\xA9", "\xE2\x82\xAC", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xF0\x9F\x98\x80"};
  for (std::string_view stop : stops) {
    // Starts from 0 to 40 place the first stop before, on and after the edges of two 16-byte
    // blocks. The second stop lies after 40 letters in total, so it shifts only with the length of
    // the stop itself.
    for (std::size_t k = 0; k <= 40; ++k) {
      const std::string text = std::string(k, 'a') + std::string(stop) + std::string(40 - k, 'b') +
                               std::string(stop) + "c";
      const auto expected = naive_positions(text);
      const std::string trace = "stop " + std::to_string(static_cast<std::uint8_t>(stop[0])) +
                                " after " + std::to_string(k);

      MappingRecorder source_side("a.js", text);
      for (std::uint32_t offset = 0; offset <= text.size(); ++offset) {
        if (!expected[offset]) continue;
        EXPECT_EQ(source_side.source_position(offset), *expected[offset])
            << trace << " at " << offset;
      }

      // The output is the same text, with a token at every boundary (short scans) or only at
      // the end (one long scan).
      const std::string filler(text.size() + 1, 'x');
      // The filler is one ASCII line, so a source offset is also its column.
      for (bool every_boundary : {true, false}) {
        MappingRecorder output_side("a.js", filler);
        std::vector<DecodedSegment> wanted;
        std::uint32_t source_offset = 0;
        for (std::uint32_t cut = 0; cut <= text.size(); ++cut) {
          if (!expected[cut] || (!every_boundary && cut != text.size())) continue;
          output_side.add_source_mapping(std::string_view(text).substr(0, cut), source_offset);
          wanted.push_back(at(expected[cut]->first, expected[cut]->second, 0, source_offset));
          // Gives every token its own source offset. With a repeated one the recorder would merge
          // neighbouring tokens and the lists would not match.
          ++source_offset;
        }
        EXPECT_EQ(segments(output_side), wanted) << trace;
      }
    }
  }
}

}  // namespace
}  // namespace velk
