// `var`, `let`, `const`, `using` and `await using` declarations, and the look-aheads that tell a
// declaration from an expression where `let`, `using` and `await` may also be plain names.

#include "parser/declarations.h"
#include "parser/diagnostics/parse_diagnostics.h"

namespace velk {

namespace {

// Names a `using` declaration may bind (and `await using` too).
bool is_using_binding_start(TokenKind kind) {
  return kind == TokenKind::Ident || kind == TokenKind::Await ||
         kind_in(kind, TokenKind::Async, TokenKind::Yield);
}

}  // namespace

VariableDeclaration* parse_variable_declaration(ParserState& p, std::uint32_t start,
                                                VariableDeclarationKind kind, bool is_statement,
                                                bool declare) {
  ArenaVector<VariableDeclarator> declarations(p.arena());
  while (true) {
    declarations.push(parse_variable_declarator(p, is_statement, kind));
    if (!p.at(TokenKind::Comma)) break;
    p.bump();
  }
  if (is_statement) p.expect_statement_end();
  return p.arena().make<VariableDeclaration>(
      VariableDeclaration{Span(start, p.previous_token_end), declarations, kind, declare});
}

VariableDeclarator parse_variable_declarator(ParserState& p, bool check_initializer,
                                             VariableDeclarationKind kind) {
  std::uint32_t start = p.token_start();
  BindingPattern id;
  if (p.at(TokenKind::LBrack) || p.at(TokenKind::LCurly)) {
    id.kind = parse_binding_pattern_kind(p);
  } else {
    id.kind = BindingPatternKind(p.arena().make<BindingIdentifier>(parse_binding_identifier(p)));
  }
  id.span = binding_pattern_kind_span(id.kind);
  bool definite = false;
  Span bang;
  if (p.is_typescript) {
    if (id.kind.is_binding_identifier() && p.at(TokenKind::Bang) && !p.token.is_on_new_line) {
      bang = p.token_span();
      p.bump();
      definite = true;
    }
    if (p.at(TokenKind::Question)) {
      p.push_error(diagnostics::unexpected_token(p.token_span()));
      p.bump();
      id.optional = 1;
    }
    id.type_annotation = parse_type_annotation(p);
    if (id.type_annotation != nullptr) {
      set_binding_pattern_kind_end(id.kind, id.type_annotation->span.end);
      id.span.end = id.type_annotation->span.end;
    }
  }
  Expression init = Expression::absent();
  if (p.at(TokenKind::Eq)) {
    p.bump();
    init = parse_assignment_expression(p);
  }
  VariableDeclarator declarator{Span(start, p.previous_token_end), id, init, kind, definite};
  if (check_initializer) check_missing_initializer(p, declarator);
  if (definite) {
    if (!init.is_absent()) {
      p.push_error(diagnostics::definite_with_initializer(bang));
    } else if (id.type_annotation == nullptr) {
      p.push_error(diagnostics::definite_without_type_annotation(bang));
    }
  }
  return declarator;
}

void check_missing_initializer(ParserState& p, const VariableDeclarator& declarator) {
  if (!declarator.init.is_absent() || p.has_context(context::AMBIENT)) return;
  if (declarator.id.kind.is_object_pattern() || declarator.id.kind.is_array_pattern()) {
    p.push_error(diagnostics::missing_initializer_in_destructuring(declarator.id.span));
  } else if (declarator.id.kind.is_binding_identifier() &&
             declarator.kind == VariableDeclarationKind::Const) {
    p.push_error(diagnostics::missing_initializer_in_const(declarator.id.span));
  }
}

void check_using_initializer(ParserState& p, const VariableDeclarator& declarator) {
  if (declarator.init.is_absent()) {
    p.push_error(diagnostics::using_declaration_without_initializer(declarator.id.span));
  }
}

VariableDeclaration parse_using_declaration(ParserState& p, StatementContext context) {
  std::uint32_t start = p.token_start();
  VariableDeclarationKind kind = VariableDeclarationKind::Using;
  if (p.at(TokenKind::Await)) {
    p.advance_keyword();
    kind = VariableDeclarationKind::AwaitUsing;
  }
  if (!p.at(TokenKind::Using)) p.report_expected_kind(TokenKind::Using);
  p.advance_keyword();
  ArenaVector<VariableDeclarator> declarations(p.arena());
  while (true) {
    VariableDeclarator declarator = parse_variable_declarator(p, true, kind);
    if (!declarator.id.kind.is_binding_identifier()) {
      p.push_error(diagnostics::using_declaration_binding_pattern(declarator.id.span));
    }
    // In a `for` head the loop may supply the value (`in`, `of`); a counted loop checks later.
    if (context != StatementContext::For) check_using_initializer(p, declarator);
    declarations.push(declarator);
    if (!p.at(TokenKind::Comma)) break;
    p.bump();
  }
  return VariableDeclaration{Span(start, p.previous_token_end), declarations, kind, false};
}

Statement parse_using_statement(ParserState& p, StatementContext context) {
  VariableDeclaration declaration = parse_using_declaration(p, context);
  p.expect_statement_end();
  declaration.span.end = p.previous_token_end;
  if (is_single_statement_context(context)) {
    p.push_error(diagnostics::lexical_declaration_single_statement(declaration.span));
  }
  return Statement(p.arena().make<VariableDeclaration>(declaration));
}

bool is_using_declaration(ParserState& p) {
  LexToken next = p.peek_token();
  return !next.is_on_new_line &&
         (is_using_binding_start(next.kind) || next.kind == TokenKind::LCurly);
}

bool is_for_using_declaration(ParserState& p) {
  LexToken next = p.peek_token();
  if (next.is_on_new_line || !is_using_binding_start(next.kind)) return false;
  // `for (using of x)` iterates over `x` with the name `using` as its target. `of` is no
  // reserved word, though: written with escapes it is a plain name, and followed by `=` or a
  // type annotation it can only be the name a counted loop declares.
  if (next.kind != TokenKind::Of || next.escaped) return true;
  ParserCheckpoint saved = p.checkpoint();
  p.bump();
  p.bump();
  bool answer = p.at(TokenKind::Eq) || (p.is_typescript && p.at(TokenKind::Colon));
  p.restore_parser(std::move(saved));
  return answer;
}

bool is_await_using_declaration(ParserState& p) {
  ParserCheckpoint saved = p.checkpoint();
  p.advance_keyword();
  bool answer = false;
  if (!p.token.is_on_new_line && p.at(TokenKind::Using)) {
    p.advance_keyword();
    answer = !p.token.is_on_new_line && is_using_binding_start(p.kind());
  }
  p.restore_parser(std::move(saved));
  return answer;
}

Statement parse_let(ParserState& p, StatementContext context) {
  std::uint32_t start = p.token_start();
  ParserCheckpoint saved = p.checkpoint();
  p.advance_keyword();
  TokenKind next = p.kind();
  bool starts_binding = next == TokenKind::LBrack || next == TokenKind::LCurly ||
                        next == TokenKind::Ident || is_any_keyword(next);
  if (!is_single_statement_context(context) && starts_binding && next != TokenKind::In &&
      next != TokenKind::Instanceof) {
    p.destroy_parser_checkpoint(std::move(saved));
    return Statement(
        parse_variable_declaration(p, start, VariableDeclarationKind::Let, true, false));
  }
  p.restore_parser(std::move(saved));
  if (is_single_statement_context(context) && next == TokenKind::LBrack) {
    // `let [` can only start a declaration, which is not allowed here.
    p.advance_keyword();
    return parse_lexical_statement(p, start, VariableDeclarationKind::Let, context);
  }
  // `let` is a name here: `let = 1, b = 2;`, `let.x`, `let(1)`, `let;`, `if (a) let`, and the
  // label `let:`. The whole expression is read, so that a comma or any operator after it
  // continues the statement.
  return parse_expression_or_labeled_statement(p);
}

Statement parse_lexical_statement(ParserState& p, std::uint32_t start, VariableDeclarationKind kind,
                                  StatementContext context) {
  VariableDeclaration* declaration = parse_variable_declaration(p, start, kind, true, false);
  if (is_single_statement_context(context)) {
    p.push_error(diagnostics::lexical_declaration_single_statement(declaration->span));
  }
  return Statement(declaration);
}

}  // namespace velk
