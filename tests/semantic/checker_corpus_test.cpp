// The early-error checks over the test262 parser corpus: with the checks on, every file of
// early/ must draw at least one error from the parser or the checks, and no file of pass/ may
// draw one. The files that do not behave yet are listed, each with its reason, in
// early_expectations.txt; the list may only shrink, so a listed file that now behaves fails too.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "support/corpus_files.h"
#include "checker_run.h"

namespace velk::testing {
namespace {

using corpus::list_directory;
using corpus::read_file;
using corpus::repository_root;

// "early/<file>" or "pass/<file>" -> reason.
FlatHashMap<String, String> read_expectations() {
  FlatHashMap<String, String> expected;
  String text;
  if (!read_file(repository_root() + "/tests/semantic/early_expectations.txt", text)) {
    return expected;
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    std::size_t space = line.find(' ');
    expected.emplace(String(line.substr(0, space)),
                     String(space == std::string_view::npos ? "" : line.substr(space + 1)));
  }
  return expected;
}

SourceType test262_type(std::string_view name) {
  return name.ends_with(".module.js") ? SourceType::js_module() : SourceType::js_script();
}

void check_part(const char* part, bool want_errors) {
  String directory = repository_root() + "/node_modules/test262-parser-tests/" + part;
  Vec<String> names = list_directory(directory);
  if (names.empty()) GTEST_SKIP() << "corpus not installed: " << directory;
  FlatHashMap<String, String> expected = read_expectations();
  String text;
  std::size_t wrong = 0;
  for (const String& name : names) {
    ASSERT_TRUE(read_file(directory + "/" + name, text)) << name;
    // A caller that asks for early errors also wants those of regular-expression patterns.
    ParseOptions options;
    options.parse_regex_patterns = true;
    CheckedRun run(text, test262_type(name), true, options);
    const bool has_errors = !run.output.errors.empty() || !run.result->errors.empty();
    const bool behaves = has_errors == want_errors;
    String key = String(part) + "/" + name;
    const bool listed = expected.contains(key);
    if (behaves && listed) {
      ADD_FAILURE() << key << " behaves now: remove it from early_expectations.txt";
    } else if (!behaves && !listed) {
      ++wrong;
      if (want_errors) {
        ADD_FAILURE() << key << ": no error reported";
      } else {
        ADD_FAILURE() << key << ": " << run.parse_errors() << run.messages();
      }
    }
  }
  EXPECT_EQ(wrong, 0u) << "of " << names.size() << " files in " << part;
}

TEST(CheckerCorpusTest, EveryEarlyFileDrawsAnError) { check_part("early", true); }

TEST(CheckerCorpusTest, NoPassFileDrawsAnError) { check_part("pass", false); }

// Trees the parser recovered after errors hold placeholders; the checks must get through them
// and point only into the text.
TEST(CheckerCorpusTest, FailFilesRunWithoutCrashing) {
  String directory = repository_root() + "/node_modules/test262-parser-tests/fail";
  Vec<String> names = list_directory(directory);
  if (names.empty()) GTEST_SKIP() << "corpus not installed: " << directory;
  String text;
  for (const String& name : names) {
    ASSERT_TRUE(read_file(directory + "/" + name, text)) << name;
    CheckedRun run(text, test262_type(name));
    for (const VelkDiagnostic& diagnostic : run.result->errors) {
      EXPECT_FALSE(diagnostic.message().empty()) << name;
      const Vec<LabeledSpan>* labels = diagnostic.label_list();
      if (labels == nullptr) continue;
      for (const LabeledSpan& label : *labels) {
        EXPECT_LE(label.span.end(), text.size()) << name << ": " << diagnostic.message();
      }
    }
  }
}

// Real TypeScript declarations and a large sloppy script: files the parser accepts must not draw
// a finding from the checks.
TEST(CheckerCorpusTest, TypeScriptLibraryFilesDrawNoFinding) {
  String directory = repository_root() + "/node_modules/typescript/lib";
  Vec<String> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name.ends_with(".d.ts") || name == "typescript.js") names.emplace_back(name);
    }
    closedir(dir);
  }
  if (names.empty()) GTEST_SKIP() << "corpus not installed: " << directory;
  constexpr SourceType kDefinition{Language::TypeScriptDefinition, ModuleKind::Module,
                                   LanguageVariant::Standard};
  String text;
  for (const String& name : names) {
    ASSERT_TRUE(read_file(directory + "/" + name, text)) << name;
    const bool is_script = std::string_view(name).ends_with(".js");
    CheckedRun run(text, is_script ? SourceType::js_script() : kDefinition);
    if (!run.output.errors.empty()) continue;  // the parser's corpus test owns these
    EXPECT_EQ(std::string_view(run.messages()), "") << name;
  }
}

}  // namespace
}  // namespace velk::testing
