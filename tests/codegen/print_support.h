#pragma once

// Parse-and-print helpers for the code generator tests: a source goes through the parser and the
// printer; the printed text is parsed again and compared with the first tree.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "allocator/allocator.h"
#include "ast/ast.h"
#include "codegen/codegen.h"
#include "parser/parser.h"

namespace velk::testing {

struct PrintResult {
  bool parsed = false;
  std::string errors;
  std::string code;
  std::optional<SourceMap> map;
};

inline std::string join_errors(const ParseOutput& output) {
  std::string text;
  for (const auto& error : output.errors) {
    text += std::string(error.message());
    text += "; ";
  }
  return text;
}

inline PrintResult print_source(std::string_view source, CodegenSettings settings,
                                SourceType type = SourceType::js_module()) {
  Allocator arena;
  ParseOutput parsed = parse(arena, source, ParseOptions{}, type);
  PrintResult result;
  result.errors = join_errors(parsed);
  result.parsed = parsed.errors.empty();
  Codegen codegen = Codegen::create();
  codegen.with_options(std::move(settings));
  CodegenOutput output = std::move(codegen).build(parsed.program);
  result.code = std::string(output.code);
  result.map = std::move(output.map);
  return result;
}

inline CodegenSettings minified() {
  CodegenSettings settings;
  settings.minify = true;
  settings.comments = false;
  settings.jsdoc_comments = false;
  settings.annotation_comments = false;
  settings.legal_comments.kind = LegalCommentKind::None;
  return settings;
}

inline CodegenSettings pretty() {
  CodegenSettings settings = minified();
  settings.minify = false;
  return settings;
}

// Whether two programs hold the same code.
inline bool same_program(const Program& a, const Program& b) {
  if (a.directives.size() != b.directives.size() || a.body.size() != b.body.size()) return false;
  for (std::uint32_t i = 0; i < a.directives.size(); ++i) {
    if (a.directives[i].directive.view() != b.directives[i].directive.view()) return false;
  }
  for (std::uint32_t i = 0; i < a.body.size(); ++i) {
    if (!structurally_equal(a.body[i], b.body[i])) return false;
  }
  return true;
}

// Prints `source`, checks the text, then checks that the text parses back to the same tree and
// prints to itself.
inline void expect_round_trip(std::string_view source, std::string_view expected,
                              const CodegenSettings& settings,
                              SourceType type = SourceType::js_module(), bool same_tree = true,
                              bool keeps_shape = true) {
  SCOPED_TRACE(std::string(source));
  Allocator arena;
  ParseOutput first = parse(arena, source, ParseOptions{}, type);
  ASSERT_TRUE(first.errors.empty()) << "source does not parse: " << join_errors(first);
  Codegen codegen = Codegen::create();
  codegen.with_options(settings);
  std::string printed(std::move(codegen).build(first.program).code);
  EXPECT_EQ(printed, expected);
  ParseOutput second = parse(arena, printed, ParseOptions{}, type);
  ASSERT_TRUE(second.errors.empty())
      << "printed text does not parse: " << printed << " -- " << join_errors(second);
  if (same_tree) {
    EXPECT_TRUE(same_program(first.program, second.program)) << "tree changed: " << printed;
  }
  Codegen again = Codegen::create();
  again.with_options(settings);
  EXPECT_EQ(std::string(std::move(again).build(second.program).code), printed);
  if (!same_tree && keeps_shape) {
    // Minified strings may print in backticks and read back as templates; with the default quote
    // the tree must survive unchanged.
    CodegenSettings quoted = settings;
    quoted.minify = false;
    Codegen pretty_codegen = Codegen::create();
    pretty_codegen.with_options(quoted);
    std::string pretty_text(std::move(pretty_codegen).build(first.program).code);
    ParseOutput third = parse(arena, pretty_text, ParseOptions{}, type);
    ASSERT_TRUE(third.errors.empty()) << "printed text does not parse: " << pretty_text;
    EXPECT_TRUE(same_program(first.program, third.program)) << "tree changed: " << pretty_text;
  }
}

}  // namespace velk::testing
