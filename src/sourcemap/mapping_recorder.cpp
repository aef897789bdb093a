/*
 * Turns byte offsets in a source text and a growing output buffer into source map tokens. The
 * constructor scans the source once into line and column tables; after that both mapping calls end
 * in record_token, which drops repeats, looks up the source position, moves the output cursor and
 * appends to builder_. Line lookups start from cached_line_, and output scans resume at
 * scanned_len_. Calls must therefore pass the same output, only ever appended to, while source
 * offsets may come in any order.
 */
#include "sourcemap/mapping_recorder.h"

#include <algorithm>

#include "allocator/fatal.h"
#include "sourcemap/plain_run.h"

namespace velk {

namespace {

// Byte length of the UTF-8 character led by `lead`; a stray continuation byte counts as one.
inline std::uint32_t utf8_sequence_length(std::uint8_t lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Does no validation or bounds check: the caller must pass a `length` that fits in the text.
inline std::uint32_t decode_at(std::string_view text, std::size_t i, std::uint32_t length) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  switch (length) {
    case 2:
      return (static_cast<std::uint32_t>(byte(i) & 0x1F) << 6) | (byte(i + 1) & 0x3F);
    case 3:
      return (static_cast<std::uint32_t>(byte(i) & 0x0F) << 12) |
             (static_cast<std::uint32_t>(byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
    case 4:
      return (static_cast<std::uint32_t>(byte(i) & 0x07) << 18) |
             (static_cast<std::uint32_t>(byte(i + 1) & 0x3F) << 12) |
             (static_cast<std::uint32_t>(byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F);
    default:
      return byte(i);
  }
}

// A byte that may continue an identifier (every non-ASCII byte counts, to stay on the safe side).
inline bool may_continue_identifier(std::uint8_t b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '$' ||
         b == '_' || b == '\\' || b >= 0x80;
}

}  // namespace

// Every printed token passes through these steps once: inlined into the recorder's entry points.
#define VELK_SOURCEMAP_HOT inline __attribute__((always_inline))

LineTables build_line_tables(std::string_view text) {
  LineTables tables;
  const std::size_t n = text.size();
  VELK_ASSERT(n <= 0xFFFFFFFFull, "source text beyond 4 GiB");
  tables.lines.reserve(n / 32 + 1);
  tables.lines.push_back(LineInfo{0, 0});
  std::size_t i = 0;
  std::size_t line_start = 0;
  auto start_line = [&](std::size_t at) {
    line_start = at;
    tables.lines.push_back(LineInfo{static_cast<std::uint32_t>(at), 0});
  };
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  while (i < n) {
    i = skip_plain_run(bytes, i, n);
    if (i == n) break;
    auto b = bytes[i];
    if (b == '\n') {
      start_line(++i);
      continue;
    }
    if (b == '\r') {
      ++i;
      if (i < n && text[i] == '\n') ++i;
      start_line(i);
      continue;
    }
    // A plain run may stop at an ASCII byte that ends no line; stepping over it keeps the loop
    // moving.
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The line holds non-ASCII text: from here to its end every byte gets its UTF-16 column.
    VELK_ASSERT(tables.column_tables.size() < 0xFFFFFFFFull, "too many column tables");
    ColumnTable table;
    // Everything before this byte is ASCII, so its byte distance from the line start is also its
    // UTF-16 column.
    table.first_non_ascii = static_cast<std::uint32_t>(i - line_start);
    table.offset = static_cast<std::uint32_t>(tables.columns.size());
    std::uint32_t column = table.first_non_ascii;
    bool terminated = false;
    // For a line "aéb\n" the table starts at byte 1 and gets the entries 1, 1, 2, 3: both bytes of
    // "é" share a column, then come "b" and the terminator.
    while (i < n && !terminated) {
      auto c = static_cast<std::uint8_t>(text[i]);
      if (c < 0x80) {
        tables.columns.push_back(column);
        ++i;
        if (c == '\n') {
          terminated = true;
        } else if (c == '\r') {
          if (i < n && text[i] == '\n') {
            tables.columns.push_back(column + 1);
            ++i;
          }
          terminated = true;
        } else {
          ++column;
        }
        continue;
      }
      std::uint32_t length = utf8_sequence_length(c);
      // A character cut off by the end of the text is shortened to the bytes left, so neither the
      // decoding nor the entries run past the end.
      if (i + length > n) length = static_cast<std::uint32_t>(n - i);
      std::uint32_t cp = decode_at(text, i, length);
      for (std::uint32_t k = 0; k < length; ++k) tables.columns.push_back(column);
      i += length;
      if (cp == 0x2028 || cp == 0x2029) {
        terminated = true;
      } else {
        // Code points above U+FFFF take two UTF-16 units, a surrogate pair.
        column += cp > 0xFFFF ? 2 : 1;
      }
    }
    // Offsets up to and including the text size are valid, so the end of the text needs its own
    // entry.
    if (!terminated) tables.columns.push_back(column);
    table.count = static_cast<std::uint32_t>(tables.columns.size() - table.offset);
    // The complement keeps 0 free to mean "no table": index 0 is stored as 0xFFFFFFFF. This must
    // be written before start_line adds the next line, since it goes to lines.back().
    tables.lines.back().column_table = ~static_cast<std::uint32_t>(tables.column_tables.size());
    tables.column_tables.push_back(table);
    if (terminated) start_line(i);
  }
  return tables;
}

// source_text_ is only a view that later mapping calls read, so the caller's text must outlive the
// recorder.
MappingRecorder::MappingRecorder(std::string_view source_path, std::string_view source_text)
    : tables_(build_line_tables(source_text)), source_text_(source_text) {
  source_id_ = builder_.set_source_and_content(source_path, source_text);
  // Printed code holds about one token per five source bytes; reserving once saves the copies
  // of a doubling vector.
  builder_.reserve_tokens(source_text.size() / 5);
}

std::uint32_t MappingRecorder::scan_line_forward(std::uint32_t offset) const {
  const auto count = static_cast<std::uint32_t>(tables_.lines.size());
  for (std::uint32_t line = cached_line_; line + 1 < count; ++line) {
    if (tables_.lines[line + 1].start > offset) return line;
  }
  return count - 1;
}

std::uint32_t MappingRecorder::binary_search_line(std::uint32_t offset) const {
  auto after = std::upper_bound(tables_.lines.begin(), tables_.lines.end(), offset,
                                [](std::uint32_t o, const LineInfo& l) { return o < l.start; });
  return static_cast<std::uint32_t>(after - tables_.lines.begin()) - 1;
}

VELK_SOURCEMAP_HOT std::uint32_t MappingRecorder::find_line(std::uint32_t offset) {
  const auto count = static_cast<std::uint32_t>(tables_.lines.size());
  std::uint32_t line = cached_line_;
  if (offset < tables_.lines[line].start) {
    // Printing rarely moves backwards, and then mostly by a line (a closing brace of a block).
    line = (line > 0 && tables_.lines[line - 1].start <= offset) ? line - 1
                                                                 : binary_search_line(offset);
  } else if (count - line < 17) {
    line = scan_line_forward(offset);
  } else {
    // At least 16 lines follow here, so probe + 1 stays in range without a check per step.
    // Reaching the limit means a long jump, which the binary search settles.
    std::uint32_t probe = line;
    std::uint32_t limit = line + 16;
    while (probe < limit && tables_.lines[probe + 1].start <= offset) ++probe;
    line = probe < limit ? probe : binary_search_line(offset);
  }
  cached_line_ = line;
  return line;
}

std::pair<std::uint32_t, std::uint32_t> MappingRecorder::source_position(std::uint32_t offset) {
  return position_of(offset);
}

VELK_SOURCEMAP_HOT std::pair<std::uint32_t, std::uint32_t> MappingRecorder::position_of(
    std::uint32_t offset) {
  VELK_ASSERT(offset <= source_text_.size(), "source offset beyond the line table");
  std::uint32_t line = find_line(offset);
  const LineInfo& info = tables_.lines[line];
  std::uint32_t column = offset - info.start;
  if (info.column_table != 0) {
    const ColumnTable& table = tables_.column_tables[~info.column_table];
    if (column >= table.first_non_ascii) {
      std::uint32_t index = column - table.first_non_ascii;
      VELK_ASSERT(index < table.count, "source offset beyond its column table");
      // The table starts at the first non-ASCII byte. In "aéb", byte offset 3 gives index 2 and so
      // column 2.
      column = tables_.columns[table.offset + index];
    }
  }
  return {line, column};
}

VELK_SOURCEMAP_HOT void MappingRecorder::advance_generated(std::string_view output) {
  const std::size_t end = output.size();
  VELK_ASSERT(end >= scanned_len_, "output shrank while recording a source map");
  const auto* data = reinterpret_cast<const std::uint8_t*>(output.data());
  std::size_t i = scanned_len_;
  // The "\r" was counted as a line end by the previous scan, so a "\n" arriving now is skipped
  // rather than counted again.
  if (scanned_ends_with_cr_ && i < end && data[i] == '\n') ++i;
  // One pass: columns count UTF-16 units since the last terminator (continuation bytes count
  // nothing, four-byte characters two).
  std::uint32_t column = generated_column_;
  while (i < end) {
    const std::size_t stop = skip_plain_run(data, i, end);
    // Adds one column per byte, which holds only while a plain run contains neither terminators
    // nor non-ASCII bytes.
    column += static_cast<std::uint32_t>(stop - i);
    i = stop;
    if (i == end) break;
    const std::uint8_t b = data[i];
    if (b == '\n') {
      ++generated_line_;
      column = 0;
      ++i;
    } else if (b == '\r') {
      ++generated_line_;
      column = 0;
      ++i;
      if (i < end && data[i] == '\n') ++i;
    } else if (b == 0xE2 && i + 2 < end && data[i + 1] == 0x80 && (data[i + 2] | 1) == 0xA9) {
      ++generated_line_;
      column = 0;
      i += 3;
    } else {
      column += (b & 0xC0) != 0x80;
      column += b >= 0xF0;
      ++i;
    }
  }
  generated_column_ = column;
  // Without new bytes the flag must keep its value, or a "\n" printed later would count as a
  // second line end.
  if (end > scanned_len_) scanned_ends_with_cr_ = data[end - 1] == '\r';
  scanned_len_ = end;
}

VELK_SOURCEMAP_HOT void MappingRecorder::record_token(std::string_view output,
                                                      std::uint32_t source_offset,
                                                      const std::string_view* name) {
  // Returning before the scan loses nothing: scanned_len_ is unchanged, so the next recorded token
  // covers these bytes. The claim lapses by itself once the output grows.
  if (output.size() == claimed_len_) return;
  if (last_source_offset_ == source_offset) {
    if (name == nullptr) return;
    // A renamed name is never lost to the repeat rule: where the node around it mapped the same
    // offset at the same place (a parameter, a declarator) the name joins that token; where the
    // name prints elsewhere (the value of an expanded shorthand) it gets a token of its own.
    advance_generated(output);
    // The cursor must be at the end of the output before it is compared with the last token. If
    // the positions differ, the second advance below finds nothing new and changes nothing.
    const Vec<SourceMapToken>& tokens = builder_.tokens();
    if (!tokens.empty() && tokens.back().dst_line == generated_line_ &&
        tokens.back().dst_col == generated_column_) {
      builder_.name_last_token(*name);
      return;
    }
  }
  auto [src_line, src_col] = position_of(source_offset);
  advance_generated(output);
  std::optional<std::uint32_t> name_id;
  if (name != nullptr) name_id = builder_.add_name(*name);
  builder_.add_token(generated_line_, generated_column_, src_line, src_col, source_id_, name_id);
  last_source_offset_ = source_offset;
}

void MappingRecorder::add_source_mapping(std::string_view output, std::uint32_t source_offset,
                                         std::optional<std::string_view> name) {
  record_token(output, source_offset, name.has_value() ? &*name : nullptr);
}

void MappingRecorder::add_source_mapping_for_name(std::string_view output, Span span,
                                                  std::string_view printed_name,
                                                  std::string_view source_name) {
  // Most names print as the tree holds them, from the same bytes: no comparison needed then.
  const bool renamed = printed_name.data() == source_name.data()
                           ? printed_name.size() != source_name.size()
                           : printed_name != source_name;
  bool named = false;
  // The start is checked first so that the subtraction cannot wrap. A span outside the text, as
  // made-up code may have, just leaves the token unnamed.
  if (renamed && span.start <= source_text_.size() &&
      source_name.size() <= source_text_.size() - span.start &&
      source_text_.compare(span.start, source_name.size(), source_name) == 0) {
    const std::size_t after = span.start + source_name.size();
    // The match must end where the identifier ends: "foo" found at the start of "foobar" is
    // rejected because "b" continues it.
    named = after == source_text_.size() ||
            !may_continue_identifier(static_cast<std::uint8_t>(source_text_[after]));
  }
  // The position is mapped whether or not the name qualified.
  record_token(output, span.start, named ? &source_name : nullptr);
}

}  // namespace velk
