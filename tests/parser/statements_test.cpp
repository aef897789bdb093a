// Statements, declarations, functions, patterns, classes and modules.

#include <gtest/gtest.h>

#include "parser/parse_run.h"

namespace velk::testing {
namespace {

TEST(Statements, EmptyProgram) {
  ParseRun run("");
  EXPECT_EQ(run.messages(), "");
}

}  // namespace
}  // namespace velk::testing
