/*
 * Collects names, sources and tokens in a builder, freezes them into a map and writes the tokens
 * as the base64 VLQ `mappings` text. Ids returned by the builder are positions in its lists, and
 * tokens carry them to the encoder. Finishing moves the lists out, and the map then encodes its
 * tokens in one run or chunk by chunk into a single string. Chunks must be in token order, each
 * starting from the values its predecessor ended with.
 */
#include "sourcemap/source_map.h"

#include <utility>

namespace velk {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The most one token can add: a separator run is counted separately, then five VLQs of at most
// seven characters each (a 33-bit value in groups of five bits).
constexpr std::size_t kMaxTokenBytes = 35;

// Widens before subtracting, so a step backwards stays negative: 3 - 5 gives -2, not 4294967294.
inline std::int64_t difference(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
}

}  // namespace

void encode_vlq(String& out, std::int64_t d) {
  // The sign goes into the lowest bit and the magnitude above it: -1 becomes 3 and is written "D".
  std::uint64_t v =
      d >= 0 ? static_cast<std::uint64_t>(d) << 1 : (static_cast<std::uint64_t>(-d) << 1) | 1;
  // Low five bits come first, and adding 32 marks that more digits follow. For 16, v is 32: the
  // first digit is 0 + 32, "g", then v is 1, "B", giving "gB".
  while (v >= 32) {
    out.push_back(kBase64[(v & 31) + 32]);
    v >>= 5;
  }
  out.push_back(kBase64[v]);
}

void encode_mappings(const Vec<SourceMapToken>& tokens, const TokenChunk& chunk, String& out) {
  std::uint32_t prev_dst_line = chunk.prev_dst_line;
  std::uint32_t prev_dst_col = chunk.prev_dst_col;
  std::uint32_t prev_src_line = chunk.prev_src_line;
  std::uint32_t prev_src_col = chunk.prev_src_col;
  std::uint32_t prev_name_id = chunk.prev_name_id;
  std::uint32_t prev_source_id = chunk.prev_source_id;
  for (std::uint32_t i = chunk.start; i < chunk.end; ++i) {
    const SourceMapToken& token = tokens[i];
    // Each new generated line costs one ';' and restarts the column at 0; the source and name
    // values carry on across lines.
    if (token.dst_line > prev_dst_line) {
      out.append(token.dst_line - prev_dst_line, ';');
      // Tests the index in the whole list, not in the chunk, so a later chunk that continues a
      // line still begins with a comma.
      prev_dst_col = 0;
    } else if (i != 0) {
      out.push_back(',');
    }
    if (out.capacity() - out.size() < kMaxTokenBytes) out.reserve(out.size() * 2 + kMaxTokenBytes);
    encode_vlq(out, difference(token.dst_col, prev_dst_col));
    // A token without a source writes its column alone and leaves the source values untouched, so
    // the next sourced token is relative to the last sourced one. A name is written only along
    // with a source.
    if (token.has_source()) {
      encode_vlq(out, difference(token.source_id, prev_source_id));
      encode_vlq(out, difference(token.src_line, prev_src_line));
      encode_vlq(out, difference(token.src_col, prev_src_col));
      prev_source_id = token.source_id;
      prev_src_line = token.src_line;
      prev_src_col = token.src_col;
      if (token.has_name()) {
        encode_vlq(out, difference(token.name_id, prev_name_id));
        prev_name_id = token.name_id;
      }
    }
    prev_dst_line = token.dst_line;
    prev_dst_col = token.dst_col;
  }
}

std::uint32_t SourceMapBuilder::set_source_and_content(std::string_view path,
                                                       std::string_view content) {
  auto id = static_cast<std::uint32_t>(sources_.size());
  sources_.emplace_back(path);
  sources_content_.emplace_back(content);
  return id;
}

std::uint32_t SourceMapBuilder::add_name(std::string_view name) {
  auto found = names_map_.find(name);
  if (found != names_map_.end()) return found->second;
  auto id = static_cast<std::uint32_t>(names_.size());
  names_.emplace_back(name);
  // The key must view the stored text, since the caller's may not outlive the call. That text sits
  // in its own heap block, so it stays put when `names_` grows.
  names_map_.emplace(names_.back().view(), id);
  return id;
}

SourceMap SourceMapBuilder::finish() {
  SourceMap map;
  // The keys view texts owned by `names_`, so the map goes before those texts are handed over.
  names_map_ = {};
  names_.shrink_to_fit();
  sources_.shrink_to_fit();
  tokens_.shrink_to_fit();
  map.names = std::move(names_);
  map.sources = std::move(sources_);
  map.sources_content.reserve(sources_content_.size());
  for (SharedText& content : sources_content_) map.sources_content.emplace_back(std::move(content));
  sources_content_ = {};
  map.tokens = std::move(tokens_);
  map.token_chunks = std::move(token_chunks_);
  map.file = std::move(file_);
  names_ = {};
  sources_ = {};
  tokens_ = {};
  token_chunks_.reset();
  file_.reset();
  return map;
}

SourceMapRecord SourceMap::to_json_record() const {
  SourceMapRecord record;
  record.file = file;
  if (!token_chunks.has_value()) {
    if (!tokens.empty()) {
      record.mappings.reserve(tokens.size() * 12 + tokens.back().dst_line);
      TokenChunk all;
      all.end = static_cast<std::uint32_t>(tokens.size());
      encode_mappings(tokens, all, record.mappings);
    }
  } else {
    std::size_t expected = 0;
    for (const TokenChunk& chunk : *token_chunks) {
      expected += static_cast<std::size_t>(chunk.end - chunk.start) * 12 + chunk.prev_dst_line;
    }
    record.mappings.reserve(expected);
    for (const TokenChunk& chunk : *token_chunks) encode_mappings(tokens, chunk, record.mappings);
  }
  record.sources = sources;
  record.names = names;
  record.sources_content.emplace(sources_content);
  record.source_root = source_root;
  record.x_google_ignore_list = x_google_ignore_list;
  record.version = 3;
  return record;
}

}  // namespace velk
