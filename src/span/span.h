#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velk {

// A half-open byte range of the UTF-8 source text.
struct Span {
  std::uint32_t start = 0;
  std::uint32_t end = 0;

  constexpr Span() = default;
  constexpr Span(std::uint32_t s, std::uint32_t e) : start(s), end(e) {}

  constexpr std::uint32_t size() const { return end - start; }
  constexpr bool is_empty() const { return start == end; }
  constexpr bool contains(Span other) const { return start <= other.start && other.end <= end; }
  friend constexpr bool operator==(Span a, Span b) = default;
};
static_assert(sizeof(Span) == 8);

inline constexpr Span kSpanEmpty{0, 0};

constexpr Span span_union(Span a, Span b) {
  return Span(a.start < b.start ? a.start : b.start, a.end > b.end ? a.end : b.end);
}

// The bytes of `source` under `span`. The span must lie within the text and both offsets must
// fall on UTF-8 character boundaries; anything else is a bug and stops the process.
std::string_view span_text(Span span, std::string_view source);

// Strict UTF-8: no surrogate code points, no overlong forms, nothing above U+10FFFF, nothing cut
// short.
bool is_valid_utf8(std::string_view text);
bool is_ascii(std::string_view text);
// The UTF-16 form of strict UTF-8 `text`, written to `out`, which has room for text.size() units
// (no text needs more): the number of units, or nothing when `text` is not strict UTF-8.
std::optional<std::size_t> utf8_to_utf16(std::string_view text, char16_t* out);

}  // namespace velk
