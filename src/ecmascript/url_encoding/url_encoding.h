#pragma once

// encodeURI, encodeURIComponent, decodeURI and decodeURIComponent over UTF-8 texts, with the
// engine's answers: where the engine would throw a URIError the result is a failure, so a caller
// that folds calls leaves those calls in place.

#include <cstdint>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

enum class UriFunction : std::uint8_t {
  EncodeUri,
  EncodeUriComponent,
  DecodeUri,
  DecodeUriComponent
};

struct UriResult {
  enum class Outcome : std::uint8_t {
    // The engine throws (a malformed escape, a lone surrogate, bytes that are not UTF-8).
    Fails,
    // The result equals the input text.
    Unchanged,
    // The result is `text`.
    Changed,
  };
  Outcome outcome = Outcome::Fails;
  String text;
};

// `text` must be the UTF-8 form of the string; a text that is not strict UTF-8 (a surrogate code
// point, an overlong or truncated sequence) stands for a string the functions reject or that has
// no UTF-8 form, and fails.
UriResult apply_uri_function(UriFunction function, std::string_view text);

}  // namespace velk
