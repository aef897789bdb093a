/*
 * Drives run_minify from source text and options to printed code, source map and error records.
 * Most tests go through the minify helper, whose default options switch compression and mangling
 * off, so the expected code shows the printer's work alone. The later tests cover the ways a run
 * can fail and what each leaves in the result.
 */
#include "binding/pipeline/pipeline.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Both stages must be switched off explicitly, since leaving them unset turns them on.
MinifyOptions no_compress_no_mangle() {
  MinifyOptions options;
  options.compress = false;
  options.mangle = false;
  return options;
}

MinifyResult minify(std::string_view file_name, std::string_view source,
                    std::optional<MinifyOptions> options = no_compress_no_mangle()) {
  return run_minify(to_heap_string(file_name), to_heap_string(source), std::move(options));
}

// The semicolon before a closing brace is dropped, but the one ending the program stays. No map is
// asked for, so none may appear.
TEST(RunMinify, PrintsThePrograms) {
  struct Case {
    const char* file_name;
    const char* source;
    const char* code;
  } cases[] = {
      {"x.js", "", ""},
      {"x.js", "let a = 1;", "let a=1;"},
      {"x.js", "if (a) { b(); } else { c(); }", "if(a){b()}else{c()}"},
  };
  for (const Case& c : cases) {
    MinifyResult result = minify(c.file_name, c.source);
    EXPECT_TRUE(result.errors.empty()) << c.source;
    EXPECT_EQ(result.code, c.code) << c.source;
    EXPECT_FALSE(result.map);
  }
}

TEST(RunMinify, CodegenFalseKeepsWhitespace) {
  MinifyOptions options = no_compress_no_mangle();
  // With this off the output keeps its spaces and ends in a newline, unlike the let a=1; of the
  // previous test.
  options.codegen = false;
  MinifyResult result = minify("x.js", "let a = 1;", std::move(options));
  EXPECT_EQ(result.code, "let a = 1;\n");
}

TEST(RunMinify, TargetsWithoutTemplateLiteralsGetQuotedStrings) {
  // Backticks are the shortest quote for these strings; an engine without template literals
  // cannot read them.
  const char* source = "f('it\\'s \"x\"', 'a\\nb', '');";
  // The first string holds one single quote and two double quotes, so single quotes need one
  // escape where double quotes need two. In a template the newline is a real one; in quotes it
  // becomes a backslash and n. In the last row chrome40 alone is enough to rule templates out,
  // whatever firefox90 can read.
  struct Case {
    const char* target;
    const char* code;
  } cases[] = {
      {nullptr, "f(`it's \"x\"`,`a\nb`,``);"},
      {"chrome62", "f(`it's \"x\"`,`a\nb`,``);"},
      {"chrome40", "f('it\\'s \"x\"',\"a\\nb\",\"\");"},
      {"chrome40,firefox90", "f('it\\'s \"x\"',\"a\\nb\",\"\");"},
  };
  for (const Case& c : cases) {
    MinifyOptions options;
    // The target is part of the compress options, so compression has to be on here and the shared
    // helper does not fit.
    CompressOptions compress;
    if (c.target != nullptr) compress.target = to_heap_string(c.target);
    options.compress = compress;
    options.mangle = false;
    MinifyResult result = minify("x.js", source, options);
    EXPECT_TRUE(result.errors.empty()) << (c.target ? c.target : "no target");
    EXPECT_EQ(result.code, c.code) << (c.target ? c.target : "no target");
  }
}

TEST(RunMinify, ParseErrorsKeepCodeAndMap) {
  MinifyOptions options = no_compress_no_mangle();
  options.sourcemap = true;
  MinifyResult result = minify("bad.js", "let a = ;", std::move(options));
  ASSERT_FALSE(result.errors.empty());
  EXPECT_TRUE(result.errors[0].codeframe);
  // A failed parse still yields a map that carries the file name and the full source.
  ASSERT_TRUE(result.map);
  ASSERT_EQ(result.map->sources.size(), 1u);
  EXPECT_EQ(result.map->sources[0], "bad.js");
  ASSERT_TRUE(result.map->sources_content);
  EXPECT_EQ((*result.map->sources_content)[0], "let a = ;");
}

TEST(RunMinify, AnInvalidOptionStopsBeforeParsing) {
  MinifyOptions options;
  options.sourcemap = true;
  // The variant must hold CompressOptions before the next line, because std::get throws if it
  // holds the bool.
  options.compress = CompressOptions{};
  std::get<CompressOptions>(*options.compress).unused = to_heap_string("nope");
  MinifyResult result = minify("x.js", "let a = 1;", std::move(options));
  EXPECT_EQ(result.code, "");
  // Unlike a parse error, a bad option leaves no map even though one was requested.
  EXPECT_FALSE(result.map);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].message, "Invalid unused option: `nope`.");
  EXPECT_TRUE(result.errors[0].labels.empty());
}

TEST(RunMinify, ALoneSurrogateIsReportedWithItsPlace) {
  // Node's UTF-8 conversion has put U+FFFD where the surrogate stood; a pattern keeps its text.
  Vec<LoneSurrogate> found{{9, 0xD800}};
  // The text before the replacement character is 9 bytes long, and U+FFFD takes 3 bytes in UTF-8,
  // which gives the label 9 to 12.
  MinifyResult result = run_minify(to_heap_string("x.js"),
                                   to_heap_string("let s = /\xEF\xBF\xBD/;"), std::nullopt, found);
  EXPECT_EQ(result.code, "");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].message,
            "The source text holds the lone surrogate U+D800, which UTF-8 cannot represent");
  ASSERT_EQ(result.errors[0].labels.size(), 1u);
  EXPECT_EQ(result.errors[0].labels[0].start, 9u);
  EXPECT_EQ(result.errors[0].labels[0].end, 12u);
}

TEST(RunMinify, ManyCallsReleaseEverything) {
  // Under LeakSanitizer any allocation a call keeps shows up here.
  for (int i = 0; i < 50; ++i) {
    // Options are built anew in each round because the call moves them away. The source has a
    // valid function before the broken line, so the parser has built something by the time it
    // meets the error.
    MinifyOptions options = no_compress_no_mangle();
    options.sourcemap = true;
    MinifyResult result =
        minify("x.js", "function f(a) { return a + 1; }\nlet = ;", std::move(options));
    EXPECT_FALSE(result.errors.empty());
  }
}

}  // namespace
}  // namespace velk
