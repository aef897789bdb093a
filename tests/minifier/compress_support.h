#pragma once

// Compressing a source text and printing the result minified, for the fold tables.

#include <string>
#include <string_view>

#include "codegen/codegen.h"
#include "codegen/print_support.h"
#include "minifier/driver.h"
#include "parser/parser.h"

namespace velk::testing {

inline std::string compress(std::string_view source,
                            CompressSettings settings = CompressSettings::defaults(),
                            SourceType type = SourceType::js_module()) {
  Allocator arena;
  std::string text(source);
  ParseOutput parsed = parse(arena, text, ParseOptions{}, type);
  if (!parsed.errors.empty()) return "<parse error>";
  MinifierSettings minifier;
  minifier.compress = std::move(settings);
  run_minifier(minifier, arena, parsed.program);
  Codegen codegen = Codegen::create();
  codegen.with_options(minified());
  return std::string(std::move(codegen).build(parsed.program).code);
}

// A row of a fold table: what the source becomes (equal to the source's printed form for the
// cases that must not change), and why for those.
struct FoldCase {
  const char* source;
  const char* expected;
  const char* reason = "";
};

}  // namespace velk::testing
