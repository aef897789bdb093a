// Real code nobody here wrote, through the compressor: the loop must reach its fixed point within
// the pass limit, the compressed tree must pass the audit and print as a program that parses
// again, every walk must meet the nodes the visitor meets, and the reference collector must find
// every reference semantic analysis made.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/codegen.h"
#include "codegen/print_support.h"
#include "minifier/driver.h"
#include "parser/parser.h"
#include "semantic/semantic.h"
#include "support/traverse_run.h"
#include "traverse/traverse.h"
#include "traverse/tree_audit.h"
#include "traverse/visitor.h"

namespace velk {
namespace {

using testing::RecordingPass;
using testing::WalkState;
namespace fs = std::filesystem;

// Whole files go through the minifier here, and properties of the result are checked instead of
// exact text. Three of the tests only gather pairs of path and source type for check_files, which
// runs check_file on each and collects the messages, so one bad file does not hide the next. The
// test for rejected programs drives the compressor itself, because check_file skips a source with
// parse errors. When nothing could be checked, a test reports itself as skipped instead of passed.
std::string read_file(const fs::path& path) {
  // Binary mode keeps the line endings as they are on disk, so the parser sees the same bytes on
  // every platform.
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string print_program(const Program& program) {
  Codegen codegen = Codegen::create();
  codegen.with_options(testing::minified());
  return std::string(std::move(codegen).build(program).code);
}

// Empty when the file behaves; otherwise what went wrong.
std::string check_file(const std::string& source, SourceType type, bool* skipped) {
  {
    // The first parse serves only the walk and collector checks. Semantic analysis writes ids into
    // the tree, so the compressor gets a tree of its own further down, and this arena is released
    // before that.
    Allocator arena;
    ParseOutput parsed = parse(arena, source, ParseOptions{}, type);
    if (!parsed.errors.empty()) {
      *skipped = true;
      return "";
    }
    SemanticResult built = SemanticBuilder::create().build(parsed.program);
    // Read before the tables are moved into the walk state on the next line.
    const std::uint32_t references = built.scoping.references_len();
    WalkState state(std::move(built.scoping));
    RecordingPass pass;
    walk_program(pass, parsed.program, state);
    if (pass.names != dump_tree(parsed.program)) return "the walk and the visitor disagree";
    // Every node entered must also be left: a missing leave shows up as an extra ancestor here, or
    // as a scope id that is not back at index 0, the program's scope, in the check after it.
    if (!state.ancestry.only_sentinel()) return "the ancestry is not back at its sentinel";
    if (state.scoping.current_scope_id != ScopeId::from_index(0)) return "the scope id is off";
    // A set counts a reference once however often it is met, so a size below the number from
    // semantic analysis means that some reference was never reached.
    FlatHashSet<ReferenceId> found;
    ReferenceCollector collector(found);
    for (Statement statement : parsed.program.body) collector.visit_statement(statement);
    if (found.size() != references) {
      return "the collector found " + std::to_string(found.size()) + " of " +
             std::to_string(references) + " references";
    }
  }
  // No error check is needed here: the same text with the same options and type has just parsed
  // without errors.
  Allocator arena;
  ParseOutput parsed = parse(arena, source, ParseOptions{}, type);
  MinifierSettings settings;
  settings.compress = CompressSettings::defaults();
  const MinifierOutput output = run_minifier(settings, arena, parsed.program);
  // Audited before printing, so the tree is examined as the compressor left it.
  audit_tree(parsed.program);
  // The loop must stop on a pass that changed nothing, before the pass limit cuts it short.
  if (output.pass_count >= kDefaultLastPass) return "no fixed point within the pass limit";
  const std::string compressed = print_program(parsed.program);
  Allocator again;
  // The source type must be the one the input had, since scripts and modules accept different
  // syntax: `with` is an error in a module, `import` declarations are one in a script.
  ParseOutput reparsed = parse(again, compressed, ParseOptions{}, type);
  if (!reparsed.errors.empty()) return "the compressed output does not parse: " + compressed;
  return "";
}

void check_files(const std::vector<std::pair<fs::path, SourceType>>& files) {
  int checked = 0;
  std::vector<std::string> failures;
  for (const auto& [path, type] : files) {
    bool skipped = false;
    std::string failure = check_file(read_file(path), type, &skipped);
    // A source with parse errors counts neither as checked nor as failed.
    if (skipped) continue;
    ++checked;
    if (!failure.empty()) failures.push_back(path.filename().string() + ": " + failure);
  }
  // GTEST_SKIP returns from this function only, not from the test that called it, so a caller
  // should do nothing after check_files.
  if (checked == 0) GTEST_SKIP() << "the corpus is not installed";
  std::cout << checked << " files checked\n";
  // At most 20 messages are listed, to keep the log readable when a change breaks many files. With
  // 35 failures, 20 appear and the summary below still says 35.
  for (std::size_t i = 0; i < failures.size() && i < 20; ++i) ADD_FAILURE() << failures[i];
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << checked << " files";
}

// Directory iteration has no specified order; sorting makes the listed failures the same from run
// to run.
void sort_by_path(std::vector<std::pair<fs::path, SourceType>>& files) {
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

const fs::path kModules = fs::path(VELK_SOURCE_DIR) / "node_modules";

TEST(CompressCorpus, Test262PassFiles) {
  std::vector<std::pair<fs::path, SourceType>> files;
  const fs::path dir = kModules / "test262-parser-tests/pass";
  // directory_iterator throws on a missing folder, so an absent package has to be caught first.
  if (fs::exists(dir)) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      // The suite marks modules in the file name: `x.module.js` is parsed as a module, `x.js` as a
      // script.
      files.emplace_back(entry.path(), name.find(".module.") != std::string::npos
                                           ? SourceType::js_module()
                                           : SourceType::js_script());
    }
  }
  sort_by_path(files);
  check_files(files);
}

// Programs the parser rejects still reach the compressor (the binding prints what was parsed):
// the tables must cover every reference the recovered tree holds, so that the clean-up after a
// changed pass never meets one without an id.
TEST(CompressCorpus, RejectedProgramsKeepEveryReferenceFiled) {
  int checked = 0;
  for (const char* folder : {"fail", "early"}) {
    const fs::path dir = kModules / "test262-parser-tests" / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      SourceType type = name.find(".module.") != std::string::npos ? SourceType::js_module()
                                                                   : SourceType::js_script();
      std::string source = read_file(entry.path());
      Allocator arena;
      // The errors are ignored on purpose: the recovered tree is what this test is about.
      ParseOutput parsed = parse(arena, source, ParseOptions{}, type);
      MinifierSettings settings;
      settings.compress = CompressSettings::defaults();
      run_minifier(settings, arena, parsed.program);
      FlatHashSet<ReferenceId> found;
      ReferenceCollector collector(found);
      // The test passes by getting through: the compressor, and then the collector over the tree
      // it left, must come to their end on each recovered program.
      for (Statement statement : parsed.program.body) collector.visit_statement(statement);
      ++checked;
    }
  }
  if (checked == 0) GTEST_SKIP() << "the corpus is not installed";
}

TEST(CompressCorpus, LibraryBundles) {
  const std::pair<const char*, SourceType> bundles[] = {
      {"lodash/lodash.js", SourceType::js_script()},
      {"moment/moment.js", SourceType::js_script()},
      {"d3/dist/d3.js", SourceType::js_script()},
      {"three/build/three.core.js", SourceType::js_module()},
      {"vue/dist/vue.global.js", SourceType::js_script()},
      {"react/cjs/react.development.js", SourceType::js_script()},
      {"echarts/dist/echarts.js", SourceType::js_script()},
      {"typescript/lib/typescript.js", SourceType::js_script()},
  };
  std::vector<std::pair<fs::path, SourceType>> files;
  for (const auto& [path, type] : bundles) {
    // Bundles that are not installed are left out, so a partial install still checks the rest. The
    // table's order is fixed and needs no sorting.
    if (fs::exists(kModules / path)) files.emplace_back(kModules / path, type);
  }
  check_files(files);
}

TEST(CompressCorpus, TypeScriptDeclarationsAndFixtures) {
  std::vector<std::pair<fs::path, SourceType>> files;
  const SourceType declarations{Language::TypeScriptDefinition, ModuleKind::Module,
                                LanguageVariant::Standard};
  const fs::path lib = kModules / "typescript/lib";
  if (fs::exists(lib)) {
    for (const auto& entry : fs::directory_iterator(lib)) {
      // The folder also holds plain JavaScript, such as the `typescript.js` bundle tested above,
      // so only declaration files are taken.
      if (entry.path().string().ends_with(".d.ts")) files.emplace_back(entry.path(), declarations);
    }
  }
  const fs::path fixtures = fs::path(VELK_SOURCE_DIR) / "tests/codegen/fixtures";
  // The fixtures live in the project's own tests, so there is input even without the installed
  // packages. The `.tsx` one brings JSX into the run.
  files.emplace_back(fixtures / "shapes.ts", *SourceType::from_file_name("shapes.ts"));
  files.emplace_back(fixtures / "panel.tsx", *SourceType::from_file_name("panel.tsx"));
  sort_by_path(files);
  check_files(files);
}

}  // namespace
}  // namespace velk
