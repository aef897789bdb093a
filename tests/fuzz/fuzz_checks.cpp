#include "fuzz/fuzz_checks.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "allocator/allocator.h"
#include "ast/ast.h"
#include "binding/pipeline/format_text.h"
#include "binding/pipeline/lone_surrogate.h"
#include "binding/pipeline/options.h"
#include "binding/pipeline/pipeline.h"
#include "binding/pipeline/result.h"
#include "binding/pipeline/source_type.h"
#include "codegen/codegen.h"
#include "diagnostics/diagnostic.h"
#include "parser/parser.h"

namespace velk::fuzz {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `text[i]`, or 0 when none starts there.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  std::uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length;
  std::uint8_t second_low = 0x80, second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;   // overlong
    if (lead == 0xED) second_high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;   // overlong
    if (lead == 0xF4) second_high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < second_low || byte(i + 1) > second_high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view()
                   : std::string_view(reinterpret_cast<const char*>(data), size);
}

bool has_error(const Diagnostics& diagnostics) {
  for (const VelkDiagnostic& diagnostic : diagnostics) {
    if (diagnostic.stored_severity() == Severity::Error) return true;
  }
  return false;
}

String first_message(const Diagnostics& diagnostics) {
  for (const VelkDiagnostic& diagnostic : diagnostics) {
    if (diagnostic.stored_severity() == Severity::Error)
      return to_heap_string(diagnostic.message());
  }
  return String();
}

String source_type_name(SourceType type) {
  static constexpr std::string_view kLanguages[] = {"js", "ts", "d.ts"};
  return format_text("{} {}{}", kLanguages[static_cast<int>(type.language)],
                     type.is_module() ? "module" : "script", type.is_jsx() ? " jsx" : "");
}

// Empty when every label of every diagnostic lies within a text of `size` bytes.
String check_label_bounds(const Diagnostics& diagnostics, std::size_t size) {
  for (const VelkDiagnostic& diagnostic : diagnostics) {
    const Vec<LabeledSpan>* labels = diagnostic.label_list();
    if (labels == nullptr) continue;
    for (const LabeledSpan& label : *labels) {
      if (label.span.offset > size || label.span.length > size - label.span.offset) {
        return format_text("diagnostic \"{}\" has a label at {}+{} outside a text of {} bytes",
                           diagnostic.message(), label.span.offset, label.span.length, size);
      }
    }
  }
  return String();
}

String print(const Program& program, bool minify) {
  CodegenSettings settings;
  settings.minify = minify;
  settings.comments = false;
  settings.jsdoc_comments = false;
  // Pure annotations are flags of the tree: the readable text keeps them so that it reads back
  // as the same tree.
  settings.annotation_comments = !minify;
  settings.legal_comments.kind = LegalCommentKind::None;
  Codegen codegen = Codegen::create();
  codegen.with_options(std::move(settings));
  return std::move(codegen).build(program).code;
}

bool same_program(const Program& a, const Program& b) {
  if (a.directives.size() != b.directives.size() || a.body.size() != b.body.size()) return false;
  for (std::uint32_t i = 0; i < a.directives.size(); ++i) {
    if (a.directives[i].directive.view() != b.directives[i].directive.view()) return false;
  }
  for (std::uint32_t i = 0; i < a.body.size(); ++i) {
    if (!structurally_equal(a.body[i], b.body[i])) return false;
  }
  return true;
}

bool is_space_byte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The length of the white space character at `text[i]` in UTF-8, ASCII or not (U+00A0, U+FEFF,
// the line and paragraph separators and the other space separators), or 0.
std::size_t space_length_at(std::string_view text, std::size_t i) {
  if (i >= text.size()) return 0;
  if (is_space_byte(text[i])) return 1;
  auto starts = [&](std::string_view bytes) { return text.substr(i, bytes.size()) == bytes; };
  if (starts("\xC2\xA0")) return 2;
  if (starts("\xE1\x9A\x80") || starts("\xE2\x81\x9F") || starts("\xE3\x80\x80") ||
      starts("\xEF\xBB\xBF")) {
    return 3;
  }
  if (starts("\xE2\x80") && i + 2 < text.size()) {
    auto third = static_cast<std::uint8_t>(text[i + 2]);
    if (third <= 0x8A || third == 0xA8 || third == 0xA9 || third == 0xAF) return 3;
  }
  return 0;
}

bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// The length of the white space or comment at `text[i]`, or 0. The HTML-like comments count
// wherever they stand, which only makes the callers more cautious.
std::size_t gap_length_at(std::string_view text, std::size_t i) {
  const std::size_t n = text.size();
  if (std::size_t space = space_length_at(text, i)) return space;
  std::string_view rest = text.substr(std::min(i, n));
  if (rest.starts_with("/*")) {
    std::size_t close = rest.find("*/", 2);
    return close == std::string_view::npos ? rest.size() : close + 2;
  }
  if (rest.starts_with("//") || rest.starts_with("<!--") || rest.starts_with("-->")) {
    std::size_t k = 0;
    while (k < rest.size() && !is_line_end(rest[k])) ++k;
    return k;
  }
  return 0;
}

std::size_t skip_gap(std::string_view text, std::size_t i) {
  while (std::size_t length = gap_length_at(text, i)) i += length;
  return i;
}

// The length of the white space character that ends just before `text[i]`, or 0.
std::size_t space_length_before(std::string_view text, std::size_t i) {
  for (std::size_t length = 1; length <= 3 && length <= i; ++length) {
    if (space_length_at(text, i - length) == length) return length;
  }
  return 0;
}

// Back from `i` over white space and comments: a block comment that ends there, and a line that
// holds "//" counts as a comment from there to its end.
std::size_t skip_gap_backward(std::string_view text, std::size_t i) {
  for (;;) {
    if (std::size_t space = space_length_before(text, i)) {
      bool line_end = is_line_end(text[i - 1]);
      i -= space;
      if (line_end) {
        std::size_t line_start = text.substr(0, i).find_last_of("\n\r");
        line_start = line_start == std::string_view::npos ? 0 : line_start + 1;
        std::size_t comment = text.substr(line_start, i - line_start).find("//");
        if (comment != std::string_view::npos) i = line_start + comment;
      }
      continue;
    }
    if (i >= 2 && text.substr(i - 2, 2) == "*/") {
      std::size_t open = text.substr(0, i - 2).rfind("/*");
      if (open == std::string_view::npos) return i;
      i = open;
      continue;
    }
    return i;
  }
}

bool is_name_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || static_cast<unsigned char>(c) >= 0x80;
}
// Whether `text[i]` belongs to a name: a byte of a name, and no white space starts there.
bool is_name_at(std::string_view text, std::size_t i) {
  return i < text.size() && is_name_byte(text[i]) && space_length_at(text, i) == 0;
}
// Whether the byte before `text[i]` belongs to a name.
bool is_name_before(std::string_view text, std::size_t i) {
  return i > 0 && is_name_byte(text[i - 1]) && space_length_before(text, i) == 0;
}

// After the `if` keyword at `at`: whether the test is followed by an unbraced consequent that
// may end in an `if` without `else` (an `if`, a loop, `with` or a label).
bool consequent_may_get_braces(std::string_view source, std::size_t at) {
  const std::size_t n = source.size();
  at = skip_gap(source, at);
  if (at >= n || source[at] != '(') return false;
  std::size_t depth = 0;
  for (; at < n; ++at) {
    if (source[at] == '(') ++depth;
    if (source[at] == ')' && --depth == 0) break;
  }
  if (at >= n) return false;
  at = skip_gap(source, at + 1);
  std::size_t word_end = at;
  while (is_name_at(source, word_end)) ++word_end;
  std::string_view word = source.substr(at, word_end - at);
  if (word == "if" || word == "for" || word == "while" || word == "with") return true;
  word_end = skip_gap(source, word_end);
  return !word.empty() && word_end < n && source[word_end] == ':';
}

// A keyword after which a type begins.
bool is_type_keyword(std::string_view word) {
  for (std::string_view keyword :
       {"as", "satisfies", "extends", "is", "keyof", "readonly", "unique", "infer", "in"}) {
    if (word == keyword) return true;
  }
  return false;
}

// Whether the source may hold a construct that the printer writes in another form of the same
// meaning, so that the printed text reads back as a different tree: `a || (b || c)` regrouped
// (likewise `&&`, `??`), `{p: p}` as the shorthand `{p}`, and a number too large for a double as
// `1 / 0`, and in TypeScript a union or intersection type with a leading `|` or `&` whose single
// member prints alone, the JSDoc type `?` as `unknown`, and a `global` augmentation without a
// body, which prints with an empty one. A function expression that begins a statement inside
// wider parentheses, `(function(){}())`, prints in parentheses of its own, which read back with
// its `parenthesized` flag set. An `if` whose consequent ends in an `if` without `else` gets
// braces around that consequent. A textual over-approximation: such inputs only skip the tree
// comparison, the other round-trip checks still apply to them.
bool may_print_reshaped(std::string_view source, bool typescript) {
  const std::size_t n = source.size();
  auto skip_space = [&](std::size_t i) { return skip_gap(source, i); };
  std::size_t digits = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char c = source[i];
    digits = is_name_byte(c) ? digits + 1 : 0;
    if (digits >= 250) return true;  // a literal of hundreds of digits may exceed a double
    if ((c == 'e' || c == 'E') && i > 0 &&
        ((source[i - 1] >= '0' && source[i - 1] <= '9') || source[i - 1] == '.' ||
         source[i - 1] == '_')) {
      std::size_t k = i + 1;
      if (k < n && (source[k] == '+' || source[k] == '_')) ++k;
      std::size_t exponent_digits = 0;
      while (k < n && (source[k] == '_' || (source[k] >= '0' && source[k] <= '9'))) {
        if (source[k] != '_' && (exponent_digits > 0 || source[k] != '0')) ++exponent_digits;
        ++k;
      }
      if (exponent_digits >= 3) return true;
    }
    if (i + 1 < n && ((c == '|' && source[i + 1] == '|') || (c == '&' && source[i + 1] == '&') ||
                      (c == '?' && source[i + 1] == '?'))) {
      std::size_t k = skip_space(i + 2);
      if (k < n && source[k] == '=') ++k;
      k = skip_space(k);
      if (k < n && source[k] == '(') return true;
    }
    if (c == 'i' && source.substr(i, 2) == "if" && !is_name_before(source, i) &&
        !is_name_at(source, i + 2) && consequent_may_get_braces(source, i + 2)) {
      return true;
    }
    if (c == '(') {
      std::size_t k = skip_space(i + 1);
      if (source.substr(k, 5) == "async") k = skip_space(k + 5);
      if (source.substr(k, 8) == "function") return true;
    }
    if (typescript && (c == '|' || c == '&')) {
      std::size_t before = skip_gap_backward(source, i);
      if (before == 0 ||
          std::string_view(":=<([,>|&?{}").find(source[before - 1]) != std::string_view::npos) {
        return true;
      }
      std::size_t word = before;
      while (is_name_before(source, word)) --word;
      if (is_type_keyword(source.substr(word, before - word))) return true;
    }
    if (typescript && c == '?' && (i == 0 || source[i - 1] != '?')) {
      std::size_t k = skip_space(i + 1);
      if (k < n && std::string_view(",=|})").find(source[k]) != std::string_view::npos) return true;
    }
    if (typescript && c == 'g' && source.substr(i, 6) == "global" && !is_name_before(source, i) &&
        !is_name_at(source, i + 6)) {
      std::size_t k = skip_space(i + 6);
      if (k >= n || source[k] != '{') return true;
    }
    if (c == ':') {
      std::size_t end = skip_gap_backward(source, i);
      if (end > 0 && (source[end - 1] == '"' || source[end - 1] == '\'')) --end;
      std::size_t begin = end;
      while (is_name_before(source, begin)) --begin;
      std::size_t k = skip_space(i + 1);
      std::size_t value_end = k;
      while (is_name_at(source, value_end)) ++value_end;
      if (begin < end && source.substr(begin, end - begin) == source.substr(k, value_end - k)) {
        return true;
      }
    }
  }
  return false;
}

// Draws the pipeline's choices from a fixed-size header, so that the text after it keeps its
// place whatever the header says; a short input reads as zeros.
class ChoiceReader {
 public:
  ChoiceReader(std::string_view header) : header_(header) {}

  std::uint32_t bits(int count) {
    std::uint32_t value = 0;
    for (int k = 0; k < count; ++k) {
      std::size_t byte = position_ / 8;
      std::uint32_t bit = byte < header_.size()
                              ? (static_cast<std::uint8_t>(header_[byte]) >> (position_ % 8)) & 1
                              : 0;
      value |= bit << k;
      ++position_;
    }
    return value;
  }
  bool flag() { return bits(1) != 0; }
  // Absent, false or true.
  std::optional<bool> optional_flag() {
    switch (bits(2)) {
      case 0:
        return std::nullopt;
      case 1:
        return false;
      default:
        return true;
    }
  }

 private:
  std::string_view header_;
  std::size_t position_ = 0;
};

// Texts for the string-valued options: valid values, near misses and lists.
constexpr std::array<std::string_view, 16> kOptionTexts = {
    "esnext",     "es2015", "es5",         "chrome58",     "node10,firefox60", "",
    "es2099",     "ES2020", "keep_assign", "always",       "console",          "foo.bar",
    "safari16.4", "ie11",   "x",           "\xEF\xBF\xBD",
};

String option_text(ChoiceReader& reader) { return to_heap_string(kOptionTexts[reader.bits(4)]); }

Vec<String> option_texts(ChoiceReader& reader) {
  Vec<String> texts;
  std::uint32_t count = reader.bits(2);
  for (std::uint32_t k = 0; k < count; ++k) texts.push_back(option_text(reader));
  return texts;
}

std::optional<BoolOrString> bool_or_string(ChoiceReader& reader) {
  switch (reader.bits(2)) {
    case 0:
      return std::nullopt;
    case 1:
      return BoolOrString(false);
    case 2:
      return BoolOrString(true);
    default:
      return BoolOrString(option_text(reader));
  }
}

CompressOptions compress_options(ChoiceReader& reader) {
  CompressOptions options;
  switch (reader.bits(2)) {
    case 1:
      options.target = TargetOption(option_text(reader));
      break;
    case 2:
      options.target = TargetOption(option_texts(reader));
      break;
    default:
      break;
  }
  options.drop_console = reader.optional_flag();
  options.drop_debugger = reader.optional_flag();
  options.unused = bool_or_string(reader);
  if (reader.flag()) options.keep_names = CompressOptionsKeepNames{reader.flag(), reader.flag()};
  options.join_vars = reader.optional_flag();
  options.sequences = reader.optional_flag();
  if (reader.flag()) options.drop_labels = option_texts(reader);
  if (reader.flag()) {
    static constexpr std::uint8_t kIterations[] = {0, 1, 2, 10, 100, 255, 7, 3};
    options.max_iterations = kIterations[reader.bits(3)];
  }
  if (reader.flag()) {
    TreeShakeOptions treeshake;
    treeshake.annotations = reader.optional_flag();
    if (reader.flag()) treeshake.manual_pure_functions = option_texts(reader);
    treeshake.property_read_side_effects = bool_or_string(reader);
    treeshake.unknown_global_side_effects = reader.optional_flag();
    options.treeshake = std::move(treeshake);
  }
  return options;
}

MinifyOptions minify_options(ChoiceReader& reader) {
  MinifyOptions options;
  options.module = reader.optional_flag();
  switch (reader.bits(2)) {
    case 1:
      options.compress = false;
      break;
    case 2:
      options.compress = true;
      break;
    case 3:
      options.compress = compress_options(reader);
      break;
    default:
      break;
  }
  switch (reader.bits(2)) {
    case 1:
      options.mangle = false;
      break;
    case 2:
      options.mangle = true;
      break;
    case 3: {
      MangleOptions mangle;
      mangle.toplevel = reader.optional_flag();
      switch (reader.bits(2)) {
        case 1:
          mangle.keep_names = reader.flag();
          break;
        case 2:
          mangle.keep_names = MangleOptionsKeepNames{reader.flag(), reader.flag()};
          break;
        default:
          break;
      }
      mangle.debug = reader.optional_flag();
      options.mangle = std::move(mangle);
      break;
    }
    default:
      break;
  }
  switch (reader.bits(2)) {
    case 1:
      options.codegen = false;
      break;
    case 2:
      options.codegen = true;
      break;
    case 3:
      options.codegen = CodegenOptions{reader.optional_flag()};
      break;
    default:
      break;
  }
  options.sourcemap = reader.optional_flag();
  return options;
}

constexpr std::array<std::string_view, 16> kFileNames = {
    "input.js",  "input.mjs", "input.cjs",  "input.jsx",   "input.ts", "input.mts",
    "input.cts", "input.tsx", "input.d.ts", "input.d.mts", "input",    "dir/input.css.ts",
    "",          ".ts",       "a/../",      "input.JS",
};

// Bytes of the pipeline header: one for the file name, eight for the options.
constexpr std::size_t kPipelineHeaderSize = 9;

}  // namespace

String to_valid_utf8(std::string_view bytes) {
  String text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t length = utf8_sequence_length(bytes, i);
    if (length == 0) {
      text.append(kReplacementCharacter);
      ++i;
      continue;
    }
    text.append(bytes.substr(i, length));
    i += length;
  }
  return text;
}

SourceType source_type_from_byte(std::uint8_t selector) {
  static constexpr SourceType kTypes[] = {
      {Language::JavaScript, ModuleKind::Script, LanguageVariant::Standard},
      {Language::JavaScript, ModuleKind::Module, LanguageVariant::Standard},
      {Language::JavaScript, ModuleKind::Script, LanguageVariant::Jsx},
      {Language::JavaScript, ModuleKind::Module, LanguageVariant::Jsx},
      {Language::TypeScript, ModuleKind::Script, LanguageVariant::Standard},
      {Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard},
      {Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx},
      {Language::TypeScriptDefinition, ModuleKind::Module, LanguageVariant::Standard},
  };
  return kTypes[selector % std::size(kTypes)];
}

String check_parse(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return String();
  SourceType type = source_type_from_byte(data[0]);
  String text = to_valid_utf8(as_text(data + 1, size - 1));
  Allocator arena;
  ParseOutput output = parse(arena, text, ParseOptions{}, type);
  String failure = check_label_bounds(output.errors, text.size());
  if (!failure.empty()) return format_text("{} ({})", failure, source_type_name(type));
  for (const Span& span : output.irregular_whitespace_spans) {
    if (span.start > span.end || span.end > text.size()) {
      return format_text("irregular whitespace span {}..{} outside a text of {} bytes", span.start,
                         span.end, text.size());
    }
  }
  return String();
}

String check_round_trip(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return String();
  SourceType type = source_type_from_byte(data[0]);
  String text = to_valid_utf8(as_text(data + 1, size - 1));
  // The printer writes the parentheses of types only where the tree keeps them, as the minify
  // call's parse does; grouping is compared on trees without them, where it lies in the shape.
  ParseOptions kept;
  kept.keep_parentheses = true;
  Allocator arena;
  ParseOutput first = parse(arena, text, kept, type);
  if (has_error(first.errors)) return String();
  ParseOutput first_shape = parse(arena, text, ParseOptions{}, type);
  if (has_error(first_shape.errors)) {
    return format_text("the text parses only when parentheses are kept ({}): \"{}\"",
                       source_type_name(type), first_message(first_shape.errors));
  }
  bool compare_trees = !may_print_reshaped(text, type.is_typescript());
  for (bool minify : {true, false}) {
    std::string_view form = minify ? "compact" : "readable";
    String printed = print(first.program, minify);
    ParseOutput second = parse(arena, printed, kept, type);
    if (has_error(second.errors)) {
      return format_text("{} text does not parse as {} (\"{}\"): {}", form, source_type_name(type),
                         first_message(second.errors), printed);
    }
    // Compact text may write a string in backticks, which reads back as a template: only the
    // readable form must give the same tree.
    if (!minify && compare_trees) {
      ParseOutput second_shape = parse(arena, printed, ParseOptions{}, type);
      if (!same_program(first_shape.program, second_shape.program)) {
        return format_text("{} text reads back as another tree ({}): {}", form,
                           source_type_name(type), printed);
      }
    }
    String again = print(second.program, minify);
    if (again != printed) {
      return format_text("{} text is not stable ({}): {} => {}", form, source_type_name(type),
                         printed, again);
    }
  }
  return String();
}

String check_pipeline(const std::uint8_t* data, std::size_t size) {
  std::string_view input = as_text(data, size);
  std::string_view header = input.substr(0, std::min(input.size(), kPipelineHeaderSize));
  String text = to_valid_utf8(input.substr(header.size()));
  std::uint8_t name_choice = header.empty() ? 0 : static_cast<std::uint8_t>(header[0]);
  std::string_view file_name = kFileNames[name_choice % kFileNames.size()];
  ChoiceReader reader(header.size() > 1 ? header.substr(1) : std::string_view());
  std::optional<MinifyOptions> options;
  if ((name_choice & 0x80) == 0) options = minify_options(reader);

  // Node's conversion has already put U+FFFD where a lone surrogate stood.
  std::optional<LoneSurrogate> lone_surrogate;
  if ((name_choice & 0x40) != 0) {
    std::size_t at = std::string_view(text).find(kReplacementCharacter);
    if (at != std::string_view::npos) {
      lone_surrogate = LoneSurrogate{static_cast<std::uint32_t>(at),
                                     static_cast<std::uint16_t>(0xD800 + (name_choice & 0x3F))};
    }
  }

  bool wants_map = options && options->sourcemap.value_or(false);
  std::optional<bool> module = options ? options->module : std::nullopt;
  MinifyResult result =
      run_minify(to_heap_string(file_name), text, std::move(options), lone_surrogate);

  for (const BindingError& error : result.errors) {
    for (const BindingErrorLabel& label : error.labels) {
      if (label.start > label.end || label.end > text.size()) {
        return format_text("error \"{}\" has a label at {}..{} outside a text of {} bytes",
                           error.message, label.start, label.end, text.size());
      }
    }
  }
  bool failed = false;
  for (const BindingError& error : result.errors) {
    if (error.severity == BindingSeverity::Error) failed = true;
  }
  if (failed) return String();
  if (wants_map && !result.map) return String("a call that asked for a source map returned none");

  SourceType type = source_type_for(module, file_name);
  Allocator arena;
  ParseOutput reparsed = parse(arena, result.code, ParseOptions{}, type);
  if (has_error(reparsed.errors)) {
    return format_text("minified code does not parse as {} (\"{}\"): {}", source_type_name(type),
                       first_message(reparsed.errors), result.code);
  }
  return String();
}

int run_fuzz_check(std::string_view name, Check check, const std::uint8_t* data, std::size_t size) {
  static const char* const planted = std::getenv("VELK_FUZZ_PLANT");
  if (planted != nullptr && *planted != '\0' &&
      as_text(data, size).find(planted) != std::string_view::npos) {
    std::fprintf(stderr, "%.*s check failed: planted failure (the input contains \"%s\")\n",
                 static_cast<int>(name.size()), name.data(), planted);
    std::abort();
  }
  String failure = check(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "%.*s check failed: %s\n", static_cast<int>(name.size()), name.data(),
                 failure.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace velk::fuzz
