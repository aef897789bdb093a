#pragma once

// Source texts that reports cut their excerpts from.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "diagnostics/diagnostic.h"

namespace velk {

// Where the lines of a text break, found once per text so that every excerpt read from it starts
// near its span instead of at the text's start (a call with many errors reads thousands).
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  // Offsets at which lines start as excerpt reads count them: 0, then the offset after every LF,
  // CR LF pair and lone CR. Never empty.
  const Vec<std::uint64_t>& starts() const { return starts_; }
  // Offset of every LF byte: the breaks at which report lines end.
  const Vec<std::uint64_t>& line_feeds() const { return line_feeds_; }
  // For each line ended by an LF (and the text's last line), where its leading run of printable
  // ASCII ends: up to there every byte is one column, so columns need not be counted.
  const Vec<std::uint64_t>& plain_ends() const { return plain_ends_; }

  // Widths of the characters in a stretch of a text: summed as a string counts them (every
  // character below 161 one column), and how many of them are control characters (below 32, 127
  // to 159), which count nothing character by character.
  struct WidthSums {
    std::uint64_t string_width = 0;
    std::uint64_t controls = 0;
  };
  // The sums over [from, to) of `text`, the text the index was built from. Both ends must lie on
  // character boundaries (a byte that does not continue a character, or the text's end). Running
  // sums kept every kilobyte, made on first use, bound the characters counted per call; a line
  // of megabytes with a label on every few bytes would otherwise be counted for each of them.
  WidthSums width_sums(std::string_view text, std::uint64_t from, std::uint64_t to) const;

 private:
  struct WidthCheckpoint {
    std::uint64_t offset;
    WidthSums sums;
  };
  WidthSums sums_before(std::string_view text, std::uint64_t to) const;

  Vec<std::uint64_t> starts_;
  Vec<std::uint64_t> line_feeds_;
  Vec<std::uint64_t> plain_ends_;
  // Made once, by whichever thread first asks.
  mutable std::once_flag width_once_;
  mutable Vec<WidthCheckpoint> width_checkpoints_;
};

// A span with its context lines, cut out of a source text.
struct SpanExcerpt {
  std::optional<std::string_view> name;
  std::optional<std::string_view> language;
  // The excerpt; a slice of the source text.
  std::string_view data;
  // Where `data` lies in the source text.
  SourceSpan span;
  // 0-based line on which `data` starts.
  std::uint64_t line = 0;
  // 0-based byte column of the span's start on its line when no lines before it were asked
  // for; 0 otherwise.
  std::uint64_t column = 0;
  // Line breaks from the start of the text up to the end of `data`.
  std::uint64_t line_count = 0;
  // The text's line index, which splitting the excerpt into lines reads.
  const LineIndex* lines = nullptr;
};

// Reads `span` of `text` with `before` lines before it and `after` lines after it; `lines` is the
// text's index and must outlive the excerpt. Fails (no value) only when the span ends more than
// one byte beyond the text. The time taken grows with the lines read, not with the offset.
std::optional<SpanExcerpt> read_text_span(std::string_view text, const LineIndex& lines,
                                          SourceSpan span, std::uint64_t before,
                                          std::uint64_t after);

// A text that excerpts can be read from.
class SourceReader {
 public:
  virtual ~SourceReader() = default;
  virtual std::optional<SpanExcerpt> read_span(SourceSpan span, std::uint64_t before,
                                               std::uint64_t after) const = 0;
  // The whole text, which renderers use to keep labels inside it.
  virtual std::string_view text() const = 0;
};

// The source text of a call with its file name; shared by every report of the call. Counted
// references with atomic counts: the last holder to let go frees it.
class NamedSource final : public SourceReader {
 public:
  std::optional<SpanExcerpt> read_span(SourceSpan span, std::uint64_t before,
                                       std::uint64_t after) const override;
  std::string_view text() const override { return text_; }
  std::string_view name() const { return name_; }
  std::optional<std::string_view> language() const {
    if (!language_) return std::nullopt;
    return std::string_view(*language_);
  }

 private:
  friend class NamedSourceRef;
  NamedSource(std::string_view name, std::string_view text)
      : text_(to_heap_string(text)), name_(to_heap_string(name)), lines_(text_) {}

  String text_;
  String name_;
  LineIndex lines_;
  std::optional<String> language_;
  mutable std::atomic<std::uint64_t> references_{1};
};

// One counted reference to a `NamedSource`.
class NamedSourceRef {
 public:
  // A new source holding copies of the name and the text; this is its first reference.
  static NamedSourceRef make(std::string_view name, std::string_view text);

  NamedSourceRef() = default;
  NamedSourceRef(const NamedSourceRef& other) noexcept;
  NamedSourceRef& operator=(const NamedSourceRef& other) noexcept;
  NamedSourceRef(NamedSourceRef&& other) noexcept : source_(other.source_) {
    other.source_ = nullptr;
  }
  NamedSourceRef& operator=(NamedSourceRef&& other) noexcept;
  ~NamedSourceRef() { release(); }

  const NamedSource* get() const { return source_; }
  const NamedSource* operator->() const { return source_; }
  const NamedSource& operator*() const { return *source_; }
  explicit operator bool() const { return source_ != nullptr; }
  std::uint64_t use_count() const {
    return source_ == nullptr ? 0 : source_->references_.load(std::memory_order_relaxed);
  }

 private:
  explicit NamedSourceRef(NamedSource* source) : source_(source) {}
  void release() noexcept;

  NamedSource* source_ = nullptr;
};

}  // namespace velk
