#pragma once

// JSX elements and fragments. The expression parser steps over `<` and calls
// `parse_jsx_element` or `parse_jsx_fragment` (parser/parser.h); the productions here read the
// rest and drive the lexer's JSX readings: after a `>` or `}` that stands among children the
// next token is JSX text or the `<` or `{` that ends it, and the one token after `=` in an
// attribute is read as an attribute value.

#include <cstdint>
#include <optional>

#include "ast/ast.h"
#include "parser/parser_state.h"

namespace velk {

// `in_jsx_child`: the construct stands among JSX children, so the token after its closing `>` is
// read as a child token.
JSXElement* parse_jsx_element(ParserState& p, std::uint32_t start, bool in_jsx_child);
JSXFragment* parse_jsx_fragment(ParserState& p, std::uint32_t start, bool in_jsx_child);
// The next child, or nothing when the children end (at the parent's `</` or after an error).
std::optional<JSXChild> parse_jsx_child(ParserState& p);
JSXElementName parse_jsx_element_name(ParserState& p);
JSXIdentifier parse_jsx_identifier(ParserState& p);
// `{` (at `start`) has been stepped over.
JSXExpressionContainer* parse_jsx_expression_container(ParserState& p, std::uint32_t start,
                                                       bool in_jsx_child);

}  // namespace velk
