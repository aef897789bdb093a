/*
 * Runs patterns through the parser and compares the outcome with an expected text dump of the
 * tree, or with the message and label span of the first error. Two parameterized tests hold the
 * checking code, and the tables below them supply rows grouped by grammar mode or by kind of
 * error. The remaining tests cover what a row can't express: offsets inside a tree, errors with
 * two labels, help text, parsing from a syntax tree literal, and limits on nesting and length.
 * Trees live in the arena passed to the parse, so each test declares its arena before the result.
 */
#include "regular_expression/parser.h"

#include <gtest/gtest.h>

#include <string>

#include "ast/regexp_literal_pattern.h"
#include "regular_expression/tree_dump.h"

namespace velk::regex {
namespace {

using testing::dump;

// By default the pattern starts at 0 and the flags at 100, so the span of an error shows which of
// the two texts it lies in. The result borrows both the arena and the pattern text.
RegexParseResult parse(Allocator& arena, std::string_view pattern, std::string_view flags,
                       std::uint32_t pattern_offset = 0, std::uint32_t flags_offset = 100) {
  RegexParseRequest request;
  request.allocator = &arena;
  request.pattern_text = pattern;
  request.flags_text = flags;
  request.pattern_offset = pattern_offset;
  request.flags_offset = flags_offset;
  return parse_regex_literal(request);
}

struct ValidCase {
  const char* pattern;
  const char* flags;
  const char* tree;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the parameter in
// a failure; otherwise it would print the struct's raw bytes.
void PrintTo(const ValidCase& c, std::ostream* os) { *os << "/" << c.pattern << "/" << c.flags; }

class ValidPattern : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidPattern, ParsesToTree) {
  Allocator arena;
  RegexParseResult result = parse(arena, GetParam().pattern, GetParam().flags);
  // ASSERT rather than EXPECT, since the next line reads value(), which a failed result doesn't
  // have.
  ASSERT_TRUE(result.ok()) << result.error().message();
  EXPECT_EQ(dump(result.value()), GetParam().tree);
}

// Without the u and v flags: the web-compatibility grammar, UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    AnnexB, ValidPattern,
    ::testing::Values(
        ValidCase{"", "", "(?: )"}, ValidCase{"a|", "", "'a' |"}, ValidCase{"|", "", " |"},
        ValidCase{"ab|c", "g", "'a' 'b' | 'c'"}, ValidCase{"^a$\\b\\B.", "", "^ 'a' $ \\b \\B ."},
        ValidCase{"a*b+c?d{2}e{2,}f{2,3}g*?", "",
                  "'a'{0,inf} 'b'{1,inf} 'c'{0,1} 'd'{2,2} 'e'{2,inf} 'f'{2,3} 'g'{0,inf}?"},
        ValidCase{"a{9007199254740991}", "", "'a'{9007199254740991,9007199254740991}"},
        ValidCase{"a{,5}", "", "'a' '{' ',' '5' '}'"}, ValidCase{"a{", "", "'a' '{'"},
        ValidCase{"]}{", "", "']' '}' '{'"}, ValidCase{"\\8", "", "Identity(56)"},
        ValidCase{"\\477", "", "Octal2(39) '7'"}, ValidCase{"\\377", "", "Octal3(255)"},
        ValidCase{"\\08", "", "Octal1(0) '8'"}, ValidCase{"\\0", "", "Null(0)"},
        ValidCase{"\\x4g", "", "Identity(120) '4' 'g'"}, ValidCase{"\\x41", "", "Hex(65)"},
        ValidCase{"\\cA", "", "ControlLetter(1)"}, ValidCase{"[\\cA]", "", "[U ControlLetter(1)]"},
        ValidCase{"[\\c1]", "", "[U '\\' 'c' '1']"}, ValidCase{"\\c1", "", "'\\' 'c' '1'"},
        ValidCase{"\\1", "", "Octal1(1)"}, ValidCase{"(a)\\1", "", "( 'a') \\1"},
        ValidCase{"\\2(a)", "", "Octal1(2) ( 'a')"},
        ValidCase{"(a)\\01", "", "( 'a') Octal2(1)"}, ValidCase{"\\k", "", "Identity(107)"},
        ValidCase{"\\p{L}", "", "Identity(112) '{' 'L' '}'"},
        ValidCase{"\\u{41}", "", "Identity(117){41,41}"},
        ValidCase{"\\uD83D\\uDE00", "", "Unicode(55357) Unicode(56832)"},
        ValidCase{"\xF0\x9F\x98\x80*", "", "U+D83D U+DE00{0,inf}"},
        ValidCase{"(?=a)*(?!b)", "", "(?= 'a'){0,inf} (?! 'b')"},
        ValidCase{"(?<=a)(?<!b)", "", "(?<= 'a') (?<! 'b')"},
        ValidCase{"[a-c-e]", "", "[U 'a'-'c' '-' 'e']"}, ValidCase{"[a-]", "", "[U 'a' '-']"},
        ValidCase{"[-a]", "", "[U '-' 'a']"}, ValidCase{"[a-z\\d]", "", "[U 'a'-'z' \\d]"},
        ValidCase{"[\\d-z]", "", "[U \\d '-' 'z']"},
        ValidCase{"[^\\b\\-]", "", "[^U Single(8) Identity(45)]"}, ValidCase{"[]", "", "[U]"},
        ValidCase{"[^]", "", "[^U]"},
        ValidCase{"(?:a)(?i:b)(?-s:c)(?im-s:d)", "", "(?: 'a') (?i: 'b') (?-s: 'c') (?im-s: 'd')"},
        ValidCase{"(?<a>x)\\k<a>", "", "(<a> 'x') \\k<a>"},
        ValidCase{"(?<a>x)|(?<a>y)", "", "(<a> 'x') | (<a> 'y')"},
        ValidCase{"(?<a>x)(?:|(?<a>y))", "", "(<a> 'x') (?:  | (<a> 'y'))"},
        ValidCase{"(?<\\u0061>x)", "", "(<\\u0061> 'x')"},
        ValidCase{"(?<$_\xE2\x80\x8C>x)", "", "(<$_\xE2\x80\x8C> 'x')"},
        ValidCase{"(?<\xF0\x9D\x92\x9C>x)", "", "(<\xF0\x9D\x92\x9C> 'x')"},
        ValidCase{"\\f\\n\\r\\t\\v", "", "Single(12) Single(10) Single(13) Single(9) Single(11)"},
        ValidCase{"\\d\\D\\s\\S\\w\\W", "", "\\d \\D \\s \\S \\w \\W"}));

INSTANTIATE_TEST_SUITE_P(
    Unicode, ValidPattern,
    ::testing::Values(
        ValidCase{"\\u{41}\\u{0000000041}\\u{10FFFF}", "u",
                  "Unicode(65) Unicode(65) Unicode(1114111)"},
        ValidCase{"\\uD83D\\uDE00", "u", "Unicode(128512)"},
        ValidCase{"\\uD83Dx", "u", "Unicode(55357) 'x'"},
        ValidCase{"\\uDE00", "u", "Unicode(56832)"},
        ValidCase{"\xF0\x9F\x98\x80*", "u", "U+1F600{0,inf}"},
        ValidCase{"\\/\\.\\$", "gu", "Identity(47) Identity(46) Identity(36)"},
        ValidCase{"(a)\\1", "u", "( 'a') \\1"}, ValidCase{"\\k<a>(?<a>.)", "u", "\\k<a> (<a> .)"},
        ValidCase{"[\\-a-c\\u{61}]", "u", "[U Single(45) 'a'-'c' Unicode(97)]"},
        ValidCase{"\\p{L}\\P{Lu}", "u", "\\p{General_Category=L} \\P{General_Category=Lu}"},
        ValidCase{"\\p{Script=Greek}\\p{scx=Grek}\\p{gc=Lu}", "u",
                  "\\p{Script=Greek} \\p{scx=Grek} \\p{gc=Lu}"},
        ValidCase{"\\p{ASCII}\\p{Any}[\\p{Alpha}]", "u", "\\p{ASCII} \\p{Any} [U \\p{Alpha}]"},
        ValidCase{"\\p{Script_Extensions=Todhri}", "u", "\\p{Script_Extensions=Todhri}"},
        ValidCase{"(?i:a)", "u", "(?i: 'a')"}, ValidCase{"(?<=a)", "u", "(?<= 'a')"},
        ValidCase{"]", "", "']'"}));

// With the v flag: class set expressions.
INSTANTIATE_TEST_SUITE_P(
    UnicodeSets, ValidPattern,
    ::testing::Values(ValidCase{"[a-z]", "v", "[U 'a'-'z']"}, ValidCase{"[]", "v", "[U]"},
                      ValidCase{"[[a-z]--b]", "v", "[S [U 'a'-'z'] 'b']"},
                      ValidCase{"[\\w&&\\d&&[0-4]]", "v", "[I \\w \\d [U '0'-'4']]"},
                      ValidCase{"[\\q{a|bc}]", "v", "[U \\q{'a'|'b' 'c'}*]*"},
                      ValidCase{"[\\q{a|b}]", "v", "[U \\q{'a'|'b'}]"},
                      ValidCase{"[\\q{}]", "v", "[U \\q{}*]*"},
                      ValidCase{"[\\p{RGI_Emoji}--\\q{x}]", "v", "[S \\p{RGI_Emoji}* \\q{'x'}]*"},
                      ValidCase{"[\\p{RGI_Emoji}&&a]", "v", "[I \\p{RGI_Emoji}* 'a']"},
                      ValidCase{"\\p{Basic_Emoji}", "v", "\\p{Basic_Emoji}*"},
                      ValidCase{"[^[^a]]", "v", "[^U [^U 'a']]"},
                      ValidCase{"[\\-\\&\\b]", "v", "[U Identity(45) Identity(38) Single(8)]"},
                      ValidCase{"[a&b]", "v", "[U 'a' '&' 'b']"},
                      ValidCase{"[ab-c]", "v", "[U 'a' 'b'-'c']"}));

struct InvalidCase {
  const char* pattern;
  const char* flags;
  // Written without the prefix `Invalid regular expression: `, which the test puts in front.
  const char* message;
  std::uint32_t start;
  // Exclusive end. A row with equal start and end expects an empty span, which marks a position
  // rather than text.
  std::uint32_t end;
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << "/" << c.pattern << "/" << c.flags; }

class InvalidPattern : public ::testing::TestWithParam<InvalidCase> {};

// The spans are pattern offsets (the pattern offset of these parses is 0); flag errors are at
// flags offset 100.
TEST_P(InvalidPattern, ReportsFirstError) {
  Allocator arena;
  RegexParseResult result = parse(arena, GetParam().pattern, GetParam().flags);
  // Stops before error() is read from a successful result; the dump shows what was parsed instead.
  ASSERT_FALSE(result.ok()) << dump(result.value());
  const VelkDiagnostic& error = result.error();
  EXPECT_EQ(error.message(), std::string("Invalid regular expression: ") + GetParam().message);
  EXPECT_EQ(error.stored_severity(), Severity::Error);
  EXPECT_FALSE(error.inner().code.is_present());
  const Vec<LabeledSpan>* labels = error.label_list();
  // The label list is a pointer that can be null, so it is checked before the dereferences below.
  ASSERT_NE(labels, nullptr);
  ASSERT_EQ(labels->size(), 1u);
  // SourceSpan takes an offset and a length, while Span in the tree takes a start and an end. For
  // `a{2,1}` the row's 1 and 6 become SourceSpan(1, 5).
  EXPECT_EQ((*labels)[0].span, SourceSpan(GetParam().start, GetParam().end - GetParam().start));
  EXPECT_FALSE((*labels)[0].label.has_value());
  // Even an only label is not marked as primary.
  EXPECT_FALSE((*labels)[0].primary);
}

// Spans count bytes from 100: the two-byte character after `g` covers 101 to 103. For `u` with `v`
// the label falls on whichever comes second, so both orders give the same span, and a repeated `u`
// is reported as a duplicate rather than as a bad combination.
INSTANTIATE_TEST_SUITE_P(
    Flags, InvalidPattern,
    ::testing::Values(
        InvalidCase{"a", "gg", "Duplicated flag: `g` found", 101, 102},
        InvalidCase{"a", "x", "Unknown flag: `x` found", 100, 101},
        InvalidCase{"a", "g\xC3\xA9", "Unknown flag: `\xC3\xA9` found", 101, 103},
        InvalidCase{"a", "uv", "Invalid unicode flags combination `u` and `v`", 101, 102},
        InvalidCase{"a", "vu", "Invalid unicode flags combination `u` and `v`", 101, 102},
        InvalidCase{"a", "uu", "Duplicated flag: `u` found", 101, 102}));

// Two limits apply to numbers. 9007199254740992 is one more than the largest count accepted, and
// its error covers the whole braces. Twenty nines fail earlier, while the digits are read:
// nineteen still fit in 64 bits, so the span ends after the nineteenth, from 2 to 21. Without u a
// lookahead may be quantified but a lookbehind may not. `(?i:a)\1` fails under u because a
// modifier group doesn't capture, which leaves `\1` without a group.
INSTANTIATE_TEST_SUITE_P(
    Structure, InvalidPattern,
    ::testing::Values(
        InvalidCase{"a)", "", "Could not parse the entire pattern", 1, 1},
        InvalidCase{"(a", "", "Unterminated capturing group", 0, 2},
        InvalidCase{"(?:a", "", "Unterminated ignore group", 0, 4},
        InvalidCase{"(?=a", "", "Unterminated lookaround assertion", 0, 4},
        InvalidCase{"a{2,1}", "", "Numbers out of order in braced quantifier", 1, 6},
        InvalidCase{"a{9007199254740992}", "", "Number is too large in braced quantifier", 1, 19},
        InvalidCase{"a{1,9007199254740992}", "", "Number is too large in braced quantifier", 1, 21},
        InvalidCase{"a{99999999999999999999}", "", "Number is too large in decimal digits", 2, 21},
        InvalidCase{"*a", "", "Invalid braced quantifier", 0, 1},
        InvalidCase{"a|{1}", "", "Invalid braced quantifier", 2, 5},
        InvalidCase{"(?<=a)*", "", "Invalid braced quantifier", 6, 7},
        InvalidCase{"a\\", "", "Invalid extended atom escape", 1, 2},
        InvalidCase{"*", "u", "Lone quantifier found, expected with `Atom`", 0, 1},
        InvalidCase{"(?=a)*", "u", "Lone quantifier found, expected with `Atom`", 5, 6},
        InvalidCase{"a{,5}", "u", "Could not parse the entire pattern", 1, 1},
        InvalidCase{"]", "u", "Could not parse the entire pattern", 0, 0},
        InvalidCase{"\\-", "u", "Could not parse the entire pattern", 1, 1},
        InvalidCase{"\\a", "u", "Could not parse the entire pattern", 1, 1},
        InvalidCase{"(a)\\2", "u", "Invalid indexed reference", 3, 5},
        InvalidCase{"(?i:a)\\1", "u", "Invalid indexed reference", 6, 8},
        InvalidCase{"(a)\\01", "u", "Could not parse the entire pattern", 4, 4},
        InvalidCase{"\\99999999999999999999", "", "Number is too large in decimal digits", 1, 20},
        InvalidCase{"(?ii:a)", "", "Invalid modifiers", 2, 4},
        InvalidCase{"(?i-i:a)", "", "Invalid modifiers", 2, 5},
        InvalidCase{"(?-:a)", "", "Invalid modifiers", 2, 3},
        InvalidCase{"(?x:a)", "", "Unknown modifiers", 2, 2},
        InvalidCase{"(?i)", "", "Unknown modifiers", 2, 3},
        InvalidCase{"(?m", "", "Unknown modifiers", 2, 3}));

INSTANTIATE_TEST_SUITE_P(
    Names, InvalidPattern,
    ::testing::Values(InvalidCase{"(?<>a)", "", "Unterminated capturing group name", 2, 3},
                      InvalidCase{"(?<a", "", "Unterminated capturing group name", 2, 4},
                      InvalidCase{"(?<", "", "Unterminated capturing group name", 2, 3},
                      InvalidCase{"(?<1a>x)", "", "Unterminated capturing group name", 2, 3},
                      InvalidCase{"(?<a-b>x)", "", "Unterminated capturing group name", 2, 4},
                      InvalidCase{"(?<\\u0031>x)", "", "Invalid unicode escape sequence", 3, 9},
                      InvalidCase{"(?<a\\u002D>x)", "", "Invalid unicode escape sequence", 4, 10},
                      InvalidCase{"(?<a\\u{2D}>x)", "u", "Invalid unicode escape sequence", 4, 10},
                      InvalidCase{"(?<\xF0\x9F\x98\x80>x)", "", "Invalid surrogate pair", 3, 7},
                      InvalidCase{"(?<a>x)\\k<b>", "", "Group specifier is empty", 7, 12},
                      InvalidCase{"(?<a>x)\\k", "", "Invalid named reference", 7, 9},
                      InvalidCase{"\\k", "u", "Invalid named reference", 0, 2},
                      InvalidCase{"\\k<a", "u", "Unterminated capturing group name", 2, 4}));

// Nine hex digits overflow 32 bits at the ninth, so that span covers just the first eight, from 3
// to 11. Property names are case-sensitive, which is why `lu` fails. RGI_Emoji needs the v flag,
// and even then it can't be negated, because a complement of strings isn't allowed; that error
// covers the whole escape.
INSTANTIATE_TEST_SUITE_P(
    Escapes, InvalidPattern,
    ::testing::Values(
        InvalidCase{"\\u{110000}", "u", "Invalid unicode escape sequence", 1, 2},
        InvalidCase{"\\u12", "u", "Invalid unicode escape sequence", 1, 2},
        InvalidCase{"\\u{FFFFFFFFF}", "u", "Number is too large in hex digits", 3, 11},
        InvalidCase{"\\p{Script=Foo}", "u", "Invalid unicode property name", 10, 13},
        InvalidCase{"\\p{Foo}", "u", "Invalid unicode property name and/or value", 3, 6},
        InvalidCase{"\\p{lu}", "u", "Invalid unicode property name and/or value", 3, 5},
        InvalidCase{"\\p{Block=Basic_Latin}", "u", "Invalid unicode property name", 9, 20},
        InvalidCase{"\\p{RGI_Emoji}", "u", "Invalid unicode property `RGI_Emoji`", 3, 12},
        InvalidCase{"\\P{RGI_Emoji}", "v",
                    "Invalid property name `RGI_Emoji`(negative + property of strings)", 0, 13},
        InvalidCase{"\\pL", "u", "Unterminated unicode property escape", 0, 2},
        InvalidCase{"\\p{}", "u", "Unterminated unicode property escape", 0, 3},
        InvalidCase{"\\p{L", "u", "Unterminated unicode property escape", 0, 4}));

// The v flag has its own class grammar, so `[z-a]` gives a different message and a wider span
// under v than without it. One class level can't mix operators: in `[a&&b--c]` the error is at
// offset 5, where `--` follows an intersection. Complements of sets that may contain strings are
// refused both at the top and in a nested class. `(?<n>)[\k]` fails because the pattern has a
// named group.
INSTANTIATE_TEST_SUITE_P(
    Classes, InvalidPattern,
    ::testing::Values(
        InvalidCase{"[a", "", "Unterminated character class", 0, 2},
        InvalidCase{"[z-a]", "", "Character class atom range out of order", 2, 4},
        InvalidCase{"[\\d-z]", "u", "Character class range with invalid atom", 1, 5},
        InvalidCase{"[\\1]", "u", "Invalid class atom", 1, 2},
        InvalidCase{"(?<n>)[\\k]", "", "Invalid class atom", 7, 8},
        InvalidCase{"[\\c]", "u", "Invalid class atom", 1, 2},
        InvalidCase{"[\\c1]", "u", "Invalid class atom", 1, 2},
        InvalidCase{"[a-z&&b]", "v", "Unterminated character class", 0, 4},
        InvalidCase{"[a&&&b]", "v", "Unexpected `&` inside of class intersection", 4, 5},
        InvalidCase{"[a--]", "v", "Unexpected character inside of class subtraction", 4, 4},
        InvalidCase{"[a&&b--c]", "v", "Unexpected character inside of class intersection", 5, 5},
        InvalidCase{"[a--b", "v", "Unexpected character inside of class subtraction", 4, 4},
        InvalidCase{"[^\\q{ab}]", "v", "Invalid character class with strings unicode property", 0,
                    9},
        InvalidCase{"[[^\\p{RGI_Emoji}]]", "v",
                    "Invalid class operands inside of character class contents", 1, 17},
        InvalidCase{"[(]", "v", "Expected nonempty class set expression", 1, 1},
        InvalidCase{"[z-a]", "v", "Character class set range out of order", 1, 4},
        InvalidCase{"[\\q{a(}]", "v", "Unterminated class string disjunction", 1, 5},
        InvalidCase{"[[a]", "v", "Unterminated character class", 0, 4},
        InvalidCase{"[a[b]", "v", "Unterminated character class", 0, 5},
        InvalidCase{"[[ab", "v", "Unterminated nested class", 1, 3},
        InvalidCase{"[[a", "v", "Expected nonempty class set expression", 2, 2}));

// Checks only that these patterns are accepted; their trees are not compared.
TEST(RegexParser, PatternsSeenInRealCodeParse) {
  struct Case {
    const char* pattern;
    const char* flags;
  };
  // Some rows look wrong but are legal. `[[:alpha:]]` without v is a class that ends at the first
  // `]`, followed by a literal `]`, and `c{00}` has a count with a leading zero.
  const Case cases[] = {
      {"^(?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*)$", "i"},
      {"\\/\\*[\\s\\S]*?\\*\\/", "g"},
      {"[\\]\\\\]", ""},
      {"(?<!\\\\)\\$\\{", "g"},
      {"[^\\x00-\\x7F]", ""},
      {"[\\uD800-\\uDBFF][\\uDC00-\\uDFFF]", "g"},
      {"[\\u{1F600}-\\u{1F64F}]", "u"},
      {"[[:alpha:]]", ""},
      {"^\\s*(?:\\/\\/.*)?$", "m"},
      {"(\\d+)(?:px|em|%)?", "gi"},
      {"^(?<major>0|[1-9]\\d*)\\.(?<minor>0|[1-9]\\d*)$", "d"},
      {"\\p{Lu}\\p{Ll}*", "u"},
      {"[\\p{L}--\\p{Lu}]", "v"},
      {"[\\p{Emoji}--\\q{\\u{1F600}}]", "v"},
      {"a{1,}b{0}c{00}", ""},
      {"(?:)", "y"},
      {"\\u2028|\\u2029|\\r\\n?|\\n", "g"},
  };
  for (const Case& c : cases) {
    Allocator arena;
    RegexParseResult result = parse(arena, c.pattern, c.flags);
    EXPECT_TRUE(result.ok()) << "/" << c.pattern << "/" << c.flags << ": "
                             << (result.ok() ? "" : result.error().message());
  }
}

// The pattern starts at 10 and the names stand at 3 and 10 within it, so the labels begin at 13
// and 20. Each covers the name alone, without its angle brackets, and they come in source order.
TEST(RegexParser, DuplicatedGroupNamesLabelBothNames) {
  Allocator arena;
  RegexParseResult result = parse(arena, "(?<a>x)(?<a>y)", "", 10);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(),
            "Invalid regular expression: Duplicated capturing group names");
  const Vec<LabeledSpan>* labels = result.error().label_list();
  ASSERT_NE(labels, nullptr);
  // Exactly two are required before both are indexed.
  ASSERT_EQ(labels->size(), 2u);
  EXPECT_EQ((*labels)[0].span, SourceSpan(13, 1));
  EXPECT_EQ((*labels)[1].span, SourceSpan(20, 1));
}

TEST(RegexParser, DuplicatedGroupNamesFollowAlternatives) {
  struct Case {
    const char* pattern;
    bool duplicate;
  };
  // In `(?:(?<a>x)|(?<b>y))(?<a>z)` the last name stands outside the alternation and clashes with
  // the first one inside it. In the final row the first `(?<a>x)` is within a character class,
  // where its bytes are ordinary members, so the pattern has a single group.
  const Case cases[] = {
      {"(?<a>x)|(?<a>y)", false},
      {"(?<a>x)(?:|(?<a>y))", false},
      {"(?:(?<a>x)|(?<a>y))\\k<a>", false},
      {"(?<a>x)(?<a>y)", true},
      {"(?:(?<a>x))(?:(?<a>y))", true},
      {"(?:(?<a>x)|(?<b>y))(?<a>z)", true},
      {"(?<a>(?<a>x))", true},
      {"(?<a>x)|(?<b>y)(?<a>z)", false},
      {"[(?<a>x)](?<a>x)", false},
  };
  for (const Case& c : cases) {
    Allocator arena;
    RegexParseResult result = parse(arena, c.pattern, "");
    EXPECT_EQ(!result.ok(), c.duplicate) << c.pattern;
    if (!result.ok()) {
      // Makes sure a refused row failed because of its names and not for some other reason.
      EXPECT_EQ(result.error().message(),
                "Invalid regular expression: Duplicated capturing group names")
          << c.pattern;
    }
  }
}

// The property exists but needs another flag, so the error can suggest one; for an unknown name
// such as Foo there is nothing to suggest.
TEST(RegexParser, OnlyPropertyOfStringsErrorHasHelp) {
  Allocator arena;
  RegexParseResult strings = parse(arena, "\\p{RGI_Emoji}", "u");
  ASSERT_FALSE(strings.ok());
  EXPECT_EQ(strings.error().help_text(), "Enable `UnicodeSetsMode` to use this property");
  RegexParseResult other = parse(arena, "\\p{Foo}", "u");
  ASSERT_FALSE(other.ok());
  EXPECT_FALSE(other.error().help_text().has_value());
}

TEST(RegexParser, SpansIncludeThePatternOffset) {
  Allocator arena;
  RegexParseResult result = parse(arena, "ab|(?<n>c)*", "", 7);
  ASSERT_TRUE(result.ok());
  const RegexPattern& pattern = result.value();
  // The text has 11 bytes, so the whole pattern runs from 7 to 7 + 11 = 18. The bar at 9 belongs
  // to neither alternative: the first ends there and the second starts at 10.
  EXPECT_EQ(pattern.span, Span(7, 18));
  ASSERT_EQ(pattern.body.body.size(), 2u);
  const Alternative& first = pattern.body.body[0];
  EXPECT_EQ(first.span, Span(7, 9));
  EXPECT_EQ(first.body[1].span(), Span(8, 9));
  const Alternative& second = pattern.body.body[1];
  EXPECT_EQ(second.span, Span(10, 18));
  const Term& quantifier = second.body[0];
  // The kind has to be confirmed before the `quantifier` pointer of the term is followed.
  ASSERT_EQ(quantifier.kind, TermKind::Quantifier);
  EXPECT_EQ(quantifier.span(), Span(10, 18));
  // A quantifier wraps its atom, so the group is one level further down. Its span ends at 17,
  // before the `*` that the quantifier's span includes.
  const CapturingGroup& group = *quantifier.quantifier->body.capturing_group;
  EXPECT_EQ(group.span, Span(10, 17));
  EXPECT_EQ(group.name.view(), "n");
  // The name borrows the pattern text.
  EXPECT_EQ(group.name.data, std::string_view("ab|(?<n>c)*").data() + 6);
}

// The four bytes encode U+1F600. Without u or v it is split into the surrogates 0xD83D and 0xDE00,
// which both keep the span of the whole character because neither has source bytes of its own. The
// `+` applies to the second unit only.
TEST(RegexParser, AstralCharacterWithoutUnicodeIsTwoUnitsOfOneSpan) {
  Allocator arena;
  RegexParseResult result = parse(arena, "\xF0\x9F\x98\x80+", "");
  ASSERT_TRUE(result.ok());
  const ArenaVector<Term>& terms = result.value().body.body[0].body;
  ASSERT_EQ(terms.size(), 2u);
  ASSERT_EQ(terms[0].kind, TermKind::Character);
  EXPECT_EQ(terms[0].character->value, 0xD83Du);
  EXPECT_EQ(terms[0].character->span, Span(0, 4));
  ASSERT_EQ(terms[1].kind, TermKind::Quantifier);
  EXPECT_EQ(terms[1].quantifier->body.character->value, 0xDE00u);
  EXPECT_EQ(terms[1].quantifier->body.character->span, Span(0, 4));
}

TEST(RegexParser, WithoutFlagsTextNoModeIsSet) {
  Allocator arena;
  RegexParseRequest request;
  request.allocator = &arena;
  request.pattern_text = "\\u{41}";
  RegexParseResult result = parse_regex_literal(request);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(dump(result.value()), "Identity(117){41,41}");
}

TEST(RegexParser, EmptyPatternIsEmptyIgnoreGroup) {
  Allocator arena;
  RegexParseResult result = parse(arena, "", "", 5);
  ASSERT_TRUE(result.ok());
  // The empty pattern is treated as `(?:)`, so its span is four wide, from 5 to 9, although the
  // text has no bytes.
  EXPECT_EQ(result.value().span, Span(5, 9));
  ASSERT_EQ(result.value().body.body[0].body[0].kind, TermKind::IgnoreGroup);
  // The modifiers are absent rather than present and empty, as for a plain `(?:a)`.
  EXPECT_FALSE(result.value().body.body[0].body[0].ignore_group->modifiers.has_value());
}

TEST(RegexParser, LiteralPatternOnDemandUsesLiteralOffsets) {
  Allocator arena;
  // A literal at offset 10: the pattern starts at 11.
  RegexParseResult pattern_error = parse_regexp_literal_pattern("ab)", RegExpFlags::G, 10, arena);
  ASSERT_FALSE(pattern_error.ok());
  // The `)` is the third byte of the pattern, at 11 + 2 = 13. The parser stops in front of it, so
  // the span is empty.
  EXPECT_EQ((*pattern_error.error().label_list())[0].span, SourceSpan(13, 0));
  // With pattern "ab" the flags start at 14; the flags are written back as "uv", so the v is at 15.
  RegexParseResult flag_error =
      parse_regexp_literal_pattern("ab", RegExpFlags::V | RegExpFlags::U, 10, arena);
  ASSERT_FALSE(flag_error.ok());
  EXPECT_EQ(flag_error.error().message(),
            "Invalid regular expression: Invalid unicode flags combination `u` and `v`");
  EXPECT_EQ((*flag_error.error().label_list())[0].span, SourceSpan(15, 1));
  // The escape yields the character 97, not a repeated `u`, which shows that the given flags reach
  // the parser.
  RegexParseResult unicode = parse_regexp_literal_pattern("\\u{61}", RegExpFlags::U, 0, arena);
  ASSERT_TRUE(unicode.ok());
  EXPECT_EQ(dump(unicode.value()), "Unicode(97)");
}

TEST(RegexParser, LiteralOfTheSyntaxTreeParsesOnDemand) {
  Allocator arena;
  RegExpLiteral literal;
  // The literal `/ab)/g` takes six bytes, from 10 to 16. The pattern offset comes from this span,
  // so the error lands at 13 as in the test above.
  literal.span = Span(10, 16);
  literal.pattern = ArenaStringView(std::string_view("ab)"));
  literal.flags = RegExpFlags::G;
  RegexParseResult result = parse_regexp_literal_pattern(literal, arena);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ((*result.error().label_list())[0].span, SourceSpan(13, 0));
}

// Reserves the full length first, so that building inputs of hundreds of thousands of bytes
// doesn't reallocate repeatedly. A count of zero gives an empty string.
std::string repeated(std::string_view piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// Nesting past a fixed depth must end in an ordinary error instead of exhausting the call stack.
TEST(RegexParser, DeepNestingIsRefusedNotOverflowed) {
  const char* const kOpenings[] = {"(", "(?:", "(?=", "(?i:"};
  for (const char* opening : kOpenings) {
    Allocator arena;
    // The brackets are balanced and the pattern is otherwise valid, so depth is the only reason to
    // refuse it.
    std::string pattern = repeated(opening, 100000) + "a" + repeated(")", 100000);
    RegexParseResult result = parse(arena, pattern, "");
    ASSERT_FALSE(result.ok()) << opening;
    EXPECT_EQ(result.error().message(), "Invalid regular expression: Pattern nests too deeply");
    std::uint32_t width = static_cast<std::uint32_t>(std::string_view(opening).size());
    // A thousand openings are accepted and the next one is refused, at its first byte. For `(?:`,
    // three bytes wide, that is offset 3000.
    EXPECT_EQ((*result.error().label_list())[0].span, SourceSpan(1000 * width, 1));
  }
  Allocator arena;
  // Classes nest only under v; without it an inner `[` would be a plain member and no depth would
  // build up.
  RegexParseResult classes = parse(arena, repeated("[", 100000) + repeated("]", 100000), "v");
  ASSERT_FALSE(classes.ok());
  EXPECT_EQ(classes.error().message(), "Invalid regular expression: Pattern nests too deeply");
}

// Together with the offset checked in the previous test, this fixes the bound from both sides:
// 1000 levels parse and the 1001st doesn't. The innermost class is an empty `[]`, which is valid.
TEST(RegexParser, NestingUpToTheBoundParses) {
  Allocator arena;
  RegexParseResult groups = parse(arena, repeated("(", 1000) + "a" + repeated(")", 1000), "u");
  ASSERT_TRUE(groups.ok()) << groups.error().message();
  RegexParseResult classes = parse(arena, repeated("[", 1000) + repeated("]", 1000), "v");
  ASSERT_TRUE(classes.ok()) << classes.error().message();
}

// The nesting bound must not limit length, so very long patterns with little depth have to pass.
TEST(RegexParser, LongFlatPatternsParse) {
  Allocator arena;
  std::string alternatives = repeated("a|", 200000) + "a";
  RegexParseResult result = parse(arena, alternatives, "");
  ASSERT_TRUE(result.ok());
  // 200000 bars separate one more alternative than there are bars.
  EXPECT_EQ(result.value().body.body.size(), 200001u);
  std::string names;
  // The same name is legal here because each group has its own alternative. Comparing all pairs of
  // 20000 names would take about 200 million steps, so a slow duplicate check would be noticeable
  // in this test.
  for (int i = 0; i < 20000; ++i) names += "(?<n>x)|";
  names += "x";
  RegexParseResult named = parse(arena, names, "");
  ASSERT_TRUE(named.ok());
}

}  // namespace
}  // namespace velk::regex
