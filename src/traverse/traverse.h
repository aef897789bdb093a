#pragma once

// Tree traversal for the compressor's passes: the generated rewriting walk with its ancestry and
// current-scope bookkeeping.
//
// A pass is a plain object whose member functions are its hooks (the set `TraverseHooks` names);
// the walk calls those it defines, directly. A walk state is any object with an `ancestry`
// (`AncestryStack`) and a `scoping` (`TraverseScoping`); the compressor's is `PeepholeState`.

#include "ast/ast.h"
#include "semantic/scoping.h"
#include "traverse/ancestry.h"
#include "traverse/generated/walk.h"

namespace velk {

// The hooks a pass may define, each taking the node and then the walk state, returning nothing:
//   enter_X(R& node, State&) / exit_X(R& node, State&)      for a record R (snake-case name X);
//   enter_X(E* slot, State&) / exit_X(E* slot, State&)      for a node enumeration E, with the
//                                                           slot, so the hook can replace the node;
//   exit_statements(ArenaVector<Statement>&, State&)        after each statement list;
//   enter_node(std::string_view record, void* node, State&) before every record.
// An enter hook of an enumeration runs before the tag is read, so a replacement is what gets
// walked; a node an exit hook puts in place is not walked in that pass.
struct TraverseHooks {};

// The entry of every pass: walks the whole program.
template <class Pass, class State>
void walk_program(Pass& pass, Program& program, State& state) {
  Walker<Pass, State> walker(pass, state);
  walker.walk_program(program);
}

// Walks one statement slot; the compress loop walks the program level itself.
template <class Pass, class State>
void walk_statement(Pass& pass, Statement* slot, State& state) {
  Walker<Pass, State> walker(pass, state);
  walker.walk_statement(slot);
}

}  // namespace velk
