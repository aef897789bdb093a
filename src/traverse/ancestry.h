#pragma once

// The ancestry of the node a walk is at: for every record on the path from the program down, the
// field the walk descended through and the record that owns it.

#include <cstddef>
#include <span>

#include "data_structures/stack.h"
#include "traverse/generated/ancestor_tags.h"

namespace velk {

struct AncestryEntry {
  AncestorTag tag = AncestorTag::None;
  void* parent = nullptr;  // the record that owns the field `tag` names
};
static_assert(sizeof(AncestryEntry) == 16);

// Never empty: entry 0 is a sentinel {None, null} written at creation. Walkers pop exactly what
// they push, so between two walks only the sentinel is left.
class AncestryStack {
 public:
  static constexpr std::size_t kInitialCapacity = 64;

  static AncestryStack create() { return AncestryStack(); }
  AncestryStack(AncestryStack&&) = delete;

  void push(AncestorTag tag, void* parent) { stack_.push(AncestryEntry{tag, parent}); }
  // Moves the top entry on to the next field of the same record.
  void retag(AncestorTag tag) { stack_.last_mut().tag = tag; }
  void pop() { stack_.pop(); }

  // The field the current node sits in.
  const AncestryEntry& parent() const { return stack_.last(); }
  // Entries 1 to the top, innermost last; empty when only the sentinel is there.
  std::span<const AncestryEntry> ancestors() const {
    return std::span<const AncestryEntry>(stack_.begin() + 1, stack_.end());
  }
  bool only_sentinel() const { return stack_.is_exhausted(); }
  std::size_t capacity() const { return stack_.capacity(); }

 private:
  AncestryStack() : stack_(AncestryEntry{}, kInitialCapacity) {}

  NonEmptyStack<AncestryEntry> stack_;
};

}  // namespace velk
