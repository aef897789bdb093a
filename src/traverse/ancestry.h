#pragma once

// The ancestry of the node a walk is at: for every record on the path from the program down, the
// field the walk descended through and the record that owns it.

#include <cstddef>
#include <cstdint>
#include <span>

#include "data_structures/stack.h"
#include "traverse/generated/ancestor_tags.h"

namespace velk {

struct AncestryEntry {
  AncestorTag tag = AncestorTag::None;
  void* parent = nullptr;  // the record that owns the field `tag` names
};
static_assert(sizeof(AncestryEntry) == 16);

// The fields that questions about the code around a node walk up to: function bodies and
// parameter lists, arrow bodies, the cases of a `switch`, the object of a `for-in` or `for-of`.
constexpr bool is_ancestry_landmark(AncestorTag tag) {
  switch (tag) {
    case AncestorTag::FunctionBody:
    case AncestorTag::FunctionParams:
    case AncestorTag::ArrowFunctionExpressionBody:
    case AncestorTag::ArrowFunctionExpressionParams:
    case AncestorTag::FormalParametersItems:
    case AncestorTag::FormalParametersRest:
    case AncestorTag::SwitchStatementCases:
    case AncestorTag::ForInStatementRight:
    case AncestorTag::ForOfStatementRight:
      return true;
    default:
      return false;
  }
}

// Never empty: entry 0 is a sentinel {None, null} written at creation. Walkers pop exactly what
// they push, so between two walks only the sentinel is left.
//
// The entries of landmark fields are also indexed on a stack of their own, so that a question
// asked at every node of a chain of 100,000 links (one entry each) finds the function around it
// without passing every link. The walkers push constant tags, so the landmark test folds away.
class AncestryStack {
 public:
  static constexpr std::size_t kInitialCapacity = 64;

  static AncestryStack create() { return AncestryStack(); }
  AncestryStack(AncestryStack&&) = delete;

  void push(AncestorTag tag, void* parent) {
    stack_.push(AncestryEntry{tag, parent});
    if (is_ancestry_landmark(tag)) landmarks_.push(top_index());
  }
  // Moves the top entry on to the next field of the same record.
  void retag(AncestorTag tag) {
    stack_.last_mut().tag = tag;
    const bool indexed = landmarks_.last() == top_index();
    if (is_ancestry_landmark(tag)) {
      if (!indexed) landmarks_.push(top_index());
    } else if (indexed) {
      landmarks_.pop();
    }
  }
  void pop() {
    if (landmarks_.last() == top_index()) landmarks_.pop();
    stack_.pop();
  }

  // The field the current node sits in.
  const AncestryEntry& parent() const { return stack_.last(); }
  // Entries 1 to the top, innermost last; empty when only the sentinel is there.
  std::span<const AncestryEntry> ancestors() const {
    return std::span<const AncestryEntry>(stack_.begin() + 1, stack_.end());
  }
  bool only_sentinel() const { return stack_.is_exhausted(); }
  std::size_t capacity() const { return stack_.capacity(); }

  // The landmark entries, innermost last; `visit(entry)` returns true to stop.
  template <class Visit>
  void landmarks_inward_out(Visit&& visit) const {
    for (std::size_t i = landmarks_.size(); i-- > 1;) {
      if (visit(stack_[landmarks_[i]])) return;
    }
  }
  // The same, outermost first.
  template <class Visit>
  void landmarks_outward_in(Visit&& visit) const {
    for (std::size_t i = 1; i < landmarks_.size(); ++i) {
      if (visit(stack_[landmarks_[i]])) return;
    }
  }

 private:
  AncestryStack() : stack_(AncestryEntry{}, kInitialCapacity), landmarks_(0, 16) {}

  std::uint32_t top_index() const { return static_cast<std::uint32_t>(stack_.size() - 1); }

  NonEmptyStack<AncestryEntry> stack_;
  // Indices into `stack_` of its landmark entries; the bottom 0 is the sentinel's.
  NonEmptyStack<std::uint32_t> landmarks_;
};

}  // namespace velk
