#include "report/lines.h"

#include <algorithm>

#include "report/width.h"

namespace velk {

Vec<ReportLine> split_excerpt_lines(const SpanExcerpt& excerpt) {
  Vec<ReportLine> lines;
  std::string_view data = excerpt.data;
  if (data.empty()) return lines;
  const std::uint64_t base = excerpt.span.offset;
  const std::uint64_t data_end = base + data.size();
  std::uint64_t number = excerpt.line;
  std::uint64_t line_start = base;
  auto emit = [&](std::uint64_t text_end, std::uint64_t end, bool at_end) {
    ReportLine line;
    line.text = data.substr(line_start - base, text_end - line_start);
    line.number = number;
    line.offset = line_start;
    line.length = end - line_start;
    line.at_end = at_end;
    lines.push_back(line);
    line_start = end;
  };
  // Lines end at LF only (a CR before it belongs to the break, a lone CR stays in the text), and
  // the index holds every LF, so no byte of a long line is looked at.
  const Vec<std::uint64_t>& feeds = excerpt.lines->line_feeds();
  for (auto it = std::lower_bound(feeds.begin(), feeds.end(), base);
       it != feeds.end() && *it < data_end; ++it) {
    const std::uint64_t lf = *it;
    const bool after_cr = lf > line_start && data[lf - 1 - base] == '\r';
    number += 1;
    emit(after_cr ? lf - 1 : lf, lf + 1, lf + 1 == data_end);
  }
  if (line_start < data_end) {
    // A lone CR as the excerpt's last character ends its line; anything else leaves the line
    // open, and its number counts it.
    const bool ended = data.back() == '\r';
    if (!ended) number += 1;
    emit(data_end, data_end, ended);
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
