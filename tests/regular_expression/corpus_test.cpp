// The regular-expression literals of the test262 parser corpus (a dev dependency): every literal
// of a valid program parses, and the programs that are invalid because of a pattern or its flags
// are refused.
//
// The literals are found by a small scanner that skips comments, strings and templates and
// tells a regular expression from a division by the token before the slash, which is exact for
// the programs of this corpus.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "regular_expression/parser.h"

namespace velk::regex {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(VELK_SOURCE_DIR) / "node_modules" / "test262-parser-tests";

struct FoundLiteral {
  std::string pattern;
  std::string flags;
};

bool is_word_byte(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '$' || c == '\\' || c >= 0x80;
}

// Words after which a slash starts a regular expression rather than a division.
bool is_operator_keyword(std::string_view word) {
  static const char* const kWords[] = {"return", "typeof", "instanceof", "in",    "of",
                                       "new",    "delete", "void",       "throw", "case",
                                       "do",     "else",   "yield",      "await"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

bool is_line_terminator_at(std::string_view s, std::size_t i) {
  if (s[i] == '\n' || s[i] == '\r') return true;
  return s.substr(i, 3) == "\xE2\x80\xA8" || s.substr(i, 3) == "\xE2\x80\xA9";
}

std::vector<FoundLiteral> find_literals(std::string_view s) {
  std::vector<FoundLiteral> found;
  bool regex_allowed = true;
  // For each open `{`, whether it is the `${` of a template.
  std::vector<bool> braces;
  std::size_t i = 0;
  auto skip_template_text = [&]() {
    // From inside a template's text to after its closing backtick or its next `${`.
    while (i < s.size()) {
      if (s[i] == '\\') {
        i += 2;
      } else if (s[i] == '`') {
        ++i;
        return;
      } else if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '{') {
        i += 2;
        braces.push_back(true);
        return;
      } else {
        ++i;
      }
    }
  };
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (s.substr(i, 2) == "//") {
      while (i < s.size() && !is_line_terminator_at(s, i)) ++i;
    } else if (s.substr(i, 2) == "/*") {
      std::size_t close = s.find("*/", i + 2);
      i = close == std::string_view::npos ? s.size() : close + 2;
    } else if (c == '\'' || c == '"') {
      ++i;
      while (i < s.size() && static_cast<unsigned char>(s[i]) != c) i += s[i] == '\\' ? 2 : 1;
      ++i;
      regex_allowed = false;
    } else if (c == '`') {
      ++i;
      skip_template_text();
      regex_allowed = false;
    } else if (c == '/' && regex_allowed) {
      std::size_t start = ++i;
      bool in_class = false;
      bool closed = false;
      while (i < s.size() && !is_line_terminator_at(s, i)) {
        if (s[i] == '\\') {
          ++i;
          if (i < s.size() && is_line_terminator_at(s, i)) break;
        } else if (s[i] == '[') {
          in_class = true;
        } else if (s[i] == ']') {
          in_class = false;
        } else if (s[i] == '/' && !in_class) {
          closed = true;
          break;
        }
        ++i;
      }
      if (!closed) break;  // an unterminated literal is the lexer's error
      std::string pattern(s.substr(start, i - start));
      ++i;
      std::size_t flags_start = i;
      while (i < s.size() &&
             (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '$' || s[i] == '_')) {
        ++i;
      }
      found.push_back({pattern, std::string(s.substr(flags_start, i - flags_start))});
      regex_allowed = false;
    } else if (is_word_byte(c)) {
      std::size_t start = i;
      while (i < s.size() && is_word_byte(static_cast<unsigned char>(s[i]))) ++i;
      // A number with a fraction or exponent continues through its dot.
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[start])) &&
             (s[i] == '.' || is_word_byte(static_cast<unsigned char>(s[i])))) {
        ++i;
      }
      regex_allowed = is_operator_keyword(s.substr(start, i - start));
    } else if (c == '{') {
      braces.push_back(false);
      ++i;
      regex_allowed = true;
    } else if (c == '}') {
      ++i;
      bool template_part = !braces.empty() && braces.back();
      if (!braces.empty()) braces.pop_back();
      if (template_part) {
        skip_template_text();
        regex_allowed = false;
      } else {
        regex_allowed = true;
      }
    } else if (c == ')' || c == ']') {
      ++i;
      regex_allowed = false;
    } else if (s.substr(i, 2) == "++" || s.substr(i, 2) == "--") {
      // Postfix in this corpus whenever a slash follows.
      i += 2;
    } else {
      ++i;
      regex_allowed = true;
    }
  }
  return found;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool literal_parses(const FoundLiteral& literal, std::string* message) {
  Allocator arena;
  RegexParseRequest request;
  request.allocator = &arena;
  request.pattern_text = literal.pattern;
  request.flags_text = literal.flags;
  request.pattern_offset = 1;
  request.flags_offset = static_cast<std::uint32_t>(literal.pattern.size()) + 2;
  RegexParseResult result = parse_regex_literal(request);
  if (!result.ok() && message != nullptr) *message = std::string(result.error().message());
  return result.ok();
}

std::vector<fs::path> corpus_files(const char* directory) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kCorpus / directory)) {
    if (entry.path().extension() == ".js") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Test262Corpus, EveryLiteralOfValidProgramsParses) {
  if (!fs::exists(kCorpus)) GTEST_SKIP() << "test262-parser-tests is not installed";
  std::size_t literals = 0;
  for (const char* directory : {"pass", "pass-explicit"}) {
    for (const fs::path& file : corpus_files(directory)) {
      std::string text = read_file(file);
      for (const FoundLiteral& literal : find_literals(text)) {
        ++literals;
        std::string message;
        EXPECT_TRUE(literal_parses(literal, &message))
            << directory << "/" << file.filename().string() << ": /" << literal.pattern << "/"
            << literal.flags << ": " << message;
      }
    }
  }
  // The scanner must have found the corpus's literals, not silently nothing.
  EXPECT_GT(literals, 100u);
}

TEST(Test262Corpus, ProgramsInvalidByTheirPatternOrFlagsAreRefused) {
  if (!fs::exists(kCorpus)) GTEST_SKIP() << "test262-parser-tests is not installed";
  // The invalid programs whose only fault is a pattern or its flags (the others fail in the
  // lexer or the parser).
  const std::set<std::string> expected = {
      "early/0e631216f7271fce.js",  // /[a-z]/z
      "early/4de83a7417cd30dd.js",  // /\u{110000}/u
      "early/c9566d6dccc93ae5.js",  // /./a
      "early/ef63ef2fa948d9b1.js",  // /./ii
      "fail/66e383bfd18e66ab.js",   // /\1/u
      "fail/78c215fabdf13bae.js",   // /{*/u
      "fail/bf49ec8d96884562.js",   // /(?!.){0,}?/u
      "fail/e4a43066905a597b.js",   // /}?/u
  };
  std::set<std::string> refused;
  for (const char* directory : {"fail", "early"}) {
    for (const fs::path& file : corpus_files(directory)) {
      std::string text = read_file(file);
      for (const FoundLiteral& literal : find_literals(text)) {
        if (!literal_parses(literal, nullptr)) {
          refused.insert(std::string(directory) + "/" + file.filename().string());
        }
      }
    }
  }
  for (const std::string& name : expected) EXPECT_TRUE(refused.count(name)) << name;
  for (const std::string& name : refused) {
    if (!expected.count(name)) std::cout << "also refused: " << name << "\n";
  }
}

}  // namespace
}  // namespace velk::regex
