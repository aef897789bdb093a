#include "report/source.h"

#include <gtest/gtest.h>

#include <thread>

namespace velk {
namespace {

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
    std::optional<SpanExcerpt> excerpt = read_text_span(c.text, c.span, c.context, c.context);
    ASSERT_TRUE(excerpt.has_value());
    EXPECT_EQ(excerpt->data, c.data);
    EXPECT_EQ(excerpt->span, c.data_span);
    EXPECT_EQ(excerpt->line, c.line);
    EXPECT_EQ(excerpt->column, c.column);
    EXPECT_EQ(excerpt->line_count, c.line_count);
  }
}

TEST(SourceTest, ReadFailsOnlyMoreThanOneBytePastTheEnd) {
  EXPECT_TRUE(read_text_span("abc", {3, 1}, 0, 0).has_value());
  EXPECT_FALSE(read_text_span("abc", {3, 2}, 0, 0).has_value());
  EXPECT_FALSE(read_text_span("abc", {UINT64_MAX, UINT64_MAX}, 1, 1).has_value());
  // A span that may be read but starts past the text still yields an excerpt inside it.
  std::optional<SpanExcerpt> edge = read_text_span("abc", {4, 0}, 0, 0);
  ASSERT_TRUE(edge.has_value());
  EXPECT_TRUE(edge->data.empty());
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
  std::thread other([held = copy]() mutable { held = NamedSourceRef(); });
  other.join();
  copy = NamedSourceRef();
  EXPECT_EQ(source.use_count(), 1u);
  EXPECT_EQ(source->text(), "let a;\n");
}

}  // namespace
}  // namespace velk
