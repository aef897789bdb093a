// libFuzzer entry for the parse check; see fuzz_checks.h for the input layout.

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velk::fuzz::run_fuzz_check("parse", velk::fuzz::check_parse, data, size);
}
