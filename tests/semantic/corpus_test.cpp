// The builder over real code nobody here wrote: the test262 parser corpus's pass/ files, the
// TypeScript compiler bundles and the TypeScript library declaration files. Every build must
// finish, every resolved reference must carry its symbol's name and be listed under it once,
// and the counting walk must agree with what the build recorded.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "support/corpus_files.h"
#include "semantic_run.h"

namespace velk::testing {
namespace {

using corpus::list_directory;
using corpus::read_file;
using corpus::repository_root;

// Empty when the tables hold together, otherwise what is wrong.
String check_tables(const String& text, SourceType type, bool* parsed = nullptr) {
  SemanticRun run(text, type);
  if (parsed != nullptr) *parsed = run.output.errors.empty();
  if (!run.output.errors.empty()) return String();  // the parser's corpus test owns these
  const Scoping& scoping = run.scoping();
  if (!run.resolution_is_consistent()) return String("a resolved reference names another symbol");
  std::uint64_t listed = 0;
  for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
    listed += scoping.resolved_references(SymbolId::from_index(i)).size();
  }
  std::uint64_t global = 0;
  for (const auto& [name, ids] : scoping.root_unresolved_references()) global += ids.size();
  if (listed + global != scoping.references_len()) {
    return String("references neither resolved nor global");
  }
  NodeCounter counted = SemanticBuilder::count(run.output.program);
  if (counted.nodes != run.nodes().size() || counted.scopes != scoping.scopes_len() ||
      counted.references != scoping.references_len()) {
    return String("the counting walk disagrees with the build");
  }
  return String();
}

void check_files(const String& directory, std::string_view suffix,
                 SourceType (*type_of)(std::string_view)) {
  Vec<String> names = list_directory(directory, suffix);
  if (names.empty()) GTEST_SKIP() << "corpus not installed: " << directory;
  String text;
  std::size_t bad = 0;
  std::size_t checked = 0;
  for (const String& name : names) {
    ASSERT_TRUE(read_file(directory + "/" + name, text)) << name;
    bool parsed = false;
    String problem = check_tables(text, type_of(name), &parsed);
    checked += parsed;
    if (!problem.empty() && ++bad <= 20) ADD_FAILURE() << name << ": " << problem;
  }
  EXPECT_EQ(bad, 0u) << "of " << names.size() << " files";
  // Files the parser does not accept yet are its corpus test's business; most must get here.
  EXPECT_GT(checked, names.size() / 2) << checked << " of " << names.size() << " files parsed";
}

SourceType test262_type(std::string_view name) {
  return name.ends_with(".module.js") ? SourceType::js_module() : SourceType::js_script();
}

SourceType script_type(std::string_view) { return SourceType::js_script(); }

SourceType definition_type(std::string_view) {
  return SourceType{Language::TypeScriptDefinition, ModuleKind::Module, LanguageVariant::Standard};
}

TEST(CorpusTest, Test262PassFiles) {
  check_files(repository_root() + "/node_modules/test262-parser-tests/pass", ".js", test262_type);
}

TEST(CorpusTest, Test262PassExplicitFiles) {
  check_files(repository_root() + "/node_modules/test262-parser-tests/pass-explicit", ".js",
              test262_type);
}

// Trees the parser recovered after errors hold placeholders; the builder must still get through.
TEST(CorpusTest, Test262FailAndEarlyFilesBuildWithoutCrashing) {
  for (const char* part : {"fail", "early"}) {
    String directory = repository_root() + "/node_modules/test262-parser-tests/" + part;
    Vec<String> names = list_directory(directory, ".js");
    if (names.empty()) GTEST_SKIP() << "corpus not installed: " << directory;
    String text;
    for (const String& name : names) {
      ASSERT_TRUE(read_file(directory + "/" + name, text)) << name;
      SemanticRun run(text, test262_type(name));
      EXPECT_TRUE(run.resolution_is_consistent()) << name;
    }
  }
}

TEST(CorpusTest, TypeScriptCompilerBundles) {
  String directory = repository_root() + "/node_modules/typescript/lib";
  const char* bundles[] = {"typescript.js", "_tsc.js"};
  String text;
  for (const char* bundle : bundles) {
    if (!read_file(directory + "/" + bundle, text)) GTEST_SKIP() << "corpus not installed";
    bool parsed = false;
    EXPECT_EQ(std::string_view(check_tables(text, script_type(bundle), &parsed)), "") << bundle;
    EXPECT_TRUE(parsed) << bundle;
  }
}

TEST(CorpusTest, TypeScriptLibraryDeclarations) {
  check_files(repository_root() + "/node_modules/typescript/lib", ".d.ts", definition_type);
}

}  // namespace
}  // namespace velk::testing
