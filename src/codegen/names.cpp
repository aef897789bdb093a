#include "codegen/codegen.h"

namespace velk {

// Without a mangled Scoping every name prints as the tree holds it. These two functions are the
// only place that will consult one.
std::string_view Codegen::printed_name_of_binding(const BindingIdentifier& id) const {
  return id.name;
}

std::string_view Codegen::printed_name_of_reference(const IdentifierReference& id) const {
  return id.name;
}

void Codegen::print_binding_identifier(const BindingIdentifier& id) {
  std::string_view name = printed_name_of_binding(id);
  print_space_before_identifier();
  // In TypeScript the span of an annotated binding runs to the end of its annotation (`x: T`);
  // the map's name is the identifier alone.
  Span span = id.span;
  const std::string_view source_name = id.name;
  if (span.end - span.start > source_name.size() && span.end <= source_text_.size() &&
      source_text_.substr(span.start, source_name.size()) == source_name) {
    span.end = span.start + static_cast<std::uint32_t>(source_name.size());
  }
  add_source_mapping_for_name(span, name);
  print_str(name);
}

void Codegen::print_identifier_reference(const IdentifierReference& id) {
  std::string_view name = printed_name_of_reference(id);
  // An identifier `let` opening a statement or a for head would be read as a declaration.
  const bool wrap =
      name == "let" && (code_.len() == start_of_stmt_ || code_.len() == start_of_for_head_);
  if (wrap) {
    print_byte('(');
  } else {
    print_space_before_identifier();
  }
  add_source_mapping_for_name(id.span, name);
  print_str(name);
  if (wrap) print_byte(')');
}

void Codegen::print_identifier_name(Span span, std::string_view name) {
  print_space_before_identifier();
  add_source_mapping_for_name(span, name);
  print_str(name);
}

void Codegen::print_private_identifier(const PrivateIdentifier& id) {
  print_byte('#');
  add_source_mapping_for_name(id.span, id.name);
  print_str(id.name);
}

}  // namespace velk
