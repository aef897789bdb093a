#pragma once

// Checks of a tree's shape that rewrites must keep, for debug builds and tests.

#include <string>

#include "ast/ast.h"

namespace velk {

// Ends the process when some record is reachable from two places (a rewrite copied a pointer
// instead of moving the child out of its slot).
void audit_tree(const Program& program);

// Every record in visiting order, one name per line: what a complete walk must meet.
std::string dump_tree(const Program& program);

}  // namespace velk
