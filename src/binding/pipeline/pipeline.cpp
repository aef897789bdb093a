#include "binding/pipeline/pipeline.h"

#include <utility>

#include "allocator/allocator.h"
#include "binding/pipeline/errors.h"
#include "binding/pipeline/format_text.h"
#include "binding/pipeline/settings.h"
#include "binding/pipeline/source_type.h"
#include "codegen/codegen.h"
#include "compat/engine_targets.h"
#include "diagnostics/diagnostic.h"
#include "minifier/driver.h"
#include "minifier/settings.h"
#include "parser/parser.h"

namespace velk {

namespace {

// The result of a call that ends before parsing: empty code, no map, the one error.
MinifyResult single_error_result(std::string_view file_name, std::string_view source_text,
                                 VelkDiagnostic diagnostic) {
  Diagnostics diagnostics;
  diagnostics.push_back(std::move(diagnostic));
  MinifyResult result;
  result.errors = diagnostics_to_errors(file_name, source_text, std::move(diagnostics));
  return result;
}

// Node has already put U+FFFD (three bytes) where the surrogate stood; the label marks it.
VelkDiagnostic lone_surrogate_error(const LoneSurrogate& found) {
  String unit = format_text("{:04X}", found.code_unit);
  std::string_view hex(unit);
  return VelkDiagnostic::error(
             DiagText::format(
                 "The source text holds the lone surrogate U+{}, which UTF-8 cannot represent",
                 hex))
      .with_label(Span(found.offset, found.offset + 3))
      .with_help(DiagText::format(
          "Write it as the escape sequence \\u{} so that its value survives minification", hex));
}

// The first lone surrogate that would reach the output as U+FFFD: one outside every comment
// (which the call never prints) that the parser could not keep as an escape.
const LoneSurrogate* first_unprintable(const Vec<LoneSurrogate>& lone_surrogates,
                                       const ParseOutput& parsed) {
  const ArenaVector<Comment>& comments = parsed.program.comments;
  std::size_t comment = 0;
  for (std::size_t i = 0; i < lone_surrogates.size(); ++i) {
    if (i < parsed.lone_surrogate_represented.size() && parsed.lone_surrogate_represented[i]) {
      continue;
    }
    std::uint32_t offset = lone_surrogates[i].offset;
    while (comment < comments.size() && comments[comment].end <= offset) ++comment;
    if (comment < comments.size() && comments[comment].start <= offset) continue;
    return &lone_surrogates[i];
  }
  return nullptr;
}

CodegenSettings codegen_settings_for(const MinifyOptions& options, const MinifierSettings& minifier,
                                     std::string_view file_name) {
  CodegenSettings settings;
  if (options.sourcemap.value_or(false)) settings.source_map_path = to_heap_string(file_name);
  settings.legal_comments = LegalComment{LegalCommentKind::None, String()};
  settings.comments = false;
  settings.jsdoc_comments = false;
  settings.annotation_comments = false;
  settings.indent_width = 1;
  settings.initial_indent = 0;
  settings.single_quote = false;
  settings.minify = true;
  if (options.codegen) {
    if (const bool* flag = std::get_if<bool>(&*options.codegen)) {
      settings.minify = *flag;
    } else {
      settings.minify =
          std::get<CodegenOptions>(*options.codegen).remove_whitespace.value_or(false);
    }
  }
  settings.indent_char = '\t';
  // A string in backticks is a template literal and `{a}` a shorthand property, either of which
  // the engines of the target may not read.
  auto allowed = [&](EsFeature feature) {
    return !minifier.compress || !minifier.compress->target.lacks_feature(feature);
  };
  settings.backtick_strings = allowed(EsFeature::TemplateLiterals);
  settings.shorthand_properties = allowed(EsFeature::ShorthandProperties);
  return settings;
}

}  // namespace

MinifyResult run_minify(String file_name, String source_text, std::optional<MinifyOptions> options,
                        Vec<LoneSurrogate> lone_surrogates) {
  if (!options) options.emplace();
  MinifierSettings settings;
  if (std::optional<String> error = minifier_options_from(*options, settings)) {
    return single_error_result(file_name, source_text, VelkDiagnostic::error(DiagText(*error)));
  }

  MinifyResult result;
  {
    Allocator arena;
    SourceType source_type = source_type_for(options->module, file_name);
    ParseOptions parse_options;
    parse_options.keep_parentheses = true;
    Vec<SourceLoneSurrogate> lone_places;
    lone_places.reserve(lone_surrogates.size());
    for (const LoneSurrogate& lone : lone_surrogates) {
      lone_places.push_back(SourceLoneSurrogate{lone.offset, lone.code_unit});
    }
    parse_options.lone_surrogates = lone_places;
    ParseOutput parsed = parse(arena, source_text, parse_options, source_type);
    if (const LoneSurrogate* unprintable = first_unprintable(lone_surrogates, parsed)) {
      LoneSurrogate found = *unprintable;
      arena.release();
      return single_error_result(file_name, source_text, lone_surrogate_error(found));
    }

    MinifierOutput minified = run_minifier(settings, arena, parsed.program);

    Codegen codegen = Codegen::create();
    codegen.with_options(codegen_settings_for(*options, settings, file_name));
    // The mangler's tables, when it ran, hold the names to print; the private-member names it
    // also returns are not installed, so private names keep their own text.
    if (minified.scoping) codegen.with_scoping(&*minified.scoping);
    CodegenOutput printed = std::move(codegen).build(parsed.program);
    if (printed.map) result.map = binding_source_map_from(std::move(*printed.map));
    result.errors = diagnostics_to_errors(file_name, source_text, std::move(parsed.errors));
    result.code = std::move(printed.code);
    // The tree borrows the source text and lives in the arena: both go after everything that
    // reads them, the arena first.
    printed.legal_comments = Vec<Comment>();
    parsed.irregular_whitespace_spans = Vec<Span>();
    arena.release();
  }
  return result;
}

}  // namespace velk
