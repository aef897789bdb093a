// The token-level scan that tells, before any speculative parse, whether arrow parameters can
// start at a `(`: they can only when the token after the matching `)` is `=>` (or, in
// TypeScript, the `:` of a return type). One scan from a `(` settles every `(` it passes, so
// nested parentheses are scanned once in all, however often the readings around them are tried.

#include <cstdint>
#include <utility>

#include "parser/parser.h"

namespace velk {

namespace {

enum class SlashReading : std::uint8_t { Division, RegExp, Unknown };

// How the parser reads a `/` or `/=` after a token of kind `previous`, where the two readings
// can be told apart by that token alone. After `)`, `}`, `++`, `--`, `yield`, `await`, `of` (and,
// in TypeScript, `!` and the closing `>` of type arguments) it takes the grammar around them.
SlashReading slash_reading_after(TokenKind previous, bool typescript) {
  if (previous == TokenKind::Ident || is_number_kind(previous)) return SlashReading::Division;
  switch (previous) {
    case TokenKind::This:
    case TokenKind::Super:
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Null:
    case TokenKind::Str:
    case TokenKind::RegExp:
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateTail:
    case TokenKind::RBrack:
      return SlashReading::Division;
    case TokenKind::TemplateHead:
    case TokenKind::TemplateMiddle:
      return SlashReading::RegExp;
    case TokenKind::RParen:
    case TokenKind::RCurly:
    case TokenKind::Plus2:
    case TokenKind::Minus2:
    case TokenKind::Await:
    case TokenKind::Yield:
    case TokenKind::Of:
    case TokenKind::PrivateIdentifier:
    case TokenKind::JSXText:
    case TokenKind::At:
      return SlashReading::Unknown;
    case TokenKind::Bang:
    case TokenKind::RAngle:
    case TokenKind::GtEq:
    case TokenKind::ShiftRight:
    case TokenKind::ShiftRight3:
    case TokenKind::ShiftRightEq:
    case TokenKind::ShiftRight3Eq:
      return typescript ? SlashReading::Unknown : SlashReading::RegExp;
    default:
      break;
  }
  // A contextual keyword before `/` is a name; a reserved word is an operator (`typeof`,
  // `return`, `in`, ...) or a statement keyword that no operand can follow.
  if (is_contextual_keyword(previous) || is_strict_mode_reserved_keyword(previous)) {
    return SlashReading::Division;
  }
  if (is_any_keyword(previous)) return SlashReading::RegExp;
  // Every other punctuator leaves an operand to come.
  return SlashReading::RegExp;
}

using Opening = OpenBracket::Kind;

// Restores the comment list and the rest of the trivia after the scan: the readings that follow
// lex the same tokens again and must find the trivia as they would have without the scan.
struct TriviaSnapshot {
  explicit TriviaSnapshot(const TriviaBuilder& trivia)
      : comments(trivia.comments.size()),
        irregular_whitespace(trivia.irregular_whitespace_spans.size()),
        pending_start(trivia.pending_start),
        saw_newline(trivia.saw_newline),
        has_pure_comment(trivia.has_pure_comment),
        has_no_side_effects_comment(trivia.has_no_side_effects_comment),
        previous_kind(trivia.previous_kind) {}

  void restore(TriviaBuilder& trivia) const {
    trivia.comments.resize(comments);
    trivia.irregular_whitespace_spans.resize(irregular_whitespace);
    trivia.pending_start = pending_start;
    trivia.saw_newline = saw_newline;
    trivia.has_pure_comment = has_pure_comment;
    trivia.has_no_side_effects_comment = has_no_side_effects_comment;
    trivia.previous_kind = previous_kind;
  }

  std::size_t comments;
  std::size_t irregular_whitespace;
  std::uint32_t pending_start;
  bool saw_newline;
  bool has_pure_comment;
  bool has_no_side_effects_comment;
  TokenKind previous_kind;
};

// Scans from the current `(` and records, for it and for every `(` met before the scan stops, in
// `p.arrow_parameter_starts` whether arrow parameters can start there. The scan stops at the
// token after the matching `)`, or as soon as the tokens stop being a plain bracket structure it
// can follow without the grammar (a `/` it cannot classify, a bracket that closes the wrong
// opening, a JSX `<`, a lexer error, the end of the text): every `(` still open then counts as a
// possible start, which leaves it to the speculative parse.
void scan_parentheses(ParserState& p) {
  Lexer& lexer = p.lexer;
  LexerCheckpoint saved = lexer.checkpoint();
  const TriviaSnapshot trivia(lexer.trivia);
  Vec<OpenBracket>& open = p.bracket_scratch;
  open.clear();
  open.push_back(OpenBracket{p.token_start(), Opening::Paren});
  const bool typescript = p.is_typescript;
  const bool jsx = p.source_type.is_jsx();
  // The `(` whose `)` was the previous token, waiting for the token that decides it.
  bool closed_paren_pending = false;
  std::uint32_t closed_paren_start = 0;
  TokenKind previous = TokenKind::LParen;
  for (;;) {
    LexToken token = lexer.next_token();
    if (closed_paren_pending) {
      const bool may_start = token.kind == TokenKind::Arrow ||
                             (typescript && token.kind == TokenKind::Colon);
      p.arrow_parameter_starts.insert_or_assign(closed_paren_start, may_start);
      closed_paren_pending = false;
      if (open.empty()) break;
    }
    bool bail = false;
    switch (token.kind) {
      case TokenKind::LParen:
        open.push_back(OpenBracket{token.start, Opening::Paren});
        break;
      case TokenKind::LBrack:
        open.push_back(OpenBracket{token.start, Opening::Bracket});
        break;
      case TokenKind::LCurly:
        open.push_back(OpenBracket{token.start, Opening::Curly});
        break;
      case TokenKind::TemplateHead:
        open.push_back(OpenBracket{token.start, Opening::Substitution});
        break;
      case TokenKind::RParen:
        if (open.back().kind != Opening::Paren) {
          bail = true;
          break;
        }
        closed_paren_pending = true;
        closed_paren_start = open.back().start;
        open.pop_back();
        break;
      case TokenKind::RBrack:
        if (open.back().kind != Opening::Bracket) {
          bail = true;
          break;
        }
        open.pop_back();
        break;
      case TokenKind::RCurly:
        if (open.back().kind == Opening::Curly) {
          open.pop_back();
        } else if (open.back().kind == Opening::Substitution) {
          token = lexer.read_template_continuation(token.start);
          if (token.kind == TokenKind::TemplateTail) {
            open.pop_back();
          } else if (token.kind != TokenKind::TemplateMiddle) {
            bail = true;
          }
        } else {
          bail = true;
        }
        break;
      case TokenKind::Slash:
      case TokenKind::SlashEq:
        switch (slash_reading_after(previous, typescript)) {
          case SlashReading::Division:
            break;
          case SlashReading::RegExp: {
            const std::size_t errors_before = lexer.errors.size();
            token = lexer.read_regex(token.kind).token;
            bail = lexer.errors.size() > errors_before;
            break;
          }
          case SlashReading::Unknown:
            bail = true;
            break;
        }
        break;
      case TokenKind::LAngle:
        bail = jsx;
        break;
      case TokenKind::Eof:
      case TokenKind::Undetermined:
        bail = true;
        break;
      default:
        break;
    }
    if (bail) {
      for (const OpenBracket& bracket : open) {
        if (bracket.kind == Opening::Paren) {
          p.arrow_parameter_starts.insert_or_assign(bracket.start, true);
        }
      }
      break;
    }
    previous = token.kind;
  }
  open.clear();
  lexer.restore_lexer(std::move(saved));
  trivia.restore(lexer.trivia);
}

}  // namespace

bool arrow_parameters_may_start(ParserState& p) {
  if (p.has_fatal_error()) return true;
  const std::uint32_t start = p.token_start();
  auto known = p.arrow_parameter_starts.find(start);
  if (known == p.arrow_parameter_starts.end()) {
    scan_parentheses(p);
    known = p.arrow_parameter_starts.find(start);
  }
  return known->second;
}

}  // namespace velk
