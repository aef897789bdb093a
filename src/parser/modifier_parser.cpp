// Reading modifier keywords (`static`, `async`, `declare`, `public`, ...) before declarations,
// class members and parameters, and checking them against what a construct allows.

#include <optional>

#include "parser/declarations.h"
#include "parser/diagnostics/parse_diagnostics.h"

namespace velk {

namespace {

// Tokens that may follow a modifier keyword when the keyword really is a modifier.
bool can_follow_modifier(TokenKind kind) {
  switch (kind) {
    case TokenKind::LBrack:
    case TokenKind::LCurly:
    case TokenKind::Star:
    case TokenKind::Dot3:
    case TokenKind::PrivateIdentifier:
    case TokenKind::Ident:
    case TokenKind::Str:
      return true;
    default:
      // A keyword may be a further modifier or, as in `static delete`, the name of a member, and a
      // number may be a name too. Tokens such as `=`, `(` or `;` are refused, so in `static = 1`
      // the word is itself the name.
      return is_any_keyword(kind) || is_number_kind(kind);
  }
}

// After `get` and `set` only a property name may follow: no `{`, `*` or `...`.
bool can_follow_accessor_keyword(TokenKind kind) {
  switch (kind) {
    case TokenKind::Ident:
    case TokenKind::LBrack:
    case TokenKind::PrivateIdentifier:
    case TokenKind::Str:
      return true;
    default:
      return is_any_keyword(kind) || is_number_kind(kind);
  }
}

// Repeated modifiers are reported but kept.
void check_modifier_repeat(ParserState& p, ModifierSet seen, const Modifier& modifier) {
  ModifierSet bit = modifier_keyword_flag(modifier.kind);
  // Any two accessibility modifiers clash, so `public private` is reported like `public public`.
  // Returning here keeps the latter from producing a second error.
  if ((bit & modifier_set::ACCESSIBILITY) != 0 && (seen & modifier_set::ACCESSIBILITY) != 0) {
    p.push_error(diagnostics::accessibility_modifier_already_seen(modifier.span));
    return;
  }
  if ((seen & bit) != 0) p.push_error(diagnostics::modifier_already_seen(modifier));
}

void append_modifier(ParserState& p, Modifiers& result, const Modifier& modifier) {
  // The check has to see the flags before this modifier is merged in, or each one would count as
  // its own repeat.
  check_modifier_repeat(p, result.flags, modifier);
  // The vector is created with the first modifier, so an absent one means there are none;
  // verify_modifiers depends on this.
  if (result.modifiers.is_absent()) result.modifiers = ArenaVector<Modifier>(p.arena());
  result.modifiers.push(modifier);
  result.flags |= modifier_keyword_flag(modifier.kind);
}

}  // namespace

std::optional<ModifierKeyword> modifier_keyword_of_kind(TokenKind kind) {
  switch (kind) {
    case TokenKind::Abstract:
      return ModifierKeyword::Abstract;
    case TokenKind::Accessor:
      return ModifierKeyword::Accessor;
    case TokenKind::Async:
      return ModifierKeyword::Async;
    case TokenKind::Const:
      return ModifierKeyword::Const;
    case TokenKind::Declare:
      return ModifierKeyword::Declare;
    case TokenKind::In:
      return ModifierKeyword::In;
    case TokenKind::Public:
      return ModifierKeyword::Public;
    case TokenKind::Private:
      return ModifierKeyword::Private;
    case TokenKind::Protected:
      return ModifierKeyword::Protected;
    case TokenKind::Readonly:
      return ModifierKeyword::Readonly;
    case TokenKind::Static:
      return ModifierKeyword::Static;
    case TokenKind::Out:
      return ModifierKeyword::Out;
    case TokenKind::Override:
      return ModifierKeyword::Override;
    case TokenKind::Default:
      return ModifierKeyword::Default;
    case TokenKind::Export:
      return ModifierKeyword::Export;
    // `get` and `set` end up here as well, so parse_modifiers stops in front of them.
    default:
      return std::nullopt;
  }
}

// Decides by peeking one token ahead and leaves the keyword unconsumed.
bool at_modifier_start(ParserState& p) {
  TokenKind kind = p.kind();
  if (!modifier_keyword_of_kind(kind)) return false;
  LexToken next = p.peek_token();
  // `const` is a modifier only in `const enum`; otherwise it starts a variable declaration.
  if (kind == TokenKind::Const) return next.kind == TokenKind::Enum;
  if (kind == TokenKind::Accessor || kind == TokenKind::Static) {
    return can_follow_modifier(next.kind);
  }
  // A line break after the word ends it as a modifier: `declare` alone on its line is an ordinary
  // identifier expression.
  return can_follow_modifier(next.kind) && !next.is_on_new_line;
}

// Consumes the keyword and keeps it consumed only if the token behind it fits. On failure the
// parser is back at the keyword.
bool try_consume_modifier(ParserState& p) {
  TokenKind kind = p.kind();
  // Nothing but the escaped-keyword report and the next token's lexer errors can happen while
  // trying, and both only append: the light checkpoint brings everything back.
  ParserCheckpoint saved = p.checkpoint();
  ContextFlags saved_context = p.context;
  p.advance_keyword();
  // This is a reference to the parser's current token, so it shows the token after the keyword
  // only until the checkpoint is restored. `ok` is therefore settled first.
  const LexToken& next = p.token;
  bool ok;
  switch (kind) {
    case TokenKind::Const:
      ok = next.kind == TokenKind::Enum;
      break;
    case TokenKind::Get:
    case TokenKind::Set:
      ok = can_follow_accessor_keyword(next.kind);
      break;
    case TokenKind::Static:
      ok = can_follow_modifier(next.kind);
      break;
    default:
      ok = can_follow_modifier(next.kind) && !next.is_on_new_line;
      break;
  }
  if (!ok) {
    p.restore_parser(std::move(saved));
    p.context = saved_context;
    return false;
  }
  p.destroy_parser_checkpoint(std::move(saved));
  return true;
}

// Collects modifiers until a word turns out not to be one, and leaves that word as the current
// token for the caller.
Modifiers parse_modifiers(ParserState& p, bool permit_const, bool stop_on_static_block) {
  Modifiers result;
  bool seen_static = false;
  while (true) {
    TokenKind kind = p.kind();
    std::uint32_t start = p.token_start();
    if (kind == TokenKind::Const) {
      if (!permit_const) break;
      // This `const` modifies something other than an enum, such as a type parameter in `<const
      // T>`. try_consume_modifier would insist on `enum`, so the lookahead is done separately.
      ParserCheckpoint saved = p.checkpoint();
      p.advance_keyword();
      if (p.token.is_on_new_line || !can_follow_modifier(p.kind())) {
        p.restore_parser(std::move(saved));
        break;
      }
      p.destroy_parser_checkpoint(std::move(saved));
      append_modifier(p, result,
                      Modifier{Span(start, p.previous_token_end), ModifierKeyword::Const});
      continue;
    }
    if (kind == TokenKind::Static) {
      // `static {` opens a static block, and in `static static x` the second word is the name.
      if (seen_static) break;
      if (stop_on_static_block && p.peek_token().kind == TokenKind::LCurly) break;
    }
    std::optional<ModifierKeyword> keyword = modifier_keyword_of_kind(kind);
    if (!keyword) break;
    if (!try_consume_modifier(p)) break;
    // `start` was taken before the keyword was consumed, and the previous token is now that
    // keyword, so the span covers exactly the one word.
    append_modifier(p, result, Modifier{Span(start, p.previous_token_end), *keyword});
    if (kind == TokenKind::Static) seen_static = true;
  }
  return result;
}

Modifiers parse_statement_modifiers(ParserState& p) {
  Modifiers result;
  while (at_modifier_start(p)) {
    std::optional<ModifierKeyword> keyword = modifier_keyword_of_kind(p.kind());
    std::uint32_t start = p.token_start();
    // at_modifier_start has already checked the keyword and the token after it, so no checkpoint
    // is needed and `*keyword` holds a value.
    p.advance_keyword();
    Modifier modifier{Span(start, p.previous_token_end), *keyword};
    // An `export` met here is reported but still appended, so the later checks see it.
    if (*keyword == ModifierKeyword::Export) {
      p.push_error(
          diagnostics::modifier_must_precede_other_modifier(modifier, ModifierKeyword::Declare));
    }
    append_modifier(p, result, modifier);
  }
  return result;
}

// Each modifier outside `allowed` gets its own error, and the list is left as it is. With
// `attach_help` the diagnostic also receives the allowed set.
void verify_modifiers(ParserState& p, const Modifiers& modifiers, ModifierSet allowed,
                      bool attach_help) {
  if (modifiers.modifiers.is_absent()) return;
  for (const Modifier& modifier : modifiers.modifiers) {
    if ((modifier_keyword_flag(modifier.kind) & allowed) != 0) continue;
    p.push_error(diagnostics::modifier_cannot_be_used_here(
        modifier, attach_help ? std::optional<ModifierSet>(allowed) : std::nullopt));
  }
}

}  // namespace velk
