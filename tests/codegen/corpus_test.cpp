// Round trips over code nobody here wrote: every `pass/` file of the test262 parser corpus and a
// few large bundles parse, print (minified and pretty), and the printed text parses again to the
// same program and prints to itself. "The same program" is structural equality up to the reshapes
// the printer makes on purpose (tree_diff.h); any other difference fails with the text around it,
// unless round_trip_known_differences.txt lists the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/print_support.h"
#include "codegen/tree_diff.h"

namespace velk {
namespace {

using testing::Reshape;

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

// The reshapes a print may make. Minified strings may take backticks to save escapes.
bool allowed(Reshape reshape, bool minify) {
  switch (reshape) {
    case Reshape::NumberAsQuotient:
    case Reshape::LogicalRegroup:
    case Reshape::ShorthandProperty:
    case Reshape::InfiniteKeyAsName:
      return true;
    case Reshape::StringAsTemplate:
      return minify;
    case Reshape::Unexplained:
      return false;
  }
  return false;
}

struct RoundTrip {
  bool skipped = false;                  // the parser does not accept the source
  std::string failure;                   // printed text that does not parse or is not stable
  std::vector<std::string> unexplained;  // tree differences no reshape explains
  std::map<std::string, int> reshapes;   // "<print>: <reshape>" -> count
};

RoundTrip round_trip(const std::string& source, SourceType type) {
  RoundTrip result;
  Allocator arena;
  ParseOutput first = parse(arena, source, ParseOptions{}, type);
  if (!first.errors.empty()) {
    result.skipped = true;  // the parser's business, not the printer's
    return result;
  }
  for (bool minify : {true, false}) {
    const char* mode = minify ? "minified" : "pretty";
    CodegenSettings settings = minify ? testing::minified() : testing::pretty();
    // Pure annotations are flags of the tree: the text keeps them so that it can read back as the
    // same tree.
    settings.annotation_comments = true;
    std::string printed = print_program(first.program, settings);
    ParseOutput second = parse(arena, printed, ParseOptions{}, type);
    if (!second.errors.empty()) {
      result.failure = std::string(mode) + " text does not parse (" + testing::join_errors(second) +
                       "): " + printed.substr(0, 300);
      return result;
    }
    if (!testing::same_program(first.program, second.program)) {
      std::vector<testing::TreeDifference> differences =
          testing::tree_differences(first.program, second.program);
      if (differences.empty()) {
        result.unexplained.push_back(std::string(mode) +
                                     ": the programs differ where the finder does not look");
      }
      for (const testing::TreeDifference& difference : differences) {
        if (allowed(difference.reshape, minify)) {
          ++result.reshapes[std::string(mode) + ": " +
                            std::string(testing::reshape_name(difference.reshape))];
        } else {
          result.unexplained.push_back(
              std::string(mode) + ": " +
              testing::describe(difference, first.program, second.program));
        }
      }
    }
    std::string again = print_program(second.program, settings);
    if (again != printed) {
      result.failure = std::string(mode) + " text not stable: " + printed.substr(0, 300) + " => " +
                       again.substr(0, 300);
      return result;
    }
  }
  return result;
}

// Files known to read back as another tree for a printer fault not fixed yet: "<file> <reason>"
// per line. A listed file must still differ, so the list only shrinks.
std::map<std::string, std::string> known_differences() {
  std::map<std::string, std::string> known;
  std::ifstream in(std::filesystem::path(VELK_SOURCE_DIR) /
                   "tests/codegen/round_trip_known_differences.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t space = line.find(' ');
    known[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  return known;
}

// Checks one file's tree differences against the known list; `seen` collects the listed files
// that still differ.
void check_differences(const std::string& name, const RoundTrip& trip,
                       const std::map<std::string, std::string>& known,
                       std::set<std::string>* seen) {
  if (trip.unexplained.empty()) return;
  if (known.count(name) != 0) {
    seen->insert(name);
    return;
  }
  std::string text;
  for (std::size_t i = 0; i < trip.unexplained.size() && i < 10; ++i) {
    text += "\n  " + trip.unexplained[i];
  }
  ADD_FAILURE() << name << " reads back as another tree (" << trip.unexplained.size()
                << " differences):" << text;
}

// With VELK_LIST_CHANGED set, names the files that read back as another tree and how.
void list_changed(const std::string& name, const RoundTrip& trip) {
  if (std::getenv("VELK_LIST_CHANGED") == nullptr || trip.reshapes.empty()) return;
  std::cout << "  changed: " << name;
  for (const auto& [reshape, count] : trip.reshapes) std::cout << "; " << reshape << " x" << count;
  std::cout << "\n";
}

void print_reshapes(const std::map<std::string, std::map<std::string, int>>& counts) {
  for (const auto& [reshape, per_file] : counts) {
    int total = 0;
    for (const auto& [file, count] : per_file) total += count;
    std::cout << "  " << reshape << ": " << total << " in " << per_file.size() << " files\n";
  }
}

TEST(Corpus, Test262ParserPassFilesRoundTrip) {
  std::filesystem::path dir =
      std::filesystem::path(VELK_SOURCE_DIR) / "node_modules/test262-parser-tests/pass";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "test262-parser-tests not installed";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  const std::map<std::string, std::string> known = known_differences();
  std::set<std::string> seen;
  int checked = 0, skipped_count = 0;
  std::vector<std::string> failures;
  std::map<std::string, std::map<std::string, int>> reshapes;
  for (const auto& path : files) {
    std::string name = path.filename().string();
    SourceType type = name.find(".module.") != std::string::npos ? SourceType::js_module()
                                                                 : SourceType::js_script();
    RoundTrip trip = round_trip(read_file(path), type);
    if (trip.skipped) {
      ++skipped_count;
      continue;
    }
    ++checked;
    if (!trip.failure.empty()) failures.push_back(name + ": " + trip.failure);
    check_differences(name, trip, known, &seen);
    list_changed(name, trip);
    for (const auto& [reshape, count] : trip.reshapes) reshapes[reshape][name] += count;
  }
  for (std::size_t i = 0; i < failures.size() && i < 40; ++i) ADD_FAILURE() << failures[i];
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << checked << " files failed";
  for (const auto& [name, reason] : known) {
    if (name.find('/') != std::string::npos) continue;  // a bundle
    EXPECT_TRUE(seen.count(name) != 0)
        << name << " is listed as a known difference (" << reason
        << ") but now reads back as the same tree: remove it from the list";
  }
  std::cout << "round trips: " << checked << " checked, " << skipped_count
            << " not accepted by the parser; deliberate reshapes:\n";
  print_reshapes(reshapes);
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
  const std::map<std::string, std::string> known = known_differences();
  std::set<std::string> seen;
  std::map<std::string, std::map<std::string, int>> reshapes;
  int checked = 0;
  for (const Bundle& bundle : bundles) {
    std::filesystem::path path = modules / bundle.path;
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(bundle.path);
    RoundTrip trip = round_trip(read_file(path), bundle.type);
    EXPECT_FALSE(trip.skipped) << "the parser does not accept " << bundle.path;
    EXPECT_EQ(trip.failure, "");
    check_differences(bundle.path, trip, known, &seen);
    list_changed(bundle.path, trip);
    for (const auto& [reshape, count] : trip.reshapes) reshapes[reshape][bundle.path] += count;
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "none of the bundles is installed";
  for (const auto& [name, reason] : known) {
    if (name.find('/') == std::string::npos) continue;  // a test262 file
    if (!std::filesystem::exists(modules / name)) continue;
    EXPECT_TRUE(seen.count(name) != 0)
        << name << " is listed as a known difference (" << reason
        << ") but now reads back as the same tree: remove it from the list";
  }
  std::cout << "bundles: " << checked << " checked; deliberate reshapes:\n";
  print_reshapes(reshapes);
}

}  // namespace
}  // namespace velk
