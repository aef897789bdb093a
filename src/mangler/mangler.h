#pragma once

// The mangler: gives the symbols of each scope short names by slot, the most referenced slots the
// shortest names, and new names to private class members.
//
//   Mangler mangler = Mangler::create();
//   mangler.top_level = true;
//   PrivateNameMaps maps = std::move(mangler).build(semantic, program);
//
// It never touches the tree: the new names replace the symbol names of the Scoping, under which
// the code generator then prints every binding and resolved reference.

#include <cstdint>
#include <optional>

#include "allocator/allocator.h"
#include "ast/ast.h"
#include "mangler/private_names.h"
#include "semantic/semantic.h"

namespace velk {

class Mangler {
 public:
  static Mangler create() { return Mangler(); }

  // Bindings of the root scope get new names too, except those of `export` declarations.
  bool top_level = false;
  // Symbols whose names a function's or class's `name` property would show keep them.
  bool keep_function_names = false;
  bool keep_class_names = false;
  // Names are "slot_" and a counter instead of short names, to read mangled output.
  bool debug = false;

  // `semantic` must come from a build with per-scope child lists, of `program`, that recorded
  // the reference parents when a keep-names setting is on (as `mangle_program`'s does). Leaves
  // every symbol name alone when the program contains a direct `eval`; the private-name maps are
  // built all the same.
  PrivateNameMaps build(SemanticResult& semantic, const Program& program) &&;

 private:
  Mangler() = default;

  // Every working vector of one build; released when the build returns.
  Allocator arena_;
};

struct MangleOutput {
  // The tables of the mangled program: install `semantic.scoping` in the code generator.
  SemanticResult semantic;
  PrivateNameMaps private_names;
};

// The mangler's whole run for a driver: builds the semantic tables of `program` (with per-scope
// child lists, sized from `preset` when an earlier build of the same program gave its counts) and
// mangles them.
MangleOutput mangle_program(Mangler mangler, const Program& program,
                            std::optional<NodeCounter> preset = std::nullopt);

}  // namespace velk
