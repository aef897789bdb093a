/*
 * Runs the whole pipeline for the mangler tests: `Mangled` does the work in its constructor and
 * keeps each stage's result for inspection, while `mangle` returns just the printed text. Parse
 * errors are reported as test failures, but the run goes on.
 */
#pragma once

// Parses a program, mangles it and prints it under the mangled names.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "allocator/allocator.h"
#include "codegen/codegen.h"
#include "mangler/mangler.h"
#include "parser/parser.h"

namespace velk::testing {

struct MangleFlags {
  bool top_level = false;
  bool keep_function_names = false;
  bool keep_class_names = false;
  bool debug = false;
};

inline constexpr SourceType kScript = SourceType::js_script();
inline constexpr SourceType kModule = SourceType::js_module();
inline constexpr SourceType kTypeScript{Language::TypeScript, ModuleKind::Module,
                                        LanguageVariant::Standard};
inline constexpr SourceType kTsx{Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx};

inline Mangler mangler_with(MangleFlags flags) {
  Mangler mangler = Mangler::create();
  mangler.top_level = flags.top_level;
  mangler.keep_function_names = flags.keep_function_names;
  mangler.keep_class_names = flags.keep_class_names;
  mangler.debug = flags.debug;
  return mangler;
}

// Later members refer to earlier ones: the program lives in `arena` and is parsed from `source`.
// Members are destroyed in reverse order, so keep this one.
struct Mangled {
  Allocator arena;
  std::string source;
  std::optional<ParseOutput> parsed;
  std::optional<MangleOutput> output;
  std::string code;

  Mangled(std::string_view text, MangleFlags flags, SourceType type, CodegenSettings settings)
      : source(text) {
    // Parses the member copy, not `text`, whose characters may be gone once the constructor
    // returns.
    parsed.emplace(parse(arena, source, ParseOptions{}, type));
    // `ADD_FAILURE` is not fatal; the fatal assertions return from the function and cannot be used
    // in a constructor.
    for (const VelkDiagnostic& error : parsed->errors) {
      ADD_FAILURE() << text.substr(0, 200) << ": " << error.message();
    }
    output.emplace(mangle_program(mangler_with(flags), parsed->program));
    Codegen codegen = Codegen::create();
    // The printer takes the new names from this scoping, so mangling must come first.
    codegen.with_options(std::move(settings)).with_scoping(&output->semantic.scoping);
    CodegenOutput printed = std::move(codegen).build(parsed->program);
    code = std::string(printed.code);
  }
};

inline CodegenSettings minified_settings() {
  CodegenSettings settings;
  settings.minify = true;
  return settings;
}

inline std::string mangle(std::string_view source, MangleFlags flags = {},
                          SourceType type = kScript) {
  return Mangled(source, flags, type, minified_settings()).code;
}

}  // namespace velk::testing
