#pragma once

// Resolving the caller's options into the minifier's settings: defaults filled in, values of the
// right kind judged. A value that is not valid gives back the text of the one error the call then
// reports, never a thrown exception.

#include <optional>

#include "allocator/heap.h"
#include "binding/pipeline/options.h"
#include "minifier/settings.h"

namespace velk {

// Each returns nothing and fills `out` on success, or the error text.
std::optional<String> minifier_options_from(const MinifyOptions& options, MinifierSettings& out);
std::optional<String> compress_settings_from(const CompressOptions& options, CompressSettings& out);
std::optional<String> treeshake_settings_from(const TreeShakeOptions& options,
                                              TreeShakeSettings& out);

}  // namespace velk
