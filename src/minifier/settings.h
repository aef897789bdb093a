#pragma once

// The resolved options of one minify call, with every default filled in. The binding fills these
// records from the caller's options; the driver and its passes only read them.

#include <cstdint>
#include <optional>

#include "allocator/heap.h"
#include "compat/engine_targets.h"

namespace velk {

enum class UnusedMode : std::uint8_t { Remove = 0, KeepAssign = 1, Keep = 2 };

enum class PropertyReadSideEffects : std::uint8_t { None = 0, All = 1 };

struct TreeShakeSettings {
  Vec<String> manual_pure_functions;
  bool annotations = true;
  PropertyReadSideEffects property_read_side_effects = PropertyReadSideEffects::All;
  bool unknown_global_side_effects = true;

  friend bool operator==(const TreeShakeSettings&, const TreeShakeSettings&) = default;
};

struct CompressSettings {
  TreeShakeSettings treeshake;
  // Empty when no `target` was given: no engine and no ES edition are asked for.
  EngineTargets target;
  FlatHashSet<String> drop_labels;
  bool keep_function_names = false;
  bool keep_class_names = false;
  std::optional<std::uint8_t> max_iterations;
  bool drop_debugger = true;
  bool drop_console = false;
  bool join_vars = true;
  bool sequences = true;
  UnusedMode unused = UnusedMode::Remove;
  // For tests only (no option reaches it): every pass walks every function, to compare with the
  // passes that leave out what cannot change. The variable VELK_WALK_EVERY_FUNCTION sets it too.
  bool walk_every_function = false;

  static CompressSettings defaults() { return CompressSettings(); }

  friend bool operator==(const CompressSettings&, const CompressSettings&) = default;
};

struct MangleSettings {
  bool top_level = false;
  bool keep_function_names = false;
  bool keep_class_names = false;
  bool debug = false;

  friend bool operator==(const MangleSettings&, const MangleSettings&) = default;
};

struct MinifierSettings {
  // Absent: compression is off.
  std::optional<CompressSettings> compress;
  // Absent: mangling is off.
  std::optional<MangleSettings> mangle;
};

}  // namespace velk
