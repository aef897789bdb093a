#pragma once

// The options object of a minify call as the caller wrote it. Every field is optional (absent
// when the key is missing or undefined) unless noted; the values are copied out of JavaScript, so
// a record lives on after the JavaScript values are gone. Turning these into settings, with the
// defaults and the checks of values of the right kind, happens in `minifier_options_from`.

#include <cstdint>
#include <optional>
#include <variant>

#include "allocator/heap.h"

namespace velk {

// `function` and `class` are both required once the record is given.
struct CompressOptionsKeepNames {
  bool function_names = false;
  bool class_names = false;
};

struct MangleOptionsKeepNames {
  bool function_names = false;
  bool class_names = false;
};

using BoolOrString = std::variant<bool, String>;
// One target text, or a list of entries.
using TargetOption = std::variant<String, Vec<String>>;

struct TreeShakeOptions {
  std::optional<bool> annotations;
  std::optional<Vec<String>> manual_pure_functions;
  std::optional<BoolOrString> property_read_side_effects;
  std::optional<bool> unknown_global_side_effects;
};

struct CompressOptions {
  std::optional<TargetOption> target;
  std::optional<bool> drop_console;
  std::optional<bool> drop_debugger;
  std::optional<BoolOrString> unused;
  std::optional<CompressOptionsKeepNames> keep_names;
  std::optional<bool> join_vars;
  std::optional<bool> sequences;
  std::optional<Vec<String>> drop_labels;
  std::optional<std::uint8_t> max_iterations;
  std::optional<TreeShakeOptions> treeshake;
};

struct MangleOptions {
  std::optional<bool> toplevel;
  std::optional<std::variant<bool, MangleOptionsKeepNames>> keep_names;
  std::optional<bool> debug;
};

struct CodegenOptions {
  std::optional<bool> remove_whitespace;
};

struct MinifyOptions {
  std::optional<bool> module;
  std::optional<std::variant<bool, CompressOptions>> compress;
  std::optional<std::variant<bool, MangleOptions>> mangle;
  std::optional<std::variant<bool, CodegenOptions>> codegen;
  std::optional<bool> sourcemap;
};

}  // namespace velk
