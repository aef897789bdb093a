#pragma once

// The names the mangler hands out: short names drawn from a counter, debug names, and the words
// no generated name may be.

#include <cstdint>
#include <string_view>

namespace velk {

// A name of at most `Capacity` bytes held inline, so that a name list costs no text allocations.
template <std::uint8_t Capacity>
struct InlineName {
  char bytes[Capacity] = {};
  std::uint8_t length = 0;

  std::string_view view() const { return std::string_view(bytes, length); }
  void push(char c) { bytes[length++] = c; }
};

using ShortName = InlineName<7>;
using DebugName = InlineName<15>;

// The bijective numbering of names: counters 0 to 53 give the one-character names, 54 to 3509 the
// two-character ones, and so on; the characters come in order of how often they appear in
// typical minified code, so that the output compresses well.
ShortName encode_mangled_name(std::uint32_t n);

// "slot_" and the counter in decimal.
DebugName encode_debug_name(std::uint32_t n);

// The 46 words that cannot name a binding in every kind of code: the reserved words, the
// strict-mode words, `await`, `let`, `static` and `yield`.
bool is_reserved_word(std::string_view text);

// Reserved words and the global names a binding must never take: `NaN`, `Infinity` and
// `undefined` would shadow the global values that printed code may use, and `arguments` and
// `eval` cannot be bound in strict code.
bool is_never_generated(std::string_view text);

}  // namespace velk
