// libFuzzer entry for the parse check; see fuzz_checks.h for the input layout.

#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velk::String failure = velk::fuzz::check_parse(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "parse check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
