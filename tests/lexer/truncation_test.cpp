// Every construct cut off at every byte: the lexer must end with `Eof` without reading past the
// end of the text. Each prefix is copied into a block of exactly its size so that the address
// sanitizer sees the first byte beyond it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "lexer/lex_run.h"

namespace velk {
namespace {

// Two drivers play the parser's part: `lex_script` picks regular-expression and template readings
// from the tokens it has seen, `lex_jsx` switches between child text and tag tokens. The prefix
// and fragment tests hand them views of an `ExactCopy`; the last test lexes `kScript` whole and
// compares its error list. A fatal assertion returns only from the driver, so the looping tests
// ask `HasFatalFailure` after each text. The literal below is split after some `\x` escapes
// because a following `b`, `c` or `d` would count as another hex digit.
constexpr std::string_view kScript =
    "#!/usr/bin/env node\n"
    "let caf\xC3\xA9 = a\\u0062c + \\u{64}e + #p\\u0071 + #\xC3\xA9t\xC3\xA9;\n"
    "x = 0 + 017 + 08.5 + 1_000 + .5e-3 + 1e+9 + 0b1_01n + 0o7_7 + 0xFf_1n;\n"
    "s = \"a\\x41\\u{1F600}\\uD800\\uDE00\\101\\\n\" + 'b\\u00e9' + '\\x4';\n"
    "t = `a${b}\\u{62}${`n\\r${c}`}\r\nz\\u`; u = `\\x4`;\n"
    "/* block\n */ /** @license x */ // #__PURE__ line\n"
    "r = /a[/\\]]\\/b/gimx; q = /=y/g;\n"
    "a\xC2\xA0"
    "b\xE2\x80\xA8"
    "c\xE3\x80\x80\xEF\xBB\xBF\f\v"
    "d <!-- e\n--> f\n"
    "g?.h ?? i ?\?= j ** k >>> l <<= m !== n => o... p; 3in";

constexpr std::string_view kJsx = "<a b=\"c\" d-e='f'>text {g} more &amp; <h/>x</a>";

// A block of exactly `text.size()` bytes, freed on scope exit.
struct ExactCopy {
  // Owned by this object and without a terminating null, so views of it must not outlive the
  // object.
  char* data;
  std::size_t size;
  explicit ExactCopy(std::string_view text)
      : data(static_cast<char*>(std::malloc(text.size() == 0 ? 1 : text.size()))),
        size(text.size()) {
    // An empty text still gets a one-byte block, since `malloc(0)` may return null, which `memcpy`
    // must not be given.
    std::memcpy(data, text.data(), text.size());
  }
  ~ExactCopy() { std::free(data); }
  std::string_view view() const { return std::string_view(data, size); }
};

// Lexes like a parser would: regular expressions after `=`, template continuations after `}`.
void lex_script(std::string_view text, SourceType type, testing::Text* errors = nullptr) {
  Allocator arena;
  Lexer lexer(arena, text, type);
  lexer.read_hashbang();
  TokenKind previous = TokenKind::Undetermined;
  // Counts open templates, not braces: in `a${b}${`n${c}`}` it goes 1, 2, 1, 0, and while it is
  // above zero every `}` resumes a template.
  int template_depth = 0;
  // The bound turns a lexer that stops advancing into a failure instead of a hang.
  for (int steps = 0; steps < 10000; ++steps) {
    LexToken token = lexer.next_token();
    // `/=` counts too: in `q = /=y/g` the lexer first returns `SlashEq`, which has to be read
    // again as a regular expression.
    if ((token.kind == TokenKind::Slash || token.kind == TokenKind::SlashEq) &&
        previous == TokenKind::Eq) {
      token = lexer.read_regex(token.kind).token;
    } else if (token.kind == TokenKind::RCurly && template_depth > 0) {
      token = lexer.read_template_continuation(token.start);
      // A middle part opens another `${` of the same template, so only the tail closes a level.
      if (token.kind == TokenKind::TemplateTail) --template_depth;
    }
    if (token.kind == TokenKind::TemplateHead) ++template_depth;
    ASSERT_LE(token.start, token.end);
    ASSERT_LE(token.end, text.size());
    if (is_template_part(token.kind) || token.kind == TokenKind::Str) lexer.token_value(token);
    if (token.kind == TokenKind::Eof) {
      // `Eof` must be repeatable: asking again at the end may not move on or yield another token.
      ASSERT_EQ(lexer.next_token().kind, TokenKind::Eof);
      if (errors != nullptr) *errors = testing::describe_errors(lexer.errors);
      return;
    }
    previous = token.kind;
  }
  FAIL() << "the lexer did not reach the end";
}

void lex_jsx(std::string_view text) {
  Allocator arena;
  Lexer lexer(arena, text, SourceType::js_module());
  LexToken token = lexer.next_token();
  for (int steps = 0; steps < 1000 && token.kind != TokenKind::Eof; ++steps) {
    if (token.kind == TokenKind::RAngle || token.kind == TokenKind::RCurly) {
      // After `>` or `}` the text up to the next `{` or `<` is child text, not tokens; nesting is
      // not tracked.
      token = lexer.read_jsx_child();
    } else {
      // Without the tail, the attribute name `d-e` would come out as three tokens.
      if (token.kind == TokenKind::Ident) lexer.read_jsx_identifier_tail();
      // The flag holds for exactly one token, the one after `=`, and is cleared before anything
      // else is read.
      lexer.in_jsx_attribute_value = token.kind == TokenKind::Eq;
      token = lexer.next_token();
      lexer.in_jsx_attribute_value = false;
    }
    ASSERT_LE(token.end, text.size());
  }
  ASSERT_EQ(token.kind, TokenKind::Eof);
}

TEST(Truncation, EveryPrefixOfAScriptEndsWithEof) {
  for (std::size_t n = 0; n <= kScript.size(); ++n) {
    // Cuts also fall inside multi-byte characters, so the lexer meets incomplete UTF-8 at the end
    // of the block.
    ExactCopy prefix(kScript.substr(0, n));
    lex_script(prefix.view(), SourceType::js_script());
    lex_script(prefix.view(), SourceType::js_module());
    if (::testing::Test::HasFatalFailure()) FAIL() << "at prefix length " << n;
  }
}

TEST(Truncation, EveryPrefixOfJsxEndsWithEof) {
  for (std::size_t n = 0; n <= kJsx.size(); ++n) {
    ExactCopy prefix(kJsx.substr(0, n));
    lex_jsx(prefix.view());
    if (::testing::Test::HasFatalFailure()) FAIL() << "at prefix length " << n;
  }
}

// Texts stitched from fragments that open, close or break the constructs of the lexer, each in a
// block of its exact size: every one must lex to `Eof` within bounds, also in the special
// readings the parser asks for.
TEST(Truncation, StitchedFragmentsAlwaysReachEof) {
  constexpr std::string_view kFragments[] = {
      "\"",
      "'",
      "`",
      "${",
      "}",
      "{",
      "\\",
      "\\u",
      "\\u{",
      "\\x",
      "\\0",
      "\n",
      "\r",
      "/",
      "*",
      "/*",
      "*/",
      "//",
      "<!--",
      "-->",
      "0",
      "0x",
      "1",
      "_",
      "e",
      "n",
      ".",
      "#",
      "a",
      "in",
      "=",
      "(",
      ")",
      "[",
      "]",
      "<",
      ">",
      "-",
      "!",
      " ",
      "\t",
      "\f",
      "\xC3\xA9",
      "\xC2\xA0",
      "\xE2\x80\xA8",
      "\xEF\xBF\xBD",
      "\xF0\x9F\x98\x80",
      "@",
      "D800",
      "?",
      "\x01",
  };
  constexpr std::size_t kCount = sizeof(kFragments) / sizeof(kFragments[0]);
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    // The low bits of such a generator repeat quickly (the lowest just alternates), so the shift
    // keeps the upper 31.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state >> 33);
  };
  for (int round = 0; round < 3000; ++round) {
    String text;
    std::uint32_t length = next() % 40;
    for (std::uint32_t i = 0; i < length; ++i) text += kFragments[next() % kCount];
    ExactCopy copy(text);
    lex_script(copy.view(), round % 2 == 0 ? SourceType::js_script() : SourceType::js_module());
    lex_jsx(copy.view());
    if (::testing::Test::HasFatalFailure()) FAIL() << "on " << std::string_view(text);
  }
}

// Offsets are bytes: 197-200 is `\x4` in the quoted string, while the same escape in the template
// adds no error; 413-415 is the `in` of `3in`, the last bytes of the text.
TEST(Truncation, TheWholeScriptLexesWithOnlyTheIntendedErrors) {
  testing::Text errors;
  lex_script(kScript, SourceType::js_script(), &errors);
  EXPECT_EQ(errors,
            "Invalid escape sequence@197-200; "
            "Unexpected flag x in regular expression literal@317-318; "
            "Invalid characters after number@413-415");
}

}  // namespace
}  // namespace velk
