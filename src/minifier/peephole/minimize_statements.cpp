#include "minifier/peephole/peephole.h"

namespace velk {

void minimize_statements(ArenaVector<Statement>& statements, PeepholeState& state) {
  (void)statements;
  (void)state;
}

}  // namespace velk
