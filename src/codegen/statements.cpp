/*
 * Turns a parsed program into JavaScript or TypeScript text by walking its statements and
 * appending to one code buffer. Building sets up the state of the run, prints the head of the file
 * and the top-level list, then moves the text out. A statement passes through a suppression check
 * and its leading comments into one switch on its tag, and the printers behind that switch come
 * back to the same entry for nested statements. A semicolon may stay pending in needs_semicolon_:
 * the next statement flushes it, and a closing brace cancels it. Recorded buffer offsets such as
 * start_of_stmt_ let deeper printers tell whether they write the first token and need parentheses.
 */
#include "allocator/fatal.h"
#include "codegen/codegen.h"

namespace velk {

namespace {

// Looks through any number of parentheses.
Expression without_parentheses(Expression e) {
  while (e.is_parenthesized_expression()) e = e.as_parenthesized_expression()->expression;
  return e;
}

// Parentheses do not count: `("a")` is a string statement too, and would read as a directive if it
// were printed without them.
bool is_string_statement(const Statement& statement) {
  return statement.is_expression_statement() &&
         without_parentheses(statement.as_expression_statement()->expression).is_string_literal();
}

// Whether an `else` printed after `statement` would attach to an `if` inside it.
bool ends_with_else_less_if(Statement statement) {
  // Follows the last nested statement until the answer is known. For `while (a) if (b) c;` the
  // loop steps into the body, finds an `if` with no `else` and answers true.
  for (;;) {
    switch (statement.tag) {
      case Statement::Kind::ForStatement:
        statement = statement.as_for_statement()->body;
        break;
      case Statement::Kind::ForInStatement:
        statement = statement.as_for_in_statement()->body;
        break;
      case Statement::Kind::ForOfStatement:
        statement = statement.as_for_of_statement()->body;
        break;
      case Statement::Kind::WhileStatement:
        statement = statement.as_while_statement()->body;
        break;
      case Statement::Kind::WithStatement:
        statement = statement.as_with_statement()->body;
        break;
      case Statement::Kind::LabeledStatement:
        statement = statement.as_labeled_statement()->body;
        break;
      case Statement::Kind::IfStatement: {
        const IfStatement* s = statement.as_if_statement();
        // An `if` without an `else` would take the next one. An `if` that has its own can only
        // lose it to something at the tail of that branch, so the walk goes on there: `if (a) b;
        // else if (c) d;` is true.
        if (s->alternate.is_absent()) return true;
        statement = s->alternate;
        break;
      }
      // The other kinds end in a way that no `else` can reach into: a block closes with `}`, and
      // `do ... while (x)` ends after its test.
      default:
        return false;
    }
  }
}

bool is_function_expression_type(FunctionType type) {
  return type == FunctionType::FunctionExpression ||
         type == FunctionType::TSEmptyBodyFunctionExpression;
}

}  // namespace

// Whether the expression's first token is a function expression that the source did not wrap in
// parentheses itself, as in `(function(){}())` or `(function(){}.call(a))`. Wrapping the whole
// expression then reads back as the same tree; wrapping only the function would not.
bool starts_with_unwrapped_function(Expression e) {
  // Steps to the leftmost child until a function or an unlisted kind turns up. For
  // `function(){}.call(a) + 1` the path is binary, call, member object, function, so the answer
  // depends on that function's own parenthesized flag.
  for (;;) {
    switch (e.tag) {
      case Expression::Kind::FunctionExpression:
        return !e.as_function_expression()->parenthesized;
      case Expression::Kind::CallExpression:
        e = e.as_call_expression()->callee;
        break;
      case Expression::Kind::StaticMemberExpression:
        e = e.as_static_member_expression()->object;
        break;
      case Expression::Kind::ComputedMemberExpression:
        e = e.as_computed_member_expression()->object;
        break;
      case Expression::Kind::PrivateFieldExpression:
        e = e.as_private_field_expression()->object;
        break;
      case Expression::Kind::TaggedTemplateExpression:
        e = e.as_tagged_template_expression()->tag;
        break;
      case Expression::Kind::ChainExpression:
        e = chain_element_to_expression(e.as_chain_expression()->expression);
        break;
      case Expression::Kind::TSNonNullExpression:
        e = e.as_ts_non_null_expression()->expression;
        break;
      case Expression::Kind::BinaryExpression:
        e = e.as_binary_expression()->left;
        break;
      case Expression::Kind::LogicalExpression:
        e = e.as_logical_expression()->left;
        break;
      case Expression::Kind::ConditionalExpression:
        e = e.as_conditional_expression()->test;
        break;
      case Expression::Kind::SequenceExpression: {
        const SequenceExpression* sequence = e.as_sequence_expression();
        // An empty list has no first token, and the check keeps the index below in bounds.
        if (sequence->expressions.empty()) return false;
        e = sequence->expressions[0];
        break;
      }
      case Expression::Kind::UpdateExpression: {
        const UpdateExpression* update = e.as_update_expression();
        // A prefix `++` or `--` is itself the first token, and a plain name cannot hold a
        // function. Only a postfix form on a member, as in `function(){}.x++`, leads further left.
        if (update->prefix || !update->argument.is_member_expression()) return false;
        e = Expression(update->argument.as_member_expression());
        break;
      }
      // Any kind not listed ends the walk with false; print_expression_statement then adds no
      // outer parentheses and relies on start_of_stmt_ instead.
      default:
        return false;
    }
  }
}

// ---- Entry --------------------------------------------------------------------------------------

Codegen Codegen::create() {
  Codegen codegen;
  codegen.binary_expr_stack_.reserve(12);
  codegen.class_stack_.reserve(4);
  return codegen;
}

// Returns the same object, so settings can be chained after create. They must be in place before
// build, which reads the quote, the indentation and the source map path at its start.
Codegen& Codegen::with_options(CodegenSettings settings) {
  install_options(std::move(settings));
  return *this;
}

// Callable only on an rvalue, such as std::move(codegen), because the run uses the generator up:
// the text is moved out of the buffer and the collected state is cleared.
CodegenOutput Codegen::build(const Program& program) && {
  quote_ = options_.single_quote ? '\'' : '"';
  source_text_ = program.source_text;
  indent_ = options_.initial_indent;
  // The source size is a first guess at the output size, so the buffer rarely has to grow. It is
  // not a limit.
  code_.reserve_capacity(program.source_text.size());
  prefetcher_.reset(TreePrefetcher::budget_for_source(program.source_text.size()));
  // Both collections must be filled before printing starts, since statement printers look comments
  // up by the statement's start offset as they reach it.
  collect_comments(program);
  collect_suppression_comments(program);
  if (options_.source_map_path.has_value()) start_source_map(program.source_text);
  print_program(program, 0);
  CodegenOutput output;
  // Has to run before the comments are cleared and before the buffer is taken, so that anything it
  // reads or appends is still there.
  output.legal_comments = print_legal_comments(program);
  comments_.clear();
  suppressions_.clear();
  suppression_aliases_.clear();
  output.code = code_.take();
  // Without a recorder, output.map keeps its default value.
  if (recorder_) output.map = recorder_->finish();
  recorder_.reset();
  binary_expr_stack_ = {};
  class_stack_ = {};
  return output;
}

// ---- Program and statement lists ----------------------------------------------------------------

void Codegen::print_program(const Program& program, PrintContext ctx) {
  // Both flags are set before the first byte is printed, so that every printer called below sees
  // the language of this program.
  is_jsx_ = program.source_type.is_jsx();
  is_typescript_ = program.source_type.is_typescript();
  print_leading_comments(0);
  if (!program.hashbang.is_absent()) {
    print_str("#!");
    print_str(program.hashbang.value);
    // A real newline even when minifying: a hashbang runs to the end of its line and would
    // otherwise swallow the first statement.
    print_byte('\n');
  }
  print_file_directive_comments(program);
  print_jsx_pragma_comments(program);
  print_directives_and_statements(program.directives, program.body, ctx);
  // The last statement may have left its semicolon pending, and at the top level no closing brace
  // follows to make it needless.
  print_semicolon_if_needed();
  // Comments after the last statement have no statement start to hang on, so they are looked up by
  // the end of the program.
  print_leading_comments(program.span.end);
}

void Codegen::print_directives_and_statements(const ArenaVector<Directive>& directives,
                                              const ArenaVector<Statement>& statements,
                                              PrintContext ctx) {
  for (const Directive& directive : directives) print_directive(directive);
  bool first = true;
  const Statement* previous = nullptr;
  const Statement* const last = statements.empty() ? nullptr : &statements.back();
  for (const Statement& statement : statements) {
    // The previous statement is needed here, so `previous` is updated only after this call; the
    // first statement has no sibling to compare with.
    if (previous != nullptr) prefetcher_.before_sibling(statement.ptr, previous->ptr);
    // The last statement is left out because `&statement + 1` would then point past the end of the
    // list, and reading its ptr would be out of bounds.
    if (&statement != last) TreePrefetcher::next_record((&statement + 1)->ptr);
    previous = &statement;
    // Only the first statement can be mistaken for a directive, since any other statement before
    // it ends the prologue. This holds with no directives at all: `("a");` printed bare would
    // start a prologue of its own.
    if (first) {
      first = false;
      // A string statement right after the prologue would read back as one more directive,
      // unless it prints in backticks.
      if (is_string_statement(statement) && !prints_as_template(statement)) {
        print_expression_statement(*statement.as_expression_statement(), true);
        continue;
      }
    } else {
      // The first statement skips this because print_directive writes its semicolon at once and
      // leaves nothing pending.
      print_semicolon_if_needed();
    }
    print_statement(statement, ctx);
  }
}

// Call only after is_string_statement has answered true: the literal is dereferenced without a
// check, which is why the caller tests in that order.
bool Codegen::prints_as_template(const Statement& statement) const {
  const StringLiteral* literal =
      without_parentheses(statement.as_expression_statement()->expression).as_string_literal();
  return string_quote_for(literal->value, true) == '`';
}

void Codegen::print_directive(const Directive& directive) {
  print_leading_comments(directive.span.start);
  print_indent();
  add_source_mapping(directive.span);
  std::string_view text = directive.directive;
  std::uint8_t quote = quote_;
  // The text is printed as written, escapes included, because a directive is recognised by its raw
  // spelling. So the quote must suit the text: the first unescaped quote decides, and `it's` is
  // printed in double quotes. With no such quote the configured one stands.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Skips the escaped character, so `\'` does not decide the quote: it is valid inside either
      // kind.
      ++i;
    } else if (text[i] == '"') {
      quote = '\'';
      break;
    } else if (text[i] == '\'') {
      quote = '"';
      break;
    }
  }
  print_byte(quote);
  print_str(text);
  print_byte(quote);
  print_semicolon();
  print_soft_newline();
}

void Codegen::print_statement_prologue(Span span) {
  print_indent();
  (void)span;  // the statement's keyword maps the span once any separating space is written
}

void Codegen::print_keyword_statement(Span span, std::string_view keyword) {
  print_indent();
  print_space_before_identifier();
  // The mapping is added after any separating space, so that it points at the keyword itself and
  // not at the space before it.
  add_source_mapping(span);
  print_str(keyword);
}

void Codegen::print_statement(const Statement& statement, PrintContext ctx) {
  // The emptiness test spares a lookup for each statement in the usual case. When a suppression
  // comment was printed, finish_suppressed_statement must follow the body to close what was begun.
  if (!suppressions_.empty() && print_suppression_comments(statement.span().start)) {
    print_statement_body(statement, ctx);
    finish_suppressed_statement();
    return;
  }
  print_statement_body(statement, ctx);
}

void Codegen::print_statement_body(const Statement& statement, PrintContext ctx) {
  prefetcher_.step(statement.ptr);
  // Leading comments come before the indentation and the keyword, so each printer below can assume
  // it starts the statement proper.
  print_leading_comments(statement.span().start);
  switch (statement.tag) {
    case Statement::Kind::BlockStatement:
      print_block_statement(*statement.as_block_statement(), ctx);
      return;
    case Statement::Kind::BreakStatement:
    case Statement::Kind::ContinueStatement: {
      bool is_break = statement.is_break_statement();
      const LabelIdentifier& label = is_break ? statement.as_break_statement()->label
                                              : statement.as_continue_statement()->label;
      print_keyword_statement(statement.span(), is_break ? "break" : "continue");
      // A label is optional for both keywords; an absent one leaves a bare `break` or `continue`.
      if (!label.is_absent()) {
        print_soft_space();
        print_identifier_name(label.span, label.name);
      }
      print_semicolon_after_statement();
      return;
    }
    case Statement::Kind::DebuggerStatement:
      print_keyword_statement(statement.span(), "debugger");
      print_semicolon_after_statement();
      return;
    case Statement::Kind::DoWhileStatement:
      print_do_while_statement(*statement.as_do_while_statement(), ctx);
      return;
    case Statement::Kind::EmptyStatement:
      print_empty_statement(*statement.as_empty_statement());
      return;
    case Statement::Kind::ExpressionStatement:
      print_expression_statement(*statement.as_expression_statement(), false);
      return;
    case Statement::Kind::ForInStatement:
      print_for_in_statement(*statement.as_for_in_statement(), ctx);
      return;
    case Statement::Kind::ForOfStatement:
      print_for_of_statement(*statement.as_for_of_statement(), ctx);
      return;
    case Statement::Kind::ForStatement:
      print_for_statement(*statement.as_for_statement(), ctx);
      return;
    case Statement::Kind::IfStatement:
      print_if_statement(*statement.as_if_statement(), ctx);
      return;
    case Statement::Kind::LabeledStatement:
      print_labeled_statement(*statement.as_labeled_statement(), ctx);
      return;
    case Statement::Kind::ReturnStatement: {
      const ReturnStatement* s = statement.as_return_statement();
      print_keyword_statement(s->span, "return");
      if (!s->argument.is_absent()) {
        print_soft_space();
        // Context 0 drops flags such as FORBID_IN that came down with ctx: the argument is not
        // inside a `for` head, whatever surrounds the statement.
        print_expression(s->argument, Precedence::Lowest, 0);
      }
      print_semicolon_after_statement();
      return;
    }
    case Statement::Kind::SwitchStatement:
      print_switch_statement(*statement.as_switch_statement(), ctx);
      return;
    case Statement::Kind::ThrowStatement: {
      const ThrowStatement* s = statement.as_throw_statement();
      print_keyword_statement(s->span, "throw");
      print_soft_space();
      print_expression(s->argument, Precedence::Lowest, 0);
      print_semicolon_after_statement();
      return;
    }
    case Statement::Kind::TryStatement:
      print_try_statement(*statement.as_try_statement(), ctx);
      return;
    case Statement::Kind::WhileStatement:
      print_while_statement(*statement.as_while_statement(), ctx);
      return;
    case Statement::Kind::WithStatement:
      print_with_statement(*statement.as_with_statement(), ctx);
      return;
    case Statement::Kind::VariableDeclaration:
      // The indentation and the ending are written here and not in print_variable_declaration,
      // because a `for` head uses that method too and wants neither.
      print_indent();
      print_variable_declaration(*statement.as_variable_declaration(), ctx);
      print_semicolon_after_statement();
      return;
    case Statement::Kind::FunctionDeclaration:
      // Function and class declarations get a newline but no semicolon here: after a closing
      // brace, one would read back as an extra empty statement.
      print_indent();
      print_function_declaration_statement(*statement.as_function_declaration(), ctx);
      print_soft_newline();
      return;
    case Statement::Kind::ClassDeclaration:
      print_indent();
      print_class_declaration_statement(*statement.as_class_declaration(), ctx);
      print_soft_newline();
      return;
    case Statement::Kind::TSTypeAliasDeclaration:
    case Statement::Kind::TSInterfaceDeclaration:
    case Statement::Kind::TSEnumDeclaration:
    case Statement::Kind::TSModuleDeclaration:
      print_ts_declaration(statement, ctx);
      return;
    case Statement::Kind::TSImportEqualsDeclaration:
      print_indent();
      print_ts_import_equals_declaration(*statement.as_ts_import_equals_declaration());
      print_semicolon_after_statement();
      return;
    case Statement::Kind::ImportDeclaration:
      print_import_declaration(*statement.as_import_declaration());
      return;
    case Statement::Kind::ExportAllDeclaration:
      print_export_all_declaration(*statement.as_export_all_declaration());
      return;
    case Statement::Kind::ExportDefaultDeclaration:
      print_export_default_declaration(*statement.as_export_default_declaration(), ctx);
      return;
    case Statement::Kind::ExportNamedDeclaration:
      print_export_named_declaration(*statement.as_export_named_declaration(), ctx);
      return;
    case Statement::Kind::TSExportAssignment: {
      const TSExportAssignment* s = statement.as_ts_export_assignment();
      print_indent();
      add_source_mapping(s->span);
      print_str("export = ");
      print_expression(s->expression, Precedence::Lowest, ctx);
      print_semicolon_after_statement();
      return;
    }
    case Statement::Kind::TSNamespaceExportDeclaration: {
      const TSNamespaceExportDeclaration* s = statement.as_ts_namespace_export_declaration();
      print_indent();
      add_source_mapping(s->span);
      print_str("export as namespace ");
      print_identifier_name(s->id.span, s->id.name);
      print_semicolon_after_statement();
      return;
    }
  }
  // Each case above returns, so this is reached only by a tag that none of them names.
  fatal_error("statement tag that cannot occur");
}

void Codegen::print_function_declaration_statement(const Function& function, PrintContext ctx) {
  // At the start of a statement or after `export default`, `function` reads as a declaration, so a
  // node of an expression type needs parentheses there. The offsets are compared before `(` is
  // written, as the buffer length would no longer match after it.
  bool wrap = is_function_expression_type(function.type) &&
              (code_.len() == start_of_stmt_ || code_.len() == start_of_default_export_ ||
               function.parenthesized);
  if (wrap) print_byte('(');
  print_function(function, ctx & ~FORBID_CALL);
  if (wrap) print_byte(')');
}

void Codegen::print_class_declaration_statement(const Class& klass, PrintContext ctx) {
  // The same rule as for functions: a leading `class` would read as a declaration, so a class
  // expression in that place is wrapped.
  bool wrap = klass.type == ClassType::ClassExpression &&
              (code_.len() == start_of_stmt_ || code_.len() == start_of_default_export_);
  if (wrap) print_byte('(');
  print_class(klass, ctx & ~FORBID_CALL);
  if (wrap) print_byte(')');
}

// ---- Blocks and bodies --------------------------------------------------------------------------

void Codegen::print_block(Span span, const ArenaVector<Statement>& body, PrintContext ctx) {
  // Writes no indentation before the brace, so that it can follow a header such as `if (a)` on the
  // same line; print_block_statement adds it for a block that stands alone.
  add_source_mapping(span);
  print_byte('{');
  if (body.empty()) {
    print_byte('}');
    return;
  }
  print_soft_newline();
  ++indent_;
  for (const Statement& statement : body) {
    print_semicolon_if_needed();
    print_statement(statement, ctx);
  }
  // The last statement's semicolon may still be pending and is not flushed: `}` ends a statement
  // by itself, so `{a;b}` is complete. Callers then clear needs_semicolon_, or the semicolon would
  // turn up after the brace.
  --indent_;
  print_indent();
  print_byte('}');
}

void Codegen::print_block_statement(const BlockStatement& block, PrintContext ctx) {
  print_indent();
  print_block(block.span, block.body, ctx);
  needs_semicolon_ = false;
  print_soft_newline();
}

// Prints the statement under a header such as `while (a)`. A block opens on the header's line, an
// empty statement becomes a bare `;`, and anything else goes through print_statement. Callers must
// have written the header up to its last byte.
void Codegen::print_body(const Statement& body, bool need_space, PrintContext ctx) {
  if (body.is_block_statement()) {
    const BlockStatement* block = body.as_block_statement();
    print_soft_space();
    print_block(block->span, block->body, ctx);
    needs_semicolon_ = false;
    print_soft_newline();
    return;
  }
  if (body.is_empty_statement()) {
    add_source_mapping(body.span());
    // Written at once and not left pending: semicolon insertion does not supply an empty
    // statement, so `{while(a)}` would be a syntax error.
    print_semicolon();
    print_soft_newline();
    return;
  }
  // Needed after a word: a minified `else` followed by `a` must not become `elsea`. Headers that
  // end in `)` or `:` pass false.
  if (need_space && options_.minify) print_hard_space();
  // Makes the next indentation a single space, so the body stays on the header's line, as in
  // `while (a) b();`.
  print_next_indent_as_space_ = true;
  print_statement(body, ctx);
}

void Codegen::print_expression_statement(const ExpressionStatement& statement,
                                         bool as_string_statement) {
  // At indentation 0 with no space requested there is nothing to write, so the call is skipped.
  if (!options_.minify && (indent_ > 0 || print_next_indent_as_space_)) print_indent();
  if (as_string_statement) {
    add_source_mapping(statement.span);
    // The parentheses keep the string from being read as a directive: `("a");` is an ordinary
    // expression statement.
    print_byte('(');
    print_expression(statement.expression, Precedence::Lowest, 0);
    print_byte(')');
    print_semicolon_after_statement();
    return;
  }
  if (starts_with_unwrapped_function(statement.expression)) {
    // Wraps the whole expression, giving `(function(){}.call(a))`. The offset start_of_stmt_ is
    // not updated, because `(` is now the first token and nothing inside starts the statement.
    print_byte('(');
    print_expression(statement.expression, Precedence::Lowest, 0);
    print_byte(')');
    print_semicolon_after_statement();
    return;
  }
  // Taken after the indentation, so a printer that finds code_.len() equal to this knows that its
  // own token is the first of the statement.
  start_of_stmt_ = code_.len();
  print_expression(statement.expression, Precedence::Lowest, 0);
  print_semicolon_after_statement();
}

void Codegen::print_empty_statement(const EmptyStatement& statement) {
  print_indent();
  add_source_mapping(statement.span);
  print_semicolon();
  print_soft_newline();
}

// ---- Control flow -------------------------------------------------------------------------------

void Codegen::print_if_statement(const IfStatement& first, PrintContext ctx) {
  print_indent();
  const IfStatement* statement = &first;
  // Each round prints one `if`; an `else if` moves on to the next node instead of recursing, so a
  // long chain does not deepen the stack. `if (a) x; else if (b) y; else z;` takes two rounds.
  for (;;) {
    print_space_before_identifier();
    add_source_mapping(statement->span);
    print_str("if");
    print_soft_space();
    print_byte('(');
    print_expression(statement->test, Precedence::Lowest, 0);
    print_byte(')');
    const bool has_else = !statement->alternate.is_absent();
    const Statement& consequent = statement->consequent;
    if (consequent.is_block_statement()) {
      const BlockStatement* block = consequent.as_block_statement();
      print_soft_space();
      print_block(block->span, block->body, ctx);
      needs_semicolon_ = false;
      if (has_else) {
        print_soft_space();
      } else {
        print_soft_newline();
      }
    } else if (ends_with_else_less_if(consequent)) {
      print_soft_space();
      add_source_mapping(consequent.span());
      // Braces keep a following `else` with the right `if`: in `if (a) { if (b) c; } else d;` they
      // stop the inner `if` from taking it. They are added whether or not an `else` follows.
      print_byte('{');
      print_soft_newline();
      ++indent_;
      print_statement(consequent, ctx);
      needs_semicolon_ = false;
      --indent_;
      print_indent();
      print_byte('}');
      if (has_else) {
        print_soft_space();
      } else {
        print_soft_newline();
      }
    } else {
      print_body(consequent, false, ctx);
      // print_body ended the line, so `else` starts a new one and needs its own indentation. After
      // a block it stays on the line of the `}`.
      if (has_else && !options_.minify) print_indent();
    }
    if (!has_else) return;
    // Matters after an unbraced branch: `if(a)b;else c` is a syntax error without that semicolon.
    // After a block the flag has been cleared, so `}else` gets none.
    print_semicolon_if_needed();
    print_space_before_identifier();
    print_str("else");
    const Statement& alternate = statement->alternate;
    if (alternate.is_if_statement()) {
      // A real space in both modes, as `else` and `if` would otherwise run together.
      print_hard_space();
      statement = alternate.as_if_statement();
      continue;
    }
    if (alternate.is_block_statement()) {
      const BlockStatement* block = alternate.as_block_statement();
      print_soft_space();
      print_block(block->span, block->body, ctx);
      needs_semicolon_ = false;
      print_soft_newline();
    } else {
      print_body(alternate, true, ctx);
    }
    return;
  }
}

void Codegen::print_for_statement(const ForStatement& statement, PrintContext ctx) {
  print_keyword_statement(statement.span, "for");
  print_soft_space();
  print_byte('(');
  if (!statement.init.is_absent()) {
    if (statement.init.is_variable_declaration()) {
      // An `in` at the top of the initializer would turn the head into a for-in, so FORBID_IN has
      // it parenthesized: `for (var a = (b in c);;)`.
      print_variable_declaration(*statement.init.as_variable_declaration(), FORBID_IN);
    } else {
      start_of_for_head_ = code_.len();
      print_expression(statement.init.as_expression(), Precedence::Lowest, FORBID_IN);
    }
  }
  // Both semicolons of the head are written directly, even around empty parts, since semicolon
  // insertion does not apply there: the shortest head is `(;;)`.
  print_semicolon();
  if (!statement.test.is_absent()) {
    print_soft_space();
    // Past the first `;` an `in` is no longer ambiguous, so the test and the update drop
    // FORBID_IN.
    print_expression(statement.test, Precedence::Lowest, 0);
  }
  print_semicolon();
  if (!statement.update.is_absent()) {
    print_soft_space();
    print_expression(statement.update, Precedence::Lowest, 0);
  }
  print_byte(')');
  print_body(statement.body, false, ctx);
}

void Codegen::print_for_in_statement(const ForInStatement& statement, PrintContext ctx) {
  print_keyword_statement(statement.span, "for");
  print_soft_space();
  print_byte('(');
  // An `in` inside the left side would be taken for the one that belongs to the loop.
  print_for_left(statement.left, FORBID_IN);
  print_soft_space();
  print_space_before_identifier();
  print_str("in");
  print_soft_space();
  print_expression(statement.right, Precedence::Lowest, 0);
  print_byte(')');
  print_body(statement.body, false, ctx);
}

void Codegen::print_for_of_statement(const ForOfStatement& statement, PrintContext ctx) {
  print_keyword_statement(statement.span, "for");
  if (statement.await) print_str(" await");
  print_soft_space();
  print_byte('(');
  print_for_left(statement.left, ctx);
  print_soft_space();
  print_space_before_identifier();
  print_str("of");
  print_soft_space();
  // Unlike for-in, which accepts a full expression, for-of takes a single assignment expression
  // after `of`. The Comma level puts parentheses around a sequence: `for (a of (b, c))`.
  print_expression(statement.right, Precedence::Comma, 0);
  print_byte(')');
  print_body(statement.body, false, ctx);
}

void Codegen::print_for_left(const ForStatementLeft& left, PrintContext ctx) {
  if (left.is_variable_declaration()) {
    const VariableDeclaration& declaration = *left.as_variable_declaration();
    if (__builtin_expect(declares_using_of(declaration), 0)) {
      print_escaped_using_of(declaration, ctx);
      return;
    }
    print_variable_declaration(declaration, ctx);
    return;
  }
  AssignmentTarget target = left.as_assignment_target();
  // Destructuring targets are printed as patterns and begin with `[` or `{`, so they need none of
  // the checks on a leading name below.
  if (target.is_array_assignment_target() || target.is_object_assignment_target()) {
    print_assignment_target(target, ctx);
    return;
  }
  if (target.is_assignment_target_identifier() &&
      target.as_assignment_target_identifier()->name == "async") {
    // `for (async of x)` is ruled out by the grammar, because `async of` could begin an arrow
    // function. `for ((async) of x)` reads as the plain name.
    print_byte('(');
    print_identifier_reference(*target.as_assignment_target_identifier());
    print_byte(')');
    return;
  }
  // Recorded so that the printer of the leftmost token can tell that it opens the `for` head.
  start_of_for_head_ = code_.len();
  print_simple_assignment_target(target.as_simple_assignment_target(), Precedence::Comma, 0);
}

bool Codegen::declares_using_of(const VariableDeclaration& declaration) const {
  // Requiring exactly one declaration also makes the index 0 below valid.
  if (declaration.kind != VariableDeclarationKind::Using || declaration.declarations.size() != 1) {
    return false;
  }
  const BindingPatternKind& id = declaration.declarations[0].id.kind;
  // Tests the name that will be printed, not the one in the tree, since a renamed binding could
  // become `of` or stop being it.
  return id.is_binding_identifier() && printed_name_of_binding(*id.as_binding_identifier()) == "of";
}

// `using of of x` in a for head reads as the name `using` iterating over `of x`. Written with an
// escape, `of` is a plain name, so the declaration keeps one.
void Codegen::print_escaped_using_of(const VariableDeclaration& declaration, PrintContext ctx) {
  const BindingPattern& id = declaration.declarations[0].id;
  print_space_before_identifier();
  add_source_mapping(declaration.span);
  print_str("using ");
  add_source_mapping(id.kind.as_binding_identifier()->span);
  print_str("o\\u0066");
  print_binding_pattern_suffix(id, ctx);
}

void Codegen::print_while_statement(const WhileStatement& statement, PrintContext ctx) {
  print_keyword_statement(statement.span, "while");
  print_soft_space();
  print_byte('(');
  print_expression(statement.test, Precedence::Lowest, 0);
  print_byte(')');
  print_body(statement.body, false, ctx);
}

void Codegen::print_do_while_statement(const DoWhileStatement& statement, PrintContext ctx) {
  print_keyword_statement(statement.span, "do");
  const Statement& body = statement.body;
  if (body.is_block_statement()) {
    const BlockStatement* block = body.as_block_statement();
    print_soft_space();
    print_block(block->span, block->body, ctx);
    needs_semicolon_ = false;
    print_soft_space();
  } else if (body.is_empty_statement()) {
    // The body's own `;` must be there: `do;while(a)` is valid, `do while(a)` would read the
    // `while` as the body.
    print_empty_statement(*body.as_empty_statement());
  } else {
    print_soft_newline();
    ++indent_;
    print_statement(body, ctx);
    // The pending semicolon has to come before `while`: `do a while(b)` on one line does not
    // parse, `do a;while(b)` does.
    print_semicolon_if_needed();
    --indent_;
    print_indent();
  }
  print_str("while");
  print_soft_space();
  print_byte('(');
  print_expression(statement.test, Precedence::Lowest, 0);
  print_byte(')');
  print_semicolon_after_statement();
}

void Codegen::print_with_statement(const WithStatement& statement, PrintContext ctx) {
  print_keyword_statement(statement.span, "with");
  print_byte('(');
  print_expression(statement.object, Precedence::Lowest, 0);
  print_byte(')');
  print_body(statement.body, false, ctx);
}

void Codegen::print_labeled_statement(const LabeledStatement& statement, PrintContext ctx) {
  // The same test as for expression statements: a label at indentation 0 with no space requested
  // has nothing to write before it.
  if (!options_.minify && (indent_ > 0 || print_next_indent_as_space_)) print_indent();
  print_identifier_name(statement.label.span, statement.label.name);
  print_byte(':');
  print_body(statement.body, false, ctx);
}

void Codegen::print_switch_statement(const SwitchStatement& statement, PrintContext ctx) {
  print_keyword_statement(statement.span, "switch");
  print_soft_space();
  print_byte('(');
  print_expression(statement.discriminant, Precedence::Lowest, 0);
  print_byte(')');
  print_soft_space();
  print_byte('{');
  // With no cases the braces close at once as `{}`, without a line break.
  if (!statement.cases.empty()) {
    print_soft_newline();
    ++indent_;
    for (const SwitchCase& switch_case : statement.cases) print_switch_case(switch_case, ctx);
    --indent_;
    print_indent();
  }
  print_byte('}');
  print_soft_newline();
  // Cancels a semicolon left by the last statement of the last case, which the `}` has made
  // needless.
  needs_semicolon_ = false;
}

void Codegen::print_switch_case(const SwitchCase& switch_case, PrintContext ctx) {
  // The last statement of the previous case may still owe its semicolon: `case 1:a;case 2:b` needs
  // it before the next `case`.
  print_semicolon_if_needed();
  print_indent();
  if (switch_case.test.is_absent()) {
    print_space_before_identifier();
    add_source_mapping(switch_case.span);
    print_str("default");
  } else {
    print_space_before_identifier();
    add_source_mapping(switch_case.span);
    print_str("case");
    print_soft_space();
    print_expression(switch_case.test, Precedence::Lowest, 0);
  }
  print_byte(':');
  // A lone statement stays on the line of its case, as in `case 1: return a;`, and a lone block
  // opens there. With none or several, a new line follows the colon and the statements are
  // indented.
  if (switch_case.consequent.size() == 1) {
    print_body(switch_case.consequent[0], false, ctx);
    return;
  }
  print_soft_newline();
  ++indent_;
  for (const Statement& statement : switch_case.consequent) {
    print_semicolon_if_needed();
    print_statement(statement, ctx);
  }
  // A semicolon pending here is left for the caller's next step: the next case flushes it, or the
  // end of the switch clears it.
  --indent_;
}

void Codegen::print_try_statement(const TryStatement& statement, PrintContext ctx) {
  print_keyword_statement(statement.span, "try");
  print_soft_space();
  print_block(statement.block->span, statement.block->body, ctx);
  needs_semicolon_ = false;
  if (statement.handler != nullptr) print_catch_clause(*statement.handler, ctx);
  if (statement.finalizer != nullptr) {
    print_soft_space();
    print_str("finally");
    print_soft_space();
    print_block(statement.finalizer->span, statement.finalizer->body, ctx);
    needs_semicolon_ = false;
  }
  // One newline for the whole statement: the blocks before it end at their `}`, so that `catch`
  // and `finally` can follow on the same line.
  print_soft_newline();
}

void Codegen::print_catch_clause(const CatchClause& clause, PrintContext ctx) {
  print_soft_space();
  add_source_mapping(clause.span);
  print_str("catch");
  // The binding is optional; without it the clause is `catch {`, since empty parentheses would not
  // parse.
  if (!clause.param.is_absent()) {
    print_soft_space();
    print_byte('(');
    print_binding_pattern(clause.param.pattern, ctx);
    print_byte(')');
  }
  print_soft_space();
  print_block(clause.body->span, clause.body->body, ctx);
  needs_semicolon_ = false;
}

// ---- Variable declarations ----------------------------------------------------------------------

void Codegen::print_variable_declaration(const VariableDeclaration& declaration, PrintContext ctx) {
  print_space_before_identifier();
  add_source_mapping(declaration.span);
  if (declaration.declare) print_str("declare ");
  print_str(as_text(declaration.kind));
  // When minifying no space is written at this point, because a pattern needs none after the
  // keyword: `let[a]=b`.
  if (!declaration.declarations.empty() && !options_.minify) print_hard_space();
  bool first = true;
  for (const VariableDeclarator& declarator : declaration.declarations) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    first = false;
    // The context goes to each declarator, so in a `for` head FORBID_IN holds for every
    // initializer and not just the first.
    print_variable_declarator(declarator, ctx);
  }
}

void Codegen::print_variable_declarator(const VariableDeclarator& declarator, PrintContext ctx) {
  print_binding_pattern_kind(declarator.id.kind, ctx);
  // The name and its suffix are printed separately because the mark goes between them: in `let a!:
  // number` the `!` follows the name and comes before the type.
  print_definite_mark(declarator.definite, declarator.id.type_annotation, declarator.init);
  print_binding_pattern_suffix(declarator.id, ctx);
  if (!declarator.init.is_absent()) {
    print_soft_space();
    print_byte('=');
    print_soft_space();
    // The Comma level parenthesizes a sequence: `var a = (b, c)` without them would declare a
    // second variable `c`.
    print_expression(declarator.init, Precedence::Comma, ctx);
  }
}

}  // namespace velk
