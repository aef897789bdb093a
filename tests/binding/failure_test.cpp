/*
 * Runs throw_failure against a substitute function table and checks which value ends up thrown.
 * The fixture saves the table, puts in five fakes and restores it afterwards; the fakes read and
 * write one global host record, which is reset before each test. Values are addresses of globals
 * cast to napi_value, so comparing addresses tells an old exception from a new error.
 */
#include <gtest/gtest.h>

#include <string>

#include "binding/napi.h"
#include "binding/values.h"

// How a failure reaches JavaScript, with the host replaced by fakes that record what is asked.
namespace velk {
namespace {

// A test sets pending and clear_status to steer the fakes; the other fields record what was
// called. A null thrown means nothing was thrown.
struct FakeHost {
  bool pending = false;
  napi_status clear_status = napi_ok;
  int cleared = 0;
  std::string thrown_code;
  std::string thrown_message;
  napi_value thrown = nullptr;
};
FakeHost host;

// Values handed out by the fakes are pointers to these tags.
int exception_tag;
int error_tag;
// Slots are reused in a ring, so a ninth string overwrites the first. SetUp does not reset the
// counter, which does no harm because the index is taken modulo 8.
std::string strings[8];
int next_string = 0;

napi_status fake_is_exception_pending(napi_env, bool* result) {
  *result = host.pending;
  return napi_ok;
}
napi_status fake_get_and_clear(napi_env, napi_value* result) {
  ++host.cleared;
  // The attempt is already counted, and pending stays set, when the fake is told to fail.
  if (host.clear_status != napi_ok) return host.clear_status;
  host.pending = false;
  *result = reinterpret_cast<napi_value>(&exception_tag);
  return napi_ok;
}
napi_status fake_create_string(napi_env, const char* text, std::size_t length, napi_value* result) {
  std::string& slot = strings[next_string++ % 8];
  slot.assign(text, length == NAPI_AUTO_LENGTH ? std::char_traits<char>::length(text) : length);
  *result = reinterpret_cast<napi_value>(&slot);
  return napi_ok;
}
napi_status fake_create_error(napi_env, napi_value code, napi_value message, napi_value* result) {
  // Texts are copied out here because their slots may be reused later. Both handles must come from
  // fake_create_string, as the casts assume a std::string behind them.
  host.thrown_code = *reinterpret_cast<std::string*>(code);
  host.thrown_message = *reinterpret_cast<std::string*>(message);
  *result = reinterpret_cast<napi_value>(&error_tag);
  return napi_ok;
}
napi_status fake_throw(napi_env, napi_value error) {
  host.thrown = error;
  return napi_ok;
}

class ThrowFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = napi::table;
    host = FakeHost{};
    napi::table.is_exception_pending = fake_is_exception_pending;
    napi::table.get_and_clear_last_exception = fake_get_and_clear;
    napi::table.create_string_utf8 = fake_create_string;
    napi::table.create_error = fake_create_error;
    napi::table.throw_ = fake_throw;
  }
  void TearDown() override { napi::table = saved_; }

  napi::Table saved_;
};

napi_env env = nullptr;

TEST_F(ThrowFailure, NewErrorCarriesTheTextAndTheStatusName) {
  throw_failure(env, failure(napi_boolean_expected, "Expected a boolean on MinifyOptions.module"));
  EXPECT_EQ(host.thrown, reinterpret_cast<napi_value>(&error_tag));
  EXPECT_EQ(host.thrown_code, "BooleanExpected");
  EXPECT_EQ(host.thrown_message, "Expected a boolean on MinifyOptions.module");
}

TEST_F(ThrowFailure, APendingExceptionStatusThrowsNothingMore) {
  // With this status the exception stays pending in the host: it is neither taken nor replaced.
  host.pending = true;
  throw_failure(env, failure(napi_pending_exception, "ignored"));
  EXPECT_EQ(host.thrown, nullptr);
  EXPECT_EQ(host.cleared, 0);
}

TEST_F(ThrowFailure, APendingExceptionIsThrownAgain) {
  // With a different status the pending exception is taken first and thrown again, so it wins over
  // the failure's own text.
  host.pending = true;
  throw_failure(env, failure(napi_object_expected, "Failed to get property with field `a`"));
  EXPECT_EQ(host.cleared, 1);
  EXPECT_EQ(host.thrown, reinterpret_cast<napi_value>(&exception_tag));
}

TEST_F(ThrowFailure, AnExceptionThatCannotBeTakenBecomesAGenericError) {
  // Taking the pending exception over can fail; the process must carry on all the same.
  host.pending = true;
  // The failed take-over changes the code from the failure's own status to GenericFailure, while
  // the message is kept.
  host.clear_status = napi_generic_failure;
  throw_failure(env, failure(napi_object_expected, "Failed to get property with field `a`"));
  EXPECT_EQ(host.cleared, 1);
  EXPECT_EQ(host.thrown, reinterpret_cast<napi_value>(&error_tag));
  EXPECT_EQ(host.thrown_code, "GenericFailure");
  EXPECT_EQ(host.thrown_message, "Failed to get property with field `a`");
}

}  // namespace
}  // namespace velk
