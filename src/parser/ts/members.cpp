// The members of type literals and interface bodies: properties, methods, accessors, call and
// construct signatures and index signatures.

#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/ts/typescript.h"

namespace velk {

namespace {

using namespace diagnostics;

// Takes at most one separator. Callers set the member's span after this call, so the separator
// belongs to the span: `a: T;` starting at 10 covers 10 to 15.
void eat_member_separator(ParserState& p) {
  if (p.at(TokenKind::Semicolon) || p.at(TokenKind::Comma)) p.bump();
}

// `: type` after a signature's parameters, read where conditional types are allowed.
TSTypeAnnotation* parse_signature_return_type(ParserState& p) {
  // Without a colon nothing is consumed and the result is null, which is how callers see that no
  // return type was written.
  if (!p.at(TokenKind::Colon)) return nullptr;
  const std::uint32_t start = p.token_start();
  p.bump();
  // The whole context is saved and put back, so clearing the flag reaches no further than the
  // return type, even when the signature itself stands where conditional types are disallowed.
  const ContextFlags saved = p.context;
  p.context &= static_cast<ContextFlags>(~context::DISALLOW_CONDITIONAL_TYPES);
  TSType type = parse_return_type(p);
  p.context = saved;
  // The span starts at the colon, not at the type.
  return p.arena().make<TSTypeAnnotation>(
      TSTypeAnnotation{Span(start, p.previous_token_end), type});
}

FormalParametersResult parse_signature_parameters(ParserState& p) {
  return parse_formal_parameters(p, FunctionKind::Declaration, FormalParameterKind::Signature);
}

template <class F>
void for_each_modifier(const Modifiers& modifiers, F visit) {
  // The modifier list can be absent, so that is checked before iterating.
  if (modifiers.modifiers.is_absent()) return;
  for (const Modifier& modifier : modifiers.modifiers) visit(modifier);
}

bool is_index_parameter_word(TokenKind kind) {
  return kind == TokenKind::Ident || kind_in(kind, TokenKind::Async, TokenKind::Static);
}

// The tokens after an index signature's parameter name.
bool index_signature_follows_name(ParserState& p) {
  // A `?` is accepted here so that `[key?: T]` goes on to parse_index_signature_parameter, which
  // has a precise error for it, instead of being read as a computed key. This moves the parser, so
  // it may run only under the checkpoint taken in is_index_signature_start.
  if (p.at(TokenKind::Colon) || p.at(TokenKind::Comma)) return true;
  if (!p.at(TokenKind::Question)) return false;
  p.bump();
  return p.at(TokenKind::Colon) || p.at(TokenKind::Comma) || p.at(TokenKind::RBrack);
}

// Starts on `[` and moves past what it inspects; the caller restores the position.
bool index_signature_follows_bracket(ParserState& p) {
  p.bump();
  const TokenKind kind = p.kind();
  // `[]` counts as an index signature although it has no parameter: parse_index_signature then
  // finds a count of 0 and reports that one is needed.
  if (kind == TokenKind::Dot3 || kind == TokenKind::RBrack) return true;
  // A modifier followed by another word, as in `[readonly key`, is enough to decide. Otherwise the
  // modifier word may itself be the parameter's name, as in `[readonly: string]`, so the tokens
  // after it are tested.
  if (modifier_keyword_of_kind(kind)) {
    p.advance_keyword();
    if (is_index_parameter_word(p.kind())) return true;
    return index_signature_follows_name(p);
  }
  // The token after the name separates the two readings: `[key: string]` has a colon and answers
  // true, while `[Symbol.iterator]` has a dot and stays a computed key.
  if (is_index_parameter_word(kind)) {
    p.advance_keyword();
    return index_signature_follows_name(p);
  }
  return false;
}

TSIndexSignatureName parse_index_signature_parameter(ParserState& p) {
  const std::uint32_t start = p.token_start();
  ArenaStringView name;
  if (is_identifier_or_keyword(p.kind())) {
    name = p.token_value();
    p.advance_name();
  } else {
    // The offending token is not consumed here and the name stays empty.
    p.report_unexpected();
  }
  // The `?` is reported and then skipped so that the type annotation after it can still be read.
  if (p.at(TokenKind::Question)) {
    p.push_error(index_signature_question_mark(p.token_span()));
    p.bump();
  }
  TSTypeAnnotation* annotation = parse_type_annotation(p);
  // A parameter must have a type. The placeholder keeps an entry in the list, so the parameter
  // still counts when parse_index_signature checks the number.
  if (annotation == nullptr) {
    p.report_unexpected();
    return placeholder_ts_index_signature_name(p.arena());
  }
  return TSIndexSignatureName{Span(start, p.previous_token_end), name, annotation};
}

// Methods and properties share the key and the optional `?`, so they can be told apart only
// afterwards: `(` or `<` makes a method, as in `f?<T>()`, and anything else a property.
TSSignature parse_method_or_property(ParserState& p, std::uint32_t start,
                                     const Modifiers& modifiers) {
  PropertyKeyResult key = parse_property_key(p);
  bool optional = false;
  if (p.at(TokenKind::Question)) {
    p.bump();
    optional = true;
  }
  if (p.at(TokenKind::LParen) || p.at(TokenKind::LAngle)) {
    // `readonly` is checked here because parse_type_member lets it through, not yet knowing
    // whether the member is a method or a property.
    for_each_modifier(modifiers, [&](const Modifier& modifier) {
      if (modifier.kind == ModifierKeyword::Readonly) {
        p.push_error(modifier_only_on_property_or_index_signature(modifier, false));
      }
    });
    TSMethodSignature* method = p.arena().make<TSMethodSignature>();
    method->key = key.key;
    method->computed = key.computed;
    method->optional = optional;
    method->kind = TSMethodSignatureKind::Method;
    method->type_parameters = parse_type_parameters(p);
    FormalParametersResult params = parse_signature_parameters(p);
    method->this_param = params.this_param;
    method->params = params.params;
    method->return_type = parse_signature_return_type(p);
    eat_member_separator(p);
    method->span = Span(start, p.previous_token_end);
    return TSSignature(method);
  }
  TSPropertySignature* property = p.arena().make<TSPropertySignature>();
  property->key = key.key;
  property->computed = key.computed;
  property->optional = optional;
  // Modifiers other than `readonly` were already reported in parse_type_member and leave no mark
  // on the node.
  property->readonly = modifiers.contains(modifier_set::READONLY);
  property->type_annotation = parse_type_annotation(p);
  eat_member_separator(p);
  property->span = Span(start, p.previous_token_end);
  return TSSignature(property);
}

TSSignature parse_type_member(ParserState& p) {
  // `new` opens a construct signature only before `<` or `(`. In `new: string` it is the
  // property's name, so one token of lookahead decides.
  if (p.at(TokenKind::New)) {
    const TokenKind next = p.peek_token().kind;
    if (next == TokenKind::LAngle || next == TokenKind::LParen) {
      return parse_signature_member(p, true);
    }
  }
  if (p.at(TokenKind::LParen) || p.at(TokenKind::LAngle)) return parse_signature_member(p, false);
  // Taken before the modifiers so that the member's span includes them.
  const std::uint32_t start = p.token_start();
  Modifiers modifiers = parse_modifiers(p, true, false);
  // Tested after the modifiers are consumed, since the lookahead expects to stand on `[`, as in
  // `readonly [key: string]: T`.
  if (is_index_signature_start(p)) {
    for_each_modifier(modifiers, [&](const Modifier& modifier) {
      if (modifier.kind != ModifierKeyword::Readonly) {
        p.push_error(modifier_on_index_signature(modifier, modifier_set::READONLY));
      }
    });
    return TSSignature(parse_index_signature(p, start, modifiers.flags));
  }
  for_each_modifier(modifiers, [&](const Modifier& modifier) {
    if (modifier.kind != ModifierKeyword::Readonly) p.push_error(modifier_on_type_member(modifier));
  });
  if (p.at(TokenKind::Get) || p.at(TokenKind::Set)) {
    // The kind is read before try_consume_modifier, which moves past the keyword when it succeeds.
    // When it fails, the word is parsed as an ordinary key, as in `get: T`.
    const TSMethodSignatureKind kind =
        p.at(TokenKind::Get) ? TSMethodSignatureKind::Get : TSMethodSignatureKind::Set;
    if (try_consume_modifier(p)) return parse_accessor_signature(p, start, kind);
  }
  return parse_method_or_property(p, start, modifiers);
}

}  // namespace

ArenaVector<TSSignature> parse_type_members(ParserState& p) {
  // Kept so that the error for a missing `}` can point back to the opening brace.
  const Span opening = p.token_span();
  p.expect(TokenKind::LCurly);
  ArenaVector<TSSignature> members(p.arena());
  // End of input, an undetermined token and a fatal error also stop the loop; testing for `}`
  // alone would not end on unfinished input.
  while (!p.at(TokenKind::Eof) && !p.at(TokenKind::Undetermined) && !p.at(TokenKind::RCurly) &&
         !p.has_fatal_error()) {
    members.push(parse_type_member(p));
  }
  if (!p.at(TokenKind::RCurly)) {
    p.set_fatal_error(expect_closing("}", kind_text(p.kind()), p.token_span(), opening));
  }
  p.advance();
  return members;
}

TSSignature parse_signature_member(ParserState& p, bool construct) {
  const std::uint32_t start = p.token_start();
  if (construct) {
    if (!p.at(TokenKind::New)) p.report_expected_kind(TokenKind::New);
    p.advance_keyword();
  }
  TSTypeParameterDeclaration* type_parameters = parse_type_parameters(p);
  FormalParametersResult params = parse_signature_parameters(p);
  TSTypeAnnotation* return_type = parse_signature_return_type(p);
  eat_member_separator(p);
  const Span span(start, p.previous_token_end);
  // Both signature forms share everything after `new`; only the node differs. A construct
  // signature has its `this` parameter reported and left out of the node, while a call signature
  // stores it.
  if (construct) {
    if (params.this_param != nullptr) {
      p.push_error(constructor_this_parameter(params.this_param->span));
    }
    TSConstructSignatureDeclaration* node = p.arena().make<TSConstructSignatureDeclaration>();
    node->span = span;
    node->type_parameters = type_parameters;
    node->params = params.params;
    node->return_type = return_type;
    return TSSignature(node);
  }
  TSCallSignatureDeclaration* node = p.arena().make<TSCallSignatureDeclaration>();
  node->span = span;
  node->type_parameters = type_parameters;
  node->this_param = params.this_param;
  node->params = params.params;
  node->return_type = return_type;
  return TSSignature(node);
}

// `get` or `set` has already been consumed, so the caller passes in the start. Type parameters are
// not read for accessors.
TSSignature parse_accessor_signature(ParserState& p, std::uint32_t start,
                                     TSMethodSignatureKind kind) {
  PropertyKeyResult key = parse_property_key(p);
  FormalParametersResult params = parse_signature_parameters(p);
  TSTypeAnnotation* return_type = parse_signature_return_type(p);
  eat_member_separator(p);
  // The return type is reported but still stored on the node.
  if (kind == TSMethodSignatureKind::Set && return_type != nullptr) {
    p.push_error(setter_with_return_type(return_type->span));
  }
  TSMethodSignature* node = p.arena().make<TSMethodSignature>();
  node->span = Span(start, p.previous_token_end);
  node->key = key.key;
  node->computed = key.computed;
  node->this_param = params.this_param;
  node->params = params.params;
  node->return_type = return_type;
  node->kind = kind;
  return TSSignature(node);
}

// `start` lies before any modifiers, and the parser must stand on `[`.
TSIndexSignature* parse_index_signature(ParserState& p, std::uint32_t start,
                                        ModifierSet modifiers) {
  const Span opening = p.token_span();
  p.expect(TokenKind::LBrack);
  ArenaVector<TSIndexSignatureName> parameters(p.arena());
  // Including the fatal error here ends the loop after a parameter that failed for good.
  auto at_end = [&] {
    return p.at(TokenKind::RBrack) || p.at(TokenKind::Eof) || p.at(TokenKind::Undetermined) ||
           p.has_fatal_error();
  };
  if (!at_end()) {
    parameters.push(parse_index_signature_parameter(p));
    while (!at_end()) {
      if (!p.at(TokenKind::Comma)) {
        p.set_fatal_error(
            expect_closing_or_separator("]", ",", kind_text(p.kind()), p.token_span(), opening));
        break;
      }
      const Span comma = p.token_span();
      p.bump();
      // The break leaves `]` for the expect below, so a trailing comma does not add an empty
      // parameter. The error covers the last character of the comma token: an end of 13 gives 12
      // to 13.
      if (p.at(TokenKind::RBrack)) {
        p.push_error(trailing_comma_not_allowed("Index signature declarations",
                                                Span(comma.end - 1, comma.end)));
        break;
      }
      parameters.push(parse_index_signature_parameter(p));
    }
  }
  p.expect(TokenKind::RBrack);
  // The loop accepts any number of parameters so that the count can be judged once: `[a: string,
  // b: string]: T` gives 2 and is reported, yet the node is still built with both.
  if (parameters.size() != 1) {
    p.push_error(index_signature_one_parameter(Span(start, p.previous_token_end)));
  }
  TSTypeAnnotation* annotation = parse_type_annotation(p);
  // Unlike a property, an index signature cannot do without its type, so parsing stops here and a
  // placeholder is returned.
  if (annotation == nullptr) {
    p.set_fatal_error(index_signature_type_annotation(Span(start, p.previous_token_end)));
    return p.arena().make<TSIndexSignature>(placeholder_ts_index_signature(p.arena()));
  }
  eat_member_separator(p);
  TSIndexSignature* node = p.arena().make<TSIndexSignature>();
  node->span = Span(start, p.previous_token_end);
  node->parameters = parameters;
  node->type_annotation = annotation;
  node->readonly = (modifiers & modifier_set::READONLY) != 0;
  node->is_static = (modifiers & modifier_set::STATIC) != 0;
  return node;
}

bool is_index_signature_start(ParserState& p) {
  if (!p.at(TokenKind::LBrack)) return false;
  // The checkpoint makes this a pure question: whatever the answer, the parser is back on `[`
  // afterwards.
  ParserCheckpoint saved = p.checkpoint();
  const bool answer = index_signature_follows_bracket(p);
  p.restore_parser(std::move(saved));
  return answer;
}

}  // namespace velk
