/*
 * Prints module syntax: import and export declarations, their attribute clauses, TypeScript
 * `import a = ...` and the `import(...)` expression. Declarations are written left to right into
 * the shared output buffer, and each printer must leave the separator its successor relies on.
 * Spaces the grammar needs are hard or part of a literal, the others are soft, so minified output
 * closes up to `import{a}from"m"`. Names with a binding print under their current name, and
 * comparing printed texts decides where `as` is needed to keep the external name.
 */
#include "allocator/fatal.h"
#include "codegen/codegen.h"

namespace velk {

// Gives the text a name will print with, for comparing two names. A reference yields its current,
// possibly renamed, text, and a string literal yields its contents without quotes. The result is a
// view, so the storage behind it must outlive its use.
std::string_view Codegen::module_export_name_text(const ModuleExportName& name) const {
  if (name.is_identifier_name()) return name.as_identifier_name().name;
  if (name.is_identifier_reference()) {
    return printed_name_of_reference(name.as_identifier_reference());
  }
  return name.as_string_literal().value;
}

// `from "m"` with its optional `with {...}`, shared by imports and re-exports.
void Codegen::print_from_clause(const StringLiteral& source, const WithClause* with_clause) {
  // No space is printed before `from`; the caller must have separated it from a preceding
  // identifier.
  print_str("from");
  print_soft_space();
  print_string_literal(source, false);
  if (with_clause != nullptr) {
    print_hard_space();
    print_with_clause(*with_clause);
  }
}

// Anything that is neither kind of identifier is taken as a string literal, so an absent name must
// be ruled out by the caller first.
void Codegen::print_module_export_name(const ModuleExportName& name) {
  if (name.is_identifier_name()) {
    print_identifier_name(name.as_identifier_name().span, name.as_identifier_name().name);
  } else if (name.is_identifier_reference()) {
    print_identifier_reference(name.as_identifier_reference());
  } else {
    print_string_literal(name.as_string_literal(), false);
  }
}

// Specifiers have to arrive in source order, with a default specifier first, because the default
// branch prints no comma before itself.
void Codegen::print_import_declaration(const ImportDeclaration& declaration) {
  print_keyword_statement(declaration.span, "import");
  if (declaration.import_kind == ImportOrExportKind::Type) print_str(" type");
  if (declaration.phase != kImportPhaseAbsent) {
    print_hard_space();
    print_str(as_text(declaration.phase));
  }
  const auto& specifiers = declaration.specifiers;
  // Absent and empty specifiers are different source forms and stay so: `import "m"` against
  // `import {} from "m"`.
  if (specifiers.is_absent()) {
    print_soft_space();
    print_string_literal(declaration.source, false);
  } else if (specifiers.empty()) {
    print_soft_space();
    print_str("{}");
    print_soft_space();
    // This call also prints the attribute clause, so the branch returns early; falling through to
    // the shared tail would print the clause twice.
    print_from_clause(declaration.source, declaration.with_clause);
    print_semicolon_after_statement();
    return;
  } else {
    // Set by the first named specifier, which opens the brace; later ones add only a comma.
    // `import a, { b, c as d } from "m"` prints ` a`, then `, { b`, then `, c as d`, and the brace
    // is closed after the loop.
    bool braces_open = false;
    for (std::uint32_t i = 0; i < specifiers.size(); ++i) {
      const ImportDeclarationSpecifier& specifier = specifiers[i];
      const bool last = i + 1 == specifiers.size();
      if (specifier.is_import_default_specifier()) {
        print_hard_space();
        print_binding_identifier(specifier.as_import_default_specifier()->local);
        // Only a default specifier standing alone is followed directly by `from` and needs the
        // space; otherwise the next specifier starts with a comma.
        if (last) print_hard_space();
      } else if (specifier.is_import_namespace_specifier()) {
        if (i > 0) print_byte(',');
        print_soft_space();
        print_byte('*');
        print_soft_space();
        print_str("as ");
        print_binding_identifier(specifier.as_import_namespace_specifier()->local);
        // The local name would run into `from` without this space, even when minified.
        print_hard_space();
      } else {
        const ImportSpecifier* named = specifier.as_import_specifier();
        if (braces_open) {
          print_byte(',');
        } else {
          if (i > 0) print_byte(',');
          print_soft_space();
          print_byte('{');
          braces_open = true;
        }
        print_soft_space();
        if (named->import_kind == ImportOrExportKind::Type) print_str("type ");
        print_module_export_name(named->imported);
        // A string imported name always needs its local binding spelled out.
        if (named->imported.is_string_literal() ||
            module_export_name_text(named->imported) != printed_name_of_binding(named->local)) {
          // The local side is compared under its printed name, so if `b` has been renamed to `e`,
          // `{ b }` becomes `{ b as e }` and still imports `b`.
          print_str(" as ");
          print_binding_identifier(named->local);
        }
      }
    }
    if (braces_open) {
      print_soft_space();
      print_byte('}');
      print_soft_space();
    }
    print_str("from");
    print_soft_space();
    print_string_literal(declaration.source, false);
  }
  if (declaration.with_clause != nullptr) {
    // A soft space is enough, since the closing quote of the module string already ends that
    // token.
    print_soft_space();
    print_with_clause(*declaration.with_clause);
  }
  print_semicolon_after_statement();
}

void Codegen::print_with_clause(const WithClause& clause) {
  add_source_mapping(clause.span);
  print_str(as_text(clause.keyword));
  print_soft_space();
  print_byte('{');
  // An empty clause prints as `{}`, without the inner spaces.
  if (!clause.with_entries.empty()) {
    print_soft_space();
    bool first = true;
    for (const ImportAttribute& attribute : clause.with_entries) {
      if (!first) {
        print_byte(',');
        print_soft_space();
      }
      first = false;
      // Attribute keys are plain labels, not bindings, so they print as written and are never
      // looked up in the scoping.
      if (attribute.key.is_identifier()) {
        print_str(attribute.key.as_identifier().name);
      } else {
        print_string_literal(attribute.key.as_string_literal(), false);
      }
      print_byte(':');
      print_soft_space();
      print_string_literal(attribute.value, false);
    }
    print_soft_space();
  }
  print_byte('}');
}

void Codegen::print_export_all_declaration(const ExportAllDeclaration& declaration) {
  print_keyword_statement(declaration.span, "export");
  if (declaration.export_kind == ImportOrExportKind::Type) {
    print_str(" type *");
  } else {
    print_soft_space();
    print_byte('*');
  }
  print_soft_space();
  // Without an exported name the star stands next to `from` and a soft space will do. With one,
  // `from` may follow an identifier, hence the hard space after the name.
  if (!declaration.exported.is_absent()) {
    print_str("as ");
    print_module_export_name(declaration.exported);
    print_hard_space();
  }
  print_from_clause(declaration.source, declaration.with_clause);
  print_semicolon_after_statement();
}

// Has two forms: an attached declaration, which returns from inside the switch, or a specifier
// list with an optional source.
void Codegen::print_export_named_declaration(const ExportNamedDeclaration& declaration,
                                             PrintContext ctx) {
  const Declaration& decl = declaration.declaration;
  // The annotation goes ahead of `export`, so it has to be printed before the keyword is. Absence
  // is tested first because the later tests look into the declaration.
  if (!decl.is_absent() && decl.is_function_declaration() && decl.as_function_declaration()->pure &&
      options_.annotation_comments) {
    print_str("/* @__NO_SIDE_EFFECTS__ */\n");
  }
  print_keyword_statement(declaration.span, "export");
  if (!decl.is_absent()) {
    print_hard_space();
    // The cases differ in who ends the statement. Variable and import-equals declarations get
    // their semicolon here, functions and classes end with a newline instead, and the remaining
    // TypeScript declarations are left wholly to their own printer.
    switch (decl.tag) {
      case Declaration::Kind::VariableDeclaration:
        print_variable_declaration(*decl.as_variable_declaration(), ctx);
        print_semicolon_after_statement();
        return;
      case Declaration::Kind::FunctionDeclaration:
        print_function_declaration_statement(*decl.as_function_declaration(), ctx);
        print_soft_newline();
        // Clears the pending flag so that no semicolon is carried over to the next statement.
        needs_semicolon_ = false;
        return;
      case Declaration::Kind::ClassDeclaration:
        print_class_declaration_statement(*decl.as_class_declaration(), ctx);
        print_soft_newline();
        needs_semicolon_ = false;
        return;
      case Declaration::Kind::TSImportEqualsDeclaration:
        print_ts_import_equals_declaration(*decl.as_ts_import_equals_declaration());
        print_semicolon_after_statement();
        return;
      default:
        print_ts_exported_declaration(decl, ctx);
        return;
    }
  }
  if (declaration.export_kind == ImportOrExportKind::Type) {
    print_str(" type");
  }
  print_soft_space();
  print_byte('{');
  if (!declaration.specifiers.empty()) {
    print_soft_space();
    bool first = true;
    for (const ExportSpecifier& specifier : declaration.specifiers) {
      if (!first) {
        print_byte(',');
        print_soft_space();
      }
      first = false;
      if (specifier.export_kind == ImportOrExportKind::Type) print_str("type ");
      print_module_export_name(specifier.local);
      // Keeps the public name stable under renaming: if local `a` now prints as `e`, the texts `e`
      // and `a` differ and the output is `e as a`. When both texts match, the short form is used.
      if (module_export_name_text(specifier.local) != module_export_name_text(specifier.exported)) {
        print_str(" as ");
        print_module_export_name(specifier.exported);
      }
    }
    print_soft_space();
  }
  print_byte('}');
  // A source makes this a re-export; without one the specifiers refer to names of this module.
  if (!declaration.source.is_absent()) {
    print_soft_space();
    print_from_clause(declaration.source, declaration.with_clause);
  }
  print_semicolon_after_statement();
}

// Functions, classes and interfaces end with a newline and no semicolon. Whatever is left is
// treated as an expression and gets one.
void Codegen::print_export_default_declaration(const ExportDefaultDeclaration& declaration,
                                               PrintContext ctx) {
  const ExportDefaultDeclarationKind& kind = declaration.declaration;
  if (kind.is_function_declaration() && kind.as_function_declaration()->pure &&
      options_.annotation_comments) {
    print_str("/* @__NO_SIDE_EFFECTS__ */\n");
  }
  print_indent();
  add_source_mapping(declaration.span);
  print_str("export default ");
  if (kind.is_function_declaration()) {
    print_function_declaration_statement(*kind.as_function_declaration(), ctx);
    print_soft_newline();
    return;
  }
  if (kind.is_class_declaration()) {
    print_class_declaration_statement(*kind.as_class_declaration(), ctx);
    print_soft_newline();
    return;
  }
  if (kind.is_ts_interface_declaration()) {
    print_ts_interface_declaration(*kind.as_ts_interface_declaration(), ctx);
    print_soft_newline();
    return;
  }
  Expression expression = kind.as_expression();
  // An expression such as `(function () {})()` needs the parentheses, because after `export
  // default` a leading `function` is parsed as a declaration and the call would be cut off. Inside
  // them the lowest precedence suffices.
  if (starts_with_unwrapped_function(expression)) {
    print_byte('(');
    print_expression(expression, Precedence::Lowest, 0);
    print_byte(')');
    print_semicolon_after_statement();
    return;
  }
  // Must be recorded immediately before the expression prints, as it marks the output offset where
  // the expression begins.
  start_of_default_export_ = code_.len();
  // The grammar allows no bare comma expression here, so the precedence passed is Comma and not
  // Lowest.
  print_expression(expression, Precedence::Comma, 0);
  print_semicolon_after_statement();
}

// Prints neither indentation nor a semicolon; the exporting caller adds the semicolon itself. The
// right side is either `require("m")` or a possibly dotted type name such as `A.B`.
void Codegen::print_ts_import_equals_declaration(const TSImportEqualsDeclaration& declaration) {
  add_source_mapping(declaration.span);
  print_str("import ");
  if (declaration.import_kind == ImportOrExportKind::Type) print_str("type ");
  print_binding_identifier(declaration.id);
  print_str(" = ");
  const TSModuleReference& reference = declaration.module_reference;
  if (reference.is_external_module_reference()) {
    print_str("require(");
    print_string_literal(reference.as_external_module_reference()->expression, false);
    print_byte(')');
  } else {
    print_ts_type_name(reference.as_ts_type_name());
  }
}

void Codegen::print_import_expression(const ImportExpression& expression, Precedence p,
                                      PrintContext ctx) {
  // `new import("m")` is not valid syntax, so an import used as the callee of `new` has to print
  // as `new (import("m"))`.
  const bool wrap = p >= Precedence::New || (ctx & FORBID_CALL) != 0;
  if (wrap) print_byte('(');
  print_space_before_identifier();
  add_source_mapping(expression.span);
  print_str("import");
  if (expression.phase != kImportPhaseAbsent) {
    print_byte('.');
    print_str(as_text(expression.phase));
  }
  // A true result means the argument list, with its own parentheses, has already been printed, so
  // only the outer wrapping parenthesis is left to close.
  if (print_import_arguments_with_comments(expression)) {
    if (wrap) print_byte(')');
    return;
  }
  print_byte('(');
  // An unparenthesized comma in the source expression would be read as the start of the options
  // argument, which is why Comma is passed.
  print_expression(expression.source, Precedence::Comma, 0);
  if (!expression.options.is_absent()) {
    print_byte(',');
    print_soft_space();
    print_expression(expression.options, Precedence::Comma, 0);
  }
  print_byte(')');
  if (wrap) print_byte(')');
}

}  // namespace velk
