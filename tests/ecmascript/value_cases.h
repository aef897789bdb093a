#pragma once

// Tables of evaluation cases: a source whose last expression is evaluated, and the value it must
// have, written as `describe` writes it.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "ecmascript/evaluation_run.h"

namespace velk::testing {

struct Case {
  std::string_view source;
  std::string_view value;
};

inline void expect_values(const Case* begin, const Case* end,
                          std::optional<ValueType> hint = std::nullopt) {
  for (const Case* c = begin; c != end; ++c) {
    EvaluationRun run(c->source);
    ASSERT_TRUE(run.parsed()) << c->source;
    EXPECT_EQ(describe(run.evaluate(hint)), c->value) << c->source;
  }
}

}  // namespace velk::testing
