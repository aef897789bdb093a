/*
 * Checks how a span of a text is read together with its context lines, and how that excerpt is
 * split into lines. A table pins single results; then walk_read and walk_lines, plain byte-by-byte
 * models, are compared with read_text_span and split_excerpt_lines over every short text of four
 * characters. A LineIndex has to be built from the same text that is passed to the read. Excerpt
 * lines and columns count from zero here, while split lines are numbered from one. The last test
 * covers the shared ownership of a named source.
 */
#include "report/source.h"

#include <gtest/gtest.h>

#include <thread>

#include "report/lines.h"

namespace velk {
namespace {

// `data_span` is where the excerpt lies in the whole text. `line_count` is the number of breaks
// from the text's start to where reading stopped, not the lines of the excerpt: the first case
// reads three lines but counts 4.
struct ReadCase {
  const char* name;
  std::string_view text;
  SourceSpan span;
  std::uint64_t context;
  std::string_view data;
  SourceSpan data_span;
  std::uint64_t line;
  std::uint64_t column;
  std::uint64_t line_count;
};

// Without context the excerpt starts at the span itself, and `column` tells how many bytes of its
// line come before it: 3 for the "1" after a two-byte character and "=". With context it starts at
// a line's start, so the column is 0.
TEST(SourceTest, ReadSpan) {
  const ReadCase cases[] = {
      {"one line of context", "a\nb\nc\nd\n", {4, 1}, 1, "b\nc\nd\n", {2, 6}, 1, 0, 4},
      {"no context", "a\nb\nc\nd\n", {4, 1}, 0, "c", {4, 1}, 2, 0, 2},
      {"CR LF is one break", "x\r\ny", {3, 1}, 0, "y", {3, 1}, 1, 0, 1},
      {"column counts bytes", "\xC3\xA9=1", {3, 1}, 0, "1", {3, 1}, 0, 3, 0},
      {"empty text", "", {0, 0}, 0, "", {0, 0}, 0, 0, 0},
      {"empty span at the very end", "ab\n", {3, 0}, 1, "ab\n", {0, 3}, 0, 0, 1},
      {"lone CR is a break", "a\rb", {2, 1}, 0, "b", {2, 1}, 1, 0, 1},
      {"context clipped at the text's start", "ab\ncd", {0, 1}, 2, "ab\ncd", {0, 5}, 0, 0, 1},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    LineIndex lines(c.text);
    std::optional<SpanExcerpt> excerpt =
        read_text_span(c.text, lines, c.span, c.context, c.context);
    ASSERT_TRUE(excerpt.has_value());
    EXPECT_EQ(excerpt->data, c.data);
    EXPECT_EQ(excerpt->span, c.data_span);
    EXPECT_EQ(excerpt->line, c.line);
    EXPECT_EQ(excerpt->column, c.column);
    EXPECT_EQ(excerpt->line_count, c.line_count);
  }
}

// For a text of three bytes a span may end at 4 but not at 5.
TEST(SourceTest, ReadFailsOnlyMoreThanOneBytePastTheEnd) {
  const LineIndex lines("abc");
  EXPECT_TRUE(read_text_span("abc", lines, {3, 1}, 0, 0).has_value());
  EXPECT_FALSE(read_text_span("abc", lines, {3, 2}, 0, 0).has_value());
  // Offset plus length wraps around in 64 bits here, and the read still has to fail.
  EXPECT_FALSE(read_text_span("abc", lines, {UINT64_MAX, UINT64_MAX}, 1, 1).has_value());
  // A span that may be read but starts past the text still yields an excerpt inside it.
  std::optional<SpanExcerpt> edge = read_text_span("abc", lines, {4, 0}, 0, 0);
  ASSERT_TRUE(edge.has_value());
  EXPECT_TRUE(edge->data.empty());
}

// The excerpt a walk over every byte from the text's start gives, and the lines a walk over
// every character of it gives: what the indexed reader and splitter must reproduce exactly.
struct WalkedExcerpt {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  std::uint64_t line_count = 0;
};

// Goes through the text once, remembering the starts of the last `before` lines ahead of the span,
// and stops after `after` further lines behind it.
std::optional<WalkedExcerpt> walk_read(std::string_view text, SourceSpan span, std::uint64_t before,
                                       std::uint64_t after) {
  const std::uint64_t s = span.offset;
  // `e1` is the byte the walk must reach for the read to succeed, and the test for zero keeps an
  // empty span at offset 0 from underflowing. `e2` differs only for an empty span: {3, 0} gives 2
  // and 3.
  const std::uint64_t e1 = s + span.length == 0 ? 0 : s + span.length - 1;
  const std::uint64_t e2 = span.length == 0 ? s : s + span.length - 1;
  std::uint64_t pos = 0, line_count = 0, first_line = 0, column = 0, line_start = 0;
  std::uint64_t after_lines = 0;
  bool past_span = false, break_seen = false;
  std::vector<std::uint64_t> starts;  // oldest first
  while (pos < text.size()) {
    const char b = text[pos];
    if (b == '\r' || b == '\n') {
      line_count += 1;
      // Stepping onto the LF makes CR LF one break. A span starting at that LF then has the break
      // inside it, not before it.
      if (b == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') pos += 1;
      if (pos < s) {
        column = 0;
        starts.push_back(line_start);
        // Dropping the oldest start moves the excerpt's first line down by one, so `first_line`
        // always belongs to the front entry. With `before` at 0 every start is dropped at once and
        // only the count remains.
        if (starts.size() > before) {
          starts.erase(starts.begin());
          first_line += 1;
        }
      } else if (pos >= e2 && past_span) {
        column = 0;
        // The first break behind the span only ends the span's own line; each later one completes
        // a context line.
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
    } else if (pos < s) {
      column += 1;
    }
    // This comes after the break handling, so a break that is the span's last byte doesn't end the
    // span's line. With one line after, {1, 1} in "a\nb\nc" reads on through "c", while {0, 1}
    // stops after "b\n".
    if (pos >= e1) {
      past_span = true;
      if (after_lines >= after) {
        pos += 1;
        break;
      }
    }
    pos += 1;
  }
  if (pos < e1) return std::nullopt;
  pos = std::min<std::uint64_t>(pos, text.size());
  WalkedExcerpt w;
  // An empty list with context asked for means that no break precedes the span, so the excerpt
  // starts at 0.
  w.start = !starts.empty() ? starts.front() : before == 0 ? s : 0;
  // A span past the text is pulled back to its end: {4, 0} in "abc" gives an empty excerpt at 3.
  w.start = std::min(w.start, pos);
  w.end = pos;
  w.line = first_line;
  w.column = before == 0 ? column : 0;
  w.line_count = line_count;
  return w;
}

// Only LF and CR LF end a line here; a lone CR stays in the line's text, though walk_read counts
// it as a break.
std::vector<ReportLine> walk_lines(std::string_view data, std::uint64_t base,
                                   std::uint64_t number) {
  std::vector<ReportLine> lines;
  std::size_t line_start = 0, text_end = 0, i = 0;
  while (i < data.size()) {
    const char c = data[i];
    bool ended = false;
    bool broke = false;
    if (c == '\n' || (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')) {
      i += c == '\n' ? 1 : 2;
      number += 1;
      broke = true;
      ended = i == data.size();
    } else {
      i += 1;
      // Only bytes that are not part of a break move `text_end`, so "ab\r\n" has a text of 2 bytes
      // and a length of 4.
      text_end = i;
      ended = c == '\r' && i == data.size();
    }
    if (i == data.size() && !ended) number += 1;
    if (broke || i == data.size()) {
      ReportLine line{data.substr(line_start, text_end - line_start), number, base + line_start,
                      i - line_start, ended};
      // Counts the printable ASCII bytes at the line's start: 1 for "a\tb". Bytes from 0x80 up
      // stop it whether char is signed or not.
      while (line.plain_bytes < line.text.size() && line.text[line.plain_bytes] >= ' ' &&
             line.text[line.plain_bytes] < '\x7f') {
        ++line.plain_bytes;
      }
      lines.push_back(line);
      line_start = i;
      text_end = i;
    }
  }
  return lines;
}

// Every span (inside, at the edge of and past the text) over every short text of letters, tabs
// and breaks of each kind, with up to two context lines on either side.
TEST(SourceTest, IndexedReadAndSplitMatchAWalkFromTheStart) {
  const char alphabet[] = {'a', '\r', '\n', '\t'};
  std::string text;
  for (std::size_t size = 0; size <= 6; ++size) {
    std::size_t combinations = 1;
    for (std::size_t k = 0; k < size; ++k) combinations *= std::size(alphabet);
    // The base-4 digits of `code`, lowest first, pick the characters: with size 2, code 6 gives
    // "\n\r". Sizes 0 to 6 make 5461 texts.
    for (std::size_t code = 0; code < combinations; ++code) {
      text.clear();
      for (std::size_t k = 0, rest = code; k < size; ++k, rest /= std::size(alphabet)) {
        text += alphabet[rest % std::size(alphabet)];
      }
      const LineIndex lines(text);
      for (std::uint64_t offset = 0; offset <= size + 1; ++offset) {
        // Spans end at most two bytes past the text, one more than can be read, so refused reads
        // are compared too.
        for (std::uint64_t length = 0; offset + length <= size + 2; ++length) {
          for (std::uint64_t before = 0; before <= 2; ++before) {
            for (std::uint64_t after = 0; after <= 2; ++after) {
              const SourceSpan span(offset, length);
              std::optional<WalkedExcerpt> want = walk_read(text, span, before, after);
              std::optional<SpanExcerpt> got = read_text_span(text, lines, span, before, after);
              ASSERT_EQ(got.has_value(), want.has_value())
                  << testing::PrintToString(text) << " " << offset << "+" << length;
              if (!want) continue;
              ASSERT_EQ(got->span, SourceSpan(want->start, want->end - want->start))
                  << testing::PrintToString(text) << " " << offset << "+" << length << " " << before
                  << "/" << after;
              ASSERT_EQ(got->line, want->line);
              ASSERT_EQ(got->column, want->column);
              ASSERT_EQ(got->line_count, want->line_count);

              std::vector<ReportLine> want_lines = walk_lines(got->data, want->start, want->line);
              Vec<ReportLine> got_lines = split_excerpt_lines(*got);
              ASSERT_EQ(got_lines.size(), want_lines.size()) << testing::PrintToString(text);
              for (std::size_t k = 0; k < want_lines.size(); ++k) {
                EXPECT_EQ(got_lines[k].text, want_lines[k].text);
                EXPECT_EQ(got_lines[k].number, want_lines[k].number);
                EXPECT_EQ(got_lines[k].offset, want_lines[k].offset);
                EXPECT_EQ(got_lines[k].length, want_lines[k].length);
                EXPECT_EQ(got_lines[k].at_end, want_lines[k].at_end);
                // Exact for a line read from its start; a line read from inside may know of
                // fewer, never of more.
                const std::uint64_t at = got_lines[k].offset;
                // A line that starts after a lone CR takes the looser check, since the splitter
                // doesn't see that CR as a break.
                if (at == 0 || text[at - 1] == '\n') {
                  EXPECT_EQ(got_lines[k].plain_bytes, want_lines[k].plain_bytes);
                } else {
                  EXPECT_LE(got_lines[k].plain_bytes, want_lines[k].plain_bytes);
                }
              }
            }
          }
        }
      }
    }
  }
}

TEST(SourceTest, NamedSourceCarriesItsNameAndIsShared) {
  NamedSourceRef source = NamedSourceRef::make("file.ts", "let a;\n");
  std::optional<SpanExcerpt> excerpt = source->read_span({4, 1}, 0, 0);
  ASSERT_TRUE(excerpt.has_value());
  EXPECT_EQ(excerpt->name, "file.ts");
  EXPECT_FALSE(excerpt->language.has_value());
  EXPECT_EQ(excerpt->data, "a");

  NamedSourceRef copy = source;
  EXPECT_EQ(source.use_count(), 2u);
  // The thread owns its own reference and drops it there. Joining first makes sure that release is
  // done before the count is read again.
  std::thread other([held = copy]() mutable { held = NamedSourceRef(); });
  other.join();
  copy = NamedSourceRef();
  EXPECT_EQ(source.use_count(), 1u);
  EXPECT_EQ(source->text(), "let a;\n");
}

}  // namespace
}  // namespace velk
