#pragma once

// Parsing the pattern of a regular-expression literal of the syntax tree on demand. It lives with
// the tree, which builds on the pattern parser (a literal holds a pattern tree), not the other way
// round.

#include "allocator/allocator.h"
#include "ast/generated/ast.h"
#include "regular_expression/parser.h"

namespace velk::regex {

// The literal's pattern with its flags written back as letters; spans are source offsets of the
// literal (pattern at its start + 1, flags after the closing slash).
inline RegexParseResult parse_regexp_literal_pattern(const RegExpLiteral& literal,
                                                     Allocator& arena) {
  return parse_regexp_literal_pattern(literal.pattern.view(), literal.flags, literal.span.start,
                                      arena);
}

}  // namespace velk::regex
