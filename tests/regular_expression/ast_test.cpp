/*
 * Parses short patterns and checks what can then be done with the tree: asking it for certain
 * constructs, at whatever depth, and copying it into another arena. Two independent tests cover
 * flag sets and the Unicode property name tables. Trees live in the Allocator given to parse_ok,
 * so that arena must stay alive while a test reads them. The copy test depends on scope order: the
 * target arena is declared outside the block that owns the source arena, and the copy is read
 * again after that block ends.
 */
#include "regular_expression/ast.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "regular_expression/parser.h"
#include "regular_expression/property_tables.h"
#include "regular_expression/tree_dump.h"

namespace velk::regex {
namespace {

// A failed parse is recorded with EXPECT, so the test goes on with an empty pattern and its later
// checks may fail too. The returned tree belongs to `arena`, and its group names point into
// `pattern`, so both must outlive it.
RegexPattern parse_ok(Allocator& arena, std::string_view pattern, std::string_view flags) {
  RegexParseRequest request;
  request.allocator = &arena;
  request.pattern_text = pattern;
  request.flags_text = flags;
  RegexParseResult result = parse_regex_literal(request);
  EXPECT_TRUE(result.ok()) << pattern << ": " << (result.ok() ? "" : result.error().message());
  return result.ok() ? result.value() : RegexPattern{};
}

TEST(RegExpFlags, TextListsLettersInFixedOrder) {
  RegExpFlags flags;
  for (char letter : std::string_view("yvgd")) flags.insert(RegExpFlags::from_letter(letter));
  EXPECT_EQ(flags.to_text().view(), "dgvy");
  // The four bits add up to 0xE1, which pins the numeric layout as well as the text.
  EXPECT_EQ(flags.bits, 0x20 | 0x80 | 0x01 | 0x40);
  // With all eight bits set the text has eight letters, so no bit is without a letter and the full
  // output order is fixed.
  RegExpFlags all(0xFF);
  EXPECT_EQ(all.to_text().view(), "dgimsuvy");
  EXPECT_EQ(RegExpFlags().to_text().view(), "");
  // An unknown letter gives an empty set, which is how a caller can detect it.
  EXPECT_TRUE(RegExpFlags::from_letter('x').empty());
  EXPECT_EQ((RegExpFlags::G | RegExpFlags::Y).to_text().view(), "gy");
}

struct QueryCase {
  const char* pattern;
  const char* flags;
  bool uses;
};

TEST(PatternUsesConstructs, FindsSelectedConstructsAtAnyDepth) {
  const QueryCase cases[] = {
      {"(?<n>a)", "", true},
      {"(?:x|(?=y(?<n>a)))", "", true},
      {"(?<=a)", "", true},
      {"(?<!a)", "", true},
      {"((?<!a))+", "", true},
      {"(?i:a)", "", true},
      {"(?:(?-m:a))*", "", true},
      {"\\p{L}", "u", true},
      {"[\\p{L}]", "u", true},
      {"[[\\p{L}]]", "v", true},
      {"x(?:y|z[a\\P{Lu}]+)?", "u", true},
      {"(?=a)", "", false},
      {"(?:a)", "", false},
      {"(a)", "", false},
      {"[a-z]", "", false},
      {"[\\q{abc}]", "v", false},
      {"a|b*|\\1", "", false},
  };
  // Every construct is selected here, so a false answer means that the pattern has none of them.
  ConstructQuery all{true, true, true, true};
  for (const QueryCase& c : cases) {
    Allocator arena;
    RegexPattern pattern = parse_ok(arena, c.pattern, c.flags);
    EXPECT_EQ(pattern_uses_constructs(pattern, all), c.uses) << c.pattern;
  }
}

TEST(PatternUsesConstructs, AnswersOnlyForSelectedConstructs) {
  Allocator arena;
  RegexPattern properties = parse_ok(arena, "[[\\p{L}]]\\p{L}", "v");
  // The property escape occurs both in a nested class and at top level, yet selecting everything
  // except the second field must not report it.
  EXPECT_FALSE(pattern_uses_constructs(properties, ConstructQuery{true, false, true, true}));
  EXPECT_TRUE(pattern_uses_constructs(properties, ConstructQuery{false, true, false, false}));
  RegexPattern named = parse_ok(arena, "(?<n>a)(?i:b)(?<=c)", "");
  // A default query selects nothing, so the answer is false although the pattern holds three
  // constructs that can be asked for.
  EXPECT_FALSE(pattern_uses_constructs(named, ConstructQuery{}));
  EXPECT_TRUE(pattern_uses_constructs(named, ConstructQuery{true, false, false, false}));
  EXPECT_TRUE(pattern_uses_constructs(named, ConstructQuery{false, false, true, false}));
  EXPECT_TRUE(pattern_uses_constructs(named, ConstructQuery{false, false, false, true}));
  // A lookbehind that is not asked for is still searched for what is.
  RegexPattern inside = parse_ok(arena, "(?<=(?<n>a))", "");
  EXPECT_TRUE(pattern_uses_constructs(inside, ConstructQuery{true, false, false, false}));
}

// `p` lies outside every chunk of `arena`.
bool shares_no_memory(const void* p, const Allocator& arena) {
  auto address = reinterpret_cast<const std::uint8_t*>(p);
  // The chunk list ends at the address of the sentinel `empty_chunk`, not at a null pointer.
  for (const ArenaChunk* chunk = arena.current_chunk(); chunk != &empty_chunk;
       chunk = chunk->previous) {
    // The range is half-open and spans the chunk's whole size, so unused room at its end counts as
    // arena memory too.
    if (address >= chunk->start && address < chunk->start + chunk->size) return false;
  }
  return true;
}

TEST(DeepCopy, CopyIsEqualAndIndependentOfTheSourceArena) {
  const QueryCase cases[] = {
      {"a|", "", false},
      {"^(?<year>\\d{4})-(?<m>[0-9]{2,}?)\\k<year>$|\\1\\b.", "", false},
      {"(?i-s:x)(?=a|b)(?<!c)\\cA\\x41\\0\\12[^\\b-]", "", false},
      {"[\\p{Script=Greek}--[a-z]]\\P{Lu}[\\q{ab|}&&\\q{ab}]\\p{RGI_Emoji}", "v", false},
  };
  for (const QueryCase& c : cases) {
    // The pattern text lives on the heap so that the copy's names can be checked after both the
    // text and the first arena are gone.
    std::string text = c.pattern;
    // Declared outside the inner block so that the copy's memory outlives `source`.
    Allocator target;
    RegexPattern copy;
    std::string expected;
    {
      Allocator source;
      RegexPattern original = parse_ok(source, text, c.flags);
      expected = testing::dump(original);
      copy = original.deep_copy_in(target);
      EXPECT_EQ(copy.span, original.span);
      // A size mismatch has to stop the test here, because the loop indexes both trees with the
      // same `i`.
      ASSERT_EQ(copy.body.body.size(), original.body.body.size());
      for (std::uint32_t i = 0; i < copy.body.body.size(); ++i) {
        EXPECT_EQ(copy.body.body[i].span, original.body.body[i].span);
        EXPECT_EQ(copy.body.body[i].body.size(), original.body.body[i].body.size());
        // The copy reserves exactly what it holds, with no spare capacity carried over.
        EXPECT_EQ(copy.body.body[i].body.capacity(), copy.body.body[i].body.size());
        for (std::uint32_t j = 0; j < copy.body.body[i].body.size(); ++j) {
          const Term& t = copy.body.body[i].body[j];
          EXPECT_EQ(t.span(), original.body.body[i].body[j].span());
          // For kinds other than Dot the node's address is read through `character`, whatever the
          // node really is; only the address matters.
          if (t.kind != TermKind::Dot) {
            EXPECT_TRUE(shares_no_memory(t.character, source));
          }
        }
      }
      // This has to run inside the block, while the chunks of `source` can still be walked.
      EXPECT_TRUE(shares_no_memory(copy.body.body.data(), source));
    }
    // If a copied name such as `year` still pointed into the text, the second dump would show `#`
    // characters and differ from `expected`.
    std::memset(text.data(), '#', text.size());
    EXPECT_EQ(testing::dump(copy), expected) << c.pattern;
  }
}

TEST(DeepCopy, EmptyAlternativeStaysEmpty) {
  Allocator source;
  Allocator target;
  RegexPattern copy = parse_ok(source, "a|", "").deep_copy_in(target);
  ASSERT_EQ(copy.body.body.size(), 2u);
  EXPECT_TRUE(copy.body.body[1].body.empty());
  // The empty alternative starts and ends just after the bar, at offset 2.
  EXPECT_EQ(copy.body.body[1].span, Span(2, 2));
}

TEST(PropertyTables, ExactCaseSensitiveLookups) {
  EXPECT_TRUE(is_general_category_value("Lu"));
  EXPECT_TRUE(is_general_category_value("Combining_Mark"));
  EXPECT_TRUE(is_general_category_value("punct"));
  EXPECT_FALSE(is_general_category_value("lu"));
  EXPECT_FALSE(is_general_category_value("L&"));
  for (const char* script : {"Qaac", "Qaai", "Zinh", "Zyyy", "Zzzz", "Hrkt", "Katakana_Or_Hiragana",
                             "Gara", "Gukh", "Krai", "Onao", "Sunu", "Todr", "Tutg",
                             "Tulu_Tigalari", "Kawi", "Nag_Mundari", "Latn", "Latin"}) {
    EXPECT_TRUE(is_script_value(script)) << script;
  }
  EXPECT_FALSE(is_script_value("latin"));
  EXPECT_FALSE(is_script_value("Lu"));
  for (const char* binary : {"ASCII", "AHex", "Any", "Assigned", "space", "XIDC", "XIDS",
                             "Extended_Pictographic", "RI"}) {
    EXPECT_TRUE(is_binary_property(binary)) << binary;
  }
  EXPECT_FALSE(is_binary_property("Basic_Emoji"));
  EXPECT_TRUE(is_property_of_strings("RGI_Emoji_ZWJ_Sequence"));
  EXPECT_FALSE(is_property_of_strings("Emoji"));
  EXPECT_TRUE(is_valid_property_value("scx", "Grek"));
  EXPECT_TRUE(is_valid_property_value("General_Category", "Letter"));
  // A value must belong to the property named: Greek is a script, so it is refused as a general
  // category, and Lu is refused as a script.
  EXPECT_FALSE(is_valid_property_value("gc", "Greek"));
  EXPECT_FALSE(is_valid_property_value("Script", "Lu"));
  // ASCII is a binary property and takes no value.
  EXPECT_FALSE(is_valid_property_value("ASCII", "Y"));
}

}  // namespace
}  // namespace velk::regex
