#pragma once

// A compact text form of a pattern tree, so that tests can state a whole tree in one line.
//
//   'a'            Symbol character (printable ASCII)     U+D83D   any other Symbol character
//   Octal2(39)     any other character kind, with its value
//   .  ^  $  \b  \B  \d ...                              as written
//   'a'{0,inf}?    quantifier {min,max}, lazy when followed by ?
//   (?= x)  (?<! x)                                      lookarounds
//   ( x)  (<name> x)  (?: x)  (?i-m: x)                  groups
//   \1  \k<name>   references
//   [U x y]  [^I x y]  [S x y]                           class kind Union/Intersection/Subtraction,
//                                                        a trailing * when the class has strings
//   'a'-'z'        range;  \q{'a' 'b'|}  class strings;  \p{name=value}  \P{name}  (* for strings)
// Alternatives are joined by " | ", terms by " ".

#include <string>

#include "regular_expression/ast.h"

namespace velk::regex::testing {

std::string dump(const RegexPattern& pattern);
std::string dump(const Disjunction& disjunction);

}  // namespace velk::regex::testing
