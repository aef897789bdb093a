#pragma once

// Reading the corpora the tests run over (test262-parser-tests, the TypeScript package, ...): the
// repository root, whole files and sorted directory listings. Header-only, shared by every test
// binary that walks real code nobody here wrote.

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "allocator/heap.h"

namespace velk::corpus {

// The repository root, from this header's own path (tests/support/corpus_files.h).
inline String repository_root() {
  std::string_view file = __FILE__;
  return String(file.substr(0, file.rfind("/tests/support/")));
}

inline bool read_file(const String& path, String& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[1 << 16];
  std::size_t n;
  out.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return true;
}

// The names of the files in `path` that end with `suffix`, sorted; empty when `path` is missing.
inline Vec<String> list_directory(const String& path, std::string_view suffix = ".js") {
  Vec<String> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name.ends_with(suffix)) names.emplace_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velk::corpus
