#pragma once

// Parsing of regular-expression flags and patterns into the tree of `regular_expression/ast.h`.
// The first error ends a parse and is its whole result; nothing is recovered.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "allocator/allocator.h"
#include "allocator/fatal.h"
#include "allocator/heap.h"
#include "diagnostics/diagnostic.h"
#include "regular_expression/ast.h"

namespace velk::regex {

// What a caller hands to `parse_regex_literal`. For a literal at offset s with a pattern of n
// bytes, `pattern_offset` is s + 1 and `flags_offset` is s + n + 2.
struct RegexParseRequest {
  Allocator* allocator = nullptr;  // receives the tree
  std::string_view pattern_text;   // between the slashes, UTF-8
  // The flag letters; absent means no flag check and no flags.
  std::optional<std::string_view> flags_text;
  std::uint32_t pattern_offset = 0;  // added to every span inside the pattern
  std::uint32_t flags_offset = 0;    // added to the spans of flag errors
};

struct RegexModes {
  bool unicode_mode = false;       // u or v
  bool unicode_sets_mode = false;  // v
};

// One unit of a text being parsed: a code point, or a UTF-16 code unit when the pattern is read
// without the u and v flags (the two halves of a surrogate pair share the byte range of their
// character).
struct PatternUnit {
  std::uint32_t start = 0;  // byte offset of the unit
  std::uint32_t end = 0;    // byte offset after it
  std::uint32_t value = 0;
};

// Either a value or the one diagnostic that stopped the parse.
template <class T>
class RegexResult {
 public:
  RegexResult(T value) : value_(std::move(value)) {}               // NOLINT
  RegexResult(VelkDiagnostic error) : error_(std::move(error)) {}  // NOLINT

  bool ok() const noexcept { return !error_.has_value(); }
  explicit operator bool() const noexcept { return ok(); }

  const T& value() const {
    VELK_ASSERT(ok(), "value of a failed regular-expression parse");
    return value_;
  }
  T& value() {
    VELK_ASSERT(ok(), "value of a failed regular-expression parse");
    return value_;
  }
  const VelkDiagnostic& error() const {
    VELK_ASSERT(!ok(), "error of a successful regular-expression parse");
    return *error_;
  }
  VelkDiagnostic take_error() {
    VELK_ASSERT(!ok(), "error of a successful regular-expression parse");
    VelkDiagnostic error = std::move(*error_);
    error_.reset();
    return error;
  }

 private:
  T value_{};
  std::optional<VelkDiagnostic> error_;
};

using RegexParseResult = RegexResult<RegexPattern>;

// Checks the flags and parses the pattern into the request's arena.
RegexParseResult parse_regex_literal(const RegexParseRequest& request);

// The pattern of a literal that starts at `literal_start`, with its flags written back as text,
// parsed into `arena`: what a later stage uses to parse a literal's pattern on demand.
RegexParseResult parse_regexp_literal_pattern(std::string_view pattern_text, RegExpFlags flags,
                                              std::uint32_t literal_start, Allocator& arena);

// Decodes UTF-8 into units; without `unicode` a character above U+FFFF becomes two surrogate
// units.
Vec<PatternUnit> read_pattern_units(std::string_view text, bool unicode);

// Checks the flag units of `flags_text` (d g i m s u v y, each once, not u with v).
RegexResult<RegexModes> parse_regex_flags(const Vec<PatternUnit>& units,
                                          std::string_view flags_text, std::uint32_t flags_offset);

}  // namespace velk::regex
