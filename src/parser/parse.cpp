// The parser's entry: one parse from the source text to the program, its module record and the
// merged diagnostics.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "parser/parser.h"

namespace velk {

namespace {

// Runs one parse in fixed stages over a single ParserState: choose the lexer's text, step over a
// hashbang, load the first token, parse the body, then settle the errors. A pending fatal error
// first cuts the parser errors raised after it and empties the tree. Shorthand defaults still in
// the side table become errors next, and the finished module record adds its own list. The lists
// are merged last, because the earlier stages still edit them.
constexpr std::uint64_t kMaxSourceLength = std::uint64_t{1} << 32;

// The lexer reads a single NUL byte instead of a text it cannot address with 32-bit offsets.
constexpr char kOverflowText[1] = {'\0'};

}  // namespace

ParseOutput parse(Allocator& arena, std::string_view source_text, ParseOptions options,
                  SourceType source_type) {
  // A text of 2^32 - 1 bytes still passes, since its end offset fits in 32 bits; one byte more
  // does not.
  const bool too_long = source_text.size() >= kMaxSourceLength;
  std::string_view lexer_text = too_long ? std::string_view(kOverflowText, 1) : source_text;
  ParserState p(arena, lexer_text, options, source_type);

  Program program;
  program.source_text = ArenaStringView(source_text);
  program.source_type = source_type;
  program.hashbang = Hashbang::absent();

  // This must come before the first next_token call, which continues from where the lexer stands.
  // For `#!node` the token ends at 6, so the value is the 4 bytes from offset 2.
  if (std::optional<LexToken> hashbang = p.lexer.read_hashbang()) {
    program.hashbang.span = Span(0, hashbang->end);
    program.hashbang.value = ArenaStringView(lexer_text.substr(2, hashbang->end - 2));
    p.previous_token_end = hashbang->end;
  }
  p.token = p.lexer.next_token();

  DirectivesAndStatements body = parse_directives_and_statements(p, true);
  program.directives = body.directives;
  program.body = body.statements;

  const Vec<Comment>& lexer_comments = p.lexer.trivia.comments;
  program.comments = ArenaVector<Comment>::with_capacity(lexer_comments.size(), arena);
  for (const Comment& comment : lexer_comments) program.comments.push(comment);

  ParseOutput output;
  output.lone_surrogate_represented = std::move(p.lexer.lone_surrogate_represented);
  if (p.fatal_error) {
    VelkDiagnostic fatal = std::move(*p.fatal_error);
    p.fatal_error.reset();
    // With two errors before the fatal one and one after it, the count is 2: the third is dropped
    // and the fatal error takes its place.
    if (p.errors.size() > p.fatal_error_count) {
      p.errors.erase(p.errors.begin() + static_cast<std::ptrdiff_t>(p.fatal_error_count),
                     p.errors.end());
    }
    // A fatal error raised where the lexer's own last error stopped the text repeats that error;
    // any other one says something the lexer's list does not.
    if (!p.fatal_error_at_lexer_end) p.errors.push_back(std::move(fatal));
    program.span = Span(0, 0);
    program.hashbang = Hashbang::absent();
    program.directives = ArenaVector<Directive>(arena);
    program.body = ArenaVector<Statement>(arena);
    program.comments = ArenaVector<Comment>(arena);
    output.aborted = true;
  } else {
    program.span = Span(0, static_cast<std::uint32_t>(source_text.size()));
  }

  Vec<std::uint32_t> leftover;
  for (const auto& [start, entry] : p.cover_initialized_names) leftover.push_back(start);
  // The hash map gives its keys in no useful order; sorting the starts puts these diagnostics in
  // source order.
  std::sort(leftover.begin(), leftover.end());
  for (std::uint32_t start : leftover) {
    p.errors.push_back(diagnostics::cover_initialized_name(p.cover_initialized_names[start]->span));
  }

  if (too_long) {
    // Errors from reading the single NUL byte say nothing about the caller's text, so both lists
    // are emptied first.
    p.lexer.errors.clear();
    p.errors.clear();
    p.errors.push_back(diagnostics::source_length_overflow());
    output.aborted = true;
  }

  Diagnostics module_errors;
  output.module_record = p.module_record_builder.finish(module_errors);

  const bool javascript = source_type.language == Language::JavaScript;
  // Only a parse with lexer or parser errors is tested. The lexer's own comment list is used
  // because a fatal error has emptied the program's copy.
  if ((!p.lexer.errors.empty() || !p.errors.empty()) && javascript && !lexer_comments.empty()) {
    const Comment& first = lexer_comments.front();
    if (lexer_text.substr(first.start, first.end - first.start).find("@flow") !=
        std::string_view::npos) {
      output.errors.push_back(diagnostics::flow_not_supported(first.span()));
      output.is_flow_source = true;
    }
  }
  if (!output.is_flow_source) {
    output.errors.reserve(p.lexer.errors.size() + p.errors.size() + module_errors.size());
    for (VelkDiagnostic& d : p.lexer.errors) output.errors.push_back(std::move(d));
    for (VelkDiagnostic& d : p.errors) output.errors.push_back(std::move(d));
    if (javascript) {
      for (VelkDiagnostic& d : module_errors) output.errors.push_back(std::move(d));
    }
  }

  output.program = program;
  output.irregular_whitespace_spans = std::move(p.lexer.trivia.irregular_whitespace_spans);
  output.irregular_whitespace_spans.shrink_to_fit();
  return output;
}

}  // namespace velk
