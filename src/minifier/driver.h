#pragma once

// The minifier driver: what runs between the parser and the code generator.

#include <cstdint>

#include "allocator/allocator.h"
#include "minifier/settings.h"

namespace velk {

struct Program;

struct MinifierOutput {
  // The mangled scope tables and the per-class private-member renames join this record with the
  // mangler; without it the code generator prints the names the tree holds.
  std::uint8_t pass_count = 0;
};

// Runs what the settings enable on `program`, in place, inside `arena`. Neither the compressor nor
// the mangler is part of this build, so the program reaches the code generator exactly as the
// parser built it, whatever the settings ask for. Never fails.
MinifierOutput run_minifier(const MinifierSettings& settings, Allocator& arena, Program& program);

}  // namespace velk
