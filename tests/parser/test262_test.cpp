// The parser against the test262 parser corpus (npm package `test262-parser-tests`): every file
// of pass/ and pass-explicit/ parses without an error, every file of fail/ yields at least one.
// Files that do not yet behave are listed in test262_known_failures.txt with the reason; a listed
// file that starts to behave must be taken off the list, so the list only shrinks.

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

using corpus::list_directory;
using corpus::read_file;
using corpus::repository_root;

// "dir/file.js" -> reason, from the expectation file (lines "dir/file.js  reason"; # comments).
FlatHashMap<String, String> known_failures(const String& root) {
  FlatHashMap<String, String> known;
  String text;
  if (!read_file(root + "/tests/parser/test262_known_failures.txt", text)) return known;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    std::size_t space = line.find_first_of(" \t");
    std::string_view name = line.substr(0, space);
    std::string_view reason =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    known.emplace(String(name), String(reason));
  }
  return known;
}

// The minifier's switches (parentheses kept), and the patterns of regular expressions checked.
ParseOptions corpus_options() {
  ParseOptions options;
  options.keep_parentheses = true;
  options.parse_regex_patterns = true;
  return options;
}

struct CorpusResult {
  Vec<String> unexpected;  // misbehaving files that are not listed
  Vec<String> fixed;       // listed files that behave now
  std::size_t files = 0;
};

CorpusResult run_directory(const String& root, std::string_view directory, bool must_fail,
                           const FlatHashMap<String, String>& known) {
  CorpusResult result;
  String base = root + "/node_modules/test262-parser-tests/" + String(directory);
  String text;
  for (const String& name : list_directory(base)) {
    if (!read_file(base + "/" + name, text)) continue;
    ++result.files;
    SourceType type = std::string_view(name).ends_with(".module.js") ? SourceType::js_module()
                                                                     : SourceType::js_script();
    Allocator arena;
    ParseOutput output = parse(arena, text, corpus_options(), type);
    bool behaves = must_fail ? !output.errors.empty() : output.errors.empty();
    String key = String(directory) + "/" + name;
    bool listed = known.contains(key);
    if (!behaves && !listed) {
      String line = key;
      if (!must_fail) {
        line += ": ";
        line += output.errors[0].message();
      }
      result.unexpected.push_back(line);
    } else if (behaves && listed) {
      result.fixed.push_back(key);
    }
  }
  return result;
}

void check_directory(std::string_view directory, bool must_fail) {
  String root = repository_root();
  String corpus = root + "/node_modules/test262-parser-tests";
  DIR* probe = opendir(corpus.c_str());
  if (probe == nullptr) GTEST_SKIP() << "corpus not installed: " << corpus;
  closedir(probe);
  FlatHashMap<String, String> known = known_failures(root);
  CorpusResult result = run_directory(root, directory, must_fail, known);
  EXPECT_GT(result.files, 0u);
  String report;
  for (const String& line : result.unexpected) report += line + "\n";
  EXPECT_TRUE(result.unexpected.empty())
      << result.unexpected.size() << " of " << result.files << " files misbehave:\n"
      << report;
  String fixed;
  for (const String& line : result.fixed) fixed += line + "\n";
  EXPECT_TRUE(result.fixed.empty())
      << "listed as known failures but behave now; take them off the list:\n"
      << fixed;
}

TEST(Test262, PassFilesParseWithoutErrors) { check_directory("pass", false); }
TEST(Test262, PassExplicitFilesParseWithoutErrors) { check_directory("pass-explicit", false); }
TEST(Test262, FailFilesYieldAnError) { check_directory("fail", true); }

}  // namespace
}  // namespace velk
