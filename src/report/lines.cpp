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
  const Vec<std::uint64_t>& plain_ends = excerpt.lines->plain_ends();
  // `feed` is the index of the line in the text's index that the emitted line is part of.
  auto emit = [&](std::size_t feed, std::uint64_t text_end, std::uint64_t end, bool at_end) {
    ReportLine line;
    line.text = data.substr(line_start - base, text_end - line_start);
    line.number = number;
    line.offset = line_start;
    line.length = end - line_start;
    line.at_end = at_end;
    const std::uint64_t plain_end = std::min(plain_ends[feed], text_end);
    line.plain_bytes = plain_end > line_start ? plain_end - line_start : 0;
    lines.push_back(line);
    line_start = end;
  };
  // Lines end at LF only (a CR before it belongs to the break, a lone CR stays in the text), and
  // the index holds every LF, so no byte of a long line is looked at.
  const Vec<std::uint64_t>& feeds = excerpt.lines->line_feeds();
  std::size_t feed =
      static_cast<std::size_t>(std::lower_bound(feeds.begin(), feeds.end(), base) - feeds.begin());
  for (; feed < feeds.size() && feeds[feed] < data_end; ++feed) {
    const std::uint64_t lf = feeds[feed];
    const bool after_cr = lf > line_start && data[lf - 1 - base] == '\r';
    number += 1;
    emit(feed, after_cr ? lf - 1 : lf, lf + 1, lf + 1 == data_end);
  }
  if (line_start < data_end) {
    // A lone CR as the excerpt's last character ends its line; anything else leaves the line
    // open, and its number counts it.
    const bool ended = data.back() == '\r';
    if (!ended) number += 1;
    emit(feed, data_end, data_end, ended);
  }
  return lines;
}

namespace {

// The offset `count` characters before `at` (or 0), on a character boundary.
std::uint64_t characters_before(std::string_view text, std::uint64_t at, std::uint64_t count) {
  while (at > 0 && at < text.size() && is_utf8_continuation(text[at])) --at;
  for (; count > 0 && at > 0; --count) {
    --at;
    while (at > 0 && is_utf8_continuation(text[at])) --at;
  }
  return at;
}

// The offset `count` characters after `at` (or the text's end), on a character boundary.
std::uint64_t characters_after(std::string_view text, std::uint64_t at, std::uint64_t count) {
  while (at < text.size() && is_utf8_continuation(text[at])) ++at;
  for (; count > 0 && at < text.size(); --count) {
    ++at;
    while (at < text.size() && is_utf8_continuation(text[at])) ++at;
  }
  return at;
}

}  // namespace

ShownLine::ShownLine(const ReportLine& line, const Vec<LabeledSpan>& labels) : whole_(line.text) {
  const std::uint64_t size = line.text.size();
  if (size <= kWholeLineBytes) return;

  // A window around every label start and end on the line (an end inside the line's break counts
  // as the line's end); a line that holds none shows its beginning.
  struct Window {
    std::uint64_t from;
    std::uint64_t to;
  };
  Vec<Window> windows;
  auto add_window = [&](std::uint64_t at) {
    windows.push_back(Window{characters_before(line.text, at, kWindowCharacters),
                             characters_after(line.text, at, kWindowCharacters)});
  };
  const std::uint64_t line_end = line.offset + line.length;
  for (const LabeledSpan& label : labels) {
    const std::uint64_t start = label.span.offset;
    const std::uint64_t end = label.span.end();
    if (start >= line.offset && start <= line_end) add_window(std::min(start - line.offset, size));
    if (end != start && end >= line.offset && end <= line_end) {
      add_window(std::min(end - line.offset, size));
    }
  }
  if (windows.empty()) {
    windows.push_back(Window{0, characters_after(line.text, 0, 2 * kWindowCharacters)});
  }
  std::sort(windows.begin(), windows.end(),
            [](const Window& a, const Window& b) { return a.from < b.from; });

  // A stretch hardly longer than its mark is kept rather than cut.
  constexpr std::uint64_t kSmallestCut = 4 * kCutMark.size();
  Vec<Window> merged;
  for (const Window& window : windows) {
    if (!merged.empty() && window.from <= merged.back().to + kSmallestCut) {
      merged.back().to = std::max(merged.back().to, window.to);
    } else {
      merged.push_back(window);
    }
  }
  if (merged.front().from <= kSmallestCut) merged.front().from = 0;
  if (size - merged.back().to <= kSmallestCut) merged.back().to = size;
  if (merged.size() == 1 && merged.front().from == 0 && merged.front().to == size) return;

  is_cut_ = true;
  std::uint64_t shown_to = 0;
  for (const Window& window : merged) {
    if (window.from > shown_to) cut_ += kCutMark;
    pieces_.push_back(Piece{window.from, window.to, cut_.size()});
    cut_ += line.text.substr(window.from, window.to - window.from);
    shown_to = window.to;
  }
  if (shown_to < size) cut_ += kCutMark;
}

std::uint64_t ShownLine::shown_byte(std::uint64_t k) const {
  if (!is_cut_) return k;
  for (const Piece& piece : pieces_) {
    if (k < piece.from) return piece.at;
    if (k <= piece.to) return piece.at + (k - piece.from);
  }
  return cut_.size();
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
