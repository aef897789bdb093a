// The declarations that may follow modifiers at statement level: classes, functions and
// variables as in JavaScript, and the TypeScript forms (enums, interfaces, type aliases,
// namespaces and modules, `declare global`, `import x = ...`).

#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/ts/typescript.h"

namespace velk {

namespace {

using namespace diagnostics;

// Recognizes and parses the declarations that can follow modifiers, and builds their nodes in the
// arena. A caller that is unsure asks is_declaration_start, which scans ahead and rewinds;
// parse_declaration_with_modifiers then reads the modifiers, sets the context flags for the length
// of the declaration and lets parse_declaration choose by keyword. The start offset is passed down
// unchanged, so a span can cover the modifiers in front. Some parsers expect their keyword to be
// current and others expect it consumed, so a call site has to match. Module bodies go back to the
// statement list parser.
bool is_declared_name(TokenKind kind) {
  return kind == TokenKind::Ident || kind == TokenKind::Await ||
         kind_in(kind, TokenKind::Async, TokenKind::Yield);
}

// The statement end after a type alias, an import-equals declaration or a body-less module.
void expect_declaration_end(ParserState& p) {
  // Only a semicolon is consumed. Callers set their span afterwards, so `type A = B;` includes the
  // semicolon, while a closing brace or a token on the next line stays outside.
  if (p.at(TokenKind::Eof) || p.at(TokenKind::RCurly)) return;
  if (p.at(TokenKind::Semicolon)) {
    p.bump();
    return;
  }
  if (p.token.is_on_new_line) return;
  // Something else follows on the same line, as in `type A = B type C = D`. The empty span sits
  // right after the last token read, where a semicolon would have gone.
  p.set_fatal_error(auto_semicolon_insertion(Span(p.previous_token_end, p.previous_token_end)));
}

// Expects a string token to be current, which callers check. The fields are copied before the
// bump, since the current token is replaced by it.
StringLiteral string_literal_at(ParserState& p) {
  StringLiteral literal;
  literal.span = p.token_span();
  literal.value = p.token_value();
  literal.raw = ArenaStringView(p.token_source());
  literal.lone_surrogates = p.token.lone_surrogates ? 1 : 0;
  p.bump();
  return literal;
}

// Gives a member an id after an error, so parse_enum_member can finish its node without testing
// for a missing name.
TSEnumMemberName placeholder_enum_member_name(ParserState& p) {
  return TSEnumMemberName(
      p.arena().make<IdentifierName>(IdentifierName{Span(), ArenaStringView()}));
}

TSEnumMemberName parse_enum_member_name(ParserState& p) {
  const TokenKind kind = p.kind();
  // Brackets are accepted around a string or a template without substitutions, so `['a']` is a
  // name and `[a + b]` is an error. The closing bracket is consumed before the content is judged.
  if (kind == TokenKind::LBrack) {
    p.bump();
    const ContextFlags saved = p.context;
    // Inside brackets `in` is an operator even if the surrounding context forbids it; the flags
    // are put back right after the expression.
    p.context |= context::IN;
    Expression expression = parse_assignment_expression(p);
    p.context = saved;
    p.expect(TokenKind::RBrack);
    if (expression.is_string_literal()) {
      return TSEnumMemberName::make_computed_string(expression.as_string_literal());
    }
    // A template has one more quasi than it has substitutions: a plain one has 1, and one with a
    // single `${b}` has 2 and is rejected.
    if (expression.is_template_literal() && expression.as_template_literal()->quasis.size() == 1) {
      return TSEnumMemberName(expression.as_template_literal());
    }
    // Numbers get an error of their own, both here and without brackets below, as `[1]` and `1`
    // are refused for the same reason.
    if (expression.is_numeric_literal()) {
      p.set_fatal_error(enum_member_numeric_name(expression.span()));
    } else {
      p.set_fatal_error(enum_member_computed_name(expression.span()));
    }
    return placeholder_enum_member_name(p);
  }
  if (kind == TokenKind::Str) {
    return TSEnumMemberName::make_string(p.arena().make<StringLiteral>(string_literal_at(p)));
  }
  // A template is a valid name only inside brackets, so a bare one is refused even without
  // substitutions.
  if (kind == TokenKind::NoSubstitutionTemplate || kind == TokenKind::TemplateHead) {
    p.set_fatal_error(enum_member_computed_name(p.token_span()));
    return placeholder_enum_member_name(p);
  }
  if (is_number_kind(kind)) {
    p.set_fatal_error(enum_member_numeric_name(p.token_span()));
    return placeholder_enum_member_name(p);
  }
  // Keywords are allowed as member names, so `enum E { default }` gets through here.
  if (!is_identifier_or_keyword(kind)) {
    p.report_unexpected();
    return placeholder_enum_member_name(p);
  }
  // The span and the text are taken before advance_name moves to the next token.
  IdentifierName* name =
      p.arena().make<IdentifierName>(IdentifierName{p.token_span(), p.token_value()});
  p.advance_name();
  return TSEnumMemberName(name);
}

TSEnumMember parse_enum_member(ParserState& p) {
  const std::uint32_t start = p.token_start();
  TSEnumMember member;
  member.id = parse_enum_member_name(p);
  if (p.at(TokenKind::Eq)) {
    p.bump();
    // An assignment expression stops at a comma, so in `A = 1, B` the comma separates two members.
    // A full expression would read `1, B` as one initializer. Without `=` the initializer keeps
    // its default.
    member.initializer = parse_assignment_expression(p);
  }
  member.span = Span(start, p.previous_token_end);
  return member;
}

// What was read between an interface's type parameters and its body. The span is that of the first
// `implements` keyword and is empty when there was none; it is kept for an error that is reported
// later.
struct InterfaceHeritage {
  ArenaVector<TSInterfaceHeritage> extends;
  std::optional<Span> implements_span;
};

void parse_interface_extends_list(ParserState& p, ArenaVector<TSInterfaceHeritage>& items) {
  while (true) {
    const std::uint32_t start = p.token_start();
    Expression expression = parse_lhs_expression(p);
    TSTypeParameterInstantiation* type_arguments = nullptr;
    // For `extends A<T>, B` the expression parser may return the name and its arguments as one
    // node. It is split, so that the heritage entry holds the plain name `A` and the arguments
    // apart.
    if (expression.is_ts_instantiation_expression()) {
      TSInstantiationExpression* instantiation = expression.as_ts_instantiation_expression();
      type_arguments = instantiation->type_arguments;
      expression = instantiation->expression;
    } else {
      // `extends A<T> {`: the expression parser leaves a `<` that a `{` follows; a type name
      // takes it all the same.
      type_arguments = parse_reference_type_arguments(p);
    }
    items.push(TSInterfaceHeritage{Span(start, p.previous_token_end), expression, type_arguments});
    // Without a comma the list is over, and the current token is left for parse_interface_heritage
    // to examine.
    if (!p.at(TokenKind::Comma)) return;
    p.bump();
  }
}

// Accepts the clauses in whatever order and number they come, so that a misplaced one gets a
// precise error and the body can still be parsed. The entries of a repeated `extends` are added to
// the same list.
InterfaceHeritage parse_interface_heritage(ParserState& p) {
  InterfaceHeritage heritage{ArenaVector<TSInterfaceHeritage>(p.arena()), std::nullopt};
  bool has_extends = false;
  while (!p.has_fatal_error() && (p.at(TokenKind::Extends) || p.at(TokenKind::Implements))) {
    const Span keyword = p.token_span();
    if (p.at(TokenKind::Extends)) {
      // At most one of the two errors is pushed for a clause: a second `extends` is called a
      // repeat even when an `implements` came before it.
      if (has_extends) {
        p.push_error(extends_clause_already_seen(keyword));
      } else if (heritage.implements_span) {
        p.push_error(extends_after_implements(keyword, *heritage.implements_span));
      }
      has_extends = true;
      p.advance();
      parse_interface_extends_list(p, heritage.extends);
    } else {
      if (heritage.implements_span) {
        p.push_error(implements_clause_already_seen(keyword, *heritage.implements_span));
      } else {
        // Only the first keyword is stored. It serves both as the earlier position in the errors
        // above and as the sign that the interface has such a clause.
        heritage.implements_span = keyword;
      }
      // Called for its effect on the position: the clause has to be consumed to reach the body,
      // and nothing from it goes into the interface.
      parse_implements_clause(p);
    }
  }
  return heritage;
}

VariableDeclarationKind variable_kind_of(TokenKind kind) {
  switch (kind) {
    case TokenKind::Var:
      return VariableDeclarationKind::Var;
    case TokenKind::Let:
      return VariableDeclarationKind::Let;
    // Reached for `const`, as parse_declaration calls this with one of the three keywords current.
    default:
      return VariableDeclarationKind::Const;
  }
}

// Reads just far enough to name the variable: `await` if present, `using`, then the name. For
// `export using x = y` the error names `x` and its span stops after it. The initializer is not
// read, since the error is fatal.
Declaration parse_exported_using(ParserState& p, std::uint32_t start) {
  if (p.at(TokenKind::Await)) p.advance_keyword();
  p.advance_keyword();
  // Taken while the name is still the current token.
  const std::string_view name = p.token_source();
  p.advance();
  p.set_fatal_error(using_declaration_exported(name, Span(start, p.previous_token_end)));
  return placeholder_declaration(p.arena());
}

// There are three forms. With `declare` the function is parsed as a TypeScript declaration and no
// `*` is looked for; in other TypeScript code both the star and the modifiers count; in JavaScript
// parse_function_declaration does the work.
Declaration parse_function_declaration_with_modifiers(ParserState& p, std::uint32_t start,
                                                      const Modifiers& modifiers) {
  // In TypeScript `async` has been read as a modifier, so the two branches that follow expect
  // `function` to be current. The JavaScript path reads `async` from the tokens instead.
  const bool is_async = modifiers.contains(modifier_set::ASYNC);
  if (modifiers.contains(modifier_set::DECLARE)) {
    p.expect(TokenKind::Function);
    BindingIdentifier name = parse_function_name(p, FunctionKind::TSDeclaration, is_async, false);
    return Declaration::make_function_declaration(
        parse_function_rest(p, start, name, is_async, false, FunctionKind::TSDeclaration,
                            FormalParameterKind::FormalParameter, modifiers));
  }
  if (p.is_typescript) {
    p.expect(TokenKind::Function);
    bool is_generator = false;
    if (p.at(TokenKind::Star)) {
      p.bump();
      is_generator = true;
    }
    BindingIdentifier name =
        parse_function_name(p, FunctionKind::Declaration, is_async, is_generator);
    return Declaration::make_function_declaration(
        parse_function_rest(p, start, name, is_async, is_generator, FunctionKind::Declaration,
                            FormalParameterKind::FormalParameter, modifiers));
  }
  bool js_async = false;
  if (p.at(TokenKind::Async)) {
    p.advance_keyword();
    js_async = true;
  }
  return Declaration::make_function_declaration(
      parse_function_declaration(p, start, js_async, FunctionKind::Declaration));
}

// One step of `is_declaration_start`; `Continue` examines the new current token again.
enum class DeclarationGuess : std::uint8_t { Yes, No, Continue };

// Consumes tokens as it looks, so it may be called only under the checkpoint of
// is_declaration_start. A step that answers `Continue` has bumped at least one token, so the
// repeated calls move towards the end of input, which answers `No`.
DeclarationGuess guess_declaration(ParserState& p) {
  switch (p.kind()) {
    case TokenKind::Class:
    case TokenKind::Const:
    case TokenKind::Enum:
    case TokenKind::Function:
    case TokenKind::Var:
    case TokenKind::Let:
      return DeclarationGuess::Yes;
    case TokenKind::Export:
      p.bump();
      // Skips `type` so that `export type {` and `export type *` are recognized. For `export
      // class` or `export type T` the answer is left to the next step.
      if (p.at(TokenKind::Type)) p.bump();
      switch (p.kind()) {
        case TokenKind::Default:
        case TokenKind::As:
        case TokenKind::Eq:
        case TokenKind::LCurly:
        case TokenKind::Star:
        case TokenKind::At:
          return DeclarationGuess::Yes;
        default:
          return DeclarationGuess::Continue;
      }
    case TokenKind::Import: {
      p.bump();
      const TokenKind next = p.kind();
      // `import(` and `import.` match none of these, so dynamic imports and `import.meta` are not
      // taken for declarations.
      return next == TokenKind::LCurly || next == TokenKind::Star || next == TokenKind::Str ||
                     next == TokenKind::Ident || kind_in(next, TokenKind::Async, TokenKind::Static)
                 ? DeclarationGuess::Yes
                 : DeclarationGuess::No;
    }
    case TokenKind::Async:
    case TokenKind::Accessor:
    case TokenKind::Abstract:
    case TokenKind::Declare:
    case TokenKind::Readonly:
    case TokenKind::Private:
    case TokenKind::Protected:
    case TokenKind::Public:
      p.bump();
      // These words are modifiers only if something follows on the same line. `declare const x`
      // goes on to `const` and gives `Yes`; `abstract = 1` goes on to `=` and gives `No`.
      return p.token.is_on_new_line ? DeclarationGuess::No : DeclarationGuess::Continue;
    case TokenKind::Static:
      p.bump();
      return DeclarationGuess::Continue;
    case TokenKind::Module:
    case TokenKind::Namespace:
      p.bump();
      // `module "m"` and `namespace A` are declarations, while `module.exports` meets a dot and
      // stays an expression.
      if (p.token.is_on_new_line) return DeclarationGuess::No;
      return is_declared_name(p.kind()) || p.at(TokenKind::Str) ? DeclarationGuess::Yes
                                                                : DeclarationGuess::No;
    case TokenKind::Type:
    case TokenKind::Interface:
      p.bump();
      // `type` followed by `T` on the next line is two statements, so the name has to be on the
      // same line.
      return is_declared_name(p.kind()) && !p.token.is_on_new_line ? DeclarationGuess::Yes
                                                                   : DeclarationGuess::No;
    case TokenKind::Global:
      p.bump();
      // `global {` is a declaration, whereas `global.x = 1` is ordinary code.
      return p.at(TokenKind::Ident) || p.at(TokenKind::Export) || p.at(TokenKind::LCurly)
                 ? DeclarationGuess::Yes
                 : DeclarationGuess::No;
    default:
      return DeclarationGuess::No;
  }
}

}  // namespace

Declaration parse_declaration(ParserState& p, std::uint32_t start, const Modifiers& modifiers,
                              ArenaVector<Decorator> decorators) {
  // Classes come first because they alone take the decorators. For the other declarations each
  // decorator gets its own error below, and parsing goes on.
  if (p.at(TokenKind::Class)) {
    return Declaration::make_class_declaration(
        parse_class(p, start, ClassType::ClassDeclaration, modifiers, decorators));
  }
  for (const Decorator& decorator : decorators) {
    p.push_error(decorators_not_valid_here(decorator.span));
  }
  const ModifierSet flags = modifiers.flags;
  // A `break` from this switch means that the word does not begin its own kind of declaration
  // here, for example `enum` in JavaScript. Control then reaches the function test at the bottom,
  // which reports it.
  switch (p.kind()) {
    case TokenKind::Await:
      if (is_await_using_declaration(p)) return parse_exported_using(p, start);
      break;
    case TokenKind::Using:
      if (is_using_declaration(p)) return parse_exported_using(p, start);
      break;
    case TokenKind::Const:
    case TokenKind::Var:
    case TokenKind::Let: {
      // The kind is read before the keyword is consumed, because parse_variable_declaration is
      // told the kind and starts at the first binding.
      const VariableDeclarationKind kind = variable_kind_of(p.kind());
      p.advance_keyword();
      verify_modifiers(p, modifiers, modifier_set::DECLARE, true);
      return Declaration(parse_variable_declaration(p, start, kind, true,
                                                    modifiers.contains(modifier_set::DECLARE)));
    }
    case TokenKind::Enum:
      if (p.is_typescript) return Declaration(parse_enum_declaration(p, start, modifiers));
      break;
    case TokenKind::Import: {
      p.advance_keyword();
      // `type` is first read as the name. In `import type A = B.C` another name follows, so `A`
      // replaces it and the import is type-only. In `import type = B.C` the next token is `=`, so
      // `type` remains the name.
      const bool first_is_type = p.at(TokenKind::Type);
      BindingIdentifier id = parse_binding_identifier(p);
      bool type_only = false;
      if (p.is_typescript && first_is_type && is_declared_name(p.kind())) {
        id = parse_binding_identifier(p);
        type_only = true;
      }
      return Declaration(parse_import_equals_declaration(p, type_only, id, start));
    }
    case TokenKind::Namespace:
      if (!p.is_typescript) break;
      p.advance_keyword();
      return Declaration(
          parse_namespace_declaration(p, start, TSModuleDeclarationKind::Namespace, modifiers));
    case TokenKind::Global:
      if (!p.is_typescript) break;
      // The keyword stays current here, because parse_ambient_module_declaration reads `global` as
      // the declared name.
      return Declaration(
          parse_ambient_module_declaration(p, start, TSModuleDeclarationKind::Global, flags));
    case TokenKind::Module:
      if (!p.is_typescript) break;
      p.advance_keyword();
      // A string name such as `module "m"` takes the ambient form, which may have no body. A plain
      // name takes the namespace form, which needs one.
      if (p.at(TokenKind::Str)) {
        return Declaration(
            parse_ambient_module_declaration(p, start, TSModuleDeclarationKind::Module, flags));
      }
      return Declaration(
          parse_namespace_declaration(p, start, TSModuleDeclarationKind::Module, modifiers));
    case TokenKind::Type:
      // parse_type_alias_declaration consumes `type` itself, whereas the interface parser below
      // expects its keyword to be gone.
      if (p.is_typescript) return Declaration(parse_type_alias_declaration(p, start, modifiers));
      break;
    case TokenKind::Interface:
      if (!p.is_typescript) break;
      p.advance_keyword();
      return Declaration(parse_interface_declaration(p, start, modifiers));
    default:
      break;
  }
  // `async` is only peeked past, so that the function parser can still read it. A line break
  // between `async` and `function` means that no async function follows.
  const bool function_follows = p.at(TokenKind::Function) || (p.at(TokenKind::Async) && [&] {
                                  LexToken next = p.peek_token();
                                  return next.kind == TokenKind::Function && !next.is_on_new_line;
                                }());
  if (!function_follows) {
    p.report_unexpected();
    return placeholder_declaration(p.arena());
  }
  return parse_function_declaration_with_modifiers(p, start, modifiers);
}

Declaration parse_declaration_with_modifiers(ParserState& p, std::uint32_t start) {
  // Saved before the modifiers are read and restored after the declaration, so neither flag leaks
  // into the next statement.
  const ContextFlags saved = p.context;
  Modifiers modifiers = parse_statement_modifiers(p);
  // Only ever added here, so a declaration nested in an ambient module stays ambient without a
  // `declare` of its own.
  if (modifiers.contains(modifier_set::DECLARE)) p.context |= context::AMBIENT;
  if (modifiers.contains(modifier_set::ASYNC)) {
    p.context |= context::AWAIT;
  } else {
    // Cleared, not inherited: whether `await` is allowed in the declaration depends on its own
    // `async` modifier and not on the surrounding code.
    p.context &= static_cast<ContextFlags>(~context::AWAIT);
  }
  Declaration declaration =
      parse_declaration(p, start, modifiers, ArenaVector<Decorator>(p.arena()));
  p.context = saved;
  return declaration;
}

// Leaves the parser where it was, whatever the answer, so the caller can parse the same tokens
// either way.
bool is_declaration_start(ParserState& p) {
  ParserCheckpoint saved = p.checkpoint();
  DeclarationGuess guess;
  do {
    guess = guess_declaration(p);
  } while (guess == DeclarationGuess::Continue);
  p.restore_parser(std::move(saved));
  return guess == DeclarationGuess::Yes;
}

TSEnumDeclaration* parse_enum_declaration(ParserState& p, std::uint32_t start,
                                          const Modifiers& modifiers) {
  // `enum` must be current on entry; a preceding `const` is already in the modifiers.
  p.advance_keyword();
  TSEnumDeclaration* node = p.arena().make<TSEnumDeclaration>();
  node->id = parse_binding_identifier(p);
  const Span opening = p.token_span();
  p.expect(TokenKind::LCurly);
  ArenaVector<TSEnumMember> members(p.arena());
  auto at_end = [&] {
    return p.at(TokenKind::RCurly) || p.at(TokenKind::Eof) || p.at(TokenKind::Undetermined) ||
           p.has_fatal_error();
  };
  // An empty body skips the loop. After the first member each further one needs a comma before it.
  if (!at_end()) {
    members.push(parse_enum_member(p));
    while (!at_end()) {
      if (!p.at(TokenKind::Comma)) {
        p.set_fatal_error(
            expect_closing_or_separator("}", ",", kind_text(p.kind()), p.token_span(), opening));
        break;
      }
      p.bump();
      // Allows a trailing comma: in `{ A, B, }` the brace after the second comma ends the list and
      // no third member is read.
      if (p.at(TokenKind::RCurly)) break;
      members.push(parse_enum_member(p));
    }
  }
  p.expect(TokenKind::RCurly);
  // Enums accept `const` besides `declare`; interfaces and type aliases pass only `declare`.
  verify_modifiers(p, modifiers, modifier_set::DECLARE | modifier_set::CONST, true);
  // The body runs from brace to brace, while the node starts at the first modifier.
  node->body = TSEnumBody{Span(opening.start, p.previous_token_end), members};
  node->span = Span(start, p.previous_token_end);
  node->is_const = modifiers.contains(modifier_set::CONST);
  node->declare = modifiers.contains(modifier_set::DECLARE);
  return node;
}

TSInterfaceDeclaration* parse_interface_declaration(ParserState& p, std::uint32_t start,
                                                    const Modifiers& modifiers) {
  TSInterfaceDeclaration* node = p.arena().make<TSInterfaceDeclaration>();
  node->id = parse_binding_identifier(p);
  node->type_parameters = parse_type_parameters(p);
  InterfaceHeritage heritage = parse_interface_heritage(p);
  node->extends = heritage.extends;
  const std::uint32_t body_start = p.token_start();
  ArenaVector<TSSignature> members = parse_type_members(p);
  node->body = p.arena().make<TSInterfaceBody>(
      TSInterfaceBody{Span(body_start, p.previous_token_end), members});
  node->span = Span(start, p.previous_token_end);
  node->declare = modifiers.contains(modifier_set::DECLARE);
  verify_modifiers(p, modifiers, modifier_set::DECLARE, true);
  // Reported after the body, so that an `implements` clause does not keep the members from being
  // read.
  if (heritage.implements_span) p.push_error(interface_implements(*heritage.implements_span));
  for (const TSInterfaceHeritage& item : heritage.extends) {
    // After a fatal error the entries may be incomplete, so they are not judged.
    if (p.has_fatal_error()) break;
    // `A.B` is a valid base, but the expression parser also accepts `f()`, which is sorted out
    // here.
    if (!is_dotted_name_expression(item.expression)) {
      p.push_error(invalid_interface_extends(item.span));
    }
  }
  return node;
}

TSTypeAliasDeclaration* parse_type_alias_declaration(ParserState& p, std::uint32_t start,
                                                     const Modifiers& modifiers) {
  // `type` is expected to be current, as this function consumes it itself.
  if (!p.at(TokenKind::Type)) p.report_expected_kind(TokenKind::Type);
  p.advance_keyword();
  TSTypeAliasDeclaration* node = p.arena().make<TSTypeAliasDeclaration>();
  node->id = parse_binding_identifier(p);
  node->type_parameters = parse_type_parameters(p);
  p.expect(TokenKind::Eq);
  if (p.at(TokenKind::Intrinsic)) {
    // Saved before advancing because either outcome needs it: as the span of the marker type, or
    // as the first name of a dotted reference.
    const Span keyword = p.token_span();
    p.advance_keyword();
    if (p.at(TokenKind::Dot)) {
      // `intrinsic.B` names a namespace member, not the intrinsic marker.
      TSTypeName left(p.arena().make<IdentifierReference>(
          IdentifierReference{keyword, ArenaStringView(p.source_of(keyword)), ReferenceId()}));
      TSTypeReference* reference = p.arena().make<TSTypeReference>();
      reference->type_name = parse_qualified_name_rest(p, keyword.start, left);
      reference->type_arguments = parse_reference_type_arguments(p);
      reference->span = Span(keyword.start, p.previous_token_end);
      node->type_annotation = TSType(reference);
    } else {
      TSIntrinsicKeyword* intrinsic = p.arena().make<TSIntrinsicKeyword>();
      intrinsic->span = keyword;
      node->type_annotation = TSType(intrinsic);
    }
  } else {
    node->type_annotation = parse_type(p);
  }
  expect_declaration_end(p);
  verify_modifiers(p, modifiers, modifier_set::DECLARE, true);
  node->span = Span(start, p.previous_token_end);
  node->declare = modifiers.contains(modifier_set::DECLARE);
  return node;
}

// Starts at `=`; the caller has read `import`, an optional `type` and the name. The right side is
// either `require("m")` or a possibly dotted name such as `A.B`.
TSImportEqualsDeclaration* parse_import_equals_declaration(ParserState& p, bool type_only,
                                                           BindingIdentifier id,
                                                           std::uint32_t start) {
  p.expect(TokenKind::Eq);
  TSImportEqualsDeclaration* node = p.arena().make<TSImportEqualsDeclaration>();
  node->id = id;
  if (p.at(TokenKind::Require)) {
    const std::uint32_t require_start = p.token_start();
    p.advance_keyword();
    p.expect(TokenKind::LParen);
    // Keeps its default value when the argument is not a string, so the reference is built even
    // after the error.
    StringLiteral specifier;
    if (p.at(TokenKind::Str)) {
      specifier = string_literal_at(p);
    } else {
      p.report_unexpected();
    }
    p.expect(TokenKind::RParen);
    node->module_reference = TSModuleReference(p.arena().make<TSExternalModuleReference>(
        TSExternalModuleReference{Span(require_start, p.previous_token_end), specifier}));
  } else {
    node->module_reference = TSModuleReference(parse_type_name(p));
  }
  expect_declaration_end(p);
  node->span = Span(start, p.previous_token_end);
  node->import_kind = type_only ? ImportOrExportKind::Type : ImportOrExportKind::Value;
  // The declaration is parsed in full even in JavaScript, so the error can cover all of it.
  if (!p.is_typescript) p.push_error(import_equals_in_javascript(node->span));
  return node;
}

TSModuleDeclaration* parse_namespace_declaration(ParserState& p, std::uint32_t start,
                                                 TSModuleDeclarationKind kind,
                                                 const Modifiers& modifiers) {
  TSModuleDeclaration* node = p.arena().make<TSModuleDeclaration>();
  node->kind = kind;
  NestingGuard guard(p);
  // A dotted name takes one level of recursion per dot, hence the guard. Past the limit the node
  // comes back with only its kind set.
  if (guard.too_deep()) return node;
  node->id = TSModuleDeclarationName(parse_binding_identifier(p));
  if (p.at(TokenKind::Dot)) {
    p.bump();
    const std::uint32_t inner_start = p.token_start();
    // `namespace A.B {}` becomes `A` whose body is the declaration `B`, which holds the block. The
    // inner node starts at its own name, ends at the same brace and gets no modifiers, so
    // `declare` is recorded on the outer one alone.
    node->body =
        TSModuleDeclarationBody(parse_namespace_declaration(p, inner_start, kind, no_modifiers()));
  } else {
    node->body = TSModuleDeclarationBody(parse_module_block(p));
  }
  verify_modifiers(p, modifiers, modifier_set::DECLARE, true);
  node->span = Span(start, p.previous_token_end);
  node->declare = modifiers.contains(modifier_set::DECLARE);
  return node;
}

// Expects `global` or the string name to be current; for the string form the caller has consumed
// `module`. Flags are enough here, because only the `declare` bit is read.
TSModuleDeclaration* parse_ambient_module_declaration(ParserState& p, std::uint32_t start,
                                                      TSModuleDeclarationKind kind,
                                                      ModifierSet modifiers) {
  TSModuleDeclaration* node = p.arena().make<TSModuleDeclaration>();
  node->kind = kind;
  if (p.at(TokenKind::Global)) {
    node->id = TSModuleDeclarationName(parse_binding_identifier(p));
  } else if (p.at(TokenKind::Str)) {
    node->id = TSModuleDeclarationName(string_literal_at(p));
  } else {
    p.report_unexpected();
    StringLiteral empty;
    node->id = TSModuleDeclarationName(empty);
  }
  // A body is optional: `declare module "m";` leaves it unset. The brace is tested before line
  // breaks, so a block that opens on the next line still belongs to the module.
  switch (p.kind()) {
    case TokenKind::LCurly:
      node->body = TSModuleDeclarationBody(parse_module_block(p));
      break;
    case TokenKind::Semicolon:
      p.bump();
      break;
    case TokenKind::Eof:
    case TokenKind::RCurly:
      break;
    default:
      // A line break ends the declaration as a semicolon would, and the next token is left alone.
      if (!p.token.is_on_new_line) {
        p.set_fatal_error(
            auto_semicolon_insertion(Span(p.previous_token_end, p.previous_token_end)));
      }
      break;
  }
  node->span = Span(start, p.previous_token_end);
  node->declare = (modifiers & modifier_set::DECLARE) != 0;
  return node;
}

TSModuleBlock* parse_module_block(ParserState& p) {
  const std::uint32_t start = p.token_start();
  p.expect(TokenKind::LCurly);
  // Passing false makes the list stop before the closing brace, which is expected on the next
  // line. Strings at the start of the block become directives.
  DirectivesAndStatements contents = parse_directives_and_statements(p, false);
  p.expect(TokenKind::RCurly);
  TSModuleBlock* block = p.arena().make<TSModuleBlock>();
  block->span = Span(start, p.previous_token_end);
  block->directives = contents.directives;
  block->body = contents.statements;
  return block;
}

}  // namespace velk
