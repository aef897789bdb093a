// The TypeScript type grammar and JSX are not built yet. Until they are, these entry points treat
// the syntax that would start them as unexpected, so that such a source gets one clear error
// instead of a wrong tree. JavaScript sources without JSX never reach them.

#include "parser/parser.h"

namespace velk {

TSType parse_type(ParserState& p) {
  p.report_unexpected();
  return placeholder_ts_type(p.arena());
}

TSType parse_return_type(ParserState& p) { return parse_type(p); }

TSTypeParameterDeclaration* parse_type_parameters(ParserState& p) {
  if (p.is_typescript && p.at(TokenKind::LAngle)) p.report_unexpected();
  return nullptr;
}

TSTypeParameterInstantiation* try_parse_type_arguments(ParserState& p) {
  p.report_unexpected();
  TSTypeParameterInstantiation* empty = p.arena().make<TSTypeParameterInstantiation>();
  empty->params = ArenaVector<TSType>(p.arena());
  return empty;
}

Expression parse_jsx_element(ParserState& p, std::uint32_t) {
  p.report_unexpected();
  return placeholder_expression(p.arena());
}

Expression parse_jsx_fragment(ParserState& p, std::uint32_t) {
  p.report_unexpected();
  return placeholder_expression(p.arena());
}

}  // namespace velk
