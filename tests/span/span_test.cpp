/*
 * Checks the small value types that the rest relies on: byte spans, source types worked out from
 * file names, the UTF-8 helpers and typed indexes. Bad file names and bad text give an empty
 * result, while broken preconditions on spans and indexes end the process. Those are tested with
 * death tests, which run the statement in a child process and match its error output against the
 * given pattern, so changing a message breaks them.
 */
#include "span/span.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "span/id.h"
#include "span/source_type.h"

namespace velk {
namespace {

// The arguments may come in either order: the smaller start and the larger end are taken, so
// 10..12 and 3..5 give 3..12 with the gap included.
TEST(Span, UnionCoversBothAndWhatLiesBetween) {
  EXPECT_EQ(span_union(Span(10, 12), Span(3, 5)), Span(3, 12));
  EXPECT_EQ(span_union(Span(4, 9), Span(4, 9)), Span(4, 9));
}

// The end is exclusive, so 1..3 of `hello` is `el`, and an empty span at the very end is allowed.
// Offset 1 in the first death case lies within the two bytes of `é`.
TEST(Span, TextSlicesTheSource) {
  EXPECT_EQ(span_text(Span(0, 0), "abc"), "");
  EXPECT_EQ(span_text(Span(5, 5), "hello"), "");
  EXPECT_EQ(span_text(Span(1, 3), "hello"), "el");
  EXPECT_DEATH(span_text(Span(1, 3), "\xC3\xA9!"), "character boundary");
  EXPECT_DEATH(span_text(Span(2, 9), "abc"), "out of bounds");
}

// The argument is the last extension without its dot, so `d.ts` is unknown here although a file of
// that name is recognised below.
TEST(SourceType, ExtensionsAreExactAndCaseSensitive) {
  EXPECT_EQ(source_kind_from_extension("tsx"), FileExtension::Tsx);
  EXPECT_EQ(source_kind_from_extension("TS"), std::nullopt);
  EXPECT_EQ(source_kind_from_extension("ts "), std::nullopt);
  EXPECT_EQ(source_kind_from_extension(""), std::nullopt);
  EXPECT_EQ(source_kind_from_extension("d.ts"), std::nullopt);
}

// The `.cjs` and `.cts` endings give scripts, the others modules. `styles.d.css.ts` is a
// definition although `css` stands between, but `d.ts.ts.ts` and `x.d.tsx` are not. A name with
// nothing before its dot, a dot in a directory only, and invalid UTF-8 all give no type.
TEST(SourceType, FromFileName) {
  using L = Language;
  using M = ModuleKind;
  using V = LanguageVariant;
  struct Case {
    const char* name;
    std::optional<SourceType> expected;
  };
  const std::vector<Case> cases = {
      {"a.js", SourceType{L::JavaScript, M::Module, V::Standard}},
      {"a.mjs", SourceType{L::JavaScript, M::Module, V::Standard}},
      {"a.cjs", SourceType{L::JavaScript, M::Script, V::Standard}},
      {"a.jsx", SourceType{L::JavaScript, M::Module, V::Jsx}},
      {"a.ts", SourceType{L::TypeScript, M::Module, V::Standard}},
      {"a.mts", SourceType{L::TypeScript, M::Module, V::Standard}},
      {"a.cts", SourceType{L::TypeScript, M::Script, V::Standard}},
      {"x.tsx", SourceType{L::TypeScript, M::Module, V::Jsx}},
      {"x.d.tsx", SourceType{L::TypeScript, M::Module, V::Jsx}},
      {"index.d.ts", SourceType{L::TypeScriptDefinition, M::Module, V::Standard}},
      {"dir/x.d.ts", SourceType{L::TypeScriptDefinition, M::Module, V::Standard}},
      {"styles.d.css.ts", SourceType{L::TypeScriptDefinition, M::Module, V::Standard}},
      {"d.ts", SourceType{L::TypeScriptDefinition, M::Module, V::Standard}},
      {"index.ts", SourceType{L::TypeScript, M::Module, V::Standard}},
      {"d.ts.ts.ts", SourceType{L::TypeScript, M::Module, V::Standard}},
      {"dd.ts", SourceType{L::TypeScript, M::Module, V::Standard}},
      {"types.d.mts", SourceType{L::TypeScriptDefinition, M::Module, V::Standard}},
      {"x.d.cts", SourceType{L::TypeScriptDefinition, M::Script, V::Standard}},
      {"x.json", std::nullopt},
      {"Makefile", std::nullopt},
      {".ts", std::nullopt},
      {"a.TS", std::nullopt},
      {"dir.ts/file", std::nullopt},
      {"bad\xFF.ts", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SourceType::from_file_name(c.name), c.expected) << c.name;
  }
}

// One unit per input byte is enough room, since one to three bytes become one unit and four bytes
// become two. The buffer is then cut to the count that was written, and a refused text gives no
// string at all.
std::optional<std::u16string> to_utf16(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  std::optional<std::size_t> units = utf8_to_utf16(text, out.data());
  if (!units) return std::nullopt;
  out.resize(*units);
  return out;
}

TEST(Utf8, DecodesStrictUtf8ToUtf16AndRefusesTheRest) {
  // Runs of ASCII long enough for the wide steps, broken at every offset by one character of each
  // length.
  const std::pair<std::string, std::u16string> characters[] = {
      {"\xC3\xA9", u"\u00E9"}, {"\xE4\xB8\xAD", u"\u4E2D"}, {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"}, {"\xC2\x80", u"\u0080"}};
  for (const auto& [utf8, utf16] : characters) {
    // Moves the character across the block edges. The tail length runs from 37 down to 1 and then
    // starts over, so the end of the text shifts as well and there is at least one byte after the
    // character.
    for (std::size_t at = 0; at < 40; ++at) {
      const std::string text = std::string(at, 'a') + utf8 + std::string(37 - at % 37, 'b');
      const std::u16string expected =
          std::u16string(at, u'a') + utf16 + std::u16string(37 - at % 37, u'b');
      EXPECT_EQ(to_utf16(text), expected) << at;
      EXPECT_FALSE(is_ascii(text));
      EXPECT_TRUE(is_valid_utf8(text));
    }
  }
  EXPECT_TRUE(is_ascii(std::string(100, 'z')));
  EXPECT_EQ(to_utf16(std::string(33, 'z')), std::u16string(33, u'z'));
  // Covers sequences cut short, overlong forms, a surrogate, a value above U+10FFFF, a five-byte
  // form and a lone continuation byte. The ASCII before each puts the fault beyond the first 16
  // bytes.
  const char* faulty[] = {"\xC3",         "\xC0\xAF",         "\xE0\x80\xAF",     "\xED\xA0\x80",
                          "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\x80",     "\xE4\xB8"};
  for (const char* fault : faulty) {
    const std::string text = std::string(20, 'a') + fault + std::string(20, 'b');
    EXPECT_EQ(to_utf16(text), std::nullopt) << text;
    EXPECT_FALSE(is_valid_utf8(text)) << text;
  }
}

// The raw value is the bitwise complement of the index, so 5 is stored as 4294967290 and an
// all-zero id means none. Index 4294967295 would be stored as 0 and pass for none, so it is
// refused and 4294967294 is the largest.
TEST(Ids, ComplementedStorage) {
  EXPECT_EQ(ScopeId::from_index(0).raw(), 0xFFFFFFFFu);
  EXPECT_EQ(ScopeId::from_index(5).raw(), 4294967290u);
  EXPECT_EQ(ScopeId::from_index(5).index(), 5u);
  EXPECT_TRUE(ScopeId().is_none());
  EXPECT_EQ(ScopeId().raw(), 0u);
  EXPECT_EQ(SymbolId::from_index(4294967294u).raw(), 1u);
  EXPECT_EQ(ClassId::from_index(0).index(), 0u);
  EXPECT_DEATH(SymbolId::from_index(4294967295u), "idx <= Self::MAX");
  EXPECT_DEATH(ClassId::from_index(4294967295u), "index_vec index overflow");
}

// `push` returns the id of the new element, counted from 0, and an id past the end stops the
// process.
TEST(Ids, IndexVectorPushesAndIndexes) {
  IndexVector<SymbolId, int> v;
  SymbolId a = v.push(10);
  SymbolId b = v.push(20);
  EXPECT_EQ(a.index(), 0u);
  EXPECT_EQ(b.index(), 1u);
  EXPECT_EQ(v[b], 20);
  std::vector<std::uint32_t> seen;
  // Packs id and value into one number so that order and pairing are checked together: 0 * 100 +
  // 10 and 1 * 100 + 20.
  v.for_each([&](SymbolId id, int value) { seen.push_back(id.index() * 100 + value); });
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{10, 120}));
  EXPECT_DEATH(v[SymbolId::from_index(2)], "index out of bounds");
}

}  // namespace
}  // namespace velk
