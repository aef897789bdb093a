#pragma once

// Version 3 source maps: the builder that collects names, sources and tokens while the code
// generator prints, the frozen map, and the record of the fields a version 3 map has, with the
// `mappings` text encoded as base64 VLQ.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "sourcemap/shared_text.h"

namespace velk {

inline constexpr std::uint32_t kNoSourceMapId = 0xFFFFFFFFu;

// One mapping. Lines count from 0; columns are UTF-16 code units.
struct SourceMapToken {
  std::uint32_t dst_line = 0;
  std::uint32_t dst_col = 0;
  std::uint32_t src_line = 0;
  std::uint32_t src_col = 0;
  std::uint32_t source_id = kNoSourceMapId;
  std::uint32_t name_id = kNoSourceMapId;

  bool has_source() const { return source_id != kNoSourceMapId; }
  bool has_name() const { return name_id != kNoSourceMapId; }
  friend bool operator==(const SourceMapToken&, const SourceMapToken&) = default;
};
static_assert(sizeof(SourceMapToken) == 24);

// A run of tokens encoded in one go, with the values the encoder continues from.
struct TokenChunk {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t prev_dst_line = 0;
  std::uint32_t prev_dst_col = 0;
  std::uint32_t prev_src_line = 0;
  std::uint32_t prev_src_col = 0;
  std::uint32_t prev_name_id = 0;
  std::uint32_t prev_source_id = 0;
};
static_assert(sizeof(TokenChunk) == 32);

// The serialisable shape of a finished map; the binding turns it into the JavaScript object.
struct SourceMapRecord {
  std::optional<SharedText> file;
  String mappings;
  Vec<SharedText> names;
  std::optional<SharedText> source_root;
  Vec<SharedText> sources;
  std::optional<Vec<std::optional<SharedText>>> sources_content;
  std::uint8_t version = 3;
  std::optional<Vec<std::uint32_t>> x_google_ignore_list;
};

struct SourceMap {
  Vec<SharedText> names;
  Vec<SharedText> sources;
  Vec<std::optional<SharedText>> sources_content;
  std::optional<SharedText> source_root;
  std::optional<Vec<TokenChunk>> token_chunks;
  std::optional<Vec<std::uint32_t>> x_google_ignore_list;
  Vec<SourceMapToken> tokens;
  std::optional<SharedText> file;

  SourceMapRecord to_json_record() const;
};

class SourceMapBuilder {
 public:
  // Adds one source with its content; equal paths are not merged.
  std::uint32_t set_source_and_content(std::string_view path, std::string_view content);
  // Equal texts share one id, numbered in order of first use.
  std::uint32_t add_name(std::string_view name);
  void add_token(std::uint32_t dst_line, std::uint32_t dst_col, std::uint32_t src_line,
                 std::uint32_t src_col, std::optional<std::uint32_t> source_id,
                 std::optional<std::uint32_t> name_id) {
    // Called once per printed token: kept inline so the recorder's call costs only the append.
    tokens_.push_back(SourceMapToken{dst_line, dst_col, src_line, src_col,
                                     source_id.value_or(kNoSourceMapId),
                                     name_id.value_or(kNoSourceMapId)});
  }
  void set_file(std::string_view file) { file_ = SharedText(file); }
  // Gives the newest token a name when it has none yet.
  void name_last_token(std::string_view name) {
    if (!tokens_.empty() && !tokens_.back().has_name()) tokens_.back().name_id = add_name(name);
  }
  void reserve_tokens(std::size_t count) { tokens_.reserve(count); }
  void set_token_chunks(Vec<TokenChunk> chunks) { token_chunks_ = std::move(chunks); }

  const Vec<SourceMapToken>& tokens() const { return tokens_; }
  const Vec<SharedText>& names() const { return names_; }

  // Freezes the builder into a map; the builder is left empty.
  SourceMap finish();

 private:
  Vec<SharedText> names_;
  Vec<SharedText> sources_;
  Vec<SharedText> sources_content_;
  Vec<SourceMapToken> tokens_;
  std::optional<Vec<TokenChunk>> token_chunks_;
  // Keys view the texts held in `names_`, so each name is stored once.
  FlatHashMap<std::string_view, std::uint32_t> names_map_;
  std::optional<SharedText> file_;
};

// Appends the base64 VLQ of a signed difference.
void encode_vlq(String& out, std::int64_t difference);

// Appends the mappings of the tokens [chunk.start, chunk.end), continuing from the chunk's
// previous values. Tokens must come in non-decreasing generated line order.
void encode_mappings(const Vec<SourceMapToken>& tokens, const TokenChunk& chunk, String& out);

}  // namespace velk
