#pragma once

// Source lines of an excerpt, as both report forms split them.

#include <cstdint>
#include <string_view>

#include "allocator/heap.h"
#include "diagnostics/diagnostic.h"
#include "report/source.h"

namespace velk {

struct ReportLine {
  // The line without its break (a CR not followed by LF stays in the text); a slice of the
  // source text.
  std::string_view text;
  // Line number as printed, counted from 1.
  std::uint64_t number = 0;
  // Byte offset of the line's first byte in the source text.
  std::uint64_t offset = 0;
  // Bytes of the line including its break.
  std::uint64_t length = 0;
  // The line's break (or lone CR) is the excerpt's last character.
  bool at_end = false;
};

Vec<ReportLine> split_excerpt_lines(const SpanExcerpt& excerpt);

// The labels of a diagnostic, each kept inside `text` (an offset past the end moves to the end,
// a length reaching past it is cut, a bound inside a multi-byte character moves out to that
// character's edge), sorted by offset with equal offsets in their stored order.
Vec<LabeledSpan> clamped_sorted_labels(const Vec<LabeledSpan>& labels, std::string_view text);

}  // namespace velk
