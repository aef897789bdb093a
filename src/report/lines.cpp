#include "report/lines.h"

#include <algorithm>

#include "report/width.h"

namespace velk {

Vec<ReportLine> split_excerpt_lines(const SpanExcerpt& excerpt) {
  Vec<ReportLine> lines;
  std::string_view data = excerpt.data;
  const std::size_t n = data.size();
  std::uint64_t number = excerpt.line;
  std::uint64_t column = excerpt.column;
  const std::uint64_t base = excerpt.span.offset;
  std::size_t line_start = 0;
  std::size_t text_end = 0;
  std::size_t i = 0;
  while (i < n) {
    bool ended;
    char c = data[i];
    if (c == '\n' || (c == '\r' && i + 1 < n && data[i + 1] == '\n')) {
      i += c == '\n' ? 1 : 2;
      number += 1;
      column = 0;
      ended = i == n;
    } else if (c == '\r') {
      i += 1;
      text_end = i;
      column += 1;
      ended = i == n;
    } else {
      // A run of characters without a break moves the line on in one step; only whether the
      // column is still 0 matters, not its value.
      std::size_t run = data.find_first_of("\r\n", i);
      i = run == std::string_view::npos ? n : run;
      text_end = i;
      column += 1;
      ended = false;
    }
    const bool nothing_follows = i == n;
    if (nothing_follows && !ended) number += 1;
    if (column == 0 || nothing_follows) {
      ReportLine line;
      line.text = data.substr(line_start, text_end - line_start);
      line.number = number;
      line.offset = base + line_start;
      line.length = i - line_start;
      line.at_end = ended;
      lines.push_back(line);
      line_start = i;
      text_end = i;
    }
  }
  return lines;
}

Vec<LabeledSpan> clamped_sorted_labels(const Vec<LabeledSpan>& labels, std::string_view text) {
  Vec<LabeledSpan> sorted = labels;
  const std::uint64_t size = text.size();
  for (LabeledSpan& label : sorted) {
    std::uint64_t start = std::min(label.span.offset, size);
    std::uint64_t end = start + std::min(label.span.length, size - start);
    // A bound inside a multi-byte character widens the span to the whole character, so that
    // every excerpt and every column is taken at a character boundary.
    while (start > 0 && start < size && is_utf8_continuation(text[start])) --start;
    while (end < size && end > start && is_utf8_continuation(text[end])) ++end;
    if (end < start) end = start;
    label.span = SourceSpan(start, end - start);
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const LabeledSpan& a, const LabeledSpan& b) {
    return a.span.offset < b.span.offset;
  });
  return sorted;
}

}  // namespace velk
