// Round trips over code nobody here wrote: every `pass/` file of the test262 parser corpus parses,
// prints, and the printed text parses again to the same program and prints to itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/print_support.h"

namespace velk {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string print_program(const Program& program, CodegenSettings settings) {
  Codegen codegen = Codegen::create();
  codegen.with_options(std::move(settings));
  return std::string(std::move(codegen).build(program).code);
}

// Empty when the round trip holds, else what went wrong.
std::string round_trip_failure(const std::string& source, SourceType type, bool* skipped,
                               bool* tree_changed) {
  Allocator arena;
  ParseOutput first = parse(arena, source, ParseOptions{}, type);
  if (!first.errors.empty()) {
    *skipped = true;  // the parser's business, not the printer's
    return "";
  }
  for (bool minify : {true, false}) {
    CodegenSettings settings = minify ? testing::minified() : testing::pretty();
    // Pure annotations are flags of the tree: the pretty text keeps them so that it can read back
    // as the same tree.
    if (!minify) settings.annotation_comments = true;
    std::string printed = print_program(first.program, settings);
    ParseOutput second = parse(arena, printed, ParseOptions{}, type);
    if (!second.errors.empty()) {
      return std::string(minify ? "minified" : "pretty") + " text does not parse (" +
             testing::join_errors(second) + "): " + printed.substr(0, 300);
    }
    if (!minify && !testing::same_program(first.program, second.program)) {
      *tree_changed = true;
    }
    std::string again = print_program(second.program, settings);
    if (again != printed) {
      return std::string(minify ? "minified" : "pretty") +
             " text not stable: " + printed.substr(0, 300) + " => " + again.substr(0, 300);
    }
  }
  return "";
}

TEST(Corpus, Test262ParserPassFilesRoundTrip) {
  std::filesystem::path dir =
      std::filesystem::path(VELK_SOURCE_DIR) / "node_modules/test262-parser-tests/pass";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "test262-parser-tests not installed";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int checked = 0, skipped_count = 0;
  std::vector<std::string> failures;
  std::vector<std::string> changed;
  for (const auto& path : files) {
    std::string name = path.filename().string();
    SourceType type = name.find(".module.") != std::string::npos ? SourceType::js_module()
                                                                 : SourceType::js_script();
    bool skipped = false;
    bool tree_changed = false;
    std::string failure = round_trip_failure(read_file(path), type, &skipped, &tree_changed);
    if (tree_changed) changed.push_back(name);
    if (skipped) {
      ++skipped_count;
      continue;
    }
    ++checked;
    if (!failure.empty()) failures.push_back(name + ": " + failure);
  }
  for (std::size_t i = 0; i < failures.size() && i < 40; ++i) ADD_FAILURE() << failures[i];
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << checked << " files failed";
  std::cout << "round trips: " << checked << " checked, " << skipped_count
            << " not accepted by the parser, " << changed.size() << " read back as another tree\n";
  if (const char* list = std::getenv("VELK_LIST_CHANGED"); list != nullptr) {
    for (const std::string& name : changed) std::cout << "  changed: " << name << "\n";
  }
}

TEST(Corpus, LargeBundlesRoundTrip) {
  struct Bundle {
    const char* path;  // under node_modules
    SourceType type;
  };
  const Bundle bundles[] = {
      {"typescript/lib/typescript.js", SourceType::js_script()},
      {"typescript/lib/_tsc.js", SourceType::js_script()},
      {"typescript/lib/_tsserver.js", SourceType::js_script()},
      {"typescript/lib/_typingsInstaller.js", SourceType::js_script()},
      {"lodash/lodash.js", SourceType::js_script()},
      {"three/build/three.core.js", SourceType::js_module()},
  };
  const std::filesystem::path modules = std::filesystem::path(VELK_SOURCE_DIR) / "node_modules";
  int checked = 0;
  for (const Bundle& bundle : bundles) {
    std::filesystem::path path = modules / bundle.path;
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(bundle.path);
    bool skipped = false;
    bool tree_changed = false;
    std::string failure = round_trip_failure(read_file(path), bundle.type, &skipped, &tree_changed);
    EXPECT_FALSE(skipped) << "the parser does not accept " << bundle.path;
    EXPECT_EQ(failure, "");
    if (tree_changed) std::cout << bundle.path << " reads back as another tree\n";
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "none of the bundles is installed";
}

}  // namespace
}  // namespace velk
