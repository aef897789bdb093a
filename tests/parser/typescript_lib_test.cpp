// The declaration files shipped in the `typescript` npm package (a dev dependency) parse without
// an error: a large body of real declarations nobody here wrote.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "support/corpus_files.h"
#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "parser/parser.h"

namespace velk {
namespace {

using corpus::read_file;
using corpus::repository_root;

// Every `.d.ts` file below `directory`, sorted, as paths relative to it.
void collect_declaration_files(const String& directory, const String& prefix, Vec<String>& out) {
  DIR* dir = opendir((directory + "/" + prefix).c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == ".." || name == "node_modules") continue;
    String relative = prefix.empty() ? String(name) : prefix + "/" + String(name);
    if (entry->d_type == DT_DIR) {
      collect_declaration_files(directory, relative, out);
    } else if (name.ends_with(".d.ts")) {
      out.push_back(relative);
    }
  }
  closedir(dir);
}

// Parses each file as a declaration file; returns the number of top-level statements read.
std::uint64_t expect_files_parse(const String& directory, const Vec<String>& names) {
  const SourceType type = *SourceType::from_file_name("lib.d.ts");
  std::uint64_t statements = 0;
  for (const String& name : names) {
    String text;
    EXPECT_TRUE(read_file(directory + "/" + name, text)) << name;
    Allocator arena;
    ParseOutput output = parse(arena, text, ParseOptions{}, type);
    statements += output.program.body.size();
    if (!output.errors.empty()) {
      std::optional<Vec<LabeledSpan>> labels = output.errors[0].labels();
      const std::uint64_t offset = labels && !labels->empty() ? (*labels)[0].span.offset : 0;
      ADD_FAILURE() << name << ": " << output.errors[0].message() << " at offset " << offset;
    }
  }
  return statements;
}

TEST(TypeScriptLibrary, EveryNodeTypesDeclarationFileParses) {
  const String directory = repository_root() + "/node_modules/@types/node";
  Vec<String> names;
  collect_declaration_files(directory, "", names);
  if (names.empty()) GTEST_SKIP() << "the @types/node package is not installed";
  std::sort(names.begin(), names.end());
  // Node's declarations are module blocks (`declare module "fs" { ... }`) across dozens of files.
  EXPECT_GT(expect_files_parse(directory, names), 100u);
}

TEST(TypeScriptLibrary, EveryDeclarationFileParses) {
  const String directory = repository_root() + "/node_modules/typescript/lib";
  Vec<String> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name.ends_with(".d.ts")) names.emplace_back(name);
    }
    closedir(dir);
  }
  if (names.empty()) GTEST_SKIP() << "the typescript package is not installed";
  std::sort(names.begin(), names.end());
  // The libraries declare thousands of interfaces, variables and aliases at top level.
  EXPECT_GT(expect_files_parse(directory, names), 3000u);
}

}  // namespace
}  // namespace velk
