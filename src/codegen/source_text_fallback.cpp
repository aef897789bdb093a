// TypeScript and JSX until their printers exist: a node prints as its source text, which is what
// the source wrote. The printers that replace these take over the same member functions.

#include "allocator/fatal.h"
#include "codegen/codegen.h"

namespace velk {

// ---- TypeScript and JSX hooks -------------------------------------------------------------------
// Their own printers slot in here; until then a node prints as its source text, which is what
// the source wrote.

void Codegen::print_source_text(Span span) {
  if (span.is_empty() || span.end > source_text_.size()) return;
  print_space_before_identifier();
  add_source_mapping(span);
  print_str(source_text_.substr(span.start, span.end - span.start));
}

void Codegen::print_type_annotation(const TSTypeAnnotation& annotation, PrintContext ctx) {
  print_ts_type(annotation.type_annotation, ctx);
}

void Codegen::print_ts_type_name(const TSTypeName& name) {
  switch (name.tag) {
    case TSTypeName::Kind::IdentifierReference:
      print_identifier_reference(*name.as_identifier_reference());
      return;
    case TSTypeName::Kind::QualifiedName: {
      const TSQualifiedName* qualified = name.as_qualified_name();
      print_ts_type_name(qualified->left);
      print_byte('.');
      print_identifier_name(qualified->right.span, qualified->right.name);
      return;
    }
    case TSTypeName::Kind::ThisExpression:
      print_space_before_identifier();
      add_source_mapping(name.as_this_expression()->span);
      print_str("this");
      return;
  }
  fatal_error("type name tag that cannot occur");
}

}  // namespace velk
