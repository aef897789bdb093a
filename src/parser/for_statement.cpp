// `for (init; test; update)`, `for (left in right)` and `for [await] (left of right)`: one head,
// three statements, decided once the part before `in`, `of` or `;` is read.

#include "parser/declarations.h"
#include "parser/diagnostics/parse_diagnostics.h"

namespace velk {

namespace {

// What is known of a `for` before its kind is. parse_for_statement fills it in and each later step
// gets it by const reference, down to the three `_rest` functions that build the node.
struct ForHead {
  // Offset of the `for` token, so a statement's span runs from there to the end of its body.
  std::uint32_t start;
  // The `(` of the head, for the "Opened here" label.
  Span paren;
  // Set by `for await`. The `of` form stores it in its node; the other two forms turn it into an
  // error.
  bool is_await;
};

// Reads `expression` with `IN` set or cleared, restoring the context afterwards.
template <class F>
auto with_in(ParserState& p, bool in, F parse) {
  // The whole context is saved, not just the `IN` bit, so a caller that already had `IN` set or
  // cleared gets back exactly what it had.
  ContextFlags saved = p.context;
  if (in) {
    p.context |= context::IN;
  } else {
    // With `IN` left on, `x in y` in `for (x in y)` would be read as one relational expression and
    // the `in` of the head would never be seen.
    p.context &= static_cast<ContextFlags>(~context::IN);
  }
  auto result = parse();
  p.context = saved;
  return result;
}

void expect_closing_paren(ParserState& p, const ForHead& head) {
  p.expect_closing(TokenKind::RParen, head.paren);
}

// Must run right after the `)` is read: the span ends at the last consumed token, so for `for
// await (a in b) c;` it covers `for await (a in b)` and leaves the body out.
void report_await_without_of(ParserState& p, const ForHead& head) {
  if (head.is_await) {
    p.push_error(diagnostics::await_without_for_of(Span(head.start, p.previous_token_end)));
  }
}

// Starts at the token after the init, which is not consumed yet. An empty init and the malformed
// `for ()` come here as well, so the semicolons are demanded in one place.
Statement parse_for_loop_rest(ParserState& p, const ForHead& head, ForStatementInit init) {
  p.expect(TokenKind::Semicolon);
  // Initializers can be judged only now: `const x` needs none in `for (const x of y)`, but the
  // same declarator has to be checked in `for (const x;;)`.
  if (init.tag == ForStatementInitKind::VariableDeclaration) {
    const VariableDeclaration& declaration = *init.as_variable_declaration();
    const bool is_using = declaration.kind == VariableDeclarationKind::Using ||
                          declaration.kind == VariableDeclarationKind::AwaitUsing;
    for (const VariableDeclarator& declarator : declaration.declarations) {
      check_missing_initializer(p, declarator);
      if (is_using) check_using_initializer(p, declarator);
    }
  }
  Expression test = Expression::absent();
  // `for (;;)` leaves both test and update absent. The `)` is tested too, so that in `for (a;)`
  // the parser asks for the second `;` instead of reading an expression from the `)`.
  if (!p.at(TokenKind::Semicolon) && !p.at(TokenKind::RParen)) {
    // `in` is an ordinary operator again after the first `;`, as in `for (; k in o;)`, whatever
    // the surrounding context says.
    test = with_in(p, true, [&] { return parse_expression(p); });
  }
  p.expect(TokenKind::Semicolon);
  Expression update = Expression::absent();
  if (!p.at(TokenKind::RParen)) update = with_in(p, true, [&] { return parse_expression(p); });
  expect_closing_paren(p, head);
  report_await_without_of(p, head);
  Statement body = parse_statement_item(p, StatementContext::For);
  ForStatement* statement = p.arena().make<ForStatement>();
  statement->span = Span(head.start, p.previous_token_end);
  statement->init = init;
  statement->test = test;
  statement->update = update;
  statement->body = body;
  return Statement(statement);
}

Statement parse_for_in_rest(ParserState& p, const ForHead& head, ForStatementLeft left) {
  p.advance();
  // A full expression, so a comma is part of it: `for (k in a, b)` is accepted.
  Expression right = parse_expression(p);
  expect_closing_paren(p, head);
  report_await_without_of(p, head);
  Statement body = parse_statement_item(p, StatementContext::For);
  ForInStatement* statement = p.arena().make<ForInStatement>();
  statement->span = Span(head.start, p.previous_token_end);
  statement->left = left;
  statement->right = right;
  statement->body = body;
  return Statement(statement);
}

Statement parse_for_of_rest(ParserState& p, const ForHead& head, ForStatementLeft left) {
  p.advance_keyword();
  // Unlike `in`, `of` takes a single assignment expression: in `for (x of a, b)` it stops at the
  // comma, where the `)` is then expected.
  Expression right = parse_assignment_expression(p);
  expect_closing_paren(p, head);
  Statement body = parse_statement_item(p, StatementContext::For);
  ForOfStatement* statement = p.arena().make<ForOfStatement>();
  statement->span = Span(head.start, p.previous_token_end);
  statement->left = left;
  statement->right = right;
  statement->body = body;
  statement->await = head.is_await;
  return Statement(statement);
}

// After a declaration in the head: `in`, `of`, or a counted loop.
Statement parse_for_rest_after_declaration(ParserState& p, const ForHead& head,
                                           VariableDeclaration* declaration) {
  if (p.at(TokenKind::In)) return parse_for_in_rest(p, head, ForStatementLeft(declaration));
  if (p.at(TokenKind::Of)) return parse_for_of_rest(p, head, ForStatementLeft(declaration));
  // Everything but `in` and `of` lands here, so a head like `for (var x y)` fails on the missing
  // `;`.
  return parse_for_loop_rest(p, head, ForStatementInit(declaration));
}

// The caller has already consumed the keyword; `declaration_start` is its offset, so that the
// declaration can still begin there.
Statement parse_for_variable_declaration_head(ParserState& p, const ForHead& head,
                                              std::uint32_t declaration_start,
                                              VariableDeclarationKind kind) {
  VariableDeclaration* declaration = with_in(p, false, [&] {
    return parse_variable_declaration(p, declaration_start, kind, false, false);
  });
  return parse_for_rest_after_declaration(p, head, declaration);
}

Statement parse_for_using_declaration_head(ParserState& p, const ForHead& head) {
  VariableDeclaration declaration =
      with_in(p, false, [&] { return parse_using_declaration(p, StatementContext::For); });
  // The error does not stop the parse: the head still becomes a ForInStatement with this
  // declaration on its left.
  if (p.at(TokenKind::In)) {
    p.push_error(declaration.kind == VariableDeclarationKind::AwaitUsing
                     ? diagnostics::for_in_await_using(declaration.span)
                     : diagnostics::for_in_using(declaration.span));
  }
  // The declaration was returned by value into a local, while the node keeps a pointer, so it is
  // copied into the arena first.
  return parse_for_rest_after_declaration(p, head,
                                          p.arena().make<VariableDeclaration>(declaration));
}

// At `await`: `await using` and a token on the same line after it.
bool is_await_using_start(ParserState& p) {
  // Pure lookahead: the parser is rewound whatever the answer. A line break before or after
  // `using` makes it false, and `await` is then read as the start of an expression.
  ParserCheckpoint saved = p.checkpoint();
  p.advance_keyword();
  bool answer = false;
  if (p.at(TokenKind::Using) && !p.token.is_on_new_line) {
    p.advance_keyword();
    answer = !p.token.is_on_new_line;
  }
  p.restore_parser(std::move(saved));
  return answer;
}

Statement parse_for_expression_head(ParserState& p, const ForHead& head) {
  // Copied before the expression is parsed, because the `of` checks below need the kind and escape
  // state of the first token.
  LexToken first = p.token;
  Expression expression = with_in(p, false, [&] { return parse_expression(p); });
  if (p.at(TokenKind::In)) {
    // Converted only once `in` or `of` is seen: `[a, b]` is a target in `for ([a, b] of c)` but
    // stays an expression in `for ([a, b];;)`.
    return parse_for_in_rest(p, head, ForStatementLeft(to_assignment_target(p, expression)));
  }
  if (p.at(TokenKind::Of)) {
    Span left(first.start, p.previous_token_end);
    // Reports `for (async of xs)`, but not `for await (async of xs)`, `for (async.x of xs)` or an
    // escaped `async`.
    if (first.kind == TokenKind::Async && !first.escaped && expression.is_identifier() &&
        !head.is_await) {
      p.push_error(diagnostics::for_of_async(left));
    }
    // Looks at the first token alone, so `for (let.x of xs)` is reported too.
    if (first.kind == TokenKind::Let) p.push_error(diagnostics::for_of_let(left));
    return parse_for_of_rest(p, head, ForStatementLeft(to_assignment_target(p, expression)));
  }
  return parse_for_loop_rest(p, head, ForStatementInit(expression));
}

}  // namespace

Statement parse_for_statement(ParserState& p) {
  ForHead head{p.token_start(), Span(), false};
  p.advance();
  if (p.at(TokenKind::Await)) {
    // After the error the loop is still parsed as `for await`, so the flag is set either way.
    if (!p.has_context(context::AWAIT)) {
      p.push_error(diagnostics::await_outside_async(p.token_span()));
    }
    p.advance_keyword();
    head.is_await = true;
  }
  head.paren = p.token_span();
  p.expect(TokenKind::LParen);
  std::uint32_t declaration_start = p.token_start();
  switch (p.kind()) {
    case TokenKind::Var:
      p.advance();
      return parse_for_variable_declaration_head(p, head, declaration_start,
                                                 VariableDeclarationKind::Var);
    case TokenKind::Const:
      p.advance();
      return parse_for_variable_declaration_head(p, head, declaration_start,
                                                 VariableDeclarationKind::Const);
    case TokenKind::Let: {
      ParserCheckpoint saved = p.checkpoint();
      p.advance_keyword();
      TokenKind next = p.kind();
      // `let` may also be a plain identifier. `let [`, `let {`, `let x` and `let` before a keyword
      // declare; `let in o`, `let = 1` and `let.x` are expressions.
      bool declaration = next != TokenKind::In && next != TokenKind::Instanceof &&
                         (next == TokenKind::LBrack || next == TokenKind::LCurly ||
                          next == TokenKind::Ident || is_any_keyword(next));
      if (declaration) {
        p.destroy_parser_checkpoint(std::move(saved));
        return parse_for_variable_declaration_head(p, head, declaration_start,
                                                   VariableDeclarationKind::Let);
      }
      // Puts `let` back as the current token, since the expression head must read it as its first
      // token.
      p.restore_parser(std::move(saved));
      return parse_for_expression_head(p, head);
    }
    case TokenKind::Semicolon:
      return parse_for_loop_rest(p, head, ForStatementInit::absent());
    case TokenKind::Await:
      if (is_await_using_start(p)) return parse_for_using_declaration_head(p, head);
      break;
    case TokenKind::Using:
      if (is_for_using_declaration(p)) return parse_for_using_declaration_head(p, head);
      break;
    case TokenKind::RParen:
      return parse_for_loop_rest(p, head, ForStatementInit::absent());
    default:
      break;
  }
  return parse_for_expression_head(p, head);
}

}  // namespace velk
