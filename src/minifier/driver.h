#pragma once

// The minifier driver: what runs between the parser and the code generator. With compression on
// it builds the scope tables, runs the normalize pass once and then peephole passes until one
// changes nothing or the pass limit is reached.

#include <cstdint>
#include <optional>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "mangler/private_names.h"
#include "minifier/settings.h"
#include "semantic/scoping.h"
#include "span/id.h"

namespace velk {

struct Program;
struct PeepholePass;
struct PeepholeState;

struct MinifierOutput {
  // The tables whose symbol names the code generator prints: present only when the mangler ran;
  // otherwise the tree's own names are printed.
  std::optional<Scoping> scoping;
  // The mangler's new names of private class members, one map per class.
  PrivateNameMaps private_names;
  // 0-based index of the last peephole pass that ran; 0 when compression is off.
  std::uint8_t pass_count = 0;
};

// Runs what the settings enable on `program`, in place; new nodes go into `arena`. Never fails.
MinifierOutput run_minifier(const MinifierSettings& settings, Allocator& arena, Program& program);

// The compress run over tables built for `program`: returns the index of the last pass.
std::uint8_t run_compress_loop(Allocator& arena, Program& program, Scoping&& scoping,
                               CompressSettings&& settings);

// Without `maxIterations` the loop stops after the pass with this index (12 passes).
inline constexpr std::uint8_t kDefaultLastPass = 11;

// Whether the loop runs another pass after the one `pass` describes: only after a pass that
// changed something, and not beyond `max_iterations` + 1 passes.
bool another_pass_follows(const PeepholePass& pass);

// The end of a pass: records whether it changed the tree, and after one that did, removes the
// references it dropped from the tables and chooses the functions the next pass walks. Returns
// whether the pass changed the tree.
bool finish_pass(PeepholePass& pass, bool changed, const Program& program, PeepholeState& state);

// Removes from the symbols' lists every resolved reference the program no longer holds, and notes
// the symbols whose references or declarations went.
void remove_stale_references(const PeepholePass& pass, const Program& program,
                             PeepholeState& state);

// Every id in every symbol's resolved-reference list.
FlatHashSet<ReferenceId> collect_resolved_reference_ids(const Scoping& scoping);

}  // namespace velk
