// Binding patterns: the names and destructuring patterns that declarations, parameters and catch
// clauses bind (`x`, `[a, , ...b]`, `{x, y: [z] = [], ...rest}`).

#include "parser/declarations.h"
#include "parser/diagnostics/parse_diagnostics.h"

namespace velk {

namespace {

using diagnostics::expect_closing_or_separator;

constexpr std::string_view kRestTrailingComma = "A rest parameter or binding pattern";

// True on the closing bracket and also where reading on is pointless. The fatal-error test makes a
// failure inside a nested pattern end each enclosing loop too; callers still have to expect the
// bracket themselves.
bool at_list_end(const ParserState& p, TokenKind closing) {
  TokenKind kind = p.kind();
  return kind == TokenKind::Eof || kind == TokenKind::Undetermined || kind == closing ||
         p.has_fatal_error();
}

// Runs `parse` with `IN` set, then restores the context byte.
template <class F>
auto with_in(ParserState& p, F parse) {
  // The whole byte is saved because `IN` may already be set; merely clearing it afterwards would
  // change the caller's context.
  ContextFlags saved = p.context;
  p.context |= context::IN;
  auto result = parse();
  p.context = saved;
  return result;
}

// `= default` after a binding turns it into an `AssignmentPattern` spanning from `start`.
BindingPattern with_default(ParserState& p, std::uint32_t start, BindingPattern pattern) {
  if (!p.at(TokenKind::Eq)) return pattern;
  p.bump();
  Expression right = with_in(p, [&] { return parse_assignment_expression(p); });
  Span span(start, p.previous_token_end);
  auto* assignment = p.arena().make<AssignmentPattern>(AssignmentPattern{span, pattern, right});
  // Built afresh, so `optional` and `type_annotation` stay on the inner pattern: for `x: T = 1`
  // the annotation is found on the left side of the `AssignmentPattern`, not on the returned
  // value.
  BindingPattern result;
  result.span = span;
  result.kind = BindingPatternKind(assignment);
  return result;
}

BindingPattern pattern_of(BindingPatternKind kind) {
  BindingPattern pattern;
  pattern.span = binding_pattern_kind_span(kind);
  pattern.kind = kind;
  return pattern;
}

// Reads one entry, then alternates a comma with a further entry. A hole is recorded without
// consuming its comma, which the loop then takes as the separator: `[a, , b]` gives `a`, absent,
// `b`, while `[a, ]` gives only `a` and `[,]` gives one absent element. The rest element is kept
// out of `elements`.
ArrayPattern* parse_array_binding_pattern(ParserState& p) {
  std::uint32_t start = p.token_start();
  Span opening = p.token_span();
  p.expect(TokenKind::LBrack);
  ArenaVector<BindingPattern> elements(p.arena());
  BindingRestElement* rest = nullptr;
  auto read_entry = [&] {
    if (p.at(TokenKind::Comma)) {
      elements.push(BindingPattern::absent());
    } else if (p.at(TokenKind::Dot3)) {
      rest = parse_binding_rest_element(p);
    } else {
      elements.push(parse_binding_element(p));
    }
  };
  if (!at_list_end(p, TokenKind::RBrack)) read_entry();
  while (!at_list_end(p, TokenKind::RBrack)) {
    if (!p.at(TokenKind::Comma)) {
      p.set_fatal_error(
          expect_closing_or_separator("]", ",", kind_text(p.kind()), p.token_span(), opening));
      break;
    }
    Span comma = p.token_span();
    p.bump();
    // Tested before the next entry is read, so a trailing comma adds no hole. After a rest element
    // it is an error, though not a fatal one, and is tolerated in an ambient context.
    if (p.at(TokenKind::RBrack)) {
      if (rest != nullptr && !p.has_context(context::AMBIENT)) {
        p.push_error(diagnostics::trailing_comma_not_allowed(kRestTrailingComma, comma));
      }
      break;
    }
    if (rest != nullptr) {
      p.set_fatal_error(diagnostics::binding_rest_element_last(rest->span));
      break;
    }
    read_entry();
  }
  // `parse_binding_rest_element` accepts an annotation without complaint, so the patterns, where
  // `...r: T` is not allowed, check for it afterwards.
  if (rest != nullptr && rest->argument.type_annotation != nullptr) {
    p.push_error(diagnostics::rest_element_property_name(rest->argument.type_annotation->span));
  }
  p.expect(TokenKind::RBrack);
  return p.arena().make<ArrayPattern>(
      ArrayPattern{Span(start, p.previous_token_end), elements, rest});
}

// The properties of an object pattern; the result is an `ObjectPattern`, or an empty name after
// an invalid rest element.
BindingPatternKind parse_object_binding_pattern(ParserState& p) {
  std::uint32_t start = p.token_start();
  Span opening = p.token_span();
  p.expect(TokenKind::LCurly);
  ArenaVector<BindingProperty> properties(p.arena());
  BindingRestElement* rest = nullptr;
  bool first = true;
  while (!at_list_end(p, TokenKind::RCurly)) {
    if (!first) {
      if (!p.at(TokenKind::Comma)) {
        p.set_fatal_error(
            expect_closing_or_separator("}", ",", kind_text(p.kind()), p.token_span(), opening));
        break;
      }
      Span comma = p.token_span();
      p.bump();
      if (p.at(TokenKind::RCurly)) {
        if (rest != nullptr && !p.has_context(context::AMBIENT)) {
          p.push_error(diagnostics::trailing_comma_not_allowed(kRestTrailingComma, comma));
        }
        break;
      }
      if (rest != nullptr) {
        p.set_fatal_error(diagnostics::binding_rest_element_last(rest->span));
        break;
      }
    }
    first = false;
    if (p.at(TokenKind::Dot3)) {
      rest = parse_binding_rest_element(p);
      continue;
    }
    std::uint32_t property_start = p.token_start();
    TokenKind first_kind = p.kind();
    // Noted before the key is consumed: only a token that can serve as a binding name may stand
    // alone as shorthand, so `{'a'}` or `{1}` goes on to the missing colon instead.
    bool name_like = first_kind == TokenKind::Ident || first_kind == TokenKind::Await ||
                     kind_in(first_kind, TokenKind::Async, TokenKind::Yield);
    PropertyKeyResult key = parse_property_key(p);
    if (name_like && !p.at(TokenKind::Colon)) {
      if (key.key.tag != PropertyKeyKind::StaticIdentifier) {
        p.report_unexpected();
        properties.push(placeholder_binding_property(p.arena()));
        continue;
      }
      IdentifierName* name = key.key.as_static_identifier();
      if ((first_kind == TokenKind::Await && p.has_context(context::AWAIT))) {
        p.push_error(diagnostics::await_as_identifier_in_async(name->span));
      } else if (first_kind == TokenKind::Yield && p.has_context(context::YIELD)) {
        p.push_error(diagnostics::yield_as_identifier_in_generator(name->span));
      }
      // Shorthand needs two nodes for one piece of text: the key, and a binding with the same name
      // and span. In `{x = 1}` the binding covers 1..2, while the default and the property both
      // cover 1..6.
      auto* binding =
          p.arena().make<BindingIdentifier>(BindingIdentifier{name->span, name->name, SymbolId()});
      BindingPattern value =
          with_default(p, property_start, pattern_of(BindingPatternKind(binding)));
      properties.push(
          BindingProperty{Span(property_start, p.previous_token_end), key.key, value, true, false});
      continue;
    }
    p.expect(TokenKind::Colon);
    BindingPattern value = parse_binding_element(p);
    properties.push(BindingProperty{Span(property_start, p.previous_token_end), key.key, value,
                                    false, key.computed});
  }
  if (rest != nullptr) {
    if (rest->argument.type_annotation != nullptr) {
      p.push_error(diagnostics::rest_element_property_name(rest->argument.type_annotation->span));
    }
    // Unlike an array's rest, an object's must be a plain name, so `{...{a}}` is fatal. A default
    // ends up here as well, since `{...a = 1}` has made the argument an assignment pattern. This
    // exit is why the function returns a `BindingPatternKind` rather than an `ObjectPattern`.
    if (!rest->argument.kind.is_binding_identifier()) {
      p.set_fatal_error(diagnostics::invalid_binding_rest_element(rest->argument.span));
      return BindingPatternKind(p.arena().make<BindingIdentifier>(
          BindingIdentifier{Span(), ArenaStringView(), SymbolId()}));
    }
  }
  p.expect(TokenKind::RCurly);
  return BindingPatternKind(p.arena().make<ObjectPattern>(
      ObjectPattern{Span(start, p.previous_token_end), properties, rest}));
}

}  // namespace

// `kind.ptr` must point to a live record: the cast checks nothing, and a record type with another
// first member would be misread.
Span binding_pattern_kind_span(BindingPatternKind kind) {
  // Every record starts with its span.
  return *static_cast<const Span*>(kind.ptr);
}

void set_binding_pattern_kind_end(BindingPatternKind kind, std::uint32_t end) {
  static_cast<Span*>(kind.ptr)->end = end;
}

// Null means nothing was consumed, either because the source isn't TypeScript or because no colon
// follows. The span includes the colon: in `x: string` it is 1..9.
TSTypeAnnotation* parse_type_annotation(ParserState& p) {
  if (!p.is_typescript || !p.at(TokenKind::Colon)) return nullptr;
  std::uint32_t start = p.token_start();
  p.bump();
  TSType type = parse_type(p);
  return p.arena().make<TSTypeAnnotation>(
      TSTypeAnnotation{Span(start, p.previous_token_end), type});
}

// Arrays and objects reach this function again through their elements, so each level holds a
// `NestingGuard` for the length of its parse to bound the recursion. Beyond the limit a nameless
// identifier with an empty span stands in for the pattern.
BindingPatternKind parse_binding_pattern_kind(ParserState& p) {
  switch (p.kind()) {
    case TokenKind::LBrack: {
      NestingGuard guard(p);
      if (guard.too_deep()) break;
      return BindingPatternKind(parse_array_binding_pattern(p));
    }
    case TokenKind::LCurly: {
      NestingGuard guard(p);
      if (guard.too_deep()) break;
      return parse_object_binding_pattern(p);
    }
    default:
      return BindingPatternKind(p.arena().make<BindingIdentifier>(parse_binding_identifier(p)));
  }
  return BindingPatternKind(
      p.arena().make<BindingIdentifier>(BindingIdentifier{Span(), ArenaStringView(), SymbolId()}));
}

// The order is fixed: pattern, `?`, annotation, default. The mark and the annotation stretch the
// node itself, the default wraps it. For `x?: string` the node's span grows from 0..1 to 0..2 to
// 0..10. In JavaScript `?` and `:` are left for the caller.
BindingPattern parse_binding_element(ParserState& p) {
  std::uint32_t start = p.token_start();
  BindingPattern pattern = pattern_of(parse_binding_pattern_kind(p));
  if (p.is_typescript) {
    if (p.at(TokenKind::Question)) {
      std::uint32_t question_end = p.token.end;
      p.bump();
      pattern.optional = 1;
      set_binding_pattern_kind_end(pattern.kind, question_end);
    }
    pattern.type_annotation = parse_type_annotation(p);
    if (pattern.type_annotation != nullptr) {
      set_binding_pattern_kind_end(pattern.kind, pattern.type_annotation->span.end);
    }
    // Takes up the ends written into the node above; the copy made by `pattern_of` still stops at
    // the bare name or bracket.
    pattern.span = binding_pattern_kind_span(pattern.kind);
  }
  return with_default(p, start, pattern);
}

// The current token must be `...`; it is skipped unchecked. A `?` and a default are invalid here
// but are consumed and reported, so that parsing can continue behind them.
BindingRestElement* parse_binding_rest_element(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.bump();
  BindingPattern argument = pattern_of(parse_binding_pattern_kind(p));
  if (p.is_typescript && p.at(TokenKind::Question)) {
    p.push_error(diagnostics::optional_rest_parameter(p.token_span()));
    p.bump();
  }
  argument.type_annotation = parse_type_annotation(p);
  if (p.at(TokenKind::Eq)) {
    // Starts at the argument, not at the dots: for `...a = 1` the reported span is 3..8.
    argument = with_default(p, argument.span.start, argument);
    p.push_error(diagnostics::binding_rest_element_initializer(argument.span));
  }
  return p.arena().make<BindingRestElement>(
      BindingRestElement{Span(start, p.previous_token_end), argument});
}

}  // namespace velk
