#pragma once

// The benchmark inputs: files of the npm dev dependencies, read as data only. Every benchmark
// reads them through here.

#include <cstdio>

#include "allocator/heap.h"

#ifndef VELK_SOURCE_DIR
#define VELK_SOURCE_DIR "."
#endif

namespace velk {

// `path` is relative to node_modules; empty when the file is missing.
inline String read_bundle(const char* path) {
  String full_path = String(VELK_SOURCE_DIR "/node_modules/") + path;
  String text;
  std::FILE* file = std::fopen(full_path.c_str(), "rb");
  if (file == nullptr) return text;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// The TypeScript compiler's typescript.js (9.1 MB), read once.
inline const String& typescript_source() {
  static const String text = read_bundle("typescript/lib/typescript.js");
  return text;
}

}  // namespace velk
