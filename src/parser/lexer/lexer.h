#pragma once

// The lexer of one parse. It is driven only by the parser: the parser asks for the next token,
// peeks one token ahead, saves and restores the position for speculative parsing, and in a few
// grammar positions asks for a different reading of the text (template continuations, regular
// expressions, JSX children, a lone `<` or `>`). Alongside the tokens it collects the comments,
// the spans of irregular white space and its own diagnostics.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ast/comment.h"
#include "diagnostics/diagnostic.h"
#include "parser/lexer/token.h"
#include "parser/lexer/token_kind.h"
#include "regular_expression/ast.h"
#include "span/source_type.h"
#include "span/span.h"

namespace velk {

// Comments and irregular white space met so far, and the state that decides how comments attach.
struct TriviaBuilder {
  Vec<Comment> comments;
  Vec<Span> irregular_whitespace_spans;
  // Index of the first comment not yet attached to a following token.
  std::uint32_t pending_start = 0;
  // A line terminator was met since the last token ended.
  bool saw_newline = true;
  // An annotation comment of that kind was met while lexing the current token.
  bool has_pure_comment = false;
  bool has_no_side_effects_comment = false;
  TokenKind previous_kind = TokenKind::Undetermined;
};

// The cursor over the text. The fast scanners test 32 bytes per step while `position` is at or
// below `scan_limit` and finish byte by byte.
struct Source {
  const std::uint8_t* start = nullptr;
  const std::uint8_t* end = nullptr;
  const std::uint8_t* position = nullptr;
  // 32 bytes before `end`, or null when the text is shorter than that.
  const std::uint8_t* scan_limit = nullptr;

  std::uint32_t offset() const { return static_cast<std::uint32_t>(position - start); }
  std::uint32_t offset_of(const std::uint8_t* p) const {
    return static_cast<std::uint32_t>(p - start);
  }
  bool at_end() const { return position >= end; }
  std::size_t remaining() const { return static_cast<std::size_t>(end - position); }
  std::string_view text() const {
    return std::string_view(reinterpret_cast<const char*>(start), end - start);
  }

  // Decodes the character at `p`; valid UTF-8 is assumed, a sequence cut off by the end of the
  // text decodes as U+FFFD over the bytes that are there.
  std::uint32_t code_point_at(const std::uint8_t* p, std::uint32_t* length) const;
  std::uint32_t code_point_at(const std::uint8_t* p) const {
    std::uint32_t length;
    return code_point_at(p, &length);
  }
  std::uint32_t read_code_point() {
    std::uint32_t length;
    std::uint32_t cp = code_point_at(position, &length);
    position += length;
    return cp;
  }
  // The character at `position`, moving past it; callers know that a character follows.
  std::uint32_t next_char() {
    std::uint8_t byte = *position;
    if (byte < 0x80) {
      ++position;
      return byte;
    }
    return read_code_point();
  }
};

// How restoring a checkpoint brings the error list back.
struct ErrorSnapshot {
  enum class Tag : std::uint8_t {
    // There were no errors: restoring destroys every error.
    Empty,
    // Restoring destroys the errors after the first `count`.
    Count,
    // Restoring replaces the errors by `saved`.
    Saved,
  };
  Tag tag = Tag::Empty;
  std::uint32_t count = 0;
  Vec<VelkDiagnostic> saved;
};

struct LexerCheckpoint {
  // The token in progress (all zero between tokens).
  LexToken token;
  ErrorSnapshot errors_snapshot;
  const std::uint8_t* position = nullptr;
};

// A regular-expression literal read by `read_regex`.
struct RegExpToken {
  LexToken token;
  // Offset of the closing `/` (the end of the text when there is none).
  std::uint32_t closing_slash = 0;
  regex::RegExpFlags flags;
};

// Finds the "*/" that closes a block comment; built once a comment spans lines.
struct CommentEndFinder {
  const std::uint8_t* find(const std::uint8_t* from, const std::uint8_t* end) const;
};

// A UTF-16 code unit of the caller's text that UTF-8 cannot carry: the text holds U+FFFD at
// `offset` in its place.
struct SourceLoneSurrogate {
  std::uint32_t offset = 0;
  std::uint16_t code_unit = 0;
};

struct Lexer {
  Lexer(Allocator& arena, std::string_view source_text, SourceType type);

  TriviaBuilder trivia;
  Source source;
  // Values of identifiers, private names and strings whose value differs from their source,
  // keyed by token start.
  FlatHashMap<std::uint32_t, ArenaStringView> escaped_strings;
  // Cooked values of template parts read by the slow path, keyed by token start; an absent text
  // marks a part with an invalid escape.
  FlatHashMap<std::uint32_t, ArenaStringView> escaped_templates;
  std::optional<CommentEndFinder> comment_end_finder;
  // The token being built: handlers set its flags while they scan.
  LexToken token;
  Allocator* allocator;
  Vec<VelkDiagnostic> errors;
  SourceType source_type;
  // Set by the JSX parser while it reads the value of a JSX attribute.
  bool in_jsx_attribute_value = false;
  // The caller's lone surrogates, by offset. One is `represented` once the literal that holds it
  // keeps its value in a form the printer can write (an escape); any other reading leaves or
  // sets it unrepresented, and the last reading of a place counts.
  std::span<const SourceLoneSurrogate> lone_surrogates;
  Vec<bool> lone_surrogate_represented;

  // The first lone surrogate in [from, to), or null.
  const SourceLoneSurrogate* first_lone_surrogate_in(std::uint32_t from, std::uint32_t to) const;
  // The lone surrogate at `offset`, or null.
  const SourceLoneSurrogate* lone_surrogate_at(std::uint32_t offset) const {
    return first_lone_surrogate_in(offset, offset + 1);
  }
  void mark_lone_surrogates(std::uint32_t from, std::uint32_t to, bool represented);

  // The next token in normal mode. After the end of the text it is `Eof` every time.
  LexToken next_token();
  // The branch of `next_token` taken when at most one byte is left.
  TokenKind next_token_at_end();
  // The token after the current one; the lexer's position, token and errors are left as they
  // were (comments met on the way stay recorded).
  LexToken peek_token();

  // A light checkpoint: the errors are remembered by their number.
  LexerCheckpoint checkpoint() const;
  // A full checkpoint: the errors are copied, so that removed ones can come back.
  LexerCheckpoint full_checkpoint() const;
  void restore_lexer(LexerCheckpoint checkpoint);

  // The text of `token`: its stored value when escaped, else its source bytes without the quotes
  // of a string or the `#` of a private name. A template part gives its cooked value (or, when it
  // has none, its source between the delimiters): template values are never looked for among
  // the identifier and string values, although both set `escaped`.
  ArenaStringView token_value(const LexToken& token) const;
  // The cooked value of a template part: the source between its delimiters, or the stored value
  // when the part needed cooking; absent when the part holds an invalid escape.
  ArenaStringView template_cooked_value(const LexToken& token) const;
  void record_escaped_string(ArenaStringView value);

  // Splits the current `<<`, `<=`, `<<=` (or composed `>>`, `>>>`) token of `length` bytes into a
  // one-byte `<` (or `>`) token; the lexer then stands right after it.
  LexToken relex_as_langle(std::uint32_t length);
  LexToken relex_as_rangle(std::uint32_t length);
  // Widens the current `RAngle` token into the longest of `>=`, `>>`, `>>=`, `>>>`, `>>>=` that
  // the bytes directly after it allow. The lexer must stand at the token's end.
  void widen_right_angle(LexToken& current);
  // The template part after a substitution, starting at its closing `}` (the current token).
  LexToken read_template_continuation(std::uint32_t right_curly_start);
  // Re-reads the current `Slash` or `SlashEq` token as a regular-expression literal.
  RegExpToken read_regex(TokenKind current_kind);
  // The next JSX child token: `<`, `{`, a run of JSX text, or `Eof`. The JSX parser has checked
  // that its current token is the `>` or `}` that comes before the child.
  LexToken read_jsx_child();
  // Moves over identifier parts and `-`; returns the new offset.
  std::uint32_t read_jsx_identifier_tail();
  // A leading "#!" line as a `HashbangComment` token; nothing when the text does not start so.
  std::optional<LexToken> read_hashbang();
  // After a fatal error every further token is `Eof`.
  void move_to_end() { source.position = source.end; }

  std::string_view source_text() const { return source.text(); }
  std::uint32_t offset() const { return source.offset(); }

  // Shared by the handlers.
  void error(VelkDiagnostic diagnostic) { errors.push_back(std::move(diagnostic)); }
  // Steps shared by every token: it becomes the previous kind, the pending comments lead it,
  // and the token in progress is handed out and cleared.
  LexToken finish_token(TokenKind kind) {
    trivia.previous_kind = kind;
    if (trivia.pending_start < trivia.comments.size()) attach_pending_comments(token.start);
    trivia.saw_newline = false;
    LexToken result = token;
    result.end = source.offset();
    result.kind = kind;
    token = LexToken{};
    return result;
  }
  void attach_pending_comments(std::uint32_t token_start);
};

}  // namespace velk
