// TypeScript declarations: interfaces, type aliases, enums, namespaces and modules, and the
// members of interface bodies and type literals.

#include "allocator/fatal.h"
#include "codegen/codegen.h"

namespace velk {

// ---- Statement wrappers -------------------------------------------------------------------------

void Codegen::print_ts_declaration(const Statement& statement, PrintContext ctx) {
  // The statement form owns the indentation and the ending, while the declaration printers called
  // here write neither, so the exported form can reuse them. An alias needs a semicolon because it
  // ends in a bare type; the other three finish themselves and get only a newline.
  switch (statement.tag) {
    case Statement::Kind::TSTypeAliasDeclaration:
      print_indent();
      print_ts_type_alias_declaration(*statement.as_ts_type_alias_declaration(), ctx);
      print_semicolon_after_statement();
      return;
    case Statement::Kind::TSInterfaceDeclaration:
      print_indent();
      print_ts_interface_declaration(*statement.as_ts_interface_declaration(), ctx);
      print_soft_newline();
      return;
    case Statement::Kind::TSEnumDeclaration:
      print_indent();
      print_ts_enum_declaration(*statement.as_ts_enum_declaration(), ctx);
      print_soft_newline();
      return;
    case Statement::Kind::TSModuleDeclaration:
      print_indent();
      print_ts_module_declaration(*statement.as_ts_module_declaration(), ctx);
      print_soft_newline();
      return;
    default:
      fatal_error("statement is not a TypeScript declaration");
  }
}

// Serves a declaration whose line has already been started by its caller, so unlike
// print_ts_declaration it writes no indentation.
void Codegen::print_ts_exported_declaration(const Declaration& declaration, PrintContext ctx) {
  switch (declaration.tag) {
    case Declaration::Kind::TSTypeAliasDeclaration:
      print_ts_type_alias_declaration(*declaration.as_ts_type_alias_declaration(), ctx);
      // This case returns early because its ending already deals with the semicolon. The three
      // other kinds break out to the shared ending below.
      print_semicolon_after_statement();
      return;
    case Declaration::Kind::TSInterfaceDeclaration:
      print_ts_interface_declaration(*declaration.as_ts_interface_declaration(), ctx);
      break;
    case Declaration::Kind::TSEnumDeclaration:
      print_ts_enum_declaration(*declaration.as_ts_enum_declaration(), ctx);
      break;
    case Declaration::Kind::TSModuleDeclaration:
      print_ts_module_declaration(*declaration.as_ts_module_declaration(), ctx);
      break;
    default:
      fatal_error("declaration is not a TypeScript declaration");
  }
  print_soft_newline();
  // Nothing has to separate these forms from what follows: they close with a brace, or in the case
  // of a module without a body have written their own semicolon.
  needs_semicolon_ = false;
}

// ---- Interfaces and signatures ------------------------------------------------------------------

void Codegen::print_ts_interface_declaration(const TSInterfaceDeclaration& declaration,
                                             PrintContext ctx) {
  // Recorded before any text is written, so that the mapping belongs to `declare` when that is
  // printed and to `interface` otherwise.
  add_source_mapping(declaration.span);
  // Printed back as written: an ambient interface stays ambient.
  if (declaration.declare) print_str("declare ");
  print_str("interface");
  // A hard space, since a soft one may vanish when minifying and would join the keyword to the
  // name.
  print_hard_space();
  print_binding_identifier(declaration.id);
  if (declaration.type_parameters != nullptr) {
    print_ts_type_parameters(*declaration.type_parameters, ctx);
  }
  // The keyword may appear only with at least one heritage entry after it, so an empty list prints
  // nothing at all.
  if (!declaration.extends.empty()) {
    print_str(" extends ");
    bool first = true;
    for (const TSInterfaceHeritage& heritage : declaration.extends) {
      if (!first) {
        print_byte(',');
        print_soft_space();
      }
      first = false;
      // Call precedence lets a dotted name such as `ns.Base` through unchanged, while an
      // expression that binds more loosely gets parentheses. The type arguments printed next then
      // apply to the whole expression.
      print_expression(heritage.expression, Precedence::Call, ctx);
      if (heritage.type_arguments != nullptr) {
        print_ts_type_arguments(*heritage.type_arguments, ctx);
      }
    }
  }
  print_soft_space();
  const TSInterfaceBody& body = *declaration.body;
  add_source_mapping(body.span);
  print_byte('{');
  // An empty body stays on one line as `{}`. Otherwise indent_ is raised and lowered under the
  // same minify test, and both tests have to stay in step or the rest of the output is shifted. It
  // is lowered before print_indent so that the brace lines up with the declaration.
  if (!body.body.empty()) {
    print_soft_newline();
    if (!options_.minify) ++indent_;
    print_ts_signature_members(body.body, ctx);
    if (!options_.minify) {
      --indent_;
      print_indent();
    }
  }
  print_byte('}');
}

// Shared by interface bodies and type literals. The caller writes the braces and the first newline
// and adjusts the indentation; this method writes whole lines, and each member, the last one
// included, ends in a semicolon.
void Codegen::print_ts_signature_members(const ArenaVector<TSSignature>& members,
                                         PrintContext ctx) {
  for (const TSSignature& member : members) {
    // Comments are looked up by the member's source offset, so they have to be requested before
    // the member and its indentation are written.
    print_leading_comments(member.span().start);
    const bool covered = print_element_suppression(member.span().start);
    print_indent();
    print_ts_signature(member, ctx);
    print_semicolon();
    print_soft_newline();
    // Runs after the newline, because the suppressed stretch covers the member's whole line,
    // semicolon included.
    if (covered) end_suppressed_line();
  }
}

// The result depends on the route taken to get here. print_ts_type sets the TYPESCRIPT bit, so a
// key in a type literal can take the source text branch. An interface declaration hands on its
// caller's context unchanged, so without that bit the same numeric key goes through
// print_property_key. Computed, string and plain identifier keys go there on both routes.
void Codegen::print_ts_signature_key(const PropertyKey& key, bool computed, PrintContext ctx) {
  // Numeric and BigInt keys: inside a type their source text is kept.
  const bool source_text = !computed && key.is_expression() &&
                           !key.as_expression().is_string_literal() && (ctx & TYPESCRIPT) != 0;
  if (source_text) {
    print_expression(key.as_expression(), Precedence::Comma, ctx);
  } else {
    print_property_key(key, computed);
  }
}

// Also used for the type of a property. Without an annotation the colon is left out too, so `a?`
// prints as just that.
void Codegen::print_ts_signature_return_type(const TSTypeAnnotation* return_type,
                                             PrintContext ctx) {
  if (return_type == nullptr) return;
  print_byte(':');
  print_soft_space();
  print_ts_type(return_type->type_annotation, ctx);
}

// Writes one member without its semicolon, which print_ts_signature_members adds. Every case
// returns, so the fatal error at the end is reached only with a tag outside the enumeration.
void Codegen::print_ts_signature(const TSSignature& signature, PrintContext ctx) {
  switch (signature.tag) {
    case TSSignature::Kind::TSIndexSignature:
      print_index_signature(*signature.as_ts_index_signature(), ctx);
      return;
    case TSSignature::Kind::TSPropertySignature: {
      const TSPropertySignature* s = signature.as_ts_property_signature();
      if (s->readonly) print_str("readonly ");
      print_ts_signature_key(s->key, s->computed, ctx);
      // The mark belongs between the key and the colon, as in `a?: string`; a method has it before
      // its type parameters, as in `m?<T>()`.
      if (s->optional) print_byte('?');
      print_ts_signature_return_type(s->type_annotation, ctx);
      return;
    }
    case TSSignature::Kind::TSCallSignatureDeclaration: {
      const TSCallSignatureDeclaration* s = signature.as_ts_call_signature_declaration();
      if (s->type_parameters != nullptr) print_ts_type_parameters(*s->type_parameters, ctx);
      print_byte('(');
      // The `this` parameter is stored apart from the ordinary ones and must come first inside the
      // parentheses, so it is written before the list.
      if (s->this_param != nullptr && s->params != nullptr) {
        print_this_parameter_prefix(*s->this_param, *s->params, ctx);
      }
      if (s->params != nullptr) print_formal_parameters(*s->params, ctx);
      print_byte(')');
      print_ts_signature_return_type(s->return_type, ctx);
      return;
    }
    case TSSignature::Kind::TSConstructSignatureDeclaration: {
      const TSConstructSignatureDeclaration* s = signature.as_ts_construct_signature_declaration();
      // The keyword is all that tells this member from a call signature: `new (x: A): B` against
      // `(x: A): B`.
      print_str("new ");
      if (s->type_parameters != nullptr) print_ts_type_parameters(*s->type_parameters, ctx);
      print_byte('(');
      if (s->params != nullptr) print_formal_parameters(*s->params, ctx);
      print_byte(')');
      print_ts_signature_return_type(s->return_type, ctx);
      return;
    }
    case TSSignature::Kind::TSMethodSignature: {
      const TSMethodSignature* s = signature.as_ts_method_signature();
      // A plain method matches neither test and starts directly with its key.
      if (s->kind == TSMethodSignatureKind::Get) print_str("get ");
      if (s->kind == TSMethodSignatureKind::Set) print_str("set ");
      print_ts_signature_key(s->key, s->computed, ctx);
      if (s->optional) print_byte('?');
      if (s->type_parameters != nullptr) print_ts_type_parameters(*s->type_parameters, ctx);
      print_byte('(');
      if (s->this_param != nullptr && s->params != nullptr) {
        print_this_parameter_prefix(*s->this_param, *s->params, ctx);
      }
      if (s->params != nullptr) print_formal_parameters(*s->params, ctx);
      print_byte(')');
      print_ts_signature_return_type(s->return_type, ctx);
      return;
    }
  }
  fatal_error("signature tag that cannot occur");
}

// ---- Type aliases -------------------------------------------------------------------------------

void Codegen::print_ts_type_alias_declaration(const TSTypeAliasDeclaration& declaration,
                                              PrintContext ctx) {
  // No terminator is written here. Both callers add it, and a new caller would have to do the
  // same.
  add_source_mapping(declaration.span);
  if (declaration.declare) print_str("declare ");
  print_str("type");
  print_space_before_identifier();
  print_binding_identifier(declaration.id);
  if (declaration.type_parameters != nullptr) {
    print_ts_type_parameters(*declaration.type_parameters, ctx);
  }
  print_soft_space();
  print_byte('=');
  print_soft_space();
  print_ts_type(declaration.type_annotation, ctx);
}

// ---- Enums --------------------------------------------------------------------------------------

void Codegen::print_ts_enum_declaration(const TSEnumDeclaration& declaration, PrintContext ctx) {
  add_source_mapping(declaration.span);
  if (declaration.declare) print_str("declare ");
  // The grammar fixes this order: `declare const enum E` is valid, `const declare enum E` is not.
  if (declaration.is_const) print_str("const ");
  // Adds nothing after `declare ` or `const `, which end in a space. It matters when neither was
  // printed and the text before ends in an identifier character.
  print_space_before_identifier();
  print_str("enum ");
  print_binding_identifier(declaration.id);
  // The name ends in an identifier character, so this is a space also when minifying.
  print_space_before_identifier();
  print_ts_enum_body(declaration.body, ctx);
}

// Enum members are separated by commas, not ended by them as interface members are by semicolons,
// so the loop needs the index: with three members, 0 and 1 get a comma and 2 does not.
void Codegen::print_ts_enum_body(const TSEnumBody& body, PrintContext ctx) {
  add_source_mapping(body.span);
  print_byte('{');
  if (!body.members.empty()) {
    print_soft_newline();
    if (!options_.minify) ++indent_;
    const std::uint32_t n = body.members.size();
    for (std::uint32_t i = 0; i < n; ++i) {
      const TSEnumMember& member = body.members[i];
      print_leading_comments(member.span.start);
      const bool covered = print_element_suppression(member.span.start);
      print_indent();
      print_ts_enum_member(member, ctx);
      if (i + 1 < n) print_byte(',');
      print_soft_newline();
      // As with interface members, the suppressed stretch ends only after the comma and the
      // newline have been written.
      if (covered) end_suppressed_line();
    }
    if (!options_.minify) {
      --indent_;
      print_indent();
    }
  }
  print_byte('}');
}

void Codegen::print_ts_enum_member(const TSEnumMember& member, PrintContext ctx) {
  const TSEnumMemberName& name = member.id;
  switch (name.tag) {
    case TSEnumMemberName::Kind::Identifier: {
      const IdentifierName* id = name.as_identifier();
      print_identifier_name(id->span, id->name);
      break;
    }
    case TSEnumMemberName::Kind::String:
      // Passing false keeps the name in quotes. A backtick string is not valid as an enum member
      // name without brackets.
      print_string_literal(*name.as_string(), false);
      break;
    case TSEnumMemberName::Kind::ComputedString:
      print_byte('[');
      print_string_literal(*name.as_computed_string(), false);
      print_byte(']');
      break;
    case TSEnumMemberName::Kind::TemplateString: {
      const TemplateLiteral* literal = name.as_template_string();
      // Only the first quasi is printed, so a name of this kind must be a template without
      // substitutions. Its raw text is used, which leaves escapes as they were written.
      VELK_ASSERT(!literal->quasis.empty(), "enum member template name without quasis");
      add_source_mapping(literal->quasis[0].span);
      print_str("[`");
      print_str(literal->quasis[0].raw);
      print_str("`]");
      break;
    }
  }
  // Without an initializer the equals sign is left out as well, and the member keeps its implicit
  // value.
  if (!member.initializer.is_absent()) {
    print_soft_space();
    print_byte('=');
    print_soft_space();
    print_expression(member.initializer, Precedence::Lowest, ctx);
  }
}

// ---- Namespaces and modules ---------------------------------------------------------------------

void Codegen::print_ts_module_name(const TSModuleDeclarationName& name) {
  if (name.is_string_literal()) {
    // A quoted name may follow the `module` keyword directly, and this keeps a space between the
    // two. In a dotted name the byte before is a dot, so no space is added.
    print_space_before_identifier();
    print_string_literal(name.as_string_literal(), false);
  } else {
    print_binding_identifier(name.as_identifier());
  }
}

void Codegen::print_ts_module_declaration(const TSModuleDeclaration& declaration,
                                          PrintContext ctx) {
  add_source_mapping(declaration.span);
  if (declaration.declare) print_str("declare ");
  print_str(as_text(declaration.kind));
  // For a global augmentation the keyword is the whole name, so the id is not printed.
  if (declaration.kind != TSModuleDeclarationKind::Global) print_ts_module_name(declaration.id);
  // Dotted names (`namespace A.B.C {}`) nest one declaration per name; walk the chain.
  TSModuleDeclarationBody body = declaration.body;
  // For `namespace A.B.C {}` the name A is already written. The first pass adds `.B`, the second
  // `.C`, and the third finds the block and prints it. Only the local `body` moves down the chain;
  // the tree is left as it is.
  for (;;) {
    // Seen only for the outermost declaration, as in `declare module "x";`, because the loop
    // breaks before it would store the absent body of a nested one.
    if (body.is_absent()) {
      // `global;` would read back as an expression: an empty augmentation means the same.
      if (declaration.kind == TSModuleDeclarationKind::Global) {
        print_soft_space();
        print_str("{}");
      } else {
        print_semicolon();
      }
      break;
    }
    if (body.is_ts_module_block()) {
      print_soft_space();
      print_ts_module_block(*body.as_ts_module_block(), ctx);
      break;
    }
    const TSModuleDeclaration* nested = body.as_ts_module_declaration();
    print_byte('.');
    print_ts_module_name(nested->id);
    if (nested->body.is_absent()) break;
    body = nested->body;
  }
  needs_semicolon_ = false;
}

void Codegen::print_ts_module_block(const TSModuleBlock& block, PrintContext ctx) {
  add_source_mapping(block.span);
  print_byte('{');
  // Directives count as content: a block that holds nothing else must still be opened, or they
  // would be lost.
  if (!block.directives.empty() || !block.body.empty()) {
    print_soft_newline();
    if (!options_.minify) ++indent_;
    print_directives_and_statements(block.directives, block.body, ctx);
    if (!options_.minify) {
      --indent_;
      print_indent();
    }
  }
  print_byte('}');
  // The last statement inside may have left a semicolon pending. The closing brace ends that
  // statement, so the flag must not carry over to whatever follows the block.
  needs_semicolon_ = false;
}

}  // namespace velk
