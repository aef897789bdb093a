// Comment printing with the comment settings on: ordinary, JSDoc, legal and annotation comments
// where they were attached, legal comments gathered at the end, and nothing with the binding's
// settings.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codegen/print_support.h"

namespace velk {
namespace {

using testing::minified;
using testing::pretty;

// Starts from one of the two base presets and switches on all four comment kinds, so a test that
// wants one kind alone can switch the others back off. Legal comments are set to Inline, which
// prints them at their own place in the code.
CodegenSettings with_comments(bool minify = false) {
  CodegenSettings settings = minify ? minified() : pretty();
  settings.comments = true;
  settings.jsdoc_comments = true;
  settings.annotation_comments = true;
  settings.legal_comments.kind = LegalCommentKind::Inline;
  return settings;
}

// Holds copies, not views: the arena, the tree and the printer's output all end with print(), so a
// view into them would dangle in the caller.
struct Printed {
  std::string code;
  std::vector<std::string> legal;  // texts of the returned legal comments
};

// Parses and prints in one go. A parse error is recorded with EXPECT, which does not stop the
// function, so a bad source also shows up as a mismatch in the caller's comparison.
Printed print(std::string_view source, CodegenSettings settings,
              SourceType type = SourceType::js_module()) {
  Allocator arena;
  ParseOutput parsed = parse(arena, source, ParseOptions{}, type);
  EXPECT_TRUE(parsed.errors.empty()) << testing::join_errors(parsed);
  Codegen codegen = Codegen::create();
  codegen.with_options(std::move(settings));
  CodegenOutput output = std::move(codegen).build(parsed.program);
  Printed printed;
  printed.code = std::string(output.code);
  for (const Comment& comment : output.legal_comments) {
    // A comment is known by its span, which is an offset range into the source, so the slice has
    // to be taken from the same text that was parsed.
    printed.legal.emplace_back(span_text(comment.span(), source));
  }
  return printed;
}

struct Case {
  std::string_view source;
  std::string_view expected;
};

// The expected texts also carry the pretty printer's normal changes: two-space indentation becomes
// a tab, 'use strict' gets double quotes, and an object literal gets inner spaces. The last two
// function cases differ in layout: a comment on its own line opens up an empty body, while one on
// the brace's line stays between the braces without spaces.
TEST(Comments, PrintedWhereTheyWereAttached) {
  const Case cases[] = {
      {"a;\n/* x */\nb;", "a;\n/* x */\nb;\n"},
      {"// hi\nlet x;", "// hi\nlet x;\n"},
      {"a;\n// one\n// two\nb;", "a;\n// one\n// two\nb;\n"},
      {"/* x */ a;", "/* x */ a;\n"},
      {"x = /* c */ {a: 1};", "x = /* c */ { a: 1 };\n"},
      {"a;\n// end", "a;\n// end\n"},
      {"// first\n'use strict';\na;", "// first\n\"use strict\";\na;\n"},
      {"if (x) {\n  // inside\n  y();\n}", "if (x) {\n\t// inside\n\ty();\n}\n"},
      {"class A {\n  // m\n  m() {}\n}", "class A {\n\t// m\n\tm() {}\n}\n"},
      {"function f() {\n  a();\n  // last\n}", "function f() {\n\ta();\n\t// last\n}\n"},
      {"function f() {\n  // only\n}", "function f() {\n\t// only\n}\n"},
      {"function f() { /* c */ }", "function f() {/* c */}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source));
    EXPECT_EQ(print(c.source, with_comments()).code, c.expected);
  }
}

// The original indentation of continuation lines is dropped and replaced by that of the current
// level. In the first case the five spaces before "* text" become one tab, because the block is
// one level deep.
TEST(Comments, BlockCommentsAreReindentedToTheirLevel) {
  EXPECT_EQ(print("{\n  /*\n     * text\n     */\n  a;\n}", with_comments()).code,
            "{\n\t/*\n\t* text\n\t*/\n\ta;\n}\n");
  // At the top level the continuation lines lose their indentation entirely. CRLF and U+2028 both
  // count as line ends inside the comment and come out as a plain newline.
  EXPECT_EQ(print("/* a\r\n   b\u2028   c */\nx;", with_comments()).code, "/* a\nb\nc */\nx;\n");
}

// One comment that gets printed is enough to put each argument of the call on its own line, even
// when there is a single argument. Without one, the list stays on one line, as the last case
// shows.
TEST(Comments, ArgumentListsGoMultiLineAroundComments) {
  const Case cases[] = {
      {"f(/* x */ a);", "f(\n\t/* x */\n\ta\n);\n"},
      {"f(a,\n  // first\n  b);", "f(\n\ta,\n\t// first\n\tb\n);\n"},
      // A comment on the line of the token before it trails that token and is not printed.
      {"f(a, // same line\n  b);", "f(a, b);\n"},
      {"f(a /* last */);", "f(\n\ta\n\t/* last */\n);\n"},
      {"f(a, b);", "f(a, b);\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source));
    EXPECT_EQ(print(c.source, with_comments()).code, c.expected);
  }
}

// Enum and interface members carry comments in the same way as statements. The enum case mixes a
// line comment with a JSDoc one, which depend on different settings.
TEST(Comments, TypeScriptMembers) {
  constexpr SourceType kTs{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};
  EXPECT_EQ(print("enum E {\n  // first\n  A,\n  /** b */\n  B\n}", with_comments(), kTs).code,
            "enum E {\n\t// first\n\tA,\n\t/** b */\n\tB\n}\n");
  EXPECT_EQ(print("interface I {\n  // a\n  a: string;\n}", with_comments(), kTs).code,
            "interface I {\n\t// a\n\ta: string;\n}\n");
}

TEST(Comments, JsxEmptyExpressionKeepsItsComment) {
  constexpr SourceType kJsx{Language::JavaScript, ModuleKind::Module, LanguageVariant::Jsx};
  EXPECT_EQ(print("<a>{/* c */}</a>;", with_comments(), kJsx).code, "<a>{/* c */}</a>;\n");
  // Without the comment settings the container still prints as empty braces, so the child stays in
  // the tree.
  EXPECT_EQ(print("<a>{/* c */}</a>;", pretty(), kJsx).code, "<a>{}</a>;\n");
  // A comment that does not start a line takes the current indentation before it; the statement
  // after it is indented as usual.
  EXPECT_EQ(print("{\n  <a>{/* c */}</a>;\n  b;\n}", with_comments(), kJsx).code,
            "{\n\t<a>{\t/* c */}</a>;\n\tb;\n}\n");
}

// One source holds a JSDoc, a plain and a legal comment, and each block below leaves one kind on.
// The kinds do not overlap.
TEST(Comments, EachSettingSelectsItsKind) {
  const std::string_view source = "/** doc */\nfunction f() {}\n// plain\nx;\n/*! MIT */\ny;";
  CodegenSettings jsdoc_only = with_comments();
  jsdoc_only.comments = false;
  jsdoc_only.legal_comments.kind = LegalCommentKind::None;
  EXPECT_EQ(print(source, jsdoc_only).code, "/** doc */\nfunction f() {}\nx;\ny;\n");
  // The legal comment is missing from this output although ordinary comments are on: the legal
  // setting alone decides about it.
  CodegenSettings plain_only = with_comments();
  plain_only.jsdoc_comments = false;
  plain_only.legal_comments.kind = LegalCommentKind::None;
  EXPECT_EQ(print(source, plain_only).code, "function f() {}\n// plain\nx;\ny;\n");
  CodegenSettings legal_only = pretty();
  legal_only.legal_comments.kind = LegalCommentKind::Inline;
  EXPECT_EQ(print(source, legal_only).code, "function f() {}\nx;\n/*! MIT */\ny;\n");
}

// The source has three legal comments, two of them with equal text, so each mode is expected to
// give two. Eof prints them after the code, Linked prints a pointer and returns them, and External
// only returns them.
TEST(Comments, LegalCommentsGatheredAtTheEnd) {
  const std::string_view source = "/*! MIT */\na;\n/*! MIT */\nb;\n// @license Apache\nc;";
  CodegenSettings eof = pretty();
  eof.legal_comments.kind = LegalCommentKind::Eof;
  Printed at_end = print(source, eof);
  EXPECT_EQ(at_end.code, "a;\nb;\nc;\n\n/*! MIT */\n// @license Apache\n");
  // Comments that were printed at the end are not handed back as well, so a caller never gets them
  // twice.
  EXPECT_TRUE(at_end.legal.empty());

  CodegenSettings linked = minified();
  linked.legal_comments.kind = LegalCommentKind::Linked;
  linked.legal_comments.path = to_heap_string("x.txt");
  Printed pointer = print(source, linked);
  // The pointer names the path from the settings and goes on a line of its own even when
  // minifying, with no newline after it.
  EXPECT_EQ(pointer.code, "a;b;c;\n/*! For license information please see x.txt */");
  EXPECT_EQ(pointer.legal, (std::vector<std::string>{"/*! MIT */", "// @license Apache"}));

  CodegenSettings external = minified();
  external.legal_comments.kind = LegalCommentKind::External;
  Printed returned = print(source, external);
  EXPECT_EQ(returned.code, "a;b;c;");
  EXPECT_EQ(returned.legal.size(), 2u);

  // Copies that differ only in their indentation count as one.
  Printed reindented = print("/*!\n  * MIT\n  */\na;\n  /*!\n    * MIT\n    */\nb;", eof);
  // The two copies are indented by two and four spaces in the source. They become equal once that
  // indentation is removed, and the normalized form is the one printed.
  EXPECT_EQ(reindented.code, "a;\nb;\n\n/*!\n* MIT\n*/\n");

  // With nothing to gather, the blank line that separates code from comments is left out too.
  Printed none = print("a;", eof);
  EXPECT_EQ(none.code, "a;\n");
}

// Covers pure annotations and bundler comments inside import(). The "#" spelling is normalized to
// "@", and a kept comment in import() spreads its argument over several lines, as in a call.
TEST(Comments, AnnotationsFollowTheirFlags) {
  CodegenSettings settings = with_comments();
  EXPECT_EQ(print("/* @__PURE__ */ f();", settings).code, "/* @__PURE__ */ f();\n");
  EXPECT_EQ(print("x = /* #__PURE__ */ new A();", settings).code, "x = /* @__PURE__ */ new A();\n");
  EXPECT_EQ(print("import(/* webpackChunkName: \"a\" */ \"./a\");", settings).code,
            "import(\n\t/* webpackChunkName: \"a\" */\n\t\"./a\"\n);\n");
  // Ordinary comments are still on here, yet both annotations disappear: they follow their own
  // flag and do not fall back to being plain comments.
  settings.annotation_comments = false;
  EXPECT_EQ(print("/* @__PURE__ */ f();", settings).code, "f();\n");
  EXPECT_EQ(print("import(/* webpackChunkName: \"a\" */ \"./a\");", settings).code,
            "import(\"./a\");\n");
}

// The source has a legal, a line, a JSDoc and a pure comment, and minified() on its own drops all
// four.
TEST(Comments, NothingWithTheBindingSettings) {
  EXPECT_EQ(print("/*! MIT */ a; // x\n/** d */ b; /* @__PURE__ */ f();", minified()).code,
            "a;b;f();");
}

}  // namespace
}  // namespace velk
