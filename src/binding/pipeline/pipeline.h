#pragma once

// One minify call from native texts to the result records: options resolved, source parsed,
// minified and printed, diagnostics turned into error records.

#include <optional>

#include "allocator/heap.h"
#include "binding/pipeline/lone_surrogate.h"
#include "binding/pipeline/options.h"
#include "binding/pipeline/result.h"

namespace velk {

// Never fails and throws nothing. `lone_surrogates` are where the caller's text held UTF-16 code
// units that UTF-8 cannot carry (U+FFFD stands in each place), in order. One in a comment is
// never printed, and one in a string or an untagged template prints as its escape; anywhere else
// the text is not minified, since printing it would change the program.
MinifyResult run_minify(String file_name, String source_text, std::optional<MinifyOptions> options,
                        Vec<LoneSurrogate> lone_surrogates = {});

}  // namespace velk
