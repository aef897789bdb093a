// TypeScript round trips over declaration files nobody here wrote (the `typescript` package's
// lib/*.d.ts) and over the hand-written fixtures beside this file: each parses, prints, and the
// printed text parses again to the same tree and prints to itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

std::string print(const Program& program, const CodegenSettings& settings) {
  Codegen codegen = Codegen::create();
  codegen.with_options(settings);
  return std::string(std::move(codegen).build(program).code);
}

// Empty when the round trip holds, else what went wrong. Minified strings may print in backticks
// and read back as templates, so only the text printed with the default quote must give the same
// tree; both texts must parse and print to themselves.
std::string round_trip_failure(const std::string& source, SourceType type) {
  Allocator arena;
  ParseOutput first = parse(arena, source, ParseOptions{}, type);
  if (!first.errors.empty()) return "source does not parse: " + testing::join_errors(first);
  for (bool minify : {true, false}) {
    const char* mode = minify ? "minified" : "pretty";
    CodegenSettings settings = minify ? testing::minified() : testing::pretty();
    std::string printed = print(first.program, settings);
    ParseOutput second = parse(arena, printed, ParseOptions{}, type);
    if (!second.errors.empty()) {
      return std::string(mode) + " text does not parse (" + testing::join_errors(second) +
             "): " + printed.substr(0, 400);
    }
    if (!minify && !testing::same_program(first.program, second.program)) {
      // Name the first statement that changed, which is what one needs to see.
      for (std::uint32_t i = 0; i < first.program.body.size(); ++i) {
        if (i >= second.program.body.size() ||
            !structurally_equal(first.program.body[i], second.program.body[i])) {
          Span span = first.program.body[i].span();
          return "tree changed at: " +
                 source.substr(span.start, std::min<std::size_t>(span.end - span.start, 300));
        }
      }
      return "tree changed";
    }
    std::string again = print(second.program, settings);
    if (again != printed) return std::string(mode) + " text not stable";
  }
  return "";
}

SourceType source_type_of(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  if (name.size() > 5 && name.ends_with(".d.ts")) {
    return SourceType{Language::TypeScriptDefinition, ModuleKind::Module,
                      LanguageVariant::Standard};
  }
  if (name.ends_with(".tsx")) {
    return SourceType{Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx};
  }
  if (name.ends_with(".jsx")) {
    return SourceType{Language::JavaScript, ModuleKind::Module, LanguageVariant::Jsx};
  }
  return SourceType{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};
}

void check_directory(const std::filesystem::path& dir, std::string_view suffix) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().ends_with(suffix)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no " << suffix << " files in " << dir;
  for (const auto& path : files) {
    std::string failure = round_trip_failure(read_file(path), source_type_of(path));
    EXPECT_EQ(failure, "") << path.filename().string();
  }
}

TEST(TsCorpus, TypeScriptLibraryDeclarationsRoundTrip) {
  std::filesystem::path lib =
      std::filesystem::path(VELK_SOURCE_DIR) / "node_modules/typescript/lib";
  if (!std::filesystem::exists(lib)) GTEST_SKIP() << "typescript not installed";
  check_directory(lib, ".d.ts");
}

TEST(TsCorpus, HandWrittenFixturesRoundTrip) {
  std::filesystem::path dir = std::filesystem::path(VELK_SOURCE_DIR) / "tests/codegen/fixtures";
  check_directory(dir, ".ts");
  check_directory(dir, ".tsx");
}

}  // namespace
}  // namespace velk
