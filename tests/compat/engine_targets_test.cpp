/*
 * Table-driven checks of how target texts such as "chrome80,es2020" become a map from engine to
 * version, and of the smaller parsers for versions, editions and engine names. Whole texts and
 * lists are parsed into a fresh EngineTargets and handed to expect_parse, which compares either
 * the error text or the resulting versions. The from_target, from_target_list and
 * parse_engine_target calls return an optional error and write through their last argument, so an
 * empty optional means success. Version::parse and EsTarget::parse return the value itself, empty
 * on failure.
 */
#include "compat/engine_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velk {
namespace {

constexpr const char* kVersionFormat =
    "All version numbers must be in the format \"X\", \"X.Y\", or \"X.Y.Z\" where X, Y, and Z are "
    "non-negative integers.";

using Entries = std::vector<std::pair<Engine, Version>>;

EngineVersions versions_of(const Entries& entries) {
  EngineVersions versions;
  for (const auto& [engine, version] : entries) versions.insert(engine, version);
  return versions;
}

// An absent error becomes empty text, so a parse that wrongly succeeds shows up as a plain
// mismatch instead of dereferencing an empty optional.
std::string error_or_empty(const std::optional<String>& error) {
  return error ? std::string(*error) : std::string();
}

// A null `error` means the parse must succeed and give `expected`; with an error text set,
// `expected` is ignored.
struct TargetCase {
  const char* target;
  Entries expected;
  const char* error;
};

void expect_parse(const TargetCase& c, const std::optional<String>& error,
                  const EngineTargets& parsed) {
  if (c.error) {
    EXPECT_EQ(error_or_empty(error), c.error) << c.target;
    return;
  }
  // A failed ASSERT returns from this helper only, so the caller's loop goes on to the next case.
  // The message dereferences `error` only on failure, when it holds a value.
  ASSERT_FALSE(error) << c.target << ": " << *error;
  EXPECT_EQ(parsed.versions(), versions_of(c.expected)) << c.target;
}

// Without a named edition the result still has an Es entry, 9999. Editions are reported in normal
// form, engines as written: "es6,es2017" complains about 'es2015', but "chrome80,Chrome90" about
// 'Chrome90'. Unknown targets are quoted in lower case with their spaces kept. "opera_mobile64"
// must match the longer engine name, since taking "opera" first would leave "_mobile64" as the
// version.
TEST(EngineTargets, TextsSplitAtCommas) {
  const TargetCase cases[] = {
      {"chrome80", {{Engine::Chrome, {80}}, {Engine::Es, {9999}}}, nullptr},
      {"Chrome80.1", {{Engine::Chrome, {80, 1}}, {Engine::Es, {9999}}}, nullptr},
      {"node14.17.0.5", {{Engine::Node, {14, 17}}, {Engine::Es, {9999}}}, nullptr},
      {"safari15-beta", {{Engine::Safari, {15}}, {Engine::Es, {9999}}}, nullptr},
      {"firefox+90", {{Engine::Firefox, {90}}, {Engine::Es, {9999}}}, nullptr},
      {"ios15.4.1", {{Engine::Ios, {15, 4, 1}}, {Engine::Es, {9999}}}, nullptr},
      {"opera_mobile64", {{Engine::OperaMobile, {64}}, {Engine::Es, {9999}}}, nullptr},
      {"opera80", {{Engine::Opera, {80}}, {Engine::Es, {9999}}}, nullptr},
      {"OPERA_MOBILE1", {{Engine::OperaMobile, {1}}, {Engine::Es, {9999}}}, nullptr},
      {"hermes0.12", {{Engine::Hermes, {0, 12}}, {Engine::Es, {9999}}}, nullptr},
      {"es2020", {{Engine::Es, {2020}}}, nullptr},
      {"ES6", {{Engine::Es, {2015}}}, nullptr},
      {"es2026", {{Engine::Es, {2026}}}, nullptr},
      {"esnext,node18", {{Engine::Node, {18}}, {Engine::Es, {9999}}}, nullptr},
      {"es2020,chrome80", {{Engine::Chrome, {80}}, {Engine::Es, {2020}}}, nullptr},
      {"chrome80,es2017,ie11,android4.4",
       {{Engine::Chrome, {80}},
        {Engine::Ie, {11}},
        {Engine::Android, {4, 4}},
        {Engine::Es, {2017}}},
       nullptr},
      {"es2020,es2021", {}, "'es2020' is already specified."},
      {"es6,es2017", {}, "'es2015' is already specified."},
      {"esnext,ESNEXT", {}, "'esnext' is already specified."},
      {"chrome80,Chrome90", {}, "'Chrome90' is already specified."},
      {"opera80,opera_mobile60,Opera81", {}, "'Opera81' is already specified."},
      {"es5", {}, "Invalid target 'es5'."},
      {"es2014", {}, "Invalid target 'es2014'."},
      {"es2027", {}, "Invalid target 'es2027'."},
      {"ESNext2", {}, "Invalid target 'esnext2'."},
      {"Netscape4", {}, "Invalid target 'netscape4'."},
      {"IE", {}, kVersionFormat},
      {"chrome", {}, kVersionFormat},
      {"chrome80, firefox90", {}, "Invalid target ' firefox90'."},
      {"chrome80,", {}, "Invalid target ''."},
      {"", {}, "Invalid target ''."},
      {",chrome80", {}, "Invalid target ''."},
      {"chrome65536", {}, kVersionFormat},
      {"chrome1.x", {}, kVersionFormat},
      // The first failure ends the parse, whatever follows it.
      {"chrome1.x,es5", {}, kVersionFormat},
      {"es5,chrome1.x", {}, "Invalid target 'es5'."},
  };
  for (const TargetCase& c : cases) {
    EngineTargets parsed;
    std::optional<String> error = EngineTargets::from_target(c.target, parsed);
    expect_parse(c, error, parsed);
  }
}

// Each item is one target, commas included. "chrome80,node14" is read as chrome with the version
// "80,node14", hence the format error, while "es2020,chrome80" is neither an edition nor an
// engine. An empty list is valid and gives Es 9999, unlike an empty text, which is an invalid
// target.
TEST(EngineTargets, ListEntriesAreNeverSplit) {
  struct Case {
    std::vector<std::string_view> items;
    // The input comes from `items`; the `target` inside is only a label for failure messages.
    TargetCase expected;
  } cases[] = {
      {{}, {"(empty)", {{Engine::Es, {9999}}}, nullptr}},
      {{"es2020", "chrome80"}, {"list", {{Engine::Chrome, {80}}, {Engine::Es, {2020}}}, nullptr}},
      {{"es2020", "chrome80,node14"}, {"comma after a name", {}, kVersionFormat}},
      {{"es2020,chrome80"}, {"comma in an edition", {}, "Invalid target 'es2020,chrome80'."}},
      {{"node14", "NODE16"}, {"engine twice", {}, "'NODE16' is already specified."}},
  };
  for (const Case& c : cases) {
    EngineTargets parsed;
    std::optional<String> error = EngineTargets::from_target_list(c.items, parsed);
    expect_parse(c.expected, error, parsed);
  }
}

TEST(EngineTargets, AFailedParseLeavesTheTargetsAsTheyWere) {
  EngineTargets targets;
  ASSERT_FALSE(EngineTargets::from_target("chrome80,es2020", targets));
  const EngineTargets before = targets;
  // The failure comes at the third entry, after node14 and es2019 were accepted, so a parser that
  // wrote each entry straight into `targets` would be caught here.
  EXPECT_TRUE(EngineTargets::from_target("node14,es2019,es2020", targets));
  EXPECT_EQ(targets, before);
  EXPECT_TRUE(EngineTargets::from_target("node14,node15", targets));
  EXPECT_EQ(targets, before);
}

// Missing pieces count as 0, and each piece read must fit 16 bits and may have one leading plus. A
// hyphen cuts the text before it is split at dots: "80.1-rc.2" gives 80.1.0 rather than 80.1.2,
// and "80.-1" fails because an empty second piece is left.
TEST(Version, Parse) {
  struct Case {
    const char* text;
    std::optional<Version> expected;
  } cases[] = {
      {"0", Version{0, 0, 0}},
      {"80", Version{80, 0, 0}},
      {"80.1", Version{80, 1, 0}},
      {"1.2.3", Version{1, 2, 3}},
      {"1.2.3.4", Version{1, 2, 3}},
      // Pieces after the third are not read at all.
      {"1.2.3.x", Version{1, 2, 3}},
      {"1.2.3.", Version{1, 2, 3}},
      {"65535.65535.65535", Version{65535, 65535, 65535}},
      {"007", Version{7, 0, 0}},
      {"+5.+6.+7", Version{5, 6, 7}},
      {"80-beta", Version{80, 0, 0}},
      {"80.1-rc.2", Version{80, 1, 0}},
      {"80.-1", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"-80", std::nullopt},
      {"+", std::nullopt},
      {"++5", std::nullopt},
      {"65536", std::nullopt},
      {"1.65536", std::nullopt},
      {"1.2.65536", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1.", std::nullopt},
      {".1", std::nullopt},
      {"1..2", std::nullopt},
      {"1.x", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Version::parse(c.text), c.expected) << c.text;
}

TEST(Version, OrderIsMajorThenMinorThenPatch) {
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_LT((Version{1, 65535, 65535}), (Version{2, 0, 0}));
  EXPECT_LT((Version{2, 0, 65535}), (Version{2, 1, 0}));
  EXPECT_LT((Version{2, 1, 0}), (Version{2, 1, 1}));
  EXPECT_EQ((Version{2, 1, 1}), (Version{2, 1, 1}));
}

TEST(EsTarget, NamesYearsAndParsing) {
  // The loop needs consecutive enum values with ES2015 at 0 and ESNext last: value 5 gives 2015 +
  // 5, so the name must be "es2020". ESNext has no calendar year and stands at 9999.
  for (unsigned value = EsTarget::ES2015; value <= EsTarget::ESNext; ++value) {
    EsTarget edition(static_cast<EsTarget::Value>(value));
    std::optional<EsTarget> parsed = EsTarget::parse(edition.name());
    ASSERT_TRUE(parsed) << edition.name();
    EXPECT_EQ(*parsed, edition);
    const std::uint16_t year = value == EsTarget::ESNext ? 9999 : 2015 + value;
    EXPECT_EQ(edition.year(), year);
    if (value < EsTarget::ESNext) {
      EXPECT_EQ(edition.name(), "es" + std::to_string(year));
    }
  }
  EXPECT_EQ(EsTarget::parse("ESNEXT"), EsTarget(EsTarget::ESNext));
  EXPECT_EQ(EsTarget::parse("Es6"), EsTarget(EsTarget::ES2015));
  EXPECT_EQ(EsTarget(EsTarget::Unset).year(), 9999);
  for (const char* text : {"es5", "es7", "es2014", "es2027", "es20x5", "es 2015", "es2015 ",
                           "es+2015", "esnext1", "es", ""}) {
    EXPECT_FALSE(EsTarget::parse(text)) << text;
  }
}

TEST(EngineTargets, EngineNames) {
  const std::pair<Engine, const char*> names[] = {
      {Engine::Chrome, "chrome"},     {Engine::Deno, "deno"},
      {Engine::Edge, "edge"},         {Engine::Firefox, "firefox"},
      {Engine::Hermes, "hermes"},     {Engine::Ie, "ie"},
      {Engine::Ios, "ios"},           {Engine::Node, "node"},
      {Engine::Opera, "opera"},       {Engine::Rhino, "rhino"},
      {Engine::Safari, "safari"},     {Engine::Samsung, "samsung"},
      {Engine::Electron, "electron"}, {Engine::OperaMobile, "opera_mobile"},
      {Engine::Android, "android"},
  };
  for (const auto& [engine, name] : names) {
    EXPECT_EQ(engine_name(engine), name);
    EngineTarget target;
    // For "opera_mobile3.2.1" this also proves that the shorter name "opera" does not win.
    ASSERT_FALSE(parse_engine_target(std::string(name) + "3.2.1", target)) << name;
    EXPECT_EQ(target.engine, engine);
    EXPECT_EQ(target.version, (Version{3, 2, 1}));
  }
}

}  // namespace
}  // namespace velk
