/*
 * Indexes where a text's lines break and cuts excerpts around spans from it. A source builds its
 * index once from its own copy of the text, and each excerpt read uses that index to jump to the
 * span's line, then walks forward until the requested following lines are covered. Column widths
 * come from running sums built on the first request, so the text passed in must be the one
 * indexed. Excerpts borrow the text, name and index, so a counted reference to the source has to
 * outlive them.
 */
#include "report/source.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "report/width.h"

namespace velk {

LineIndex::LineIndex(std::string_view text) {
  const std::size_t n = text.size();
  starts_.push_back(0);
  std::size_t pos = 0;
  while (pos < n) {
    // Only break bytes stop the walk; a bundle's single line can be megabytes long.
    const void* lf = std::memchr(text.data() + pos, '\n', n - pos);
    const std::size_t lf_at = lf == nullptr ? n : static_cast<const char*>(lf) - text.data();
    // The search for a CR stops at the next LF, so whichever break comes first is handled first.
    const void* cr = std::memchr(text.data() + pos, '\r', lf_at - pos);
    if (cr != nullptr) {
      const std::size_t cr_at = static_cast<const char*>(cr) - text.data();
      // A pair is one break: "a\r\nb" gives starts 0 and 3 and a line feed at 2, while "a\rb"
      // gives starts 0 and 2 and no line feed.
      if (cr_at + 1 < n && text[cr_at + 1] == '\n') {
        line_feeds_.push_back(cr_at + 1);
        pos = cr_at + 2;
      } else {
        pos = cr_at + 1;
      }
      starts_.push_back(pos);
      continue;
    }
    if (lf_at == n) break;
    line_feeds_.push_back(lf_at);
    pos = lf_at + 1;
    starts_.push_back(pos);
  }
  plain_ends_.reserve(line_feeds_.size() + 1);
  std::uint64_t line_start = 0;
  // One more round than there are line feeds covers the last line, even when it is empty.
  // "ab\tc\nd" yields 2 and 6: the tab stops the first run, and the text's end stops the second.
  for (std::size_t k = 0; k <= line_feeds_.size(); ++k) {
    const std::uint64_t end = k < line_feeds_.size() ? line_feeds_[k] : n;
    std::uint64_t i = line_start;
    while (i < end && text[i] >= ' ' && text[i] < '\x7f') ++i;
    plain_ends_.push_back(i);
    line_start = end + 1;
  }
}

namespace {

// Adds the widths of the characters from `at` on to `sums` until the walk reaches `to`; returns
// where it stopped, the first character boundary at or after `to`.
std::uint64_t add_widths(std::string_view text, std::uint64_t at, std::uint64_t to,
                         LineIndex::WidthSums& sums) {
  while (at < to) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      sums.string_width += 1;
      if (byte < 32 || byte == 127) sums.controls += 1;
      at += 1;
      continue;
    }
    std::size_t length;
    // Malformed bytes decode as U+FFFD with length 1, so the walk moves forward on any input.
    const std::uint32_t cp = decode_char(text, at, length);
    sums.string_width += string_char_width(cp);
    if (cp >= 127 && cp < 160) sums.controls += 1;
    at += length;
  }
  return at;
}

constexpr std::uint64_t kWidthCheckpointBytes = 1024;

}  // namespace

LineIndex::WidthSums LineIndex::sums_before(std::string_view text, std::uint64_t to) const {
  std::call_once(width_once_, [&] {
    WidthSums sums;
    std::uint64_t at = 0;
    // The entry at offset 0 guarantees that the lookup below has a checkpoint at or before any
    // `to`, even in an empty text.
    width_checkpoints_.push_back(WidthCheckpoint{0, sums});
    while (at < text.size()) {
      at = add_widths(text, at, std::min<std::uint64_t>(at + kWidthCheckpointBytes, text.size()),
                      sums);
      // `at` is where the walk really stopped, which can be a few bytes past the kilobyte, so
      // resuming here never splits a character.
      width_checkpoints_.push_back(WidthCheckpoint{at, sums});
    }
  });
  // In 5000 bytes of ASCII, `to` = 3000 finds the checkpoint at 2048 and counts only the remaining
  // 952 bytes.
  const auto after = std::upper_bound(
      width_checkpoints_.begin(), width_checkpoints_.end(), to,
      [](std::uint64_t offset, const WidthCheckpoint& c) { return offset < c.offset; });
  const WidthCheckpoint& from = *(after - 1);
  WidthSums sums = from.sums;
  add_widths(text, from.offset, to, sums);
  return sums;
}

LineIndex::WidthSums LineIndex::width_sums(std::string_view text, std::uint64_t from,
                                           std::uint64_t to) const {
  // Both sums run from the text's start, so their difference covers the stretch. `from` must not
  // exceed `to`, or the unsigned subtraction wraps.
  const WidthSums end = sums_before(text, to);
  const WidthSums start = sums_before(text, from);
  return WidthSums{end.string_width - start.string_width, end.controls - start.controls};
}

std::optional<SpanExcerpt> read_text_span(std::string_view text, const LineIndex& lines,
                                          SourceSpan span, std::uint64_t before,
                                          std::uint64_t after) {
  const std::uint64_t start_offset = span.offset;
  // Saturating, so that no span can make the thresholds wrap around.
  const std::uint64_t span_end =
      span.length > UINT64_MAX - span.offset ? UINT64_MAX : span.offset + span.length;
  // An empty span at offset 5 takes byte 4 as its last byte; at offset 0 it stays at 0 rather than
  // wrapping.
  const std::uint64_t last_byte = span_end == 0 ? 0 : span_end - 1;
  const std::uint64_t last_byte_or_start = span.length == 0 ? start_offset : span_end - 1;
  const std::uint64_t n = text.size();
  const Vec<std::uint64_t>& line_starts = lines.starts();

  // The scan below walks the text from its start; every byte before the start of the line that
  // holds both the span's start and its last byte only counts lines, so the scan begins at that
  // line with what those bytes would have left: its number, and the starts of the `before`
  // lines above it.
  const std::uint64_t anchor = std::min(start_offset, last_byte);
  // The first start is 0, so the upper bound is at least one entry in and the subtraction cannot
  // underflow.
  const std::size_t first_scanned = static_cast<std::size_t>(
      std::upper_bound(line_starts.begin(), line_starts.end(), anchor) - line_starts.begin() - 1);
  std::uint64_t pos = line_starts[first_scanned];
  std::uint64_t line_count = first_scanned;
  std::uint64_t first_line = first_scanned;
  // The starts of the last `before` lines before the span, as a ring.
  Vec<std::uint64_t> starts;
  std::size_t oldest = 0;
  if (before > 0) {
    const std::size_t kept =
        static_cast<std::size_t>(std::min<std::uint64_t>(before, first_scanned));
    first_line = first_scanned - kept;
    starts.assign(line_starts.begin() + static_cast<std::ptrdiff_t>(first_line),
                  line_starts.begin() + static_cast<std::ptrdiff_t>(first_scanned));
  }
  std::uint64_t column = 0;
  std::uint64_t line_start = pos;
  std::uint64_t after_lines = 0;
  bool past_span = false;
  bool break_seen = false;

  // Where the break that ends the line holding `at` begins (the text's end on the last line).
  auto break_after = [&](std::uint64_t at) -> std::uint64_t {
    // Only valid for an `at` that is not itself a break byte. The next line's start lies just past
    // the break, so stepping back one byte, or two for CR LF, finds where it begins.
    const auto next = std::upper_bound(line_starts.begin(), line_starts.end(), at);
    if (next == line_starts.end()) return n;
    const std::uint64_t end = *next;
    return end >= 2 && text[end - 1] == '\n' && text[end - 2] == '\r' ? end - 2 : end - 1;
  };
  while (pos < n) {
    char b = text[pos];
    if (b != '\r' && b != '\n') {
      const std::uint64_t run_end = break_after(pos);
      if (pos < start_offset) column += std::min(run_end, start_offset) - pos;
      // The whole run is judged at once: with no following lines wanted, the excerpt ends right
      // after the span's last byte, otherwise the walk skips to the break.
      if (run_end - 1 >= last_byte) {
        past_span = true;
        if (after_lines >= after) {
          pos = std::max(pos, last_byte) + 1;
          break;
        }
      }
      pos = run_end;
      continue;
    }
    {
      line_count += 1;
      // Stepping onto the LF makes the pair count as one line.
      if (b == '\r' && pos + 1 < n && text[pos + 1] == '\n') pos += 1;
      if (pos < start_offset) {
        column = 0;
        if (before == 0) {
          first_line += 1;
        } else if (starts.size() < before) {
          starts.push_back(line_start);
        } else {
          starts[oldest] = line_start;
          oldest = (oldest + 1) % starts.size();
          first_line += 1;
        }
      } else if (pos >= last_byte_or_start && past_span) {
        column = 0;
        // The first break after the span only ends the span's own line, so counting starts with
        // the next. For "ab\ncd\nef", a span on "a" with `after` = 1 yields "ab\ncd\n".
        if (break_seen) {
          after_lines += 1;
        } else {
          break_seen = true;
        }
        if (after_lines >= after) {
          pos += 1;
          break;
        }
      }
      line_start = pos + 1;
    }
    if (pos >= last_byte) {
      past_span = true;
      if (after_lines >= after) {
        pos += 1;
        break;
      }
    }
    pos += 1;
  }

  // In a 5-byte text a span ending at 6 passes, and one ending at 7 fails.
  if (pos < last_byte) return std::nullopt;
  if (pos > n) pos = n;
  std::uint64_t start;
  if (!starts.empty()) {
    start = starts[oldest];
  } else {
    // Context was asked for but no line precedes the span's, so the excerpt starts with the text.
    start = before == 0 ? start_offset : 0;
  }
  // An empty span just past the end would otherwise start after `pos` and make the length wrap.
  if (start > pos) start = pos;
  SpanExcerpt excerpt;
  excerpt.data = text.substr(start, pos - start);
  excerpt.span = SourceSpan(start, pos - start);
  excerpt.line = first_line;
  excerpt.column = before == 0 ? column : 0;
  excerpt.line_count = line_count;
  excerpt.lines = &lines;
  return excerpt;
}

std::optional<SpanExcerpt> NamedSource::read_span(SourceSpan span, std::uint64_t before,
                                                  std::uint64_t after) const {
  std::optional<SpanExcerpt> excerpt = read_text_span(text_, lines_, span, before, after);
  if (excerpt) {
    excerpt->name = std::string_view(name_);
    excerpt->language = language();
  }
  return excerpt;
}

NamedSourceRef NamedSourceRef::make(std::string_view name, std::string_view text) {
  // Placement new pairs with the explicit destructor call and `heap_free` in `release`. The count
  // already starts at 1, so the private constructor adds nothing.
  void* block = heap_alloc(sizeof(NamedSource));
  return NamedSourceRef(new (block) NamedSource(name, text));
}

NamedSourceRef::NamedSourceRef(const NamedSourceRef& other) noexcept : source_(other.source_) {
  // Relaxed order suffices because `other` already keeps the source alive.
  if (source_ != nullptr) source_->references_.fetch_add(1, std::memory_order_relaxed);
}

NamedSourceRef& NamedSourceRef::operator=(const NamedSourceRef& other) noexcept {
  if (this != &other) {
    // The copy takes its reference before the old one is released, so the count cannot touch zero
    // when both sides share a source.
    NamedSourceRef copy(other);
    *this = std::move(copy);
  }
  return *this;
}

NamedSourceRef& NamedSourceRef::operator=(NamedSourceRef&& other) noexcept {
  if (this != &other) {
    release();
    source_ = other.source_;
    other.source_ = nullptr;
  }
  return *this;
}

void NamedSourceRef::release() noexcept {
  if (source_ == nullptr) return;
  // Acquire-release order makes the other holders' earlier work visible to the thread that
  // destroys the source.
  if (source_->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    source_->~NamedSource();
    heap_free(source_);
  }
  source_ = nullptr;
}

}  // namespace velk
