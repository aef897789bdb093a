// JSX is not built yet. Until it is, these entry points treat the syntax that would start it as
// unexpected, so that such a source gets one clear error instead of a wrong tree. JavaScript
// sources without JSX never reach them.

#include "parser/parser.h"

namespace velk {

Expression parse_jsx_element(ParserState& p, std::uint32_t) {
  p.report_unexpected();
  return placeholder_expression(p.arena());
}

Expression parse_jsx_fragment(ParserState& p, std::uint32_t) {
  p.report_unexpected();
  return placeholder_expression(p.arena());
}

}  // namespace velk
