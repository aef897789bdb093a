#pragma once

// Runs a fold table through the compressor: scripts, so that top-level names are globals and
// function parameters are the local bindings, optionally for an engine target.

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "compress_support.h"

namespace velk::testing {

// The runner every fold table goes through: each row compressed with `settings`, parsed as
// `type`, and a failure names the row's source, its reason and `context`.
inline void expect_rows(std::span<const FoldCase> cases,
                        const CompressSettings& settings = CompressSettings::defaults(),
                        SourceType type = SourceType::js_module(), std::string_view context = {}) {
  for (const FoldCase& c : cases) {
    EXPECT_EQ(compress(c.source, settings, type), c.expected)
        << c.source << (*c.reason ? " (unchanged: " : "") << c.reason << (*c.reason ? ")" : "")
        << context;
  }
}

inline void expect_rows(std::initializer_list<FoldCase> cases,
                        const CompressSettings& settings = CompressSettings::defaults(),
                        SourceType type = SourceType::js_module(), std::string_view context = {}) {
  expect_rows(std::span<const FoldCase>(cases.begin(), cases.size()), settings, type, context);
}

inline void expect_folds(std::initializer_list<FoldCase> cases, std::string_view target = {}) {
  CompressSettings settings = CompressSettings::defaults();
  if (!target.empty()) {
    ASSERT_FALSE(EngineTargets::from_target(target, settings.target).has_value()) << target;
  }
  const std::string context = target.empty() ? "" : " for " + std::string(target);
  expect_rows(cases, settings, SourceType::js_script(), context);
}

// The same for modules, the form `compress` parses by default.
inline void expect_module_folds(std::initializer_list<FoldCase> cases) { expect_rows(cases); }

}  // namespace velk::testing
