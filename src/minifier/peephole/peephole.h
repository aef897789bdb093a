#pragma once

// The peephole pass of the fixed-point loop and its hooks. The folds join it one rule family at a
// time; without them a pass changes nothing, so the loop stops after the first one.

#include <cstdint>
#include <optional>

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// What a pass does with a statement list once its statements are walked.
void minimize_statements(ArenaVector<Statement>& statements, PeepholeState& state);

struct PeepholePass {
  std::optional<std::uint8_t> max_iterations;
  // The outcome of the running pass (copied from the state at its end).
  bool changed = false;
  // Index of the running pass, from 0.
  std::uint8_t iteration = 0;

  void exit_statements(ArenaVector<Statement>& statements, PeepholeState& state) {
    minimize_statements(statements, state);
  }
};

}  // namespace velk
