#pragma once

// The sources the benchmarks run on, read once from the npm dev dependencies (data only).

#include <cstdio>

#include "allocator/heap.h"

#ifndef VELK_SOURCE_DIR
#define VELK_SOURCE_DIR "."
#endif

namespace velk::bench {

// The whole file, or an empty text when it is missing.
inline String read_source(const char* path) {
  String text;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return text;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// The TypeScript compiler's typescript.js (9.1 MB).
inline const String& typescript_source() {
  static const String text =
      read_source(VELK_SOURCE_DIR "/node_modules/typescript/lib/typescript.js");
  return text;
}

}  // namespace velk::bench
