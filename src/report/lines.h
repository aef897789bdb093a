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
  // Bytes at the start of `text` known to be printable ASCII, each one column wide (on a line
  // read from inside, possibly fewer than there are).
  std::uint64_t plain_bytes = 0;
};

Vec<ReportLine> split_excerpt_lines(const SpanExcerpt& excerpt);

// The mark that stands in a shown line for the text left out of it.
inline constexpr std::string_view kCutMark = "...";
// Lines up to this many bytes are shown whole.
inline constexpr std::uint64_t kWholeLineBytes = 256;
// Characters a cut line keeps on either side of each label start and end on it.
inline constexpr std::uint64_t kWindowCharacters = 64;

// What a report shows of a line. A long line (a minified bundle is one line of megabytes) is cut
// down to windows around the starts and ends of the labels on it, each stretch left out replaced
// by `kCutMark`, so that a frame's size does not depend on the length of its lines.
class ShownLine {
 public:
  ShownLine(const ReportLine& line, const Vec<LabeledSpan>& labels);

  std::string_view text() const { return is_cut_ ? std::string_view(cut_) : whole_; }
  // The byte of `text()` at which byte `k` of the line's text is shown (`k` at most the text's
  // length); a byte that was left out maps to where the text resumes after its mark.
  std::uint64_t shown_byte(std::uint64_t k) const;

 private:
  // Bytes [from, to) of the line's text, shown from byte `at` of `cut_`.
  struct Piece {
    std::uint64_t from;
    std::uint64_t to;
    std::uint64_t at;
  };

  std::string_view whole_;
  bool is_cut_ = false;
  String cut_;
  Vec<Piece> pieces_;
};

// The labels of a diagnostic, each kept inside `text` (an offset past the end moves to the end,
// a length reaching past it is cut, a bound inside a multi-byte character moves out to that
// character's edge), sorted by offset with equal offsets in their stored order.
Vec<LabeledSpan> clamped_sorted_labels(const Vec<LabeledSpan>& labels, std::string_view text);

}  // namespace velk
