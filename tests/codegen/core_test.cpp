/*
 * Checks the lowest layer of the printer without a parser: text is pushed straight into a
 * CodeBuffer or a CodegenCore and the resulting bytes are compared. The buffer tests cover growth,
 * moves and taking the text out. The rest cover decisions that depend on what was printed last,
 * such as a space between two tokens, and the spelling of strings, numbers and bigints. A core
 * carries its output and its recorded operator from call to call, so the table tests make a new
 * one for each case. In operator tests the space is asked for first, then the text is printed,
 * then the operator is recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codegen/codegen_core.h"

namespace velk {
namespace {

// Everything except the two flags keeps its default, so the expected texts in this file also
// depend on the default settings, such as the tab used for indentation.
CodegenCore make_core(bool minify, bool single_quote = false) {
  CodegenCore core;
  CodegenSettings settings;
  settings.minify = minify;
  settings.single_quote = single_quote;
  core.install_options(std::move(settings));
  return core;
}

std::string text_of(CodegenCore& core) { return std::string(core.code().view()); }

TEST(CodeBuffer, IndentationAndGrowth) {
  CodeBuffer tabs(1, '\t');
  tabs.print_indent_bytes(3);
  EXPECT_EQ(tabs.view(), "\t\t\t");
  CodeBuffer spaces(4, ' ');
  spaces.print_byte('x');
  // The count is in levels, not bytes: nine levels of width four. The byte printed before it makes
  // the run start at an odd position.
  spaces.print_indent_bytes(9);  // 36 bytes: beyond the one wide store
  EXPECT_EQ(spaces.view(), "x" + std::string(36, ' '));
  CodeBuffer grown;
  for (int i = 0; i < 1000; ++i) grown.print_str("abc");
  EXPECT_EQ(grown.len(), 3000u);
  // Taking the text hands over all 3000 bytes and leaves the buffer empty.
  String taken = grown.take();
  EXPECT_EQ(taken.size(), 3000u);
  EXPECT_EQ(taken.substr(0, 6), "abcabc");
  EXPECT_TRUE(grown.empty());
}

TEST(CodeBuffer, ReservedBufferGrowsPastItsStepsAndMoves) {
  // The writable part is raised in steps inside the reserved capacity and beyond it; the bytes
  // and the cursor survive both, and a move.
  CodeBuffer buffer(2, ' ');
  buffer.reserve_capacity(100000);
  std::string expected;
  // Each round adds 7 + 2 + 1 = 10 bytes, so the loop writes 300000 bytes, three times the
  // reserved capacity.
  for (int i = 0; i < 30000; ++i) {
    buffer.print_str("abcdefg");
    buffer.print_indent_bytes(1);
    buffer.print_byte('\n');
    expected += "abcdefg  \n";
  }
  EXPECT_EQ(buffer.len(), expected.size());
  EXPECT_EQ(buffer.last_byte(), '\n');
  CodeBuffer moved = std::move(buffer);
  // Reading the moved-from buffer is deliberate: a move has to leave it empty, with no cursor
  // still pointing into the storage it gave away.
  EXPECT_TRUE(buffer.empty());
  moved.print_str("end");
  expected += "end";
  EXPECT_EQ(moved.view(), expected);
  String taken = moved.take();
  EXPECT_EQ(std::string_view(taken), expected);

  // The same move with only two bytes and no reservation. The next byte has to land after "ab" in
  // the new buffer.
  CodeBuffer small;
  small.print_str("ab");
  CodeBuffer small_moved = std::move(small);
  small_moved.print_byte('c');
  EXPECT_EQ(small_moved.view(), "abc");
  EXPECT_EQ(small_moved.last_byte(), 'c');
}

TEST(Primitives, SoftWhitespaceOnlyWhenNotMinifying) {
  CodegenCore pretty = make_core(false);
  pretty.set_indent(2);
  pretty.print_soft_space();
  pretty.print_soft_newline();
  // The flag holds for one call: the first print_indent writes a single space and clears it, and
  // the second writes the two tabs of level 2.
  pretty.set_print_next_indent_as_space();
  pretty.print_indent();
  pretty.print_indent();
  EXPECT_EQ(text_of(pretty), " \n \t\t");

  CodegenCore minified = make_core(true);
  minified.set_indent(2);
  minified.set_print_next_indent_as_space();
  minified.print_soft_space();
  minified.print_soft_newline();
  minified.print_indent();
  EXPECT_EQ(text_of(minified), "");
  // When minifying, print_indent returns without touching the flag, so it stays set.
  EXPECT_TRUE(minified.print_next_indent_as_space());
}

// The last byte alone cannot decide for non-ASCII text. U+1D400 and the emoji both end in the byte
// 80, yet only the first continues an identifier, so the whole code point before the cursor has to
// be decoded.
TEST(TokenSeparation, SpaceBeforeAWordOnlyAfterIdentifierCharacters) {
  struct Case {
    std::string_view before;
    bool space;
  };
  const Case cases[] = {
      {"", false},
      {"a", true},
      {"9", true},
      {"$", true},
      {"_", true},
      {"(", false},
      {"\"", false},
      {"\xC3\xA9", true},           // é continues an identifier
      {"\xE2\x80\x8C", true},       // zero-width non-joiner
      {"\xE2\x80\xA8", false},      // U+2028 does not
      {"\xF0\x9D\x90\x80", true},   // U+1D400 (mathematical bold A)
      {"\xF0\x9F\x98\x80", false},  // an emoji does not
  };
  for (const Case& c : cases) {
    CodegenCore core = make_core(true);
    core.print_str(c.before);
    core.print_space_before_identifier();
    core.print_str("x");
    EXPECT_EQ(text_of(core), std::string(c.before) + (c.space ? " x" : "x")) << c.before;
  }
}

TEST(TokenSeparation, OperatorsThatWouldFuse) {
  // Kind and code are what the core compares; the text is only printed. Codes restart in each
  // kind: 0 is "+" under Unary but "++" under Update, so a code means nothing without its kind.
  struct Step {
    OperatorKind kind;
    std::uint8_t code;
    std::string_view text;
  };
  struct Case {
    Step first;
    std::string_view between;
    Step second;
    std::string_view expected;
  };
  const Step bplus{OperatorKind::Binary, 8, "+"};
  const Step bminus{OperatorKind::Binary, 9, "-"};
  const Step bgreater{OperatorKind::Binary, 6, ">"};
  const Step bless{OperatorKind::Binary, 4, "<"};
  const Step uplus{OperatorKind::Unary, 0, "+"};
  const Step uminus{OperatorKind::Unary, 1, "-"};
  const Step unot{OperatorKind::Unary, 2, "!"};
  const Step inc{OperatorKind::Update, 0, "++"};
  const Step dec{OperatorKind::Update, 1, "--"};
  // A space appears only where the joined text would read as another token: "+" and "+" would
  // become "++", while "+-" is fine. "-->" can close an HTML-like comment, so "--" and ">" are
  // kept apart, but "++>" is not. In the case with "a" between, the recorded operator no longer
  // touches the cursor and has no effect.
  const Case cases[] = {
      {bplus, "", uplus, "+ +"},   {bminus, "", uminus, "- -"}, {bplus, "", uminus, "+-"},
      {uminus, "", uminus, "- -"}, {uplus, "", uminus, "+-"},   {uplus, "", inc, "+ ++"},
      {bminus, "", dec, "- --"},   {dec, "", bgreater, "-- >"}, {inc, "", bgreater, "++>"},
      {bplus, "a", uplus, "+a+"},  {bminus, "", bminus, "- -"},
  };
  for (const Case& c : cases) {
    CodegenCore core = make_core(true);
    core.print_space_before_operator(c.first.kind, c.first.code);
    core.print_str(c.first.text);
    core.record_operator(c.first.kind, c.first.code);
    core.print_str(c.between);
    core.print_space_before_operator(c.second.kind, c.second.code);
    core.print_str(c.second.text);
    EXPECT_EQ(text_of(core), c.expected);
  }
  // "<!--" opens an HTML-like comment: a space goes between "!" and "--".
  CodegenCore core = make_core(true);
  core.print_str("a<");
  // Both "<" and "!" are recorded, because the space before "--" is needed only when "!" itself
  // directly follows "<".
  core.record_operator(bless.kind, bless.code);
  core.print_str("!");
  core.record_operator(unot.kind, unot.code);
  core.print_space_before_operator(dec.kind, dec.code);
  core.print_str("--b");
  EXPECT_EQ(text_of(core), "a<! --b");
  // A negative number after binary "-" is spaced but records nothing.
  CodegenCore minus = make_core(true);
  minus.print_str("a-");
  minus.record_operator(bminus.kind, bminus.code);
  minus.print_minus_sign();
  minus.print_number(1);
  // This sign follows the digit 1, not a minus, so it gets no space.
  minus.print_minus_sign();
  EXPECT_EQ(text_of(minus), "a- -1-");
}

// An HTML parser ends an inline script at this text even inside a string, and "\/" means the same
// as "/" in a JavaScript string. The match ignores case, keeps the original letters and needs no
// ">" after the name. "</scrip" is one letter short and stays. The case with sixteen characters in
// front checks a match that starts further into the text.
TEST(TokenSeparation, ScriptCloseIsEscapedInAnyCase) {
  struct Case {
    std::string_view text, expected;
  };
  const Case cases[] = {
      {"</script>", "<\\/script>"},
      {"a</ScRiPt b</SCRIPT", "a<\\/ScRiPt b<\\/SCRIPT"},
      {"</scrip", "</scrip"},
      {"<<//script", "<<//script"},
      {"x</scriptx</script", "x<\\/scriptx<\\/script"},
      {"0123456789abcdef</script", "0123456789abcdef<\\/script"},
      {"", ""},
  };
  for (const Case& c : cases) {
    CodegenCore core = make_core(true);
    core.print_str_escaping_script_close(c.text);
    EXPECT_EQ(text_of(core), c.expected) << c.text;
  }
}

std::string quoted(std::string_view value, bool minify, bool allow_backtick = true,
                   bool lone_surrogates = false, bool single_quote = false) {
  CodegenCore core = make_core(minify, single_quote);
  // The two flags are passed in the opposite order to this helper's own parameters. Both are bool,
  // so swapping them would still compile.
  core.print_quoted_string(value, lone_surrogates, allow_backtick);
  return text_of(core);
}

// Each quote is priced by the escapes it would need, and the lowest count wins. On a tie the
// backtick comes first if allowed, and double beats single. For "``'\"\"\"" the counts are 2 for
// backtick, 1 for single and 3 for double. A newline is free inside backticks but costs an escape
// in the others, while "${" costs one only inside backticks, so "\n${" ties at one and takes
// backticks.
TEST(StringLiterals, QuoteChoiceWhenMinifying) {
  struct Case {
    std::string_view value;
    bool allow_backtick;
    std::string_view expected;
  };
  const Case cases[] = {
      {"abc", true, "`abc`"},
      {"abc", false, "\"abc\""},
      {"a\"b", true, "`a\"b`"},  // single and backtick tie: the backtick wins
      {"a\"b", false, "'a\"b'"},
      {"a'b\"c", true, "`a'b\"c`"},
      {"`'\"\"", true, "`\\`'\"\"`"},        // single and backtick tie at one escape
      {"``'\"\"\"", true, "'``\\'\"\"\"'"},  // single wins with one escape
      {"a'b", false, "\"a'b\""},
      {"a\nb", true, "`a\nb`"},
      {"a\nb", false, "\"a\\nb\""},
      {"${x}", false, "\"${x}\""},
      {"${x}'", true, "\"${x}'\""},
      {"a${b}`", true, "\"a${b}`\""},
      {"$a", true, "`$a`"},
      {"\n${", true, "`\n\\${`"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quoted(c.value, true, c.allow_backtick), c.expected) << c.value;
  }
}

TEST(StringLiterals, Escapes) {
  struct Case {
    std::string_view value;
    std::string_view expected;
  };
  using namespace std::string_view_literals;
  // The split literals matter to the C++ compiler: "\0" next to "1" would otherwise be read as one
  // octal escape, and a hex escape would swallow a following "b" or "d". The sv suffix keeps the
  // NUL, at which a plain char pointer would end. The printer faces the same problem: NUL prints
  // as \0, but as \x00 before a digit.
  const Case cases[] = {
      {"\0"
       "1"sv,
       "\"\\x001\""},
      {"a\0"sv, "\"a\\0\""},
      {"\x07\x08\x0B\x0C\r\x1B\\", "\"\\x07\\b\\v\\f\\r\\x1B\\\\\""},
      {"\t\x01", "\"\t\x01\""},
      {"</script>", "\"<\\/script>\""},
      {"</scrip", "\"</scrip\""},
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "\"a\\u2028b\\u2029\""},
      {"\xC2\xA0", "\"\\xA0\""},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {"\xEF\xBF\xBD"
       "d800",
       "\"\xEF\xBF\xBD"
       "d800\""},  // no lone surrogates: stands for itself
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quoted(c.value, false, false), c.expected) << c.value;
  }
}

// With the flag on, U+FFFD followed by four hex digits is a marker for one code unit, and "fffd"
// stands for a real U+FFFD. Exactly four digits are read: in the first case the "b" after d800 is
// a hex digit too, but stays as text.
TEST(StringLiterals, LoneSurrogateMarkers) {
  EXPECT_EQ(quoted("a\xEF\xBF\xBD"
                   "d800b",
                   false, false, true),
            "\"a\\ud800b\"");
  EXPECT_EQ(quoted("\xEF\xBF\xBD"
                   "fffd",
                   false, false, true),
            "\"\xEF\xBF\xBD\"");
  EXPECT_EQ(quoted("\xEF\xBF\xBD"
                   "dc00\xEF\xBF\xBD"
                   "fffd",
                   true, true, true),
            "`\\udc00\xEF\xBF\xBD`");
}

// Here the quote comes from the settings and no escapes are counted. The first value holds a
// double quote that is escaped, although single quotes would need one escape as well, and
// backticks are not used even though the helper allows them by default.
TEST(StringLiterals, DefaultQuoteWhenNotMinifying) {
  EXPECT_EQ(quoted("a\"b'c`d", false), "\"a\\\"b'c`d\"");
  EXPECT_EQ(quoted("a\"b'c", false, true, false, true), "'a\"b\\'c'");
  EXPECT_EQ(quoted("a\nb", false), "\"a\\nb\"");
  EXPECT_EQ(quoted("${", false), "\"${\"");
}

std::string printed_number(double value) {
  CodegenCore core = make_core(true);
  core.print_number(value);
  return text_of(core);
}

// An exponent is used where it saves characters: 1000 becomes 1e3, but 100 stays because 1e2 is no
// shorter. The leading zero of a fraction is dropped, and a mantissa is written without a point,
// so 1.5e300 becomes 15e299. For 0.001 the two forms tie at four characters and the decimal one is
// kept.
TEST(Numbers, ShortestPrintedForms) {
  struct Case {
    double value;
    std::string_view text;
  };
  const Case cases[] = {
      {0, "0"},
      {5, "5"},
      {10, "10"},
      {99, "99"},
      {100, "100"},
      {999, "999"},
      {999.5, "999.5"},
      {1000, "1e3"},
      {1001, "1001"},
      {123456789, "123456789"},
      {0.5, ".5"},
      {0.001, ".001"},
      {0.000001, "1e-6"},
      {0.0000012, "12e-7"},
      {0.000123, "123e-6"},
      {1.5e-7, "15e-8"},
      {1e21, "1e21"},
      {1.5e300, "15e299"},
      {1e12, "0xe8d4a51000"},
      {4294967295.0, "4294967295"},
      {1e100, "1e100"},
      {123.456, "123.456"},
      {1.7976931348623157e308, "17976931348623157e292"},
      {1e-100, "1e-100"},
      {3e30, "3e30"},
      {65536000, "65536e3"},
      {255, "255"},
      {256000, "256e3"},
  };
  for (const Case& c : cases) EXPECT_EQ(printed_number(c.value), c.text) << c.text;
}

// The text comes in without its "n" suffix, which the printer adds. A negative value is a unary
// expression, so it needs parentheses where the context binds as tightly as a prefix operator, but
// not at the lowest precedence.
TEST(Numbers, BigIntTexts) {
  CodegenCore core = make_core(false);
  core.print_bigint_text("123", Precedence::Lowest);
  core.print_str(",");
  core.print_bigint_text("-5", Precedence::Lowest);
  core.print_str(",");
  core.print_bigint_text("-5", Precedence::Prefix);
  EXPECT_EQ(text_of(core), "123n,-5n,(-5n)");
}

}  // namespace
}  // namespace velk
