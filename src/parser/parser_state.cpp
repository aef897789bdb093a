// The parser's cursor, fatal-error rule, unexpected-token reports and checkpoints.

#include "parser/parser_state.h"

#include <utility>

#include "parser/diagnostics/parse_diagnostics.h"

namespace velk {

// Carries the slower operations behind the parser's cursor: ending statements, raising errors and
// rolling back attempts. A fatal error sends the lexer to the end of the text, so productions run
// out of tokens instead of checking for failure at each step. An attempt lies between checkpoint,
// which empties the fatal slot, and either restore_parser or destroy_parser_checkpoint. Both side
// tables log their changes, so rolling back costs only as much as the attempt changed.
ParserState::ParserState(Allocator& arena, std::string_view lexer_text, ParseOptions options_in,
                         SourceType type)
    : module_record_builder(arena),
      lexer(arena, lexer_text, type),
      source_text(lexer_text),
      allocator(&arena),
      options(options_in),
      source_type(type),
      is_typescript(type.is_typescript()) {
  // The switches add bits to IN. A module that is also a TypeScript definition starts with 0x01 |
  // 0x04 | 0x40 = 0x45.
  context = context::IN;
  if (type.is_module()) context |= context::AWAIT;
  lexer.lone_surrogates = options.lone_surrogates;
  lexer.lone_surrogate_represented.assign(options.lone_surrogates.size(), false);
  if (options.allow_top_level_return) context |= context::RETURN;
  if (type.is_typescript_definition()) context |= context::AMBIENT;
}

void ParserState::expect_closing(TokenKind k, Span opening) {
  if (token.kind != k) {
    set_fatal_error(
        diagnostics::expect_closing(kind_text(k), kind_text(token.kind), token.span(), opening));
  }
  // Runs after a mismatch too: the wrong token is stepped over, and the lexer, already at the end,
  // supplies `Eof`.
  advance();
}

void ParserState::report_expected_kind(TokenKind expected) {
  set_fatal_error(
      diagnostics::expect_token(kind_text(expected), kind_text(token.kind), token.span()));
}

void ParserState::report_escaped_keyword(Span span) {
  push_error(diagnostics::escaped_keyword(span));
}

// `Eof` and `}` stay current because the enclosing list needs them to stop. For `a b` on one line
// the error is the empty span 1..1, right after `a`, where the semicolon belongs.
void ParserState::expect_statement_end() {
  switch (token.kind) {
    case TokenKind::Eof:
    case TokenKind::RCurly:
      return;
    case TokenKind::Semicolon:
      bump();
      return;
    default:
      if (token.is_on_new_line) return;
      set_fatal_error(
          diagnostics::auto_semicolon_insertion(Span(previous_token_end, previous_token_end)));
  }
}

void ParserState::set_fatal_error(VelkDiagnostic diagnostic) {
  if (fatal_error) return;  // the new diagnostic is destroyed here
  fatal_error_at_lexer_end = false;
  // Tested before the lexer moves, against the token that caused the failure. If the lexer's last
  // error is labelled 5..9, a token starting at 9 counts as reached by it, one starting at 12 does
  // not.
  if ((token.kind == TokenKind::Eof || token.kind == TokenKind::Undetermined) &&
      !lexer.errors.empty()) {
    const Vec<LabeledSpan>* labels = lexer.errors.back().label_list();
    if (labels != nullptr && !labels->empty() && labels->front().span.end() >= token.start) {
      fatal_error_at_lexer_end = true;
    }
  }
  lexer.move_to_end();
  fatal_error.emplace(std::move(diagnostic));
  // Remembers how many recoverable errors came first, so that parse can drop those pushed while
  // the productions unwind.
  fatal_error_count = errors.size();
}

void ParserState::report_nesting_too_deep() {
  set_fatal_error(diagnostics::nesting_too_deep(token.span()));
}

std::optional<Span> ParserState::find_conflict_marker() const {
  if (token.start != 0 && !token.is_on_new_line) return std::nullopt;
  // The size test comes first because the unsigned subtraction would wrap on a shorter text. With
  // 10 bytes the last possible start is 3, covering bytes 3 to 9.
  if (source_text.size() < 7 || token.start > source_text.size() - 7) return std::nullopt;
  char first = source_text[token.start];
  if (first != '<' && first != '=' && first != '>' && first != '|') return std::nullopt;
  for (std::uint32_t i = 1; i < 7; ++i) {
    if (source_text[token.start + i] != first) return std::nullopt;
  }
  return Span(token.start, token.start + 7);
}

void ParserState::report_unexpected() {
  // After a fatal error every token is `Eof`: nothing more to say, and the lexer's own errors
  // must not be taken out of its list only to be discarded.
  if (fatal_error) return;
  if ((token.kind == TokenKind::Eof || token.kind == TokenKind::Undetermined) &&
      !lexer.errors.empty()) {
    VelkDiagnostic last = std::move(lexer.errors.back());
    // Taken out of the lexer's list because parse merges that list with the fatal error, and the
    // same diagnostic would appear twice.
    lexer.errors.pop_back();
    set_fatal_error(std::move(last));
    // The fatal error is the lexer's own explanation now: it must stay.
    fatal_error_at_lexer_end = false;
    return;
  }
  if (std::optional<Span> start = find_conflict_marker()) {
    std::optional<Span> middle;
    std::optional<Span> end;
    // The scan only reads tokens to find the other markers, so the light form is enough.
    ParserCheckpoint saved = checkpoint();
    while (true) {
      advance();
      if (token.kind == TokenKind::Eof) break;
      std::optional<Span> marker = find_conflict_marker();
      if (!marker) continue;
      char c = source_text[marker->start];
      if (c == '=') {
        // Only the first `=` marker is kept. A `|` marker is passed over, and without a `>` marker
        // the scan runs to `Eof` and leaves `end` empty.
        if (!middle) middle = marker;
      } else if (c == '>') {
        end = marker;
        break;
      }
    }
    // Must precede set_fatal_error: restoring writes back the saved, empty fatal slot and would
    // erase the new error.
    restore_parser(std::move(saved));
    set_fatal_error(diagnostics::diff_marker(*start, middle, end));
    return;
  }
  set_fatal_error(diagnostics::unexpected_token(token.span()));
}

ParserCheckpoint ParserState::checkpoint() {
  ParserCheckpoint result;
  result.lexer = lexer.checkpoint();
  result.token = token;
  result.fatal_error = std::move(fatal_error);
  // A moved-from optional still holds a value, so without the reset the attempt would look failed
  // from the start.
  fatal_error.reset();
  result.fatal_error_count = fatal_error_count;
  result.fatal_error_at_lexer_end = fatal_error_at_lexer_end;
  result.error_count = errors.size();
  result.previous_token_end = previous_token_end;
  result.has_pure_comment = lexer.trivia.has_pure_comment;
  result.has_no_side_effects_comment = lexer.trivia.has_no_side_effects_comment;
  result.cover_log_length = static_cast<std::uint32_t>(cover_log_.size());
  result.trailing_log_length = static_cast<std::uint32_t>(trailing_log_.size());
  return result;
}

ParserCheckpoint ParserState::full_checkpoint() {
  ParserCheckpoint result = checkpoint();
  // Replaces the light lexer snapshot just taken; the parser's part is the same in both forms.
  result.lexer = lexer.full_checkpoint();
  return result;
}

// Nesting depth is not restored here; each NestingGuard gives its level back as its scope ends.
void ParserState::restore_parser(ParserCheckpoint&& saved) {
  lexer.restore_lexer(std::move(saved.lexer));
  token = saved.token;
  previous_token_end = saved.previous_token_end;
  lexer.trivia.has_pure_comment = saved.has_pure_comment;
  lexer.trivia.has_no_side_effects_comment = saved.has_no_side_effects_comment;
  if (errors.size() >= saved.error_count) {
    errors.erase(errors.begin() + static_cast<std::ptrdiff_t>(saved.error_count), errors.end());
  }
  fatal_error = std::move(saved.fatal_error);
  fatal_error_count = saved.fatal_error_count;
  fatal_error_at_lexer_end = saved.fatal_error_at_lexer_end;
  // Undo the side-table changes of the abandoned reading, newest first.
  while (cover_log_.size() > saved.cover_log_length) {
    CoverLogEntry entry = cover_log_.back();
    cover_log_.pop_back();
    if (entry.previous == nullptr) {
      cover_initialized_names.erase(entry.key);
    } else {
      cover_initialized_names[entry.key] = entry.previous;
    }
  }
  while (trailing_log_.size() > saved.trailing_log_length) {
    TrailingLogEntry entry = trailing_log_.back();
    trailing_log_.pop_back();
    if (entry.had_previous) {
      trailing_commas[entry.key] = entry.previous;
    } else {
      trailing_commas.erase(entry.key);
    }
  }
}

// Accepts the attempt: errors and table changes made since the checkpoint stay, and so do their
// log entries, which lets an outer checkpoint still undo them. A fatal error held in the
// checkpoint is dropped with it.
void ParserState::destroy_parser_checkpoint(ParserCheckpoint&& saved) {
  ParserCheckpoint discarded = std::move(saved);
  (void)discarded;
}

void ParserState::insert_cover_initialized_name(std::uint32_t start, AssignmentExpression* entry) {
  auto [it, inserted] = cover_initialized_names.try_emplace(start, entry);
  // try_emplace leaves an existing value alone, so `it->second` is still the old entry here and
  // must be logged before the next line overwrites it.
  cover_log_.push_back(CoverLogEntry{start, inserted ? nullptr : it->second});
  it->second = entry;
}

AssignmentExpression* ParserState::take_cover_initialized_name(std::uint32_t start) {
  auto it = cover_initialized_names.find(start);
  if (it == cover_initialized_names.end()) return nullptr;
  AssignmentExpression* entry = it->second;
  cover_initialized_names.erase(it);
  // Logs the removed entry as the previous value, so a rollback puts it back. An absent key
  // changes nothing and logs nothing.
  cover_log_.push_back(CoverLogEntry{start, entry});
  return entry;
}

// A Span has no null to mark an absent key, so the log entry carries a separate flag.
void ParserState::insert_trailing_comma(std::uint32_t literal_start, Span comma) {
  auto [it, inserted] = trailing_commas.try_emplace(literal_start, comma);
  trailing_log_.push_back(
      TrailingLogEntry{literal_start, !inserted, inserted ? Span() : it->second});
  it->second = comma;
}

// Unlike the take function above, this leaves the entry in place and so needs no log.
std::optional<Span> ParserState::find_trailing_comma(std::uint32_t literal_start) const {
  auto it = trailing_commas.find(literal_start);
  if (it == trailing_commas.end()) return std::nullopt;
  return it->second;
}

}  // namespace velk
