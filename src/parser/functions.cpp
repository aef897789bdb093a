// Functions: declarations and the part every function-like construct shares, from the type
// parameters over the parameter list to the body.

#include "parser/declarations.h"
#include "parser/diagnostics/parse_diagnostics.h"

namespace velk {

namespace {

// The context flags a function sets for itself. parse_function_rest gives these three, and no
// others, back to the surrounding code when it is done.
constexpr ContextFlags kFunctionFlags = context::IN | context::YIELD | context::AWAIT;

// With several accessibility flags set the first match wins, so public together with private gives
// Public; with none the result is the absent value.
TSAccessibility accessibility_of(ModifierSet flags) {
  if ((flags & modifier_set::PUBLIC) != 0) return TSAccessibility::Public;
  if ((flags & modifier_set::PROTECTED) != 0) return TSAccessibility::Protected;
  if ((flags & modifier_set::PRIVATE) != 0) return TSAccessibility::Private;
  return kTSAccessibilityAbsent;
}

// `await` and `yield` pass as names here; whether the context allows them is left to
// check_await_yield_identifier.
bool is_name_token(TokenKind kind) {
  return kind == TokenKind::Ident || kind == TokenKind::Await ||
         kind_in(kind, TokenKind::Async, TokenKind::Yield);
}

// Decorators stand on the parameters of class methods and constructors only.
void check_parameter_decorators(ParserState& p, FunctionKind function_kind,
                                const ArenaVector<Decorator>& decorators) {
  // In JavaScript no function kind qualifies, so each decorator gets its own error there. Ordinary
  // and rest parameters both go through this check.
  bool decorators_allowed = p.is_typescript && (function_kind == FunctionKind::ClassConstructor ||
                                                function_kind == FunctionKind::ClassMethod);
  if (decorators_allowed) return;
  for (const Decorator& decorator : decorators) {
    p.push_error(diagnostics::decorators_not_valid_here(decorator.span));
  }
}

// The parameter after its decorators, which the list has read already (they may also lead a rest
// parameter).
FormalParameter parse_formal_parameter(ParserState& p, FunctionKind function_kind,
                                       std::uint32_t start, ArenaVector<Decorator> decorators) {
  Modifiers modifiers = parse_modifiers(p, false, false);
  if (!modifiers.modifiers.is_absent()) {
    // Only a constructor may carry modifiers, as in `constructor(private readonly x)`. For other
    // kinds the set is empty, so each modifier found is an error.
    ModifierSet allowed =
        function_kind == FunctionKind::ClassConstructor
            ? modifier_set::ACCESSIBILITY | modifier_set::READONLY | modifier_set::OVERRIDE
            : modifier_set::NONE;
    for (const Modifier& modifier : modifiers.modifiers) {
      if (!p.is_typescript) {
        p.push_error(diagnostics::parameter_modifiers_in_javascript(modifier.span));
      } else if ((modifier_keyword_flag(modifier.kind) & allowed) == 0) {
        p.push_error(diagnostics::modifier_on_parameter(modifier, allowed));
      }
    }
  }
  BindingPattern pattern = parse_binding_element(p);
  check_parameter_decorators(p, function_kind, decorators);
  FormalParameter parameter;
  // `start` was taken before the decorators, so the span covers them, the modifiers and the
  // pattern.
  parameter.span = Span(start, p.previous_token_end);
  parameter.decorators = decorators;
  parameter.pattern = pattern;
  // Modifiers reported above are still recorded, so the tree shows what was written.
  parameter.accessibility = accessibility_of(modifiers.flags);
  parameter.readonly = modifiers.contains(modifier_set::READONLY);
  parameter.override = modifiers.contains(modifier_set::OVERRIDE);
  return parameter;
}

}  // namespace

// Begins at `function`: an `async` before it has been consumed by the caller, which is why `start`
// and `is_async` are passed in.
Function* parse_function_declaration(ParserState& p, std::uint32_t start, bool is_async,
                                     FunctionKind kind) {
  p.expect(TokenKind::Function);
  bool is_generator = false;
  if (p.at(TokenKind::Star)) {
    p.bump();
    is_generator = true;
  }
  BindingIdentifier name = parse_function_name(p, kind, is_async, is_generator);
  return parse_function_rest(p, start, name, is_async, is_generator, kind,
                             FormalParameterKind::FormalParameter, no_modifiers());
}

Statement parse_function_declaration_statement(ParserState& p, std::uint32_t start, bool is_async,
                                               StatementContext context) {
  Function* function = parse_function_declaration(p, start, is_async, FunctionKind::Declaration);
  // A plain function gets no error here. An async generator gets just the async one, since that
  // test comes first.
  if (is_single_statement_context(context)) {
    // Ends with the parameter list, so the error does not underline the whole body.
    Span head(function->span.start, function->params->span.end);
    if (function->async) {
      p.push_error(diagnostics::async_function_declaration_not_allowed(head));
    } else if (function->generator) {
      p.push_error(diagnostics::generator_declaration_not_allowed(head));
    }
  }
  return Statement::make_function_declaration(function);
}

// Returns an absent identifier and consumes nothing when no name is there. That is normal for
// `(function () {})`, and only the Declaration kind can get an error for it here.
BindingIdentifier parse_function_name(ParserState& p, FunctionKind kind, bool is_async,
                                      bool is_generator) {
  TokenKind token_kind = p.kind();
  if (is_name_token(token_kind)) {
    if (kind == FunctionKind::Expression) {
      // A function expression's own name lies inside the function.
      ContextFlags saved = p.context;
      // So `(async function await() {})` is checked with `AWAIT` on even in ordinary code, while
      // the name of a declaration is checked in the context around it.
      p.context &= static_cast<ContextFlags>(~(context::AWAIT | context::YIELD));
      if (is_async) p.context |= context::AWAIT;
      if (is_generator) p.context |= context::YIELD;
      check_await_yield_identifier(p);
      p.context = saved;
    } else {
      check_await_yield_identifier(p);
    }
    BindingIdentifier name{p.token_span(), p.token_value(), SymbolId()};
    p.advance();
    return name;
  }
  if (kind == FunctionKind::Declaration) {
    // `function break() {}` is told that an identifier was expected and `function () {}` gets its
    // own message. Other tokens pass silently and meet the demand for `(` in the parameter list.
    if (kind_in(token_kind, TokenKind::Break, TokenKind::With) ||
        kind_in(token_kind, TokenKind::True, TokenKind::Null)) {
      p.report_expected_kind(TokenKind::Ident);
    } else if (token_kind == TokenKind::LParen) {
      p.push_error(diagnostics::expect_function_name(p.token_span()));
    }
  }
  return BindingIdentifier::absent();
}

// Continues after the name. The order matters: the context is switched first, so that parameters,
// return type and body are all read under the function's own `await` and `yield` rules, then
// restored before the checks on the result.
Function* parse_function_rest(ParserState& p, std::uint32_t start, BindingIdentifier name,
                              bool is_async, bool is_generator, FunctionKind kind,
                              FormalParameterKind parameter_kind, const Modifiers& modifiers) {
  NestingGuard guard(p);
  // A placeholder rather than null, because callers such as parse_function_declaration_statement
  // read the result without testing it.
  if (guard.too_deep()) return p.arena().make<Function>(placeholder_function(p.arena()));
  ContextFlags saved = p.context;
  // `await` and `yield` are not inherited: a plain function nested in an async one starts with
  // both off.
  p.context &= static_cast<ContextFlags>(~(context::AWAIT | context::YIELD));
  // Needed when the function stands in the head of a `for`, where `IN` is off: `for (var f =
  // function () { return a in b; };;)`.
  p.context |= context::IN;
  if (is_async) p.context |= context::AWAIT;
  if (is_generator) p.context |= context::YIELD;

  TSTypeParameterDeclaration* type_parameters = nullptr;
  if (p.is_typescript) type_parameters = parse_type_parameters(p);
  FormalParametersResult params = parse_formal_parameters(p, kind, parameter_kind);
  TSTypeAnnotation* return_type = nullptr;
  if (p.is_typescript && p.at(TokenKind::Colon)) {
    std::uint32_t colon = p.token_start();
    p.bump();
    ContextFlags before = p.context;
    // The return type is read with conditional types allowed, even where the surrounding type
    // forbids them; the old context returns right after it.
    p.context &= static_cast<ContextFlags>(~context::DISALLOW_CONDITIONAL_TYPES);
    TSType type = parse_return_type(p);
    p.context = before;
    return_type =
        p.arena().make<TSTypeAnnotation>(TSTypeAnnotation{Span(colon, p.previous_token_end), type});
  }
  FunctionBody* body = nullptr;
  // A function expression must have a body, so a missing `{` is reported by parse_function_body.
  // For the other kinds null means a signature without a body.
  if (kind == FunctionKind::Expression || p.at(TokenKind::LCurly)) body = parse_function_body(p);
  // Takes the three function flags from `saved` and all other bits from the current context. If
  // `YIELD` was on outside and off in here, it is on again afterwards.
  p.context = static_cast<ContextFlags>((p.context & ~kFunctionFlags) | (saved & kFunctionFlags));

  if (body == nullptr && !p.is_typescript) {
    p.report_unexpected();
    return p.arena().make<Function>(placeholder_function(p.arena()));
  }
  FunctionType type;
  // In TypeScript `function f(): void;` becomes TSDeclareFunction, and a method without a body
  // TSEmptyBodyFunctionExpression. TSDeclaration gives TSDeclareFunction even when a body was
  // read.
  switch (kind) {
    case FunctionKind::Declaration:
    case FunctionKind::DefaultExport:
      type = body != nullptr ? FunctionType::FunctionDeclaration : FunctionType::TSDeclareFunction;
      break;
    case FunctionKind::TSDeclaration:
      type = FunctionType::TSDeclareFunction;
      break;
    default:
      type = body != nullptr ? FunctionType::FunctionExpression
                             : FunctionType::TSEmptyBodyFunctionExpression;
      break;
  }
  if (type == FunctionType::TSDeclareFunction ||
      type == FunctionType::TSEmptyBodyFunctionExpression) {
    p.expect_statement_end();
  }
  // Needs both an ambient context around the function and `declare` on the function itself. The
  // error has an empty span at the `{` of the body.
  if ((saved & context::AMBIENT) != 0 && body != nullptr &&
      modifiers.contains(modifier_set::DECLARE)) {
    p.push_error(diagnostics::implementation_in_ambient(Span(body->span.start, body->span.start)));
  }
  verify_modifiers(p, modifiers, modifier_set::DECLARE | modifier_set::ASYNC, true);

  Function* function = p.arena().make<Function>();
  function->span = Span(start, p.previous_token_end);
  function->id = name;
  function->type_parameters = type_parameters;
  function->this_param = params.this_param;
  function->params = params.params;
  function->return_type = return_type;
  function->body = body;
  function->type = type;
  function->generator = is_generator;
  function->async = is_async;
  function->declare = modifiers.contains(modifier_set::DECLARE);
  return function;
}

// Reads from `(` to `)`. A `this` parameter and a rest parameter are kept apart from `items`, so
// code that counts parameters must look at all three.
FormalParametersResult parse_formal_parameters(ParserState& p, FunctionKind function_kind,
                                               FormalParameterKind kind) {
  std::uint32_t start = p.token_start();
  Span opening = p.token_span();
  p.expect(TokenKind::LParen);
  FormalParametersResult result;
  if (p.is_typescript && p.at(TokenKind::This)) {
    Span this_span = p.token_span();
    p.advance();
    TSTypeAnnotation* annotation = parse_type_annotation(p);
    result.this_param = p.arena().make<TSThisParameter>(
        TSThisParameter{Span(this_span.start, p.previous_token_end), this_span, annotation});
    // Eats the comma in `(this: T, a)`, so that the loop starts at a real parameter and need not
    // expect a separator first.
    if (p.at(TokenKind::Comma)) p.bump();
  }
  ScratchList<FormalParameter> items(p);
  BindingRestElement* rest = nullptr;
  ArenaVector<Decorator> rest_decorators(p.arena());
  bool first = true;
  // End of input, an undetermined token and a fatal error also end the loop; without them an
  // unclosed list might never finish.
  while (!p.at(TokenKind::Eof) && !p.at(TokenKind::Undetermined) && !p.at(TokenKind::RParen) &&
         !p.has_fatal_error()) {
    if (!first) {
      if (!p.at(TokenKind::Comma)) {
        p.set_fatal_error(diagnostics::expect_closing_or_separator(")", ",", kind_text(p.kind()),
                                                                   p.token_span(), opening));
        break;
      }
      Span comma = p.token_span();
      p.bump();
      // `(a, )` is fine. `(...a, )` is an error outside ambient code, but the list ends normally
      // in both cases.
      if (p.at(TokenKind::RParen)) {
        if (rest != nullptr && !p.has_context(context::AMBIENT)) {
          p.push_error(diagnostics::trailing_comma_not_allowed(
              "A rest parameter or binding pattern", comma));
        }
        break;
      }
    }
    first = false;
    // Reached only when something follows the comma after a rest parameter: `(...a, b)` stops
    // here, with the error on `...a`, not on `b`.
    if (rest != nullptr) {
      p.set_fatal_error(diagnostics::rest_parameter_last(rest->span));
      break;
    }
    const std::uint32_t parameter_start = p.token_start();
    ArenaVector<Decorator> decorators = parse_decorators(p);
    if (p.at(TokenKind::Dot3)) {
      rest = parse_binding_rest_element(p);
      check_parameter_decorators(p, function_kind, decorators);
      // Kept for the FormalParameters node, next to `rest`, as the rest element is built without
      // them.
      rest_decorators = decorators;
      continue;
    }
    items.push(parse_formal_parameter(p, function_kind, parameter_start, decorators));
  }
  p.expect(TokenKind::RParen);
  result.params = p.arena().make<FormalParameters>(FormalParameters{
      Span(start, p.previous_token_end), items.finish(p.arena()), rest, kind, rest_decorators});
  return result;
}

FunctionBody* parse_function_body(ParserState& p) {
  std::uint32_t start = p.token_start();
  Span opening = p.token_span();
  p.expect(TokenKind::LCurly);
  ContextFlags saved = p.context;
  // `return` is legal in the body only, so the flag goes on after the `{` and the old context
  // comes back before the `}` is consumed. The `await`, `yield` and `in` flags are the caller's to
  // set.
  p.context |= context::RETURN;
  DirectivesAndStatements body = parse_directives_and_statements(p, false);
  p.context = saved;
  p.expect_closing(TokenKind::RCurly, opening);
  return p.arena().make<FunctionBody>(
      FunctionBody{Span(start, p.previous_token_end), body.directives, body.statements});
}

// A `this` parameter is not counted, since it is stored in `this_param`: `get x(this: T)` passes.
void check_getter_parameters(ParserState& p, const Function& function) {
  const FormalParameters& params = *function.params;
  // A rest parameter is a parameter too: `get x(...a) {}` is no getter.
  if (!params.items.empty() || params.rest != nullptr) {
    p.push_error(diagnostics::getter_parameters(params.span));
  }
}

// Exactly one ordinary parameter is accepted: `set x()` and `set x(a, b)` both reach the last
// error. A rest parameter is reported alone, so `set x(...a)` does not get a second error for its
// empty `items`.
void check_setter_parameters(ParserState& p, const Function& function) {
  const FormalParameters& params = *function.params;
  if (params.rest != nullptr) {
    p.push_error(diagnostics::setter_rest_parameter(params.rest->span));
    return;
  }
  if (params.items.size() == 1) {
    // A default value, as in `set x(a = 1)`, is an error in TypeScript only.
    if (p.is_typescript && params.items[0].pattern.kind.is_assignment_pattern()) {
      p.push_error(diagnostics::setter_with_initializer(params.span));
    }
    return;
  }
  p.push_error(diagnostics::setter_parameters(params.span));
}

}  // namespace velk
