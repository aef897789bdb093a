#pragma once

// What the code generator keeps beside its output buffer while it builds a source map: line tables
// of the source text (byte offset to line and UTF-16 column) and a running cursor over the output,
// so that every printed token costs a table lookup and a scan of only the bytes printed since the
// previous token.
//
// Line terminators, in the source and in the output alike: "\n", "\r\n" (one terminator), a lone
// "\r", U+2028 and U+2029. A terminator belongs to the line it ends.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "data_structures/text.h"
#include "sourcemap/source_map.h"
#include "span/span.h"

namespace velk {

struct LineInfo {
  // Byte offset of the line's first byte.
  std::uint32_t start = 0;
  // The line's column table index stored as its complement; 0 when the line is ASCII to its end.
  std::uint32_t column_table = 0;
};

// UTF-16 columns of one line that holds non-ASCII text, from its first non-ASCII byte on: one
// entry per byte (terminator bytes included; the last line has one more for the end of the text).
// The entries of all tables lie in one shared array.
struct ColumnTable {
  std::uint32_t first_non_ascii = 0;
  std::uint32_t offset = 0;  // first entry in LineTables::columns
  std::uint32_t count = 0;
};

struct LineTables {
  Vec<LineInfo> lines;
  Vec<ColumnTable> column_tables;
  Vec<std::uint32_t> columns;
};

LineTables build_line_tables(std::string_view source_text);

class MappingRecorder {
 public:
  // Registers `source_path` with the whole text as the map's one source.
  MappingRecorder(std::string_view source_path, std::string_view source_text);

  // Maps the source offset to the end of `output` (everything printed so far). Consecutive calls
  // for the same offset give one token, at the first output position.
  void add_source_mapping(std::string_view output, std::uint32_t source_offset,
                          std::optional<std::string_view> name = std::nullopt);
  // The form used by the printers of bindings and references. The token is named only where the
  // identifier was renamed: `source_name` (the name the tree holds) differs from the printed text
  // and is written as such at the span's start. So a map's names are always identifiers of the
  // source, found at their segments; keys, escaped names and made-up code carry none.
  void add_source_mapping_for_name(std::string_view output, Span span,
                                   std::string_view printed_name, std::string_view source_name);
  // Claims the end of `output` for the token just recorded: until more is printed, further
  // mappings there are dropped. A call that lost its `new`, or whose callee was
  // moved in from elsewhere, maps its first byte to where the call was written, and the engine
  // reports that byte; the callee printed there would otherwise cover it.
  void claim_position(std::string_view output) { claimed_len_ = output.size(); }

  // Source line and UTF-16 column of a byte offset.
  std::pair<std::uint32_t, std::uint32_t> source_position(std::uint32_t offset);

  SourceMapBuilder& builder() { return builder_; }
  SourceMap finish() { return builder_.finish(); }
  const LineTables& line_tables() const { return tables_; }

 private:
  std::uint32_t find_line(std::uint32_t offset);
  std::pair<std::uint32_t, std::uint32_t> position_of(std::uint32_t offset);
  std::uint32_t scan_line_forward(std::uint32_t offset) const;
  std::uint32_t binary_search_line(std::uint32_t offset) const;
  void advance_generated(std::string_view output);
  // Appends the token for `source_offset` at the end of `output`; `name` may be null.
  void record_token(std::string_view output, std::uint32_t source_offset,
                    const std::string_view* name);

  LineTables tables_;
  SourceMapBuilder builder_;
  std::optional<std::uint32_t> last_source_offset_;
  std::string_view source_text_;
  std::uint64_t scanned_len_ = 0;
  std::uint32_t source_id_ = 0;
  std::uint32_t generated_line_ = 0;
  std::uint32_t generated_column_ = 0;
  std::uint32_t cached_line_ = 0;
  // Output length claimed by claim_position; all bits set when none.
  std::size_t claimed_len_ = static_cast<std::size_t>(-1);
  // The scanned output ended with "\r": a "\n" that follows belongs to the same terminator.
  bool scanned_ends_with_cr_ = false;
};

}  // namespace velk
