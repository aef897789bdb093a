#pragma once

// Runs a fold table through the compressor: scripts, so that top-level names are globals and
// function parameters are the local bindings, optionally for an engine target.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "compress_support.h"

namespace velk::testing {

inline void expect_folds(std::initializer_list<FoldCase> cases, std::string_view target = {}) {
  CompressSettings settings = CompressSettings::defaults();
  if (!target.empty()) {
    ASSERT_FALSE(EngineTargets::from_target(target, settings.target).has_value()) << target;
  }
  for (const FoldCase& c : cases) {
    EXPECT_EQ(compress(c.source, settings, SourceType::js_script()), c.expected)
        << c.source << (*c.reason ? " (unchanged: " : "") << c.reason << (*c.reason ? ")" : "")
        << (target.empty() ? "" : " for ") << target;
  }
}

// The same for modules, the form `compress` parses by default.
inline void expect_module_folds(std::initializer_list<FoldCase> cases) {
  for (const FoldCase& c : cases) {
    EXPECT_EQ(compress(c.source), c.expected)
        << c.source << (*c.reason ? " (unchanged: " : "") << c.reason << (*c.reason ? ")" : "");
  }
}

}  // namespace velk::testing
