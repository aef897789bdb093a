#pragma once

// The language features whose support differs between engines. The compressor and the printer
// ask about a few of them by name before they emit newer syntax; the rest keep their place in the
// table by number.

#include <cstddef>
#include <cstdint>

namespace velk {

enum class EsFeature : std::uint8_t {
  Feature0 = 0,
  Feature1 = 1,
  Feature2 = 2,
  Feature3 = 3,
  TemplateLiterals = 4,
  Feature5 = 5,
  Feature6 = 6,
  Feature7 = 7,
  Feature8 = 8,
  Feature9 = 9,
  Feature10 = 10,
  // `{a}` for `{a: a}`, in object literals and destructuring.
  ShorthandProperties = 11,
  Feature12 = 12,
  Feature13 = 13,
  Feature14 = 14,
  Feature15 = 15,
  Feature16 = 16,
  Feature17 = 17,
  // `...x` in array literals and argument lists.
  Spread = 18,
  Feature19 = 19,
  Feature20 = 20,
  Feature21 = 21,
  Feature22 = 22,
  Feature23 = 23,
  ExponentiationOperator = 24,
  Feature25 = 25,
  Feature26 = 26,
  Feature27 = 27,
  Feature28 = 28,
  Feature29 = 29,
  Feature30 = 30,
  Feature31 = 31,
  Feature32 = 32,
  OptionalCatchBinding = 33,
  NullishCoalescingOperator = 34,
  OptionalChaining = 35,
  Feature36 = 36,
  Feature37 = 37,
  LogicalAssignmentOperators = 38,
  Feature39 = 39,
  Feature40 = 40,
  Feature41 = 41,
  Feature42 = 42,
  Feature43 = 43,
  Feature44 = 44,
  Feature45 = 45,
  Feature46 = 46,
  Feature47 = 47,
  Feature48 = 48,
  Feature49 = 49,
  Feature50 = 50,
};

inline constexpr std::size_t kEsFeatureCount = 51;

}  // namespace velk
