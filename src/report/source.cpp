#include "report/source.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace velk {

std::optional<SpanExcerpt> read_text_span(std::string_view text, SourceSpan span,
                                          std::uint64_t before, std::uint64_t after) {
  const std::uint64_t start_offset = span.offset;
  // Saturating, so that no span can make the thresholds wrap around.
  const std::uint64_t span_end =
      span.length > UINT64_MAX - span.offset ? UINT64_MAX : span.offset + span.length;
  const std::uint64_t last_byte = span_end == 0 ? 0 : span_end - 1;
  const std::uint64_t last_byte_or_start = span.length == 0 ? start_offset : span_end - 1;

  const std::uint64_t n = text.size();
  std::uint64_t pos = 0;
  std::uint64_t line_count = 0;
  std::uint64_t first_line = 0;
  std::uint64_t column = 0;
  // The starts of the last `before` lines before the span, as a ring.
  Vec<std::uint64_t> starts;
  std::size_t oldest = 0;
  std::uint64_t line_start = 0;
  std::uint64_t after_lines = 0;
  bool past_span = false;
  bool break_seen = false;

  // Positions of the next CR and LF at or after `pos`, so that runs of plain bytes are skipped
  // in one step; a bundle's single line can be megabytes long.
  auto find_from = [&](char c, std::uint64_t from) -> std::uint64_t {
    if (from >= n) return n;
    const void* hit = std::memchr(text.data() + from, c, n - from);
    if (hit == nullptr) return n;
    return static_cast<std::uint64_t>(static_cast<const char*>(hit) - text.data());
  };
  std::uint64_t next_cr = find_from('\r', 0);
  std::uint64_t next_lf = find_from('\n', 0);
  while (pos < n) {
    char b = text[pos];
    if (b != '\r' && b != '\n') {
      if (next_cr < pos) next_cr = find_from('\r', pos);
      if (next_lf < pos) next_lf = find_from('\n', pos);
      const std::uint64_t run_end = std::min(next_cr, next_lf);
      if (pos < start_offset) column += std::min(run_end, start_offset) - pos;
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

  if (pos < last_byte) return std::nullopt;
  if (pos > n) pos = n;
  std::uint64_t start;
  if (!starts.empty()) {
    start = starts[oldest];
  } else {
    start = before == 0 ? start_offset : 0;
  }
  if (start > pos) start = pos;
  SpanExcerpt excerpt;
  excerpt.data = text.substr(start, pos - start);
  excerpt.span = SourceSpan(start, pos - start);
  excerpt.line = first_line;
  excerpt.column = before == 0 ? column : 0;
  excerpt.line_count = line_count;
  return excerpt;
}

std::optional<SpanExcerpt> NamedSource::read_span(SourceSpan span, std::uint64_t before,
                                                  std::uint64_t after) const {
  std::optional<SpanExcerpt> excerpt = read_text_span(text_, span, before, after);
  if (excerpt) {
    excerpt->name = std::string_view(name_);
    excerpt->language = language();
  }
  return excerpt;
}

NamedSourceRef NamedSourceRef::make(std::string_view name, std::string_view text) {
  void* block = heap_alloc(sizeof(NamedSource));
  return NamedSourceRef(new (block) NamedSource(name, text));
}

NamedSourceRef::NamedSourceRef(const NamedSourceRef& other) noexcept : source_(other.source_) {
  if (source_ != nullptr) source_->references_.fetch_add(1, std::memory_order_relaxed);
}

NamedSourceRef& NamedSourceRef::operator=(const NamedSourceRef& other) noexcept {
  if (this != &other) {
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
  if (source_->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    source_->~NamedSource();
    heap_free(source_);
  }
  source_ = nullptr;
}

}  // namespace velk
