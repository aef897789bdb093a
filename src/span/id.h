/*
 * Gives each kind of table entry its own 32-bit id type and pairs it with a vector that hands out
 * and accepts only that type. An id is created from the vector's current size on push and later
 * turned back into a position, with a bounds assertion, on access. Node, scope, symbol and
 * reference ids can be absent; class ids cannot.
 */
#pragma once

#include <cstdint>
#include <utility>

#include "allocator/fatal.h"
#include "allocator/heap.h"

namespace velk {

// A 32-bit index stored as its bitwise complement, so that a stored 0 means "no id" and an
// optional id costs nothing extra. The largest index is 2^32 - 2.
template <class Tag>
class ComplementedId {
 public:
  // Index 0xFFFFFFFF would be stored as 0 and read as absent, so it is excluded. Index 0 is stored
  // as 0xFFFFFFFF and this largest index as 1.
  static constexpr std::uint32_t kMaxIndex = 0xFFFFFFFEu;

  constexpr ComplementedId() = default;  // the absent id
  static ComplementedId from_index(std::uint64_t index) {
    VELK_ASSERT(index <= kMaxIndex, "assertion failed: idx <= Self::MAX");
    return ComplementedId(~static_cast<std::uint32_t>(index));
  }
  // Takes the stored form, not an index, and checks nothing: 0 gives the absent id and 5 gives
  // index 0xFFFFFFFA. It reverses raw().
  static constexpr ComplementedId from_raw(std::uint32_t stored) { return ComplementedId(stored); }
  static constexpr ComplementedId none() { return ComplementedId(); }

  // The absent id yields 0xFFFFFFFF here, so test is_some() before using the result as a position.
  constexpr std::uint32_t index() const { return ~stored_; }
  constexpr std::uint32_t raw() const { return stored_; }
  constexpr bool is_some() const { return stored_ != 0; }
  constexpr bool is_none() const { return stored_ == 0; }
  constexpr explicit operator bool() const { return stored_ != 0; }
  friend constexpr bool operator==(ComplementedId a, ComplementedId b) = default;
  // Complementing reverses the order of the stored values, so the indices are compared instead.
  // The absent id therefore sorts after every present one.
  friend constexpr bool operator<(ComplementedId a, ComplementedId b) {
    return a.index() < b.index();
  }
  template <class H>
  friend H AbslHashValue(H h, ComplementedId id) {
    return H::combine(std::move(h), id.stored_);
  }

 private:
  constexpr explicit ComplementedId(std::uint32_t stored) : stored_(stored) {}
  std::uint32_t stored_ = 0;
};

// Empty types that only keep the ids apart: passing a ScopeId where a SymbolId is expected does
// not compile.
struct NodeIdTag {};
struct ScopeIdTag {};
struct SymbolIdTag {};
struct ReferenceIdTag {};

using NodeId = ComplementedId<NodeIdTag>;
using ScopeId = ComplementedId<ScopeIdTag>;
using SymbolId = ComplementedId<SymbolIdTag>;
using ReferenceId = ComplementedId<ReferenceIdTag>;
static_assert(sizeof(NodeId) == 4);

// A plain index of a class in the class table: index i is stored as i.
class ClassId {
 public:
  // There is no absent value here: a default ClassId equals the id of index 0.
  constexpr ClassId() = default;
  static ClassId from_index(std::uint64_t index) {
    VELK_ASSERT(index < 0xFFFFFFFFull, "index_vec index overflow");
    return ClassId(static_cast<std::uint32_t>(index));
  }
  constexpr std::uint32_t index() const { return value_; }
  friend constexpr bool operator==(ClassId a, ClassId b) = default;
  template <class H>
  friend H AbslHashValue(H h, ClassId id) {
    return H::combine(std::move(h), id.value_);
  }

 private:
  constexpr explicit ClassId(std::uint32_t value) : value_(value) {}
  std::uint32_t value_ = 0;
};

// A heap vector indexed by one kind of id.
template <class Id, class T>
class IndexVector {
 public:
  Id push(T element) {
    // The id is made before the append, so an index beyond the id's range trips the assertion
    // while the vector is still unchanged.
    Id id = Id::from_index(items_.size());
    items_.push_back(std::move(element));
    return id;
  }
  T& operator[](Id id) {
    VELK_ASSERT(id.index() < items_.size(), "index out of bounds");
    return items_[id.index()];
  }
  const T& operator[](Id id) const {
    VELK_ASSERT(id.index() < items_.size(), "index out of bounds");
    return items_[id.index()];
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void reserve(std::size_t n) { items_.reserve(n); }
  // Ids handed out earlier are not invalidated: after a clear they fail the bounds assertion until
  // new elements take their positions, and then name those.
  void clear() { items_.clear(); }
  void resize(std::size_t n, const T& value) { items_.resize(n, value); }
  // The id the next push will return, as long as nothing else changes the size first.
  Id next_id() const { return Id::from_index(items_.size()); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  Vec<T>& raw() { return items_; }
  const Vec<T>& raw() const { return items_; }

  // Calls f(id, element) for each element in index order.
  template <class F>
  void for_each(F&& f) const {
    for (std::size_t i = 0; i < items_.size(); ++i) f(Id::from_index(i), items_[i]);
  }

 private:
  Vec<T> items_;
};

}  // namespace velk
