#pragma once

// Parses one text for a test and keeps the arena, the text and the result together.

#include <cstdint>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "parser/parser.h"

namespace velk::testing {

struct ParseRun {
  explicit ParseRun(std::string_view source, SourceType type = SourceType::js_module(),
                    ParseOptions options = ParseOptions{})
      : text(source.data(), source.size()), output(parse(arena, text, options, type)) {}

  // Every error message, one per line.
  std::string_view messages() const {
    joined.clear();
    for (const VelkDiagnostic& d : output.errors) {
      joined.append(d.message());
      joined.push_back('\n');
    }
    return joined;
  }
  const Program& program() const { return output.program; }
  std::uint32_t statement_count() const { return output.program.body.size(); }
  // The expression of the first statement, which must be an expression statement.
  Expression first_expression() const {
    return output.program.body[0].as_expression_statement()->expression;
  }

  Allocator arena;
  String text;
  ParseOutput output;
  mutable String joined;
};

inline ParseOptions keep_parentheses() {
  ParseOptions options;
  options.keep_parentheses = true;
  return options;
}

}  // namespace velk::testing
