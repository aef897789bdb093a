// Statement lists with their directive prologues, and every statement but `for`.

#include "parser/declarations.h"
#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/ts/typescript.h"

namespace velk {

namespace {

// Turns the tokens at the parser's position into statement nodes built in its arena. Lists are
// read by parse_directives_and_statements and parse_block_statement, which call
// parse_statement_item for each entry; that function guards the nesting depth, hands over to
// parse_statement_by_kind and applies a purity comment to the result. The dispatcher picks a
// parser from the first token, and compound statements come back to parse_statement_item for their
// bodies. Spans run from an offset taken before the first token is consumed to previous_token_end
// after the last one, so that order has to be kept.
bool at_block_end(const ParserState& p) {
  TokenKind kind = p.kind();
  return kind == TokenKind::Eof || kind == TokenKind::Undetermined || kind == TokenKind::RCurly ||
         p.has_fatal_error();
}

// A directive is a statement made of a string literal alone (not parenthesized, not part of a
// larger expression). Its text is the source between the quotes, escapes not applied.
bool as_directive(const ParserState& p, Statement statement, Directive* directive) {
  if (!statement.is_expression_statement()) return false;
  const ExpressionStatement* expression_statement = statement.as_expression_statement();
  if (!expression_statement->expression.is_string_literal()) return false;
  const StringLiteral* literal = expression_statement->expression.as_string_literal();
  // A parenthesis separates the two starts: in `("use strict")` the statement starts at the
  // parenthesis and the literal one character later, so it stays an ordinary statement.
  if (literal->span.start != expression_statement->span.start) return false;
  directive->span = expression_statement->span;
  directive->expression = *literal;
  // For `'use strict'` the literal is 12 characters long, so 10 are taken, beginning after the
  // opening quote. The length test below keeps the unsigned subtraction from wrapping when the
  // literal is shorter than two quotes; its text is then empty.
  std::uint32_t length = literal->span.end - literal->span.start;
  directive->directive =
      ArenaStringView(p.source_text.substr(literal->span.start + 1, length >= 2 ? length - 2 : 0));
  return true;
}

// The expression is passed by value, yet the flag is set on the node it points to, so the tree
// already built sees the change. Other kinds of expression are left as they are, which lets
// callers pass an initializer without testing its kind.
void mark_function_expression_pure(Expression expression) {
  if (expression.is_function_expression()) {
    expression.as_function_expression()->pure = true;
  } else if (expression.is_arrow_function_expression()) {
    expression.as_arrow_function_expression()->pure = true;
  }
}

void mark_const_declaration_pure(const VariableDeclaration& declaration) {
  // Only the first declarator is looked at: in `const a = () => 1, b = () => 2` just `a` is
  // marked. A `let` or `var` is skipped, since its binding can be assigned another function later.
  if (declaration.kind != VariableDeclarationKind::Const || declaration.declarations.empty()) {
    return;
  }
  const Expression& init = declaration.declarations[0].init;
  if (!init.is_absent()) mark_function_expression_pure(init);
}

// A `/* #__NO_SIDE_EFFECTS__ */` comment before a function declaration, a `const` bound to a
// function, or the export of either.
void mark_no_side_effects(Statement statement) {
  // Kinds outside these four are left unchanged, so the comment has no effect and raises no error
  // in front of, say, an `if`.
  switch (statement.tag) {
    case StatementKind::FunctionDeclaration:
      statement.as_function_declaration()->pure = true;
      break;
    case StatementKind::VariableDeclaration:
      mark_const_declaration_pure(*statement.as_variable_declaration());
      break;
    case StatementKind::ExportDefaultDeclaration: {
      // `export default` holds either a declaration or an expression, so a default-exported arrow
      // function is reached through the second test.
      ExportDefaultDeclarationKind declaration =
          statement.as_export_default_declaration()->declaration;
      if (declaration.tag == ExportDefaultDeclarationKindTag::FunctionDeclaration) {
        declaration.as_function_declaration()->pure = true;
      } else if (declaration.is_expression()) {
        mark_function_expression_pure(declaration.as_expression());
      }
      break;
    }
    case StatementKind::ExportNamedDeclaration: {
      Declaration declaration = statement.as_export_named_declaration()->declaration;
      if (declaration.is_function_declaration()) {
        declaration.as_function_declaration()->pure = true;
      } else if (declaration.is_variable_declaration()) {
        mark_const_declaration_pure(*declaration.as_variable_declaration());
      }
      break;
    }
    default:
      break;
  }
}

// An `else if` chain is read in a loop, each `if` the alternate of the one before; every link ends
// where the last one does. A chain of any length takes no nesting level of its own.
Statement parse_if_statement(ParserState& p) {
  IfStatement* first = nullptr;
  IfStatement* last = nullptr;
  // For `if (a) x; else if (b) y; else z;` the first pass makes the link for `a`, the second makes
  // the link for `b` and hangs it on the first, and `z` becomes the alternate of the second. Going
  // through parse_statement_item for each `else if` would spend a nesting level on each.
  for (;;) {
    const std::uint32_t start = p.token_start();
    p.advance();
    Expression test = parse_parenthesized_head(p);
    Statement consequent = parse_statement_item(p, StatementContext::If);
    // The end is unknown until the whole chain is read, so a link starts with an empty span that
    // the loop at the bottom completes.
    IfStatement* link = p.arena().make<IfStatement>(
        IfStatement{Span(start, start), test, consequent, Statement::absent()});
    if (last == nullptr) {
      first = link;
    } else {
      last->alternate = Statement(link);
    }
    last = link;
    if (!p.at(TokenKind::Else)) break;
    p.advance();
    // A purity comment before the nested `if` sends it through parse_statement_item, which is
    // where that flag is handled. That `if` then starts a chain of its own and this loop ends.
    if (p.at(TokenKind::If) && !p.lexer.trivia.has_no_side_effects_comment) continue;
    link->alternate = parse_statement_item(p, StatementContext::If);
    break;
  }
  const std::uint32_t end = p.previous_token_end;
  // The walk stops by identity. The alternate of the last link may be absent, another kind of
  // statement, or an `if` parsed on its own, so it must not be followed.
  for (IfStatement* link = first;; link = link->alternate.as_if_statement()) {
    link->span.end = end;
    if (link == last) break;
  }
  return Statement(first);
}

Statement parse_while_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.advance();
  Expression test = parse_parenthesized_head(p);
  Statement body = parse_statement_item(p, StatementContext::While);
  return Statement(p.arena().make<WhileStatement>(
      WhileStatement{Span(start, p.previous_token_end), test, body}));
}

Statement parse_with_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.advance();
  Expression object = parse_parenthesized_head(p);
  Statement body = parse_statement_item(p, StatementContext::With);
  WithStatement* statement = p.arena().make<WithStatement>();
  statement->span = Span(start, p.previous_token_end);
  statement->object = object;
  statement->body = body;
  return Statement(statement);
}

Statement parse_do_while_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.advance();
  Statement body = parse_statement_item(p, StatementContext::Do);
  p.expect(TokenKind::While);
  Expression test = parse_parenthesized_head(p);
  // `do x; while (y) z` needs no semicolon after the condition.
  if (p.at(TokenKind::Semicolon)) p.bump();
  // The end is read after the optional semicolon, so `do x; while (y);` includes its last
  // character in the span.
  return Statement(p.arena().make<DoWhileStatement>(
      DoWhileStatement{Span(start, p.previous_token_end), body, test}));
}

// A clause owns the statements up to the next `case`, `default` or closing brace. The labels of a
// switch nested in a clause are consumed by the inner call, so they do not end the outer clause. A
// `default` clause is told apart by its absent test.
Statement parse_switch_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.advance();
  Expression discriminant = parse_parenthesized_head(p);
  // Kept so that expect_closing knows where the block was opened when its closing brace is
  // missing.
  Span opening = p.token_span();
  p.expect(TokenKind::LCurly);
  ArenaVector<SwitchCase> cases(p.arena());
  while (!at_block_end(p)) {
    std::uint32_t case_start = p.token_start();
    Expression test = Expression::absent();
    if (p.at(TokenKind::Case)) {
      p.advance();
      test = parse_expression(p);
    } else if (p.at(TokenKind::Default)) {
      p.advance();
    } else {
      p.report_unexpected();
    }
    p.expect(TokenKind::Colon);
    ArenaVector<Statement> consequent(p.arena());
    while (!at_block_end(p) && !p.at(TokenKind::Case) && !p.at(TokenKind::Default)) {
      Statement statement = parse_statement_item(p, StatementContext::StatementList);
      // Only a declaration directly in the clause is caught. In `case 1: { using r = f(); }` the
      // item is a block, so it passes. The declaration stays in the tree next to its error.
      if (statement.is_variable_declaration()) {
        const VariableDeclaration* declaration = statement.as_variable_declaration();
        if (declaration->kind == VariableDeclarationKind::Using ||
            declaration->kind == VariableDeclarationKind::AwaitUsing) {
          p.push_error(diagnostics::using_declaration_in_case(declaration->span));
        }
      }
      consequent.push(statement);
    }
    // In `case 1: case 2: f();` the first clause gets an empty list and a span that ends at its
    // colon.
    cases.push(SwitchCase{Span(case_start, p.previous_token_end), test, consequent});
  }
  p.expect_closing(TokenKind::RCurly, opening);
  SwitchStatement* statement = p.arena().make<SwitchStatement>();
  statement->span = Span(start, p.previous_token_end);
  statement->discriminant = discriminant;
  statement->cases = cases;
  return Statement(statement);
}

CatchClause* parse_catch_clause(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.advance();
  // Stays absent for `catch {`, where the language lets the parameter be left out.
  CatchParameter param = CatchParameter::absent();
  if (p.at(TokenKind::LParen)) {
    p.bump();
    BindingPatternKind kind = parse_binding_pattern_kind(p);
    TSTypeAnnotation* annotation = parse_type_annotation(p);
    // The end has to be moved before the span is read on the next line. In `catch (e: unknown)` at
    // offset 0 the name covers 7 to 8 and the annotation ends at 17, so the pattern and the
    // parameter both get 7 to 17.
    if (annotation != nullptr) set_binding_pattern_kind_end(kind, annotation->span.end);
    Span span = binding_pattern_kind_span(kind);
    BindingPattern pattern;
    pattern.span = span;
    pattern.kind = kind;
    pattern.type_annotation = annotation;
    param = CatchParameter{span, pattern};
    p.expect(TokenKind::RParen);
  }
  BlockStatement* body = parse_block_statement(p);
  CatchClause* clause = p.arena().make<CatchClause>();
  clause->span = Span(start, p.previous_token_end);
  clause->param = param;
  clause->body = body;
  return clause;
}

Statement parse_try_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.advance();
  BlockStatement* block = parse_block_statement(p);
  CatchClause* handler = nullptr;
  BlockStatement* finalizer = nullptr;
  // The order is fixed: `finally` is looked for after the catch clause, so a `catch` that follows
  // a `finally` is not taken into this statement.
  if (p.at(TokenKind::Catch)) handler = parse_catch_clause(p);
  if (p.at(TokenKind::Finally)) {
    p.advance();
    finalizer = parse_block_statement(p);
  }
  if (handler == nullptr && finalizer == nullptr) {
    // An empty span just after the block marks the place where a clause was expected. The
    // statement is still built, with both fields null.
    p.push_error(diagnostics::missing_catch_or_finally(Span(block->span.end, block->span.end)));
  }
  return Statement(p.arena().make<TryStatement>(
      TryStatement{Span(start, p.previous_token_end), block, handler, finalizer}));
}

Statement parse_return_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.advance();
  Expression argument = Expression::absent();
  // A semicolon, the end of input, a `}` or a line break gives a return without an argument. With
  // `return` on one line and `x` on the next, `x` is left to be read as a separate statement.
  if (p.at(TokenKind::Semicolon)) {
    p.bump();
  } else if (!p.at(TokenKind::Eof) && !p.at(TokenKind::RCurly) && !p.token.is_on_new_line) {
    // The argument is a full expression in which `in` is an operator, whatever the surrounding
    // context says. The saved flags go back before the statement end is checked.
    ContextFlags saved = p.context;
    p.context |= context::IN;
    argument = parse_expression(p);
    p.context = saved;
    p.expect_statement_end();
  }
  // Tested after the argument is read, so a misplaced `return x` still yields a complete node. The
  // span covers the six letters of the keyword.
  if (!p.has_context(context::RETURN)) {
    p.push_error(diagnostics::return_outside_function(Span(start, start + 6)));
  }
  return Statement(p.arena().make<ReturnStatement>(
      ReturnStatement{Span(start, p.previous_token_end), argument}));
}

Statement parse_throw_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  Span keyword = p.token_span();
  p.advance();
  // Unlike `return`, `throw` needs an argument, so a line break does not end the statement: the
  // error is pushed and the expression on the next line is still taken.
  if (p.token.is_on_new_line) {
    p.push_error(diagnostics::illegal_newline_after_throw(keyword, p.token_span()));
  }
  Expression argument = parse_expression(p);
  p.expect_statement_end();
  return Statement(
      p.arena().make<ThrowStatement>(ThrowStatement{Span(start, p.previous_token_end), argument}));
}

// `break` and `continue`: an optional label on the same line, then the statement end.
template <class Record>
Statement parse_jump_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.advance();
  LabelIdentifier label = LabelIdentifier::absent();
  // With `break` on one line and `a` on the next, the label stays absent and `a` begins another
  // statement. The other tests keep `break;` and `break }` from reading punctuation as a label.
  if (!p.at(TokenKind::Eof) && !p.at(TokenKind::RCurly) && !p.at(TokenKind::Semicolon) &&
      !p.token.is_on_new_line) {
    label = parse_label_identifier(p);
  }
  p.expect_statement_end();
  return Statement(p.arena().make<Record>(Record{Span(start, p.previous_token_end), label}));
}

Statement parse_debugger_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.advance();
  p.expect_statement_end();
  return Statement(
      p.arena().make<DebuggerStatement>(DebuggerStatement{Span(start, p.previous_token_end)}));
}

// `async` at the start of a statement: an async function declaration, or an expression.
Statement parse_async_statement(ParserState& p, StatementContext context) {
  std::uint32_t start = p.token_start();
  // `async` alone does not settle the case, so it is consumed on trial. Both ways out use up the
  // checkpoint: it is destroyed once a function follows on the same line, and restored when
  // `async` must be read again as a name, an arrow function or a modifier.
  ParserCheckpoint saved = p.checkpoint();
  p.advance_keyword();
  if (p.at(TokenKind::Function) && !p.token.is_on_new_line) {
    p.destroy_parser_checkpoint(std::move(saved));
    return parse_function_declaration_statement(p, start, true, context);
  }
  p.restore_parser(std::move(saved));
  if (p.is_typescript && is_declaration_start(p)) {
    return Statement(parse_declaration_with_modifiers(p, start));
  }
  return parse_expression_or_labeled_statement(p);
}

// `const enum E {}`: `const` is a modifier of the enum.
Statement parse_const_enum(ParserState& p, std::uint32_t start) {
  Modifiers modifiers;
  modifiers.modifiers = ArenaVector<Modifier>(p.arena());
  modifiers.modifiers.push(Modifier{Span(start, p.previous_token_end), ModifierKeyword::Const});
  modifiers.flags = modifier_set::CONST;
  return Statement(parse_enum_declaration(p, start, modifiers));
}

// A word that may start a TypeScript declaration (`declare`, `interface`, `type`, ...); in
// JavaScript, and where no declaration follows, it is a name.
Statement parse_typescript_word_statement(ParserState& p) {
  // `type T = string` passes this test, while `type = 5` fails it and is parsed as an assignment.
  if (p.is_typescript && is_declaration_start(p)) {
    return Statement(parse_declaration_with_modifiers(p, p.token_start()));
  }
  return parse_expression_or_labeled_statement(p);
}

// `import` at the start of a statement: `import.meta` and `import(...)` are expressions.
Statement parse_import_statement(ParserState& p, StatementContext context) {
  std::uint32_t start = p.token_start();
  // The token after `import` decides. For an expression the parser has to go back, since the
  // expression parser needs to see `import` itself.
  ParserCheckpoint saved = p.checkpoint();
  p.advance();
  if (p.at(TokenKind::Dot) || p.at(TokenKind::LParen)) {
    p.restore_parser(std::move(saved));
    return parse_expression_or_labeled_statement(p);
  }
  p.destroy_parser_checkpoint(std::move(saved));
  return parse_import_declaration(p, start, context == StatementContext::TopLevelStatementList);
}

// `@decorators` at the start of a statement: an exported or a plain class declaration.
Statement parse_decorated_statement(ParserState& p, StatementContext context) {
  std::uint32_t start = p.token_start();
  ArenaVector<Decorator> decorators = parse_decorators(p);
  // An export is given the offset of its own keyword, whereas a class declaration starts at the
  // first `@`.
  if (p.at(TokenKind::Export)) return parse_export(p, p.token_start(), decorators, context);
  Modifiers modifiers = parse_modifiers(p, false, false);
  if (p.at(TokenKind::Class))
    return parse_class_declaration(p, start, context, modifiers, decorators);
  // No class follows the decorators. The caller still needs a statement, so it gets a placeholder.
  p.report_unexpected();
  return placeholder_statement(p.arena());
}

// Chooses on the first token where that is enough. Words that can also be names are checked
// further, and the fallback to parse_expression_or_labeled_statement must find the word
// unconsumed.
Statement parse_statement_by_kind(ParserState& p, StatementContext context) {
  std::uint32_t start = p.token_start();
  switch (p.kind()) {
    case TokenKind::LCurly:
      return Statement(parse_block_statement(p));
    case TokenKind::Semicolon:
      p.bump();
      return Statement(
          p.arena().make<EmptyStatement>(EmptyStatement{Span(start, p.previous_token_end)}));
    case TokenKind::Var:
      p.advance();
      return Statement(
          parse_variable_declaration(p, start, VariableDeclarationKind::Var, true, false));
    case TokenKind::Const:
      p.advance();
      // `const` is consumed by now, which parse_const_enum relies on for the modifier's span.
      if (p.is_typescript && p.at(TokenKind::Enum)) return parse_const_enum(p, start);
      return parse_lexical_statement(p, start, VariableDeclarationKind::Const, context);
    case TokenKind::Let:
      // A keyword may not contain escapes, so an escaped `let` is read as a name.
      if (p.token.escaped) return parse_expression_or_labeled_statement(p);
      return parse_let(p, context);
    case TokenKind::Using:
      // `using` is also a valid name, so `using(x)` can still be a call.
      if (is_using_declaration(p)) return parse_using_statement(p, context);
      return parse_expression_or_labeled_statement(p);
    case TokenKind::Await:
      if (is_await_using_declaration(p)) return parse_using_statement(p, context);
      return parse_expression_or_labeled_statement(p);
    case TokenKind::Function:
      return parse_function_declaration_statement(p, start, false, context);
    case TokenKind::Async:
      return parse_async_statement(p, context);
    case TokenKind::Class:
      return parse_class_declaration(p, start, context, no_modifiers(),
                                     ArenaVector<Decorator>(p.arena()));
    case TokenKind::If:
      return parse_if_statement(p);
    case TokenKind::Do:
      return parse_do_while_statement(p);
    case TokenKind::While:
      return parse_while_statement(p);
    case TokenKind::With:
      return parse_with_statement(p);
    case TokenKind::Switch:
      return parse_switch_statement(p);
    case TokenKind::Try:
      return parse_try_statement(p);
    case TokenKind::Return:
      return parse_return_statement(p);
    case TokenKind::Throw:
      return parse_throw_statement(p);
    case TokenKind::Break:
      return parse_jump_statement<BreakStatement>(p);
    case TokenKind::Continue:
      return parse_jump_statement<ContinueStatement>(p);
    case TokenKind::Debugger:
      return parse_debugger_statement(p);
    case TokenKind::For:
      return parse_for_statement(p);
    case TokenKind::Import:
      return parse_import_statement(p, context);
    case TokenKind::Export:
      return parse_export(p, start, ArenaVector<Decorator>(p.arena()), context);
    case TokenKind::At:
      return parse_decorated_statement(p, context);
    case TokenKind::Enum:
    case TokenKind::Accessor:
    case TokenKind::Abstract:
    case TokenKind::Declare:
    case TokenKind::Module:
    case TokenKind::Namespace:
    case TokenKind::Readonly:
    case TokenKind::Type:
    case TokenKind::Global:
    case TokenKind::Interface:
    case TokenKind::Private:
    case TokenKind::Protected:
    case TokenKind::Public:
    case TokenKind::Static:
      return parse_typescript_word_statement(p);
    default:
      return parse_expression_or_labeled_statement(p);
  }
}

}  // namespace

// A nested list also ends at `}`, which is left for the caller to consume. At top level no block
// is open for a `}` to close, so it does not end the list and goes to the statement parser.
DirectivesAndStatements parse_directives_and_statements(ParserState& p, bool top_level) {
  DirectivesAndStatements result{ArenaVector<Directive>(p.arena()),
                                 ArenaVector<Statement>(p.arena())};
  ScratchList<Statement> statements(p);
  StatementContext context =
      top_level ? StatementContext::TopLevelStatementList : StatementContext::StatementList;
  bool in_prologue = true;
  while (!p.at(TokenKind::Eof) && !p.at(TokenKind::Undetermined) && !p.has_fatal_error() &&
         (top_level || !p.at(TokenKind::RCurly))) {
    Statement statement = parse_statement_item(p, context);
    // An item is parsed in full before it is tested, because `"a" + b` begins like a directive.
    // The prologue ends at the first item that is not one: `"use strict"; f(); "x";` gives one
    // directive and two statements.
    if (in_prologue) {
      Directive directive;
      if (as_directive(p, statement, &directive)) {
        // A directive prints as written.
        p.lexer.mark_lone_surrogates(directive.span.start, directive.span.end, false);
        result.directives.push(directive);
        continue;
      }
      in_prologue = false;
    }
    statements.push(statement);
  }
  result.statements = statements.finish(p.arena());
  return result;
}

// Lists, branches, loop bodies and labels recurse through here, so this guard bounds their depth.
// Past the limit a placeholder is returned without consuming a token.
Statement parse_statement_item(ParserState& p, StatementContext context) {
  NestingGuard guard(p);
  if (guard.too_deep()) return placeholder_statement(p.arena());
  // Read first because the flag belongs to the trivia before the current token, and parsing the
  // statement moves the lexer past it.
  bool no_side_effects = p.lexer.trivia.has_no_side_effects_comment;
  Statement statement = parse_statement_by_kind(p, context);
  if (no_side_effects) mark_no_side_effects(statement);
  return statement;
}

// The caller has already parsed the expression and passes the offset where the statement began,
// which lies before the expression's own start if that was parenthesized.
Statement parse_expression_statement(ParserState& p, std::uint32_t start, Expression expression) {
  p.expect_statement_end();
  return Statement(p.arena().make<ExpressionStatement>(
      ExpressionStatement{Span(start, p.previous_token_end), expression}));
}

Statement parse_expression_or_labeled_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  // A label looks like an expression until its colon, so the name is parsed as a reference first
  // and copied into a label afterwards.
  Expression expression = parse_expression(p);
  if (expression.is_identifier() && p.at(TokenKind::Colon)) {
    const IdentifierReference* name = expression.as_identifier();
    // Rejects `(a): x`, where the statement starts at 0 and the name at 1. The colon is then left
    // for the statement-end check.
    if (name->span.start == start) {
      p.bump();
      Statement body = parse_statement_item(p, StatementContext::Label);
      return Statement(p.arena().make<LabeledStatement>(LabeledStatement{
          Span(start, p.previous_token_end), LabelIdentifier{name->span, name->name}, body}));
    }
  }
  return parse_expression_statement(p, start, expression);
}

// Does not look for directives, so a string at the start of a block stays an expression statement.
BlockStatement* parse_block_statement(ParserState& p) {
  std::uint32_t start = p.token_start();
  Span opening = p.token_span();
  p.expect(TokenKind::LCurly);
  ScratchList<Statement> body(p);
  while (!at_block_end(p)) {
    body.push(parse_statement_item(p, StatementContext::StatementList));
  }
  p.expect_closing(TokenKind::RCurly, opening);
  BlockStatement* block = p.arena().make<BlockStatement>();
  block->span = Span(start, p.previous_token_end);
  block->body = body.finish(p.arena());
  return block;
}

}  // namespace velk
