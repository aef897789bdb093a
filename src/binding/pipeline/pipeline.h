#pragma once

// One minify call from native texts to the result records: options resolved, source parsed,
// minified and printed, diagnostics turned into error records.

#include <optional>

#include "allocator/heap.h"
#include "binding/pipeline/lone_surrogate.h"
#include "binding/pipeline/options.h"
#include "binding/pipeline/result.h"

namespace velk {

// Never fails and throws nothing. `lone_surrogate` is where the caller's text held a UTF-16 code
// unit that UTF-8 cannot carry; such a text is not minified, since every conversion of it would
// change the program.
MinifyResult run_minify(String file_name, String source_text, std::optional<MinifyOptions> options,
                        std::optional<LoneSurrogate> lone_surrogate = std::nullopt);

}  // namespace velk
