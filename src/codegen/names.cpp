#include "codegen/codegen.h"

namespace velk {

Codegen& Codegen::with_scoping(const Scoping* scoping) {
  scoping_ = scoping;
  return *this;
}

// These two functions are the only place that consults the installed Scoping: a binding with a
// symbol and a reference resolved to one print under the symbol's current name. Without a
// Scoping, and for unresolved (global) references, a name prints as the tree holds it. Property
// names, labels and private names never come through here.
std::string_view Codegen::printed_name_of_binding(const BindingIdentifier& id) const {
  if (scoping_ == nullptr) return id.name;
  return scoped_binding_name(id, *scoping_);
}

std::string_view Codegen::printed_name_of_reference(const IdentifierReference& id) const {
  if (scoping_ == nullptr) return id.name;
  return scoped_reference_name(id, *scoping_);
}

void Codegen::print_binding_identifier(const BindingIdentifier& id) {
  std::string_view name = printed_name_of_binding(id);
  print_space_before_identifier();
  add_source_mapping_for_name(id.span, name, id.name);
  print_str(name);
}

namespace {

// Names that TypeScript reads as the start of a declaration or of a modified member when one
// opens a statement and `as`, `satisfies`, `in` or `instanceof` follows (`type as T` is read as a
// type alias). Parentheses keep them expressions there whatever follows.
bool opens_typescript_declaration(std::string_view name) {
  if (name.size() < 4 || name.size() > 9) return false;
  static constexpr std::string_view kNames[] = {
      "type",     "namespace", "module",  "interface", "using", "static", "readonly",
      "accessor", "public",    "private", "protected", "await", "yield",
  };
  for (std::string_view candidate : kNames) {
    if (candidate == name) return true;
  }
  return false;
}

}  // namespace

void Codegen::print_identifier_reference(const IdentifierReference& id) {
  std::string_view name = printed_name_of_reference(id);
  // An identifier `let` opening a statement or a for head would be read as a declaration.
  if (name.size() == 3 && name == "let" &&
      (code_.len() == start_of_stmt_ || code_.len() == start_of_for_head_)) {
    print_wrapped_reference(id.span, name, id.name);
    return;
  }
  if (is_typescript_ && code_.len() == start_of_stmt_ && opens_typescript_declaration(name)) {
    print_wrapped_reference(id.span, name, id.name);
    return;
  }
  print_space_before_identifier();
  add_source_mapping_for_name(id.span, name, id.name);
  print_str(name);
}

void Codegen::print_wrapped_reference(Span span, std::string_view name, std::string_view written) {
  print_byte('(');
  add_source_mapping_for_name(span, name, written);
  print_str(name);
  print_byte(')');
}

void Codegen::print_identifier_name(Span span, std::string_view name) {
  print_space_before_identifier();
  // Property names, labels and specifier names print as written: never a mapping name.
  add_source_mapping(span);
  print_str(name);
}

void Codegen::print_private_identifier(const PrivateIdentifier& id) {
  print_byte('#');
  add_source_mapping(id.span);
  print_str(id.name);
}

}  // namespace velk
