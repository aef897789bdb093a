#pragma once

// The checks behind the fuzz targets and their regression test. Each check takes the raw bytes of
// one input, decodes them into a source text and whatever else the target varies, runs the code
// under test and returns what went wrong: the empty text when every property held. A crash, a
// sanitizer report or a broken invariant ends the process instead, which is just as much a
// finding.
//
// Input layouts (the first bytes choose, the rest is the source text):
//   parse:      [type] text...
//   round trip: [type] text...
//   pipeline:   [file name] [option bits x4] [target] [max iterations] text...

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "allocator/heap.h"
#include "span/source_type.h"

namespace velk::fuzz {

// `bytes` as valid UTF-8: every byte that does not begin a well-formed sequence (overlong forms,
// surrogates and code points above U+10FFFF included) becomes U+FFFD.
String to_valid_utf8(std::string_view bytes);

// The source type a selector byte stands for; every type the parser accepts has one.
SourceType source_type_from_byte(std::uint8_t selector);

// Parse: returns, and every label of every diagnostic lies within the text.
String check_parse(const std::uint8_t* data, std::size_t size);

// Round trip: an error-free parse prints (compact and readable) to text that parses without
// error to the same tree, and printing that tree again gives the same text.
String check_round_trip(const std::uint8_t* data, std::size_t size);

// Pipeline: `run_minify` returns under any options; labels lie within the text; a call without
// errors gives code that parses without error as the same source type.
String check_pipeline(const std::uint8_t* data, std::size_t size);

using Check = String (*)(const std::uint8_t* data, std::size_t size);

// A fuzz target's whole work on one input: runs `check` and, when it fails, prints what failed and
// aborts, so that libFuzzer writes the input out. When VELK_FUZZ_PLANT holds a text, every input
// that contains it fails as well: a way to watch scripts/fuzz.sh report a finding; no real run
// sets it.
int run_fuzz_check(std::string_view name, Check check, const std::uint8_t* data, std::size_t size);

}  // namespace velk::fuzz
