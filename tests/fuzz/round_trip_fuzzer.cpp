// libFuzzer entry for the round trip check; see fuzz_checks.h for the input layout.

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velk::fuzz::run_fuzz_check("round trip", velk::fuzz::check_round_trip, data, size);
}
