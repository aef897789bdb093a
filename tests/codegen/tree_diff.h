#pragma once

// Where two programs differ: the smallest node pairs that structural equality tells apart, each
// either recognised as a reshape the printer makes on purpose (the printed text means the same
// but reads back as another tree) or left unexplained.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"

namespace velk::testing {

enum class Reshape : std::uint8_t {
  // Nothing explains the difference.
  Unexplained,
  // An infinite or NaN number literal printed as `1/0`, `-1/0` or `0/0`, which reads back as a
  // division: the names Infinity and NaN may be shadowed.
  NumberAsQuotient,
  // A chain of one logical operator printed without the parentheses of a right-nested operand:
  // `a || (b || c)` reads back as `(a || b) || c`, with the same operands in the same order.
  LogicalRegroup,
  // A string literal printed in backticks, reading back as a template literal with the same text.
  StringAsTemplate,
  // A property whose value is the identifier its key names, printed in the other of its two forms
  // (`{a: a}` and `{a}`, in object literals and in binding and assignment patterns). Never taken
  // for an object literal's `__proto__`, where the two forms mean different things.
  ShorthandProperty,
  // A property key too large for a double (`1e400`) printed as the name it stands for,
  // `Infinity`, which reads back as an identifier key.
  InfiniteKeyAsName,
};

std::string_view reshape_name(Reshape reshape);

struct NodeRef {
  std::string_view kind;  // "(none)" when one side has no node where the other has one
  Span span;
};

struct TreeDifference {
  Reshape reshape = Reshape::Unexplained;
  NodeRef first;
  NodeRef second;
};

// The smallest differing node pairs of `first` and `second`, in source order of `first`. Empty
// when the programs are structurally equal.
std::vector<TreeDifference> tree_differences(const Program& first, const Program& second);

// One line about `difference`: its class, the node kinds, and up to ~100 bytes of each program's
// text at the nodes.
std::string describe(const TreeDifference& difference, const Program& first, const Program& second);

}  // namespace velk::testing
