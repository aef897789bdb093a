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

void Codegen::print_identifier_reference(const IdentifierReference& id) {
  std::string_view name = printed_name_of_reference(id);
  // An identifier `let` opening a statement or a for head would be read as a declaration.
  if (name.size() == 3 && name == "let" &&
      (code_.len() == start_of_stmt_ || code_.len() == start_of_for_head_)) {
    print_wrapped_let_reference(id.span);
    return;
  }
  print_space_before_identifier();
  add_source_mapping_for_name(id.span, name, id.name);
  print_str(name);
}

void Codegen::print_wrapped_let_reference(Span span) {
  print_byte('(');
  add_source_mapping(span);
  print_str("let");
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
