/*
 * Checks how status codes turn into names and numbers, and how a failure's message grows as it
 * passes up through nested option objects.
 */
#include <gtest/gtest.h>

#include "binding/status.h"

namespace velk {
namespace {

// ---------------------------------------------------------------------------------------------
// Status names

TEST(StatusNames, EveryKnownStatusAndTheUnknownOnes) {
  // 23 and 4000 have no name of their own: both fall back to Unknown with the number 1024, not
  // their own value.
  struct Case {
    int status;
    const char* name;
    unsigned number;
  } cases[] = {
      {0, "Ok", 0},
      {1, "InvalidArg", 1},
      {3, "StringExpected", 3},
      {7, "BooleanExpected", 7},
      {9, "GenericFailure", 9},
      {10, "PendingException", 10},
      {20, "DetachableArraybufferExpected", 20},
      {22, "NoExternalBuffersAllowed", 22},
      {23, "Unknown", 1024},
      {4000, "Unknown", 1024},
  };
  for (const Case& c : cases) {
    auto status = static_cast<napi_status>(c.status);
    EXPECT_EQ(status_name(status), c.name) << c.status;
    EXPECT_EQ(status_number(status), c.number) << c.status;
  }
}

TEST(StatusNames, FieldSuffixesNestInnermostFirst) {
  // Each on_field call appends its object and field to the same failure's message, so the caller
  // nearest the missing field must add its part first. The status stays as it was.
  BindingFailure failed = failure_with_name(napi_invalid_arg, "Missing field `", "function");
  failed.on_field("CompressOptions", "keepNames").on_field("MinifyOptions", "compress");
  EXPECT_EQ(failed.message,
            "Missing field `function` on CompressOptions.keepNames on MinifyOptions.compress");
  EXPECT_EQ(failed.status, napi_invalid_arg);
}

}  // namespace
}  // namespace velk
