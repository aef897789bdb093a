#pragma once

// String methods on constant strings, with the language's answers. Texts are UTF-8 (valid, no
// lone surrogates); positions are counted in UTF-16 code units. An absent argument is
// `undefined`. Every result that cannot be written as UTF-8 (it would hold half of a surrogate
// pair), or that could depend on the engine (case mapping of characters whose mapping may differ
// between Unicode versions), is none: the caller leaves the call as written.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

// The language's ToIntegerOrInfinity: NaN is 0, values are truncated toward zero, the infinities
// stay.
double to_integer_or_infinity(double value);

// `text.charCodeAt(position)`: the code unit, or none when the position is out of range (the
// engine gives NaN).
std::optional<std::uint16_t> string_char_code_at(std::string_view text,
                                                 std::optional<double> position);
// `text.charAt(position)`: "" out of range; none for a surrogate code unit.
std::optional<String> string_char_at(std::string_view text, std::optional<double> position);

double string_index_of(std::string_view text, std::string_view search,
                       std::optional<double> position);
double string_last_index_of(std::string_view text, std::string_view search,
                            std::optional<double> position);
bool string_starts_with(std::string_view text, std::string_view search);

std::optional<String> string_slice(std::string_view text, std::optional<double> start,
                                   std::optional<double> end);
std::optional<String> string_substring(std::string_view text, std::optional<double> start,
                                       std::optional<double> end);

// `replace` / `replaceAll` with a string pattern and a replacement without "$" (the caller
// refuses replacement patterns): the first occurrence, or every occurrence left to right.
std::optional<String> string_replace(std::string_view text, std::string_view pattern,
                                     std::string_view replacement, bool all);

enum class TrimEnds : std::uint8_t { Start, End, Both };
std::string_view string_trim(std::string_view text, TrimEnds ends);

// `toLowerCase` / `toUpperCase`; none when the text holds a character outside the ranges whose
// mappings are known to be the same in every Unicode version an engine may use.
std::optional<String> string_to_lower_case(std::string_view text);
std::optional<String> string_to_upper_case(std::string_view text);

// `value.toString(radix)` for radix 2 to 36: the infinities and NaN, and the integers from 0 to
// 4294967295 (-0 as 0); none for other values, whose digits in other radices the engines compute
// each their own way.
std::optional<String> number_to_string_radix(double value, int radix);

// The digits of `value` in `radix` (2 to 36), most significant first, lower-case letters.
String write_radix_digits(std::uint32_t value, int radix);

// `RegExp.prototype.toString` of a literal: "/" pattern "/" and the flags in the order the
// language's `flags` getter lists them ("dgimsuvy"), whatever order the source wrote them in.
String regexp_literal_text(std::string_view pattern, std::string_view flags);

}  // namespace velk
