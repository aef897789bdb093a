/*
 * Checks the steps around the minifier core that need no full run: resolving user options into
 * settings, choosing a source type from a file name, finding lone surrogates in UTF-16 text, and
 * converting a finished source map. Most tests walk a table of inputs and expected results. The
 * option tests rely on one convention: the resolver returns an error text on failure and nothing
 * on success, and fills the settings through its second argument.
 */
#include "binding/pipeline/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "binding/pipeline/lone_surrogate.h"
#include "binding/pipeline/result.h"
#include "binding/pipeline/source_type.h"

namespace velk {
namespace {

// Wrapping a literal this way makes it pick the string alternative of the option variants
// explicitly.
String text(const char* s) { return to_heap_string(s); }

// Order and duplicates are kept, which the drop_labels and target tests depend on.
Vec<String> texts(std::initializer_list<const char*> items) {
  Vec<String> out;
  for (const char* item : items) out.push_back(text(item));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Resolving options into settings

TEST(MinifierSettings, AbsentOptionsGiveDefaultCompressionAndMangling) {
  MinifierSettings settings;
  // A false result here is success, as the returned optional holds an error text. The assertion
  // stops the test before settings that were never filled are read.
  ASSERT_FALSE(minifier_options_from(MinifyOptions{}, settings));
  ASSERT_TRUE(settings.compress);
  ASSERT_TRUE(settings.mangle);
  const CompressSettings& c = *settings.compress;
  EXPECT_TRUE(c.drop_debugger);
  EXPECT_FALSE(c.drop_console);
  EXPECT_TRUE(c.join_vars);
  EXPECT_TRUE(c.sequences);
  EXPECT_EQ(c.unused, UnusedMode::Remove);
  EXPECT_FALSE(c.keep_function_names);
  EXPECT_FALSE(c.keep_class_names);
  // Absent, which is not the same as a limit of zero.
  EXPECT_FALSE(c.max_iterations);
  EXPECT_TRUE(c.target.empty());
  EXPECT_TRUE(c.drop_labels.empty());
  EXPECT_TRUE(c.treeshake.annotations);
  EXPECT_TRUE(c.treeshake.unknown_global_side_effects);
  EXPECT_EQ(c.treeshake.property_read_side_effects, PropertyReadSideEffects::All);
  EXPECT_TRUE(c.treeshake.manual_pure_functions.empty());
  EXPECT_EQ(*settings.mangle, MangleSettings{});
}

TEST(MinifierSettings, BooleansSwitchStagesOnAndOff) {
  // The first two columns are the user's options and the last two say whether the stage should
  // run. The row with no compress value expects compression on: absent counts as true, and just an
  // explicit false switches a stage off.
  struct Case {
    std::optional<bool> compress;
    std::optional<bool> mangle;
    bool compress_on;
    bool mangle_on;
  } cases[] = {
      {true, true, true, true},     {false, true, false, true},         {true, false, true, false},
      {false, false, false, false}, {std::nullopt, false, true, false},
  };
  for (const Case& c : cases) {
    MinifyOptions options;
    // An absent value must leave the option unset; storing false instead would test a different
    // case.
    if (c.compress) options.compress = *c.compress;
    if (c.mangle) options.mangle = *c.mangle;
    MinifierSettings settings;
    ASSERT_FALSE(minifier_options_from(options, settings));
    EXPECT_EQ(settings.compress.has_value(), c.compress_on);
    EXPECT_EQ(settings.mangle.has_value(), c.mangle_on);
    if (settings.compress) {
      // A plain true has to resolve to exactly the default settings.
      EXPECT_EQ(*settings.compress, CompressSettings::defaults());
    }
  }
}

TEST(MinifierSettings, MangleOptions) {
  // In the expected braces the first flag follows toplevel, the next two follow keep_names and the
  // last follows debug. A keep_names of true sets both middle flags, while the pair {false, true}
  // sets just the second of them.
  struct Case {
    MangleOptions options;
    MangleSettings expected;
  };
  MangleOptions keep_all;
  keep_all.keep_names = true;
  MangleOptions keep_class;
  keep_class.keep_names = MangleOptionsKeepNames{false, true};
  MangleOptions top_level;
  top_level.toplevel = true;
  MangleOptions debug;
  debug.debug = true;
  Case cases[] = {
      {MangleOptions{}, {false, false, false, false}},
      {keep_all, {false, true, true, false}},
      {keep_class, {false, false, true, false}},
      {top_level, {true, false, false, false}},
      {debug, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    MinifyOptions options;
    options.mangle = c.options;
    MinifierSettings settings;
    ASSERT_FALSE(minifier_options_from(options, settings));
    ASSERT_TRUE(settings.mangle);
    EXPECT_EQ(*settings.mangle, c.expected);
  }
}

std::optional<String> resolve_compress(const CompressOptions& compress, CompressSettings& out) {
  MinifyOptions options;
  options.compress = compress;
  MinifierSettings settings;
  std::optional<String> error = minifier_options_from(options, settings);
  if (!error) out = *settings.compress;
  return error;
}

TEST(MinifierSettings, UnusedModes) {
  // An absent value and true both mean Remove. Text is matched with regard to case, so Keep_Assign
  // is rejected, and an empty text is an error and not the same as absent. In rows with an error
  // the mode is a filler and is not compared.
  struct Case {
    std::optional<BoolOrString> unused;
    UnusedMode mode;
    const char* error;
  } cases[] = {
      {std::nullopt, UnusedMode::Remove, nullptr},
      {true, UnusedMode::Remove, nullptr},
      {false, UnusedMode::Keep, nullptr},
      {text("keep_assign"), UnusedMode::KeepAssign, nullptr},
      {text("Keep_Assign"), UnusedMode::Remove, "Invalid unused option: `Keep_Assign`."},
      {text(""), UnusedMode::Remove, "Invalid unused option: ``."},
  };
  for (const Case& c : cases) {
    CompressOptions compress;
    compress.unused = c.unused;
    CompressSettings settings;
    std::optional<String> error = resolve_compress(compress, settings);
    if (c.error) {
      ASSERT_TRUE(error);
      EXPECT_EQ(*error, c.error);
    } else {
      ASSERT_FALSE(error) << *error;
      EXPECT_EQ(settings.unused, c.mode);
    }
  }
}

TEST(MinifierSettings, PropertyReadSideEffects) {
  // Here absent, true and the text always give the same mode, and just the bool false gives None.
  // The text never is refused, so it cannot be used in place of false.
  struct Case {
    std::optional<BoolOrString> value;
    PropertyReadSideEffects mode;
    const char* error;
  } cases[] = {
      {std::nullopt, PropertyReadSideEffects::All, nullptr},
      {true, PropertyReadSideEffects::All, nullptr},
      {false, PropertyReadSideEffects::None, nullptr},
      {text("always"), PropertyReadSideEffects::All, nullptr},
      {text("never"), PropertyReadSideEffects::All,
       "Invalid propertyReadSideEffects value: 'never'. Expected 'always'."},
      {text("Always"), PropertyReadSideEffects::All,
       "Invalid propertyReadSideEffects value: 'Always'. Expected 'always'."},
  };
  for (const Case& c : cases) {
    CompressOptions compress;
    // The optional must be filled before the next line writes through it.
    compress.treeshake = TreeShakeOptions{};
    compress.treeshake->property_read_side_effects = c.value;
    CompressSettings settings;
    std::optional<String> error = resolve_compress(compress, settings);
    if (c.error) {
      ASSERT_TRUE(error);
      EXPECT_EQ(*error, c.error);
    } else {
      ASSERT_FALSE(error) << *error;
      EXPECT_EQ(settings.treeshake.property_read_side_effects, c.mode);
    }
  }
}

TEST(MinifierSettings, EveryCompressFieldIsCarriedOver) {
  // The plain switches are set to the opposite of their defaults, so one that was not carried over
  // would keep its default and fail below.
  CompressOptions compress;
  compress.drop_console = true;
  compress.drop_debugger = false;
  compress.join_vars = false;
  compress.sequences = false;
  compress.keep_names = CompressOptionsKeepNames{true, false};
  compress.max_iterations = 3;
  // The repeated label is deliberate: labels end up in a set, so three entries become two. The
  // pure function names further down stay a list and keep their order.
  compress.drop_labels = texts({"a", "b", "a"});
  compress.target = texts({"es2020", "chrome80"});
  compress.treeshake = TreeShakeOptions{};
  compress.treeshake->annotations = false;
  compress.treeshake->manual_pure_functions = texts({"pure", "other"});
  compress.treeshake->unknown_global_side_effects = false;
  CompressSettings settings;
  ASSERT_FALSE(resolve_compress(compress, settings));
  EXPECT_TRUE(settings.drop_console);
  EXPECT_FALSE(settings.drop_debugger);
  EXPECT_FALSE(settings.join_vars);
  EXPECT_FALSE(settings.sequences);
  EXPECT_TRUE(settings.keep_function_names);
  EXPECT_FALSE(settings.keep_class_names);
  EXPECT_EQ(settings.max_iterations, std::optional<std::uint8_t>(3));
  EXPECT_EQ(settings.drop_labels.size(), 2u);
  EXPECT_TRUE(settings.drop_labels.contains(text("a")));
  EXPECT_TRUE(settings.drop_labels.contains(text("b")));
  // The number in a target becomes the major version, with minor and patch zero: chrome80 gives
  // 80.0.0 and es2020 gives 2020.0.0.
  EXPECT_EQ(settings.target.versions().find(Engine::Chrome), (Version{80, 0, 0}));
  EXPECT_EQ(settings.target.versions().find(Engine::Es), (Version{2020, 0, 0}));
  EXPECT_FALSE(settings.treeshake.annotations);
  EXPECT_EQ(settings.treeshake.manual_pure_functions, texts({"pure", "other"}));
  EXPECT_FALSE(settings.treeshake.unknown_global_side_effects);
}

// A text is split at commas and a list is not; both give the same targets when the list holds the
// pieces, and the target is judged before every other compress value.
TEST(MinifierSettings, TargetAsTextOrListOfEntries) {
  // An empty list is valid and leaves a single Es entry of 9999 with no Chrome version. A list
  // entry holding a comma is taken as one name and refused, while the same characters given as a
  // text are split and accepted. Engine names match in either case. Naming an engine twice is an
  // error even when the versions differ. The version columns of the error rows are not read.
  struct Case {
    TargetOption target;
    const char* error;
    std::optional<Version> chrome;
    std::uint16_t es_year;
  } cases[] = {
      {text("es2020,chrome80"), nullptr, Version{80, 0, 0}, 2020},
      {texts({"es2020", "chrome80"}), nullptr, Version{80, 0, 0}, 2020},
      {texts({"ES2020", "Chrome80"}), nullptr, Version{80, 0, 0}, 2020},
      {texts({}), nullptr, std::nullopt, 9999},
      {texts({"es2020,chrome80"}), "Invalid target 'es2020,chrome80'.", {}, 0},
      {texts({"es2020", "es2017"}), "'es2020' is already specified.", {}, 0},
      {texts({"chrome80", "chrome90"}), "'chrome90' is already specified.", {}, 0},
      {text("es5"), "Invalid target 'es5'.", {}, 0},
  };
  for (const Case& c : cases) {
    CompressOptions compress;
    compress.target = c.target;
    // This value is invalid on purpose. If the target is bad its error must come out first; if the
    // target is good the error about unused must appear, which shows that the target was accepted
    // before the other value was looked at.
    compress.unused = text("nope");
    CompressSettings settings;
    std::optional<String> error = resolve_compress(compress, settings);
    ASSERT_TRUE(error);
    if (c.error) {
      EXPECT_EQ(*error, c.error);
      // No settings were produced, so there is nothing left to compare in this row.
      continue;
    }
    EXPECT_EQ(*error, "Invalid unused option: `nope`.");
    // With the bad value gone the same options resolve, and the parsed versions can be read.
    compress.unused.reset();
    ASSERT_FALSE(resolve_compress(compress, settings));
    // The Es entry is present in each valid row, so the size is 1 without Chrome and 2 with it.
    EXPECT_EQ(settings.target.versions().size(), c.chrome ? 2u : 1u);
    EXPECT_EQ(settings.target.versions().find(Engine::Chrome), c.chrome);
    EXPECT_EQ(settings.target.versions().find(Engine::Es), (Version{c.es_year, 0, 0}));
  }
}

TEST(MinifierSettings, FirstInvalidValueWinsAndDisabledCompressionJudgesNothing) {
  CompressOptions compress;
  // Two values are invalid at once, and just the one for unused may be reported, which fixes the
  // order in which they are judged.
  compress.unused = text("nope");
  compress.treeshake = TreeShakeOptions{};
  compress.treeshake->property_read_side_effects = text("never");
  CompressSettings settings;
  std::optional<String> error = resolve_compress(compress, settings);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "Invalid unused option: `nope`.");

  MinifyOptions off;
  // The bool replaces the whole set of compress options, so resolving succeeds and leaves the
  // compress settings empty.
  off.compress = false;
  MinifierSettings resolved;
  EXPECT_FALSE(minifier_options_from(off, resolved));
  EXPECT_FALSE(resolved.compress);
}

// ---------------------------------------------------------------------------------------------
// Source type from the file name

TEST(SourceTypeFor, FileNamesAndTheModuleOption) {
  // The names combine language, module kind and JSX. Declaration files come in both kinds: kDts is
  // a module and kDcts a script.
  constexpr SourceType kJsScript = SourceType::js_script();
  constexpr SourceType kJsModule = SourceType::js_module();
  constexpr SourceType kJsx{Language::JavaScript, ModuleKind::Module, LanguageVariant::Jsx};
  constexpr SourceType kTs{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};
  constexpr SourceType kTsScript{Language::TypeScript, ModuleKind::Script,
                                 LanguageVariant::Standard};
  constexpr SourceType kTsx{Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx};
  constexpr SourceType kJsxScript{Language::JavaScript, ModuleKind::Script, LanguageVariant::Jsx};
  constexpr SourceType kTsxScript{Language::TypeScript, ModuleKind::Script, LanguageVariant::Jsx};
  constexpr SourceType kDts{Language::TypeScriptDefinition, ModuleKind::Module,
                            LanguageVariant::Standard};
  constexpr SourceType kDcts{Language::TypeScriptDefinition, ModuleKind::Script,
                             LanguageVariant::Standard};
  struct Case {
    // True gives a JavaScript module in both of its rows, even for x.ts. False makes a script but
    // still lets the name choose language and JSX. Without a value the name decides the module
    // kind too: .js and .cjs are scripts, and a name with an unknown extension or none falls back
    // to a JavaScript module.
    std::optional<bool> module;
    // Just the last path component counts, after trailing slashes and a final dot are dropped, so
    // dir.ts/x.js is JavaScript. A path ending in two dots has no file name and gets the fallback.
    // Extensions are matched with regard to case, and .js on its own is a name without an
    // extension.
    const char* name;
    // For .ts a declaration file needs a lower-case d as one of the last two pieces before the
    // extension: types.d.css.ts qualifies, but in types.d.x.y.ts the d is third from the right.
    // The name d.ts counts as well, while d.mts does not and needs a piece before the d, even an
    // empty one as in .d.cts.
    SourceType expected;
  } cases[] = {
      {true, "x.ts", kJsModule},
      {true, "x.js", kJsModule},
      {false, "x.js", kJsScript},
      // An explicit script wins over the name, which still picks the language.
      {false, "bundle", kJsScript},
      {false, "", kJsScript},
      {false, "x.JS", kJsScript},
      {false, "x.es6", kJsScript},
      {false, "app.min", kJsScript},
      {false, "x.mjs", kJsScript},
      {false, "x.jsx", kJsxScript},
      {false, "x.ts", kTsScript},
      {false, "x.mts", kTsScript},
      {false, "x.tsx", kTsxScript},
      {false, "a.d.ts", kDcts},
      {std::nullopt, "x.js", kJsScript},
      {std::nullopt, "x.mjs", kJsModule},
      {std::nullopt, "x.cjs", kJsScript},
      {std::nullopt, "x.jsx", kJsx},
      {std::nullopt, "x.ts", kTs},
      {std::nullopt, "x.mts", kTs},
      {std::nullopt, "x.cts", kTsScript},
      {std::nullopt, "x.tsx", kTsx},
      {std::nullopt, "x", kJsModule},
      {std::nullopt, "", kJsModule},
      {std::nullopt, "/", kJsModule},
      {std::nullopt, "x.", kJsModule},
      {std::nullopt, "x.JS", kJsModule},
      {std::nullopt, "x.TS", kJsModule},
      {std::nullopt, "x.css", kJsModule},
      {std::nullopt, ".js", kJsModule},
      {std::nullopt, "src/x.ts/", kTs},
      {std::nullopt, "src/x.ts/.", kTs},
      {std::nullopt, "src//x.ts", kTs},
      {std::nullopt, "src/x.ts/..", kJsModule},
      {std::nullopt, "x.js/..", kJsModule},
      {std::nullopt, "lib\\x.ts", kTs},
      {std::nullopt, "dir.ts/x.js", kJsScript},
      {std::nullopt, "a.d.ts", kDts},
      {std::nullopt, "d.ts", kDts},
      {std::nullopt, "types.d.css.ts", kDts},
      // "d" is the second piece from the right once ".ts" is gone, like in a.d.css.ts.
      {std::nullopt, "types.css.d.x.ts", kDts},
      {std::nullopt, "types.d.x.y.ts", kTs},
      {std::nullopt, "a.b.c.ts", kTs},
      {std::nullopt, "a.D.ts", kTs},
      {std::nullopt, "a.d.mts", kDts},
      {std::nullopt, ".d.cts", kDcts},
      {std::nullopt, "d.mts", kTs},
      {std::nullopt, "a.d.tsx", kTsx},
      {std::nullopt, "a.d.js", kJsScript},
  };
  for (const Case& c : cases) {
    // Quotes around the name keep the empty one visible in a failure message.
    EXPECT_EQ(source_type_for(c.module, c.name), c.expected) << '"' << c.name << '"';
  }
}

TEST(SourceTypeFor, PathFileName) {
  // Trailing slashes and single dots are skipped, so a/b.js/./ still gives b.js. Two dots at the
  // end give no name, even after a directory, and the backslash is an ordinary character of the
  // name.
  struct Case {
    const char* path;
    const char* file_name;  // null: none
  } cases[] = {
      {"a/b.js", "b.js"}, {"b.js", "b.js"}, {"a/b.js/", "b.js"}, {"a/b.js/./", "b.js"},
      {"a//b", "b"},      {"..", nullptr},  {"a/..", nullptr},   {"/", nullptr},
      {"", nullptr},      {"./", nullptr},  {"a\\b", "a\\b"},
  };
  for (const Case& c : cases) {
    std::optional<std::string_view> name = path_file_name(c.path);
    // The null check comes first because a row without a name has no text to compare with.
    if (c.file_name == nullptr) {
      EXPECT_FALSE(name) << c.path;
    } else {
      ASSERT_TRUE(name) << c.path;
      EXPECT_EQ(*name, c.file_name);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Lone surrogates in the source text

TEST(LoneSurrogates, FoundWithTheirUtf8Offset) {
  struct Case {
    // A lone surrogate cannot be written as a universal character name in a literal, so these rows
    // add it as a char16_t.
    std::u16string text;
    // Counted in UTF-8 bytes, not UTF-16 units. In the row with U+00E9 and U+4E2D the characters
    // before the surrogate take 2 and 3 bytes, giving 5. The emoji is two units but four bytes,
    // giving 4.
    std::optional<std::uint32_t> offset;
    std::uint16_t unit;
  } cases[] = {
      {u"abc", std::nullopt, 0},
      {u"a\U0001F600b", std::nullopt, 0},  // a proper pair
      {u"\uFFFD", std::nullopt, 0},        // a genuine replacement character
      {std::u16string(u"'") + char16_t(0xD800) + u"'", 1, 0xD800},
      {std::u16string(u"\u00e9\u4e2d") + char16_t(0xDC00), 5, 0xDC00},
      {std::u16string(u"x") + char16_t(0xD83D) + u"y", 1, 0xD83D},  // high surrogate, no low
      {std::u16string(u"\U0001F600") + char16_t(0xDBFF), 4, 0xDBFF},
  };
  for (const Case& c : cases) {
    std::optional<LoneSurrogate> found = find_lone_surrogate(c.text);
    // Must hold before the values are read: the next lines dereference the expected offset
    // whenever something was found.
    ASSERT_EQ(found.has_value(), c.offset.has_value());
    if (found) {
      EXPECT_EQ(found->offset, *c.offset);
      EXPECT_EQ(found->code_unit, c.unit);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Source maps as the binding hands them out

TEST(BindingSourceMap, TakesTheMapOverWithVersion3AndNoIgnoreList) {
  SourceMapBuilder builder;
  // The source and the name are registered first because the tokens below refer to them by the
  // returned numbers.
  std::uint32_t source = builder.set_source_and_content("in.js", "let a = 1;");
  std::uint32_t name = builder.add_name("a");
  builder.add_token(0, 0, 0, 0, source, std::nullopt);
  builder.add_token(0, 4, 0, 4, source, name);
  BindingSourceMap map = binding_source_map_from(builder.finish());
  EXPECT_EQ(map.version, 3);
  EXPECT_FALSE(map.file);
  EXPECT_FALSE(map.source_root);
  EXPECT_FALSE(map.x_google_ignore_list);
  ASSERT_EQ(map.sources.size(), 1u);
  EXPECT_EQ(map.sources[0], "in.js");
  ASSERT_TRUE(map.sources_content);
  ASSERT_EQ(map.sources_content->size(), 1u);
  EXPECT_EQ((*map.sources_content)[0], "let a = 1;");
  ASSERT_EQ(map.names.size(), 1u);
  EXPECT_EQ(map.names[0], "a");
  // Fields are base64 VLQ differences from the previous token. The first token is all zeros, AAAA,
  // with four fields as it has no name. The second moves both columns on by 4, written I, and has
  // a fifth field for name 0: IAAIA.
  EXPECT_EQ(map.mappings, "AAAA,IAAIA");
}

}  // namespace
}  // namespace velk
