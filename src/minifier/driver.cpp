#include "minifier/driver.h"

namespace velk {

MinifierOutput run_minifier(const MinifierSettings& settings, Allocator& arena, Program& program) {
  (void)settings;
  (void)arena;
  (void)program;
  return MinifierOutput{};
}

}  // namespace velk
