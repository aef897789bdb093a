#pragma once

// Where in the source an operator or a call's `(` was written. The tree keeps only the spans of
// operands, and the map wants each printed operator at its own token: the token is found in the
// gap between the operands, scanning white space, comments and closing parentheses. Each scan is
// bounded (kMaxGapScan bytes) and answers "not found" whenever the text there is not exactly the
// expected token, so a node built from other nodes' spans never maps to a wrong place.

#include <cstdint>
#include <string_view>

#include "span/span.h"

namespace velk {

inline constexpr std::uint32_t kNoSourceOffset = 0xFFFFFFFFu;
// Longest run of white space and comments a scan crosses.
inline constexpr std::uint32_t kMaxGapScan = 1024;

// The offset of the operator token `text` that joins `left` and `right` inside `whole`, or
// kNoSourceOffset. With `left` where it was written the token is looked for after it; when
// `left` came from elsewhere (an inlined value), just before `right` on the same line. A printed
// `==` or `!=` also finds the `===` or `!==` it was loosened from.
std::uint32_t find_operator_token(std::string_view source, Span whole, Span left, Span right,
                                  std::string_view text);

// The offset of the `(` that opens the arguments of a call whose callee (or type arguments) ends
// at `from`, before `limit`; kNoSourceOffset when the next token there is not that `(`.
std::uint32_t find_call_paren(std::string_view source, std::uint32_t from, std::uint32_t limit);

// Whether the source holds the keyword `new` at `offset`.
bool is_new_keyword_at(std::string_view source, std::uint32_t offset);

}  // namespace velk
