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

}  // namespace velk
