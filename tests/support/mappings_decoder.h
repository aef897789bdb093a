#pragma once

// A small, independent reader of `mappings` texts for tests: turns the base64 VLQ segments back
// into absolute positions so that tests can state where each token points.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velk::testing {

struct DecodedSegment {
  std::uint32_t dst_line = 0;
  std::uint32_t dst_col = 0;
  std::optional<std::uint32_t> source;
  std::uint32_t src_line = 0;
  std::uint32_t src_col = 0;
  std::optional<std::uint32_t> name;
  friend bool operator==(const DecodedSegment&, const DecodedSegment&) = default;
};

inline int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Reads one VLQ at `i`; nothing when the text is malformed.
inline std::optional<std::int64_t> read_vlq(std::string_view text, std::size_t& i) {
  std::uint64_t value = 0;
  int shift = 0;
  while (i < text.size()) {
    int digit = base64_value(text[i++]);
    if (digit < 0) return std::nullopt;
    value |= static_cast<std::uint64_t>(digit & 31) << shift;
    shift += 5;
    if ((digit & 32) == 0) {
      std::int64_t magnitude = static_cast<std::int64_t>(value >> 1);
      return (value & 1) ? -magnitude : magnitude;
    }
  }
  return std::nullopt;
}

// Nothing when the text is not a well-formed mappings text.
inline std::optional<std::vector<DecodedSegment>> decode_mappings(std::string_view text) {
  std::vector<DecodedSegment> out;
  std::int64_t line = 0, col = 0, source = 0, src_line = 0, src_col = 0, name = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ';') {
      ++line;
      col = 0;
      ++i;
      continue;
    }
    if (text[i] == ',') {
      ++i;
      continue;
    }
    std::int64_t fields[5];
    int count = 0;
    while (i < text.size() && text[i] != ',' && text[i] != ';') {
      if (count == 5) return std::nullopt;
      auto v = read_vlq(text, i);
      if (!v) return std::nullopt;
      fields[count++] = *v;
    }
    if (count != 1 && count != 4 && count != 5) return std::nullopt;
    DecodedSegment segment;
    col += fields[0];
    segment.dst_line = static_cast<std::uint32_t>(line);
    segment.dst_col = static_cast<std::uint32_t>(col);
    if (count >= 4) {
      source += fields[1];
      src_line += fields[2];
      src_col += fields[3];
      segment.source = static_cast<std::uint32_t>(source);
      segment.src_line = static_cast<std::uint32_t>(src_line);
      segment.src_col = static_cast<std::uint32_t>(src_col);
    }
    if (count == 5) {
      name += fields[4];
      segment.name = static_cast<std::uint32_t>(name);
    }
    out.push_back(segment);
  }
  return out;
}

}  // namespace velk::testing
