#pragma once

// The context of one compress run: every walker and hook of the normalize and peephole passes
// receives it.

#include <utility>

#include "allocator/allocator.h"
#include "minifier/settings.h"
#include "semantic/scoping.h"
#include "span/source_type.h"
#include "traverse/ancestry.h"

namespace velk {

struct PeepholeState {
  PeepholeState(CompressSettings settings, SourceType program_source_type, Scoping&& tables,
                Allocator& arena)
      : options(std::move(settings)),
        source_type(program_source_type),
        scoping(TraverseScoping::create(std::move(tables))),
        allocator(&arena) {}
  PeepholeState(const PeepholeState&) = delete;
  PeepholeState& operator=(const PeepholeState&) = delete;

  // The run's own copy of the settings.
  CompressSettings options;
  // Set by every rewrite that may enable another; the loop runs another pass only then. The
  // per-run tables of the folds (values of pure functions, constants of symbols, private names
  // per class) join this record with the folds that fill them.
  bool changed = false;
  SourceType source_type;
  TraverseScoping scoping;
  AncestryStack ancestry = AncestryStack::create();
  // The call's arena: new nodes and texts go here.
  Allocator* allocator;
};

}  // namespace velk
