// Import and export declarations, their specifiers and attribute clauses, and what they add to
// the module record.

#include "parser/declarations.h"
#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/ts/typescript.h"

namespace velk {

namespace {

using namespace diagnostics;

// Besides `await`, accepts one contiguous stretch of TokenKind, so the test depends on the enum's
// declaration order. That stretch has to include `from`, because the `import type from ...` branch
// of parse_import_declaration is reached through this test.
bool is_binding_name_token(TokenKind kind) {
  return kind == TokenKind::Ident || kind == TokenKind::Await ||
         kind_in(kind, TokenKind::Async, TokenKind::Yield);
}

// Ends a list loop on more than its closing token: end of input, an undetermined token or an
// earlier fatal error stop it too, so truncated source cannot keep the loop running. The caller
// still has to expect the closing token itself.
bool at_list_end(const ParserState& p, TokenKind closing) {
  TokenKind kind = p.kind();
  return kind == TokenKind::Eof || kind == TokenKind::Undetermined || kind == closing ||
         p.has_fatal_error();
}

// A mismatch is reported first, and the current token is then consumed whether or not it matched.
void expect_keyword(ParserState& p, TokenKind kind) {
  if (!p.at(kind)) p.report_expected_kind(kind);
  p.advance_keyword();
}

// Copies the current token without consuming it, so callers must build the literal first and bump
// afterwards; after the bump the token fields describe the next token.
StringLiteral string_literal_at_token(ParserState& p) {
  StringLiteral literal;
  literal.span = p.token_span();
  literal.value = p.token_value();
  literal.raw = ArenaStringView(p.token_source());
  literal.lone_surrogates = p.token.lone_surrogates ? 1 : 0;
  return literal;
}

// Stands in for a missing module source or attribute value, so the node under construction still
// holds a literal after the error has been reported. Its span keeps the default value.
StringLiteral empty_string_literal() {
  StringLiteral literal;
  literal.value = ArenaStringView();
  literal.raw = ArenaStringView();
  return literal;
}

// The module specifier after `from`: a string, else the unexpected-token error.
StringLiteral parse_module_source(ParserState& p) {
  // The offending token is reported but not consumed; the caller goes on with an empty source.
  if (!p.at(TokenKind::Str)) {
    p.report_unexpected();
    return empty_string_literal();
  }
  StringLiteral literal = string_literal_at_token(p);
  p.bump();
  return literal;
}

SpannedName spanned(const StringLiteral& literal) {
  return SpannedName{literal.span, literal.value};
}

// Gives one text for all three spellings, so `a` and `"a"` yield the same name to the module
// record. Any other tag yields an empty view.
std::string_view module_export_name_text(const ModuleExportName& name) {
  switch (name.tag) {
    case ModuleExportNameKind::IdentifierName:
      return name.as_identifier_name().name.view();
    case ModuleExportNameKind::IdentifierReference:
      return name.as_identifier_reference().name.view();
    case ModuleExportNameKind::StringLiteral:
      return name.as_string_literal().value.view();
  }
  return {};
}

// Accepts any keyword as a name, since `default` or `if` may be legal on one side of `as`. Whether
// a reserved word is allowed depends on the position, so parse_import_specifier and
// check_local_export_names decide that later. If no name is present, the error is reported,
// nothing is consumed and an empty name comes back.
ModuleExportName parse_module_export_name(ParserState& p) {
  if (p.at(TokenKind::Str)) {
    StringLiteral literal = string_literal_at_token(p);
    p.bump();
    if (p.token.lone_surrogates || !has_no_lone_surrogate_escape(literal)) {
      p.push_error(export_lone_surrogate(literal.span));
    }
    return ModuleExportName::make_string_literal(literal);
  }
  if (is_identifier_or_keyword(p.kind())) {
    IdentifierName name{p.token_span(), p.token_value()};
    p.advance_name();
    return ModuleExportName::make_identifier_name(name);
  }
  p.report_unexpected();
  return ModuleExportName::make_identifier_name(IdentifierName{Span(), ArenaStringView()});
}

// Reads a braced, comma-separated list (specifiers, attributes), calling `read_one` per entry.
template <class F>
void parse_specifier_list(ParserState& p, F read_one) {
  // Kept so that a missing separator can be reported together with the brace that opened the list.
  Span opening = p.token_span();
  p.expect(TokenKind::LCurly);
  // Entries are parsed with every context flag cleared, whatever surrounds the declaration. Both
  // `break`s below leave only the loop, so the restore after it runs on every path.
  ContextFlags saved = p.context;
  p.context = 0;
  bool first = true;
  while (!at_list_end(p, TokenKind::RCurly)) {
    // A comma is required before every entry but the first. In `{a, b,}` the last comma is
    // consumed and the `}` behind it ends the loop; in `{a b}` the second pass finds `b` instead
    // of a comma and stops with a fatal error.
    if (!first) {
      if (!p.at(TokenKind::Comma)) {
        p.set_fatal_error(
            expect_closing_or_separator("}", ",", kind_text(p.kind()), p.token_span(), opening));
        break;
      }
      p.bump();
      if (p.at(TokenKind::RCurly)) break;
    }
    first = false;
    // An entry may fail without consuming anything. The loop still cannot stall, because the next
    // pass either consumes a comma or sets the fatal error and leaves.
    read_one();
  }
  p.context = saved;
  p.expect(TokenKind::RCurly);
}

// Must accept the same tokens as parse_module_export_name: parse_specifier_names uses it to learn
// whether another name follows before it reads one.
bool at_module_export_name(const ParserState& p) {
  return p.at(TokenKind::Str) || is_identifier_or_keyword(p.kind());
}

// The names of one specifier: the one before `as`, the one after it, and whether a TypeScript
// `type` word made the specifier type-only.
struct SpecifierNames {
  // The name on the other module's side for an import, the local name for an export.
  ModuleExportName before;
  // Empty when there is no renaming; callers then use `before` for both sides.
  std::optional<ModuleExportName> after;
  // The token the last name was read from: for imports, the local binding.
  TokenKind last_kind = TokenKind::Ident;
  // Where errors about an import's local binding are placed.
  Span last_span;
  // Stays false when `type` turns out to be a name, as in `{ type as x }`.
  bool type_only = false;
  // Filled whenever a TypeScript specifier starts with `type`, even if the word proves to be a
  // name, so it has meaning only together with `type_only`.
  Span type_span;
};

// Reads names left to right and assigns their roles afterwards, because `type` and `as` can each
// be a keyword or a name. The results are `before`, an optional `after`, and the kind and span of
// the last name read.
SpecifierNames parse_specifier_names(ParserState& p) {
  SpecifierNames names;
  // The kind and span must be captured before the parse call, which moves on to the next token.
  // Every name has to go through this helper, or `last_kind` would describe an earlier name than
  // the local binding.
  auto read = [&] {
    names.last_kind = p.kind();
    names.last_span = p.token_span();
    return parse_module_export_name(p);
  };
  // Both facts belong to the first token and are lost once read() consumes it.
  bool type_word = p.is_typescript && p.at(TokenKind::Type);
  bool type_escaped = p.token.escaped;
  names.before = read();
  // Without a leading `type` word the shape is simply `a` or `a as b`.
  if (!type_word) {
    if (p.at(TokenKind::As)) {
      p.advance_keyword();
      names.after = read();
    }
    return names;
  }
  // `type` may be a modifier of the specifier or its name: `type x`, `type as x`, `type as as x`.
  names.type_span = names.before.span();
  // If no name follows, as in `{ type }` or `{ type, x }`, the word is the specifier's own name
  // and `before` already holds it.
  if (at_module_export_name(p)) {
    // This `as` is read as a name for now; what follows decides whether it was the keyword or the
    // imported or exported name.
    if (p.at(TokenKind::As)) {
      ModuleExportName first_as = read();
      if (at_module_export_name(p)) {
        if (p.at(TokenKind::As)) {
          ModuleExportName second_as = read();
          if (at_module_export_name(p)) {
            // `type as as x`: the first `as` is the name, the second the keyword, so `before`
            // becomes `as` and `after` becomes `x`.
            names.type_only = true;
            names.before = first_as;
            names.after = read();
          } else {
            // `type as as`: nothing follows the second `as`, so a value named `type` is renamed to
            // `as`.
            names.after = second_as;
          }
        } else {
          // `type as x`: here `as` was the keyword, so a value named `type` is renamed to `x` and
          // the specifier is not type-only.
          names.after = read();
        }
      } else {
        // `type as`: nothing follows, so `type` is the modifier and `as` the name.
        names.type_only = true;
        names.before = first_as;
      }
    } else {
      // `type x` or `type x as y`: any name other than `as` right after `type` makes that word a
      // modifier.
      names.type_only = true;
      names.before = read();
      if (p.at(TokenKind::As)) {
        p.advance_keyword();
        names.after = read();
      }
    }
  }
  // An escaped spelling is an error only where the word acts as a modifier; as a plain name it
  // passes, which is why the check waits until the role is known.
  if (names.type_only && type_escaped) p.push_error(escaped_keyword(names.type_span));
  return names;
}

// Builds the specifier even after reporting errors, so later stages still see its names.
// `declaration_type_only` is true for `import type { ... }`.
ImportSpecifier* parse_import_specifier(ParserState& p, bool declaration_type_only) {
  std::uint32_t start = p.token_start();
  SpecifierNames names = parse_specifier_names(p);
  // `import type { type A }` states the modifier twice.
  if (names.type_only && declaration_type_only) {
    p.push_error(type_modifier_on_named_type_import(names.type_span));
  }
  ModuleExportName local = names.after ? *names.after : names.before;
  TokenKind local_kind = names.last_kind;
  // The local side must be a bindable identifier: `{ "a-b" as x }` passes, while `{ "a-b" }` and
  // `{ x as "a-b" }` fail.
  if (local.is_string_literal()) {
    p.push_error(identifier_expected(names.last_span));
  } else if (kind_in(local_kind, TokenKind::Await, TokenKind::With) ||
             local_kind == TokenKind::Yield ||
             kind_in(local_kind, TokenKind::True, TokenKind::Null)) {
    // Only the last name read is tested, since only that one is bound: `{ await as a }` passes, `{
    // await }` is reported.
    p.push_error(reserved_word_identifier(names.last_span, kind_text(local_kind)));
  }
  auto* specifier = p.arena().make<ImportSpecifier>();
  specifier->span = Span(start, p.previous_token_end);
  specifier->imported = names.before;
  specifier->local =
      BindingIdentifier{local.span(), ArenaStringView(module_export_name_text(local)), SymbolId()};
  specifier->import_kind = names.type_only ? ImportOrExportKind::Type : ImportOrExportKind::Value;
  return specifier;
}

// Does not test for reserved words or strings, because `export { default } from "m"` is legal.
// Only after the list does parse_named_exports learn whether `from` follows, and it then runs
// check_local_export_names if needed.
ExportSpecifier parse_export_specifier(ParserState& p, bool declaration_type_only) {
  std::uint32_t start = p.token_start();
  SpecifierNames names = parse_specifier_names(p);
  if (names.type_only && declaration_type_only) {
    p.push_error(type_modifier_on_named_type_export(names.type_span));
  }
  ExportSpecifier specifier;
  specifier.span = Span(start, p.previous_token_end);
  specifier.local = names.before;
  // `{ a }` exports `a` under its own name; `{ a as b }` exports it as `b`.
  specifier.exported = names.after ? *names.after : names.before;
  specifier.export_kind = names.type_only ? ImportOrExportKind::Type : ImportOrExportKind::Value;
  return specifier;
}

// The key may be a string, an identifier or any keyword, but the value must be a string. A missing
// key or value is reported without consuming a token.
ImportAttribute parse_import_attribute(ParserState& p) {
  std::uint32_t start = p.token_start();
  ImportAttributeKey key;
  if (p.at(TokenKind::Str)) {
    key = ImportAttributeKey::make_string_literal(string_literal_at_token(p));
    p.bump();
  } else if (is_identifier_or_keyword(p.kind())) {
    key = ImportAttributeKey::make_identifier(IdentifierName{p.token_span(), p.token_value()});
    p.advance_name();
  } else {
    p.report_unexpected();
  }
  p.expect(TokenKind::Colon);
  // Remains in the attribute as its value if no string follows the colon.
  StringLiteral value = empty_string_literal();
  if (p.at(TokenKind::Str)) {
    value = string_literal_at_token(p);
    p.bump();
  } else {
    p.report_unexpected();
  }
  return ImportAttribute{Span(start, p.previous_token_end), key, value};
}

// Lets parse_with_clause treat `type` and `"type"` as the same key.
std::string_view attribute_key_text(const ImportAttributeKey& key) {
  return key.is_identifier() ? key.as_identifier().name.view()
                             : key.as_string_literal().value.view();
}

// Returns null when there is no clause, which is how callers store its absence. It has to run
// before the statement end is expected, since the clause is part of the statement.
WithClause* parse_with_clause(ParserState& p) {
  WithClauseKeyword keyword;
  if (p.at(TokenKind::With)) {
    // `assert` must share a line with the token before it. On a new line it may begin a separate
    // statement such as `assert(x)`, with the import ended by automatic semicolon insertion.
    keyword = WithClauseKeyword::With;
  } else if (p.at(TokenKind::Assert) && !p.token.is_on_new_line) {
    keyword = WithClauseKeyword::Assert;
  } else {
    return nullptr;
  }
  p.advance_keyword();
  // Taken after the keyword, so the clause's span starts at `{` and leaves out `with` or `assert`.
  std::uint32_t start = p.token_start();
  ArenaVector<ImportAttribute> entries(p.arena());
  parse_specifier_list(p, [&] { entries.push(parse_import_attribute(p)); });
  // Maps each key's text to the span where it was last seen.
  FlatHashMap<std::string_view, Span> seen;
  for (const ImportAttribute& entry : entries) {
    std::string_view text = attribute_key_text(entry.key);
    Span span = entry.key.span();
    auto [it, inserted] = seen.try_emplace(text, span);
    if (!inserted) {
      p.push_error(identifier_redeclared(text, it->second, span));
      // Moves the stored span to the newest occurrence, so each error pairs neighbours: in `{ a:
      // "1", "a": "2", a: "3" }` the second key is reported against the first and the third
      // against the second.
      it->second = span;
    }
  }
  return p.arena().make<WithClause>(
      WithClause{Span(start, p.previous_token_end), entries, keyword});
}

// The caller must already be at `*`, which is consumed without a check.
ImportNamespaceSpecifier* parse_namespace_import(ParserState& p) {
  std::uint32_t start = p.token_start();
  p.bump();
  expect_keyword(p, TokenKind::As);
  BindingIdentifier local = parse_binding_identifier(p);
  return p.arena().make<ImportNamespaceSpecifier>(
      ImportNamespaceSpecifier{Span(start, p.previous_token_end), local});
}

// Adds one import entry per specifier and one module request per declaration. `import "m"` and
// `import {} from "m"` add no entries but still request the module.
void record_import(ParserState& p, const ImportDeclaration& declaration) {
  ModuleRecordBuilder& builder = p.module_record_builder;
  bool type_only = declaration.import_kind == ImportOrExportKind::Type;
  // An absent list, from `import "m"`, differs from an empty one and is not iterated.
  if (!declaration.specifiers.is_absent()) {
    for (const ImportDeclarationSpecifier& specifier : declaration.specifiers) {
      ImportEntry entry;
      entry.declaration_span = declaration.span;
      entry.module_request = spanned(declaration.source);
      entry.type_only = type_only;
      switch (specifier.tag) {
        case ImportDeclarationSpecifierKind::ImportSpecifier: {
          const ImportSpecifier* named = specifier.as_import_specifier();
          entry.import_name.tag = ImportImportName::Tag::Name;
          entry.import_name.name = SpannedName{
              named->imported.span(), ArenaStringView(module_export_name_text(named->imported))};
          entry.local_name = SpannedName{named->local.span, named->local.name};
          // Either level can make the entry type-only: in `import { type A, b } from "m"` the
          // entry for `A` is, the one for `b` is not.
          entry.type_only = type_only || named->import_kind == ImportOrExportKind::Type;
          break;
        }
        case ImportDeclarationSpecifierKind::ImportDefaultSpecifier: {
          const ImportDefaultSpecifier* local = specifier.as_import_default_specifier();
          entry.import_name.tag = ImportImportName::Tag::Default;
          // A default import has no imported name to spell, so only the span is filled in; the tag
          // carries the meaning.
          entry.import_name.name.span = local->span;
          entry.local_name = SpannedName{local->local.span, local->local.name};
          break;
        }
        case ImportDeclarationSpecifierKind::ImportNamespaceSpecifier: {
          const ImportNamespaceSpecifier* local = specifier.as_import_namespace_specifier();
          // As with a default import the name text stays empty; the span here covers the whole `*
          // as ns`.
          entry.import_name.tag = ImportImportName::Tag::NamespaceObject;
          entry.import_name.name.span = local->span;
          entry.local_name = SpannedName{local->local.span, local->local.name};
          break;
        }
      }
      builder.add_import_entry(entry);
    }
  }
  // The request's type-only flag comes from the declaration alone, so `import { type A } from "m"`
  // still counts as a value request. The last field is true for imports and false in
  // parse_export_all.
  builder.add_requested_module(
      declaration.source.value.view(),
      RequestedModule{declaration.span, declaration.source.span, type_only, true});
  builder.set_uses_module_syntax();
}

// Handles declarations outside TypeScript; parse_export_declaration sends TypeScript sources to
// parse_declaration instead. Cases that `break` end in the shared error and placeholder at the
// bottom.
Declaration parse_exported_declaration(ParserState& p, std::uint32_t start,
                                       ArenaVector<Decorator> decorators) {
  if (!p.at(TokenKind::Class)) {
    // Only classes take decorators. Each stray one gets its own error, and the declaration is
    // still parsed.
    for (const Decorator& decorator : decorators) {
      p.push_error(decorators_not_valid_here(decorator.span));
    }
  }
  switch (p.kind()) {
    case TokenKind::Var:
      p.advance();
      return Declaration(
          parse_variable_declaration(p, start, VariableDeclarationKind::Var, true, false));
    case TokenKind::Const:
      p.advance();
      return Declaration(
          parse_variable_declaration(p, start, VariableDeclarationKind::Const, true, false));
    case TokenKind::Let:
      p.advance_keyword();
      return Declaration(
          parse_variable_declaration(p, start, VariableDeclarationKind::Let, true, false));
    case TokenKind::Function:
      return Declaration::make_function_declaration(
          parse_function_declaration(p, start, false, FunctionKind::Declaration));
    case TokenKind::Class: {
      Statement statement = parse_class_declaration(p, start, StatementContext::StatementList,
                                                    no_modifiers(), decorators);
      return Declaration::make_class_declaration(statement.as_class_declaration());
    }
    case TokenKind::Async: {
      LexToken next = p.peek_token();
      // `function` must stand on the same line as `async` to form an async function; otherwise the
      // token is reported below.
      if (next.kind != TokenKind::Function || next.is_on_new_line) break;
      p.advance_keyword();
      return Declaration::make_function_declaration(
          parse_function_declaration(p, start, true, FunctionKind::Declaration));
    }
    case TokenKind::Using:
    case TokenKind::Await: {
      // `using` may not be exported, but it is parsed in full so that the error can name the
      // binding and cover the whole declaration, rather than stopping at the keyword.
      bool is_using =
          p.at(TokenKind::Using) ? is_using_declaration(p) : is_await_using_declaration(p);
      if (!is_using) break;
      VariableDeclaration declaration =
          parse_using_declaration(p, StatementContext::TopLevelStatementList);
      p.expect_statement_end();
      // Extends the span after the statement end has been handled, so that a closing semicolon is
      // included.
      declaration.span.end = p.previous_token_end;
      std::string_view name;
      const BindingPattern& first = declaration.declarations[0].id;
      // The name stays empty if the first declarator is a destructuring pattern.
      if (first.kind.is_binding_identifier()) name = first.kind.as_binding_identifier()->name;
      p.push_error(using_declaration_exported(name, declaration.span));
      return Declaration(p.arena().make<VariableDeclaration>(declaration));
    }
    default:
      break;
  }
  p.report_unexpected();
  return placeholder_declaration(p.arena());
}

// The record builder reads the node here, so callers must have set its span, specifiers, source
// and kind beforehand. With `record` false the node is returned without touching the module
// record.
Statement finish_export_named(ParserState& p, ExportNamedDeclaration* declaration, bool record) {
  if (record) p.module_record_builder.add_export_named_declaration(*declaration);
  return Statement(declaration);
}

// Declarations that vanish from the emitted code export types only.
bool exports_types_only(Declaration declaration) {
  switch (declaration.tag) {
    // Variables, functions and classes count as types only under `declare`: `export const a = 1`
    // is a value export, `export declare const a: number` a type export.
    case DeclarationKind::VariableDeclaration:
      return declaration.as_variable_declaration()->declare;
    case DeclarationKind::FunctionDeclaration:
      return declaration.as_function_declaration()->declare;
    case DeclarationKind::ClassDeclaration:
      return declaration.as_class_declaration()->declare;
    case DeclarationKind::TSTypeAliasDeclaration:
    case DeclarationKind::TSInterfaceDeclaration:
      return true;
    // Enums and namespaces produce code unless declared, unlike aliases and interfaces: `export
    // enum E {}` is a value export.
    case DeclarationKind::TSEnumDeclaration:
      return declaration.as_ts_enum_declaration()->declare;
    case DeclarationKind::TSModuleDeclaration:
      return declaration.as_ts_module_declaration()->declare;
    default:
      return false;
  }
}

// `start` is the position of `export`, while `declaration_start` lies behind it, so the inner
// declaration's span leaves the keyword out.
Statement parse_export_declaration(ParserState& p, std::uint32_t start,
                                   ArenaVector<Decorator> decorators, bool record) {
  std::uint32_t declaration_start = p.token_start();
  Declaration declaration;
  if (p.is_typescript) {
    // `declare` makes only this one declaration ambient. The flag must be set before
    // parse_declaration runs, and the old context put back before anything else is parsed.
    ContextFlags saved = p.context;
    Modifiers modifiers = parse_statement_modifiers(p);
    if (modifiers.contains(modifier_set::DECLARE)) p.context |= context::AMBIENT;
    declaration = parse_declaration(p, declaration_start, modifiers, decorators);
    p.context = saved;
  } else {
    declaration = parse_exported_declaration(p, declaration_start, decorators);
  }
  auto* result = p.arena().make<ExportNamedDeclaration>();
  result->span = Span(start, p.previous_token_end);
  result->declaration = declaration;
  result->specifiers = ArenaVector<ExportSpecifier>(p.arena());
  result->export_kind =
      exports_types_only(declaration) ? ImportOrExportKind::Type : ImportOrExportKind::Value;
  return finish_export_named(p, result, record);
}

// `type` before `{` or `*` makes a TypeScript export list or re-export type-only.
bool parse_type_only_prefix(ParserState& p) {
  // Peeks before consuming, so a false result leaves the parser where it was. `export type T = X`
  // is refused here because a name follows `type`.
  if (!p.is_typescript || !p.at(TokenKind::Type)) return false;
  TokenKind next = p.peek_token().kind;
  if (next != TokenKind::LCurly && next != TokenKind::Star) return false;
  p.advance_keyword();
  return true;
}

// Locals of `export { ... }` without `from` name bindings of this module.
void check_local_export_names(ParserState& p, ArenaVector<ExportSpecifier>& specifiers) {
  // Does two jobs in one pass: reports locals that cannot be bindings, and turns identifier names
  // into references to be resolved in this module.
  for (ExportSpecifier& specifier : specifiers) {
    ModuleExportName& local = specifier.local;
    bool is_string = local.is_string_literal();
    bool is_reserved = false;
    if (local.is_identifier_name()) {
      // The token is long gone, so the keyword kind is looked up again from the name's text.
      TokenKind kind = keyword_kind(local.as_identifier_name().name.view());
      // `let` falls within the second range of kinds and is deliberately exempt by the last
      // condition.
      is_reserved =
          kind_in(kind, TokenKind::Await, TokenKind::With) ||
          (kind_in(kind, TokenKind::Implements, TokenKind::Null) && kind != TokenKind::Let);
    }
    if (is_string || is_reserved) {
      // The texts are built only when there is an error to word.
      String local_text;
      String exported_text;
      write_module_export_name(local, local_text);
      write_module_export_name(specifier.exported, exported_text);
      Span span = local.span();
      p.push_error(is_string ? export_string_literal_without_from(local_text, exported_text, span)
                             : export_reserved_word_without_from(local_text, exported_text, span));
    }
    // `name` refers into `local`, but the new value is complete before the assignment replaces it.
    // The exported side is a separate field and keeps its plain name, and string locals stay
    // strings.
    if (local.is_identifier_name()) {
      const IdentifierName& name = local.as_identifier_name();
      local = ModuleExportName::make_identifier_reference(
          IdentifierReference{name.span, name.name, ReferenceId()});
    }
  }
}

Statement parse_named_exports(ParserState& p, std::uint32_t start, bool record) {
  bool type_only = parse_type_only_prefix(p);
  ArenaVector<ExportSpecifier> specifiers(p.arena());
  parse_specifier_list(p, [&] { specifiers.push(parse_export_specifier(p, type_only)); });
  auto* result = p.arena().make<ExportNamedDeclaration>();
  if (type_only) result->export_kind = ImportOrExportKind::Type;
  // Only now is it clear what the locals mean: with `from` they are names in the other module and
  // need no check, without it they must be bindings here.
  if (p.at(TokenKind::From)) {
    p.advance_keyword();
    result->source = parse_module_source(p);
    result->with_clause = parse_with_clause(p);
  } else {
    check_local_export_names(p, specifiers);
  }
  // Has to come before the span is taken, which ends at the last token consumed.
  p.expect_statement_end();
  result->span = Span(start, p.previous_token_end);
  result->specifiers = specifiers;
  return finish_export_named(p, result, record);
}

// Callers arrive at `*`, or at `type` followed by `*`, so once the prefix is handled the star is
// consumed without a check.
Statement parse_export_all(ParserState& p, std::uint32_t start, bool record) {
  bool type_only = parse_type_only_prefix(p);
  p.bump();
  auto* result = p.arena().make<ExportAllDeclaration>();
  if (type_only) result->export_kind = ImportOrExportKind::Type;
  if (p.at(TokenKind::As)) {
    p.advance_keyword();
    result->exported = parse_module_export_name(p);
  }
  expect_keyword(p, TokenKind::From);
  result->source = parse_module_source(p);
  result->with_clause = parse_with_clause(p);
  p.expect_statement_end();
  result->span = Span(start, p.previous_token_end);
  if (record) {
    ModuleRecordBuilder& builder = p.module_record_builder;
    ExportEntry entry;
    entry.span = result->span;
    entry.declaration_span = result->span;
    entry.has_module_request = true;
    entry.module_request = spanned(result->source);
    // `export * from "m"` passes on everything except the default export and introduces no name of
    // its own, so no exported name is registered. `export * as ns from "m"` exports the whole
    // namespace under the single name `ns`.
    if (result->exported.is_absent()) {
      entry.import_name.tag = ExportImportName::Tag::AllButDefault;
    } else {
      std::string_view name = module_export_name_text(result->exported);
      entry.import_name.tag = ExportImportName::Tag::All;
      entry.export_name.tag = ExportExportName::Tag::Name;
      entry.export_name.name = SpannedName{result->exported.span(), ArenaStringView(name)};
      builder.add_exported_name(name, result->exported.span());
    }
    entry.type_only = result->export_kind == ImportOrExportKind::Type;
    builder.add_export_entry(entry);
    builder.add_requested_module(
        result->source.value.view(),
        RequestedModule{result->span, result->source.span, entry.type_only, false});
    builder.set_uses_module_syntax();
  }
  return Statement(result);
}

// TypeScript `export = expression`.
Statement parse_export_assignment(ParserState& p, std::uint32_t start, bool record) {
  p.bump();
  // An assignment expression stops at a comma, so `export = a, b` does not parse as one sequence.
  Expression expression = parse_assignment_expression(p);
  p.expect_statement_end();
  // Marks the source as a module but adds no export entry.
  if (record) p.module_record_builder.set_uses_module_syntax();
  return Statement(p.arena().make<TSExportAssignment>(
      TSExportAssignment{Span(start, p.previous_token_end), expression}));
}

// TypeScript `export as namespace Name`.
Statement parse_namespace_export(ParserState& p, std::uint32_t start, bool record) {
  expect_keyword(p, TokenKind::As);
  expect_keyword(p, TokenKind::Namespace);
  // Stays empty if the name is missing; any keyword is accepted as the name.
  IdentifierName id{Span(), ArenaStringView()};
  if (is_identifier_or_keyword(p.kind())) {
    id = IdentifierName{p.token_span(), p.token_value()};
    p.advance_name();
  } else {
    p.report_unexpected();
  }
  p.expect_statement_end();
  if (record) p.module_record_builder.set_uses_module_syntax();
  return Statement(p.arena().make<TSNamespaceExportDeclaration>(
      TSNamespaceExportDeclaration{Span(start, p.previous_token_end), id}));
}

// Decorators written after `export` (or `export default`) join those written before it.
void read_decorators_after_export(ParserState& p, ArenaVector<Decorator>& decorators) {
  // Must be taken before the loop, which adds to the same vector. For `export @a @b class C {}` a
  // test inside the loop would find `@a` already there and wrongly report `@b`.
  bool had_leading = !decorators.empty();
  ArenaVector<Decorator> later = parse_decorators(p);
  for (const Decorator& decorator : later) {
    if (had_leading) p.push_error(decorators_before_and_after_export(decorator.span));
    // Added even after an error, so the class keeps all its decorators in source order.
    decorators.push(decorator);
  }
}

void report_decorators_not_valid(ParserState& p, const ArenaVector<Decorator>& decorators) {
  for (const Decorator& decorator : decorators) {
    p.push_error(decorators_not_valid_here(decorator.span));
  }
}

// Tries the forms in turn: async function, `abstract class` or `interface`, then class, function
// and finally an expression. `done` tells the later steps that an earlier one has produced the
// declaration.
Statement parse_export_default(ParserState& p, std::uint32_t start,
                               ArenaVector<Decorator> decorators, bool record) {
  // Becomes the span of the exported name, since `default` is the name being exported.
  Span default_span = p.token_span();
  p.advance();
  // Read right after stepping past `default`, before further tokens are lexed; it is applied once
  // the declaration's kind is known.
  bool no_side_effects = p.lexer.trivia.has_no_side_effects_comment;
  // Taken before any decorators, so a class's span includes those written after `default`.
  std::uint32_t declaration_start = p.token_start();
  if (p.at(TokenKind::At)) read_decorators_after_export(p, decorators);

  ExportDefaultDeclarationKind declaration;
  bool done = false;
  if (p.at(TokenKind::Async)) {
    LexToken next = p.peek_token();
    // If this fails, as for `async () => {}`, nothing has been consumed and the expression branch
    // parses it.
    if (next.kind == TokenKind::Function && !next.is_on_new_line) {
      std::uint32_t async_start = p.token_start();
      report_decorators_not_valid(p, decorators);
      p.advance_keyword();
      declaration = ExportDefaultDeclarationKind::make_function_declaration(
          parse_function_declaration(p, async_start, true, FunctionKind::DefaultExport));
      done = true;
    }
  }
  // `abstract class` and `interface` need their keyword and the next token on one line;
  // otherwise the word is the exported expression.
  if (!done && (p.at(TokenKind::Abstract) || p.at(TokenKind::Interface))) {
    // The decision needs the token after the keyword, so the keyword is consumed on trial. Each
    // branch must settle the checkpoint, by destroying it on success or restoring it so the word
    // can be parsed as an expression.
    ParserCheckpoint saved = p.checkpoint();
    bool is_abstract = p.at(TokenKind::Abstract);
    Span keyword = p.token_span();
    p.advance_keyword();
    if (!p.token.is_on_new_line && (!is_abstract || p.at(TokenKind::Class))) {
      p.destroy_parser_checkpoint(std::move(saved));
      if (is_abstract) {
        Modifiers modifiers;
        // The keyword was consumed by hand, so the modifier list and its flag bits are both built
        // here and must agree.
        modifiers.modifiers = ArenaVector<Modifier>(p.arena());
        modifiers.modifiers.push(Modifier{keyword, ModifierKeyword::Abstract});
        modifiers.flags = modifier_set::ABSTRACT;
        declaration = ExportDefaultDeclarationKind::make_class_declaration(
            parse_class(p, declaration_start, ClassType::ClassDeclaration, modifiers, decorators));
      } else {
        report_decorators_not_valid(p, decorators);
        declaration = ExportDefaultDeclarationKind(
            parse_interface_declaration(p, keyword.start, no_modifiers()));
      }
      done = true;
    } else {
      p.restore_parser(std::move(saved));
    }
  }
  if (!done) {
    if (p.at(TokenKind::Class)) {
      declaration = ExportDefaultDeclarationKind::make_class_declaration(parse_class(
          p, declaration_start, ClassType::ClassDeclaration, no_modifiers(), decorators));
    } else {
      // From here on the export is not a class, so no decorator can apply.
      report_decorators_not_valid(p, decorators);
      if (p.at(TokenKind::Function)) {
        declaration = ExportDefaultDeclarationKind::make_function_declaration(
            parse_function_declaration(p, p.token_start(), false, FunctionKind::DefaultExport));
      } else {
        declaration = ExportDefaultDeclarationKind(parse_assignment_expression(p));
        // Only the expression form needs a statement end; a function or class closes with its own
        // brace.
        p.expect_statement_end();
      }
    }
  }
  // The flag reaches function declarations only; an exported arrow function is an expression and
  // is not marked here.
  if (no_side_effects && declaration.tag == ExportDefaultDeclarationKindTag::FunctionDeclaration) {
    declaration.as_function_declaration()->pure = true;
  }
  auto* result = p.arena().make<ExportDefaultDeclaration>(
      ExportDefaultDeclaration{Span(start, p.previous_token_end), declaration});
  if (record) {
    ExportEntry entry;
    // Reads the span through an untyped node pointer, which holds only as long as every node kind
    // stored here begins with its Span.
    entry.span = *static_cast<const Span*>(declaration.ptr);
    entry.declaration_span = result->span;
    entry.import_name.tag = ExportImportName::Tag::Null;
    entry.export_name.tag = ExportExportName::Tag::Default;
    entry.export_name.name.span = default_span;
    // The starting value, kept for exports with no local name, such as `export default 1 + 2` or
    // an anonymous function.
    entry.local_name.tag = ExportLocalName::Tag::Null;
    const BindingIdentifier* id = nullptr;
    if (declaration.tag == ExportDefaultDeclarationKindTag::FunctionDeclaration) {
      id = &declaration.as_function_declaration()->id;
    } else if (declaration.tag == ExportDefaultDeclarationKindTag::ClassDeclaration) {
      id = &declaration.as_class_declaration()->id;
    } else if (declaration.tag == ExportDefaultDeclarationKindTag::TSInterfaceDeclaration) {
      id = &declaration.as_ts_interface_declaration()->id;
    } else if (declaration.is_expression() && declaration.as_expression().is_identifier()) {
      const IdentifierReference* name = declaration.as_expression().as_identifier();
      // `export default x` gets its own tag, which keeps the identifier apart from the name of a
      // declaration like `export default function f() {}`.
      entry.local_name.tag = ExportLocalName::Tag::Default;
      entry.local_name.name = SpannedName{name->span, name->name};
    }
    // Anonymous functions and classes have an absent id and keep the Null local name.
    if (id != nullptr && !id->is_absent()) {
      entry.local_name.tag = ExportLocalName::Tag::Name;
      entry.local_name.name = SpannedName{id->span, id->name};
    }
    entry.type_only = export_default_is_typescript_only(declaration);
    p.module_record_builder.add_export_entry(entry);
    p.module_record_builder.set_uses_module_syntax();
  }
  return Statement(result);
}

}  // namespace

// Expects `import` to be consumed already, with `start` at its position. The first word is parsed
// as a default binding and reinterpreted as `type`, `source` or `defer` if the next tokens require
// it. May return an import-equals declaration instead; in that case nothing is recorded here.
Statement parse_import_declaration(ParserState& p, std::uint32_t start, bool record) {
  ArenaVector<ImportDeclarationSpecifier> specifiers(p.arena());
  // False only for `import "m"`, where no names and no `from` are written.
  bool has_clause = true;
  // True when `from` was already consumed during lookahead, or when none belongs there.
  bool from_read = false;
  bool type_only = false;
  ImportPhase phase = kImportPhaseAbsent;
  std::optional<BindingIdentifier> default_binding;

  if (is_binding_name_token(p.kind())) {
    TokenKind first_kind = p.kind();
    bool first_escaped = p.token.escaped;
    BindingIdentifier first = parse_binding_identifier(p);
    // `import a = ...` is a different statement and is handed over whole.
    if (p.at(TokenKind::Eq)) {
      return Statement(parse_import_equals_declaration(p, false, first, start));
    }
    default_binding = first;
    TokenKind next = p.kind();
    if (first_kind == TokenKind::Type && p.is_typescript) {
      if (next == TokenKind::LCurly || next == TokenKind::Star) {
        type_only = true;
        // In `import type { A }` and `import type * as ns` the word was a modifier, so it must not
        // remain as a binding.
        default_binding.reset();
      } else if (is_binding_name_token(next)) {
        // A second word settles the role of `type`. `import type A from "m"` is type-only and
        // binds `A`; `import type from from "m"` is type-only and binds `from`, because no string
        // follows the first `from`.
        BindingIdentifier second = parse_binding_identifier(p);
        if (next == TokenKind::From && p.at(TokenKind::Str)) {
          // `import type from "m"`: `type` is the default binding.
          from_read = true;
        } else {
          if (p.at(TokenKind::Eq)) {
            if (first_escaped) p.push_error(escaped_keyword(first.span));
            return Statement(parse_import_equals_declaration(p, true, second, start));
          }
          type_only = true;
          default_binding = second;
        }
      }
      // Checked only once the word is known to be a modifier; an escaped spelling is fine for a
      // binding called `type`.
      if (type_only && first_escaped) p.push_error(escaped_keyword(first.span));
    } else if (first_kind == TokenKind::Source) {
      if (next == TokenKind::From) {
        // `import source from "m"` binds `source`, whereas `import source from from "m"` is a
        // source-phase import that binds `from`. The token after the first `from` decides.
        BindingIdentifier second = parse_binding_identifier(p);
        if (p.at(TokenKind::From)) {
          default_binding = second;
          phase = ImportPhase::Source;
        } else if (p.at(TokenKind::Str)) {
          from_read = true;
        }
      } else if (is_binding_name_token(next)) {
        BindingIdentifier second = parse_binding_identifier(p);
        // A source-phase import takes a single binding, so a comma or anything else but `from`
        // ends the parse with an error.
        if (!p.at(TokenKind::From)) {
          p.report_unexpected();
          return placeholder_statement(p.arena());
        }
        default_binding = second;
        phase = ImportPhase::Source;
      }
    } else if (first_kind == TokenKind::Defer && next == TokenKind::Star) {
      // Only `defer *` is the phase; `import defer from "m"` keeps `defer` as its default binding.
      default_binding.reset();
      phase = ImportPhase::Defer;
    }
  }

  if (default_binding) {
    specifiers.push(ImportDeclarationSpecifier(p.arena().make<ImportDefaultSpecifier>(
        ImportDefaultSpecifier{default_binding->span, *default_binding})));
    // Once `from` has been consumed the clause is over, so a comma can only continue it while
    // `from_read` is false.
    if (!from_read && p.at(TokenKind::Comma)) {
      p.bump();
      if (p.at(TokenKind::LCurly)) {
        parse_specifier_list(p, [&] {
          specifiers.push(ImportDeclarationSpecifier(parse_import_specifier(p, type_only)));
        });
      } else if (p.at(TokenKind::Star)) {
        specifiers.push(ImportDeclarationSpecifier(parse_namespace_import(p)));
      } else {
        p.report_unexpected();
      }
    }
  } else if (p.at(TokenKind::LCurly)) {
    parse_specifier_list(p, [&] {
      specifiers.push(ImportDeclarationSpecifier(parse_import_specifier(p, type_only)));
    });
  } else if (p.at(TokenKind::Star)) {
    specifiers.push(ImportDeclarationSpecifier(parse_namespace_import(p)));
  } else if (p.at(TokenKind::Str)) {
    has_clause = false;
    from_read = true;
  }
  // Also catches a clause that matched none of the branches above, since `from` is then missing.
  if (!from_read) expect_keyword(p, TokenKind::From);
  StringLiteral source = parse_module_source(p);
  WithClause* with_clause = parse_with_clause(p);
  p.expect_statement_end();

  auto* declaration = p.arena().make<ImportDeclaration>();
  declaration->span = Span(start, p.previous_token_end);
  // Keeps `import "m"` (absent list) distinct from `import {} from "m"` (empty list);
  // record_import relies on the difference.
  declaration->specifiers =
      has_clause ? specifiers : ArenaVector<ImportDeclarationSpecifier>::absent();
  declaration->source = source;
  declaration->with_clause = with_clause;
  declaration->phase = phase;
  declaration->import_kind = type_only ? ImportOrExportKind::Type : ImportOrExportKind::Value;
  if (record) record_import(p, *declaration);
  return Statement(declaration);
}

// Picks the export form from the token after `export`, peeking one further where `type` or `as` is
// ambiguous. Only exports at the top level of the source enter the module record; nested ones
// still produce nodes.
Statement parse_export(ParserState& p, std::uint32_t start, ArenaVector<Decorator> decorators,
                       StatementContext context) {
  bool record = context == StatementContext::TopLevelStatementList;
  p.advance();
  switch (p.kind()) {
    case TokenKind::Import: {
      std::uint32_t import_start = p.token_start();
      p.advance();
      // Recording is off because a plain import is an error here, and an import-equals is recorded
      // below as a named export.
      Statement imported = parse_import_declaration(p, import_start, false);
      if (imported.is_import_declaration()) {
        p.set_fatal_error(unexpected_export(imported.as_import_declaration()->span));
        return placeholder_statement(p.arena());
      }
      // Anything else, such as the placeholder left by a failed import, is passed through as it
      // is.
      if (!imported.is_ts_import_equals_declaration()) return imported;
      // `export import a = b.c`.
      auto* result = p.arena().make<ExportNamedDeclaration>();
      result->span = Span(start, p.previous_token_end);
      result->declaration = Declaration::make_ts_import_equals_declaration(
          imported.as_ts_import_equals_declaration());
      result->specifiers = ArenaVector<ExportSpecifier>(p.arena());
      return finish_export_named(p, result, record);
    }
    case TokenKind::Default:
      return parse_export_default(p, start, decorators, record);
    case TokenKind::LCurly:
      return parse_named_exports(p, start, record);
    case TokenKind::Star:
      return parse_export_all(p, start, record);
    case TokenKind::Eq:
      // Outside TypeScript the token falls through to parse_export_declaration, whose switch
      // reports it.
      if (p.is_typescript) return parse_export_assignment(p, start, record);
      break;
    case TokenKind::As:
      if (p.is_typescript && p.peek_token().kind == TokenKind::Namespace) {
        return parse_namespace_export(p, start, record);
      }
      break;
    case TokenKind::Type:
      if (p.is_typescript) {
        // Other tokens after `type`, as in `export type T = X`, leave the switch and are parsed as
        // a declaration.
        TokenKind next = p.peek_token().kind;
        if (next == TokenKind::LCurly) return parse_named_exports(p, start, record);
        if (next == TokenKind::Star) return parse_export_all(p, start, record);
      }
      break;
    case TokenKind::At: {
      // Taken before the decorators, so the class's span covers them while the export's span
      // starts at `export`.
      std::uint32_t class_start = p.token_start();
      read_decorators_after_export(p, decorators);
      // Modifiers may stand between the decorators and `class`, as in `export @d abstract class C
      // {}`; anything but a class after them is an error.
      Modifiers modifiers = parse_modifiers(p, false, false);
      if (!p.at(TokenKind::Class)) {
        p.report_unexpected();
        return placeholder_statement(p.arena());
      }
      Statement statement = parse_class_declaration(p, class_start, StatementContext::StatementList,
                                                    modifiers, decorators);
      auto* result = p.arena().make<ExportNamedDeclaration>();
      result->span = Span(start, p.previous_token_end);
      result->declaration = Declaration::make_class_declaration(statement.as_class_declaration());
      result->specifiers = ArenaVector<ExportSpecifier>(p.arena());
      return finish_export_named(p, result, record);
    }
    default:
      break;
  }
  return parse_export_declaration(p, start, decorators, record);
}

}  // namespace velk
