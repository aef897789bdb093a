#pragma once

#include <cstdint>

namespace velk {

// How deeply the parser lets syntax nest (parentheses, brackets, blocks, functions, types, JSX).
// Chains that every stage reads in a loop (a + b + c, a.b.c(), a = b = c, a ? b : c ? d : e,
// else if) take one level whatever their length.
// Every later stage (semantic walk, passes, printer, copy, equality) may recurse per nesting level,
// so this one bound keeps them all within the native stack, also in a Worker thread. Deeper input
// is reported by the parser as an error instead of crashing the process.
inline constexpr std::uint32_t kMaxNestingDepth = 1000;

}  // namespace velk
