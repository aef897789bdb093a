#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "compat/engine_targets.h"

namespace velk {
namespace {

EngineTargets targets(const char* text) {
  EngineTargets parsed;
  std::optional<String> error = EngineTargets::from_target(text, parsed);
  EXPECT_FALSE(error) << text << ": " << *error;
  return parsed;
}

std::string version_text(Version v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

// The version just before `v`.
Version predecessor(Version v) {
  if (v.patch > 0) return {v.major, v.minor, static_cast<std::uint16_t>(v.patch - 1)};
  if (v.minor > 0) return {v.major, static_cast<std::uint16_t>(v.minor - 1), 65535};
  return {static_cast<std::uint16_t>(v.major - 1), 65535, 65535};
}

constexpr std::array<EsFeature, 6> kAskedFeatures = {
    EsFeature::TemplateLiterals,     EsFeature::ExponentiationOperator,
    EsFeature::OptionalCatchBinding, EsFeature::NullishCoalescingOperator,
    EsFeature::OptionalChaining,     EsFeature::LogicalAssignmentOperators,
};

// The first supporting version of each engine for the features the compressor asks about, in the
// order of kAskedFeatures; an empty text means the row does not name the engine.
struct SupportRow {
  const char* engine;
  std::array<const char*, 6> first;
};
constexpr SupportRow kSupport[] = {
    {"chrome", {"62", "52", "66", "80", "91", "85"}},
    {"edge", {"79", "14", "79", "80", "91", "85"}},
    {"firefox", {"53", "52", "58", "72", "74", "79"}},
    {"safari", {"13", "10.1", "11.1", "13.1", "13.1", "14"}},
    {"ios", {"13", "10.3", "11.3", "13.4", "13.4", "14"}},
    {"node", {"8.10", "7", "10", "14", "16.9", "15"}},
    {"deno", {"1", "1", "1", "1", "1.9", "1.2"}},
    {"opera", {"49", "39", "53", "67", "77", "71"}},
    {"opera_mobile", {"46", "41", "47", "57", "64", "60"}},
    {"samsung", {"8", "6", "9", "13", "16", "14"}},
    {"electron", {"3", "1.3", "3", "8", "13", "10"}},
    {"rhino", {"", "1.7.14", "", "1.8", "", ""}},
};
constexpr std::array<std::uint16_t, 6> kAskedEsYears = {2015, 2016, 2019, 2020, 2020, 2021};

TEST(LacksFeature, EveryAskedFeatureAtTheEdgesOfEachEnginesRange) {
  for (std::size_t f = 0; f < kAskedFeatures.size(); ++f) {
    const EsFeature feature = kAskedFeatures[f];
    for (const SupportRow& row : kSupport) {
      const std::string engine = row.engine;
      if (*row.first[f] == '\0') {
        // Not named by the row: nothing says any version has it.
        EXPECT_TRUE(targets((engine + "0").c_str()).lacks_feature(feature)) << engine << f;
        EXPECT_TRUE(targets((engine + "999").c_str()).lacks_feature(feature)) << engine << f;
        continue;
      }
      std::optional<Version> first = Version::parse(row.first[f]);
      ASSERT_TRUE(first);
      const std::string at = engine + version_text(*first);
      const std::string below = engine + version_text(predecessor(*first));
      const std::string later = engine + std::to_string(first->major + 1);
      EXPECT_FALSE(targets(at.c_str()).lacks_feature(feature)) << at << " feature " << f;
      EXPECT_FALSE(targets(later.c_str()).lacks_feature(feature)) << later << " feature " << f;
      EXPECT_TRUE(targets(below.c_str()).lacks_feature(feature)) << below << " feature " << f;
      // One engine below its minimum is enough, whatever the others support.
      const std::string mixed = "es2026,chrome200,firefox200," + below;
      if (engine != "chrome" && engine != "firefox") {
        EXPECT_TRUE(targets(mixed.c_str()).lacks_feature(feature)) << mixed << " feature " << f;
      }
    }
    const std::uint16_t year = kAskedEsYears[f];
    const std::string edition = "es" + std::to_string(year);
    EXPECT_FALSE(targets(edition.c_str()).lacks_feature(feature)) << edition;
    if (year > 2015) {
      const std::string older = "es" + std::to_string(year - 1);
      EXPECT_TRUE(targets(older.c_str()).lacks_feature(feature)) << older;
    }
  }
}

TEST(LacksFeature, TargetsThatRestrictNothing) {
  const EngineTargets none;
  for (std::size_t f = 0; f < kEsFeatureCount; ++f) {
    EXPECT_FALSE(none.lacks_feature(static_cast<EsFeature>(f))) << f;
  }
  // A named edition of 9999 is never old.
  const EngineTargets next = targets("esnext");
  for (std::size_t f = 0; f < kEsFeatureCount; ++f) {
    EXPECT_FALSE(next.lacks_feature(static_cast<EsFeature>(f))) << f;
  }
}

// No row the compressor asks about names ie, hermes or android: whatever their version, they lack
// every such feature, also next to targets that have them all.
TEST(LacksFeature, EnginesTheRowsDoNotName) {
  for (const char* text : {"ie11", "hermes0.12", "hermes999", "android1", "android200", "IE6",
                           "es2026,chrome200,ie11", "node100,Hermes0.7"}) {
    const EngineTargets parsed = targets(text);
    for (EsFeature feature : kAskedFeatures) {
      EXPECT_TRUE(parsed.lacks_feature(feature)) << text << " " << static_cast<int>(feature);
    }
  }
}

TEST(LacksFeature, CasesThatMatter) {
  struct Case {
    const char* target;
    EsFeature feature;
    bool lacks;
  } cases[] = {
      {"es2015", EsFeature::ExponentiationOperator, true},
      {"es2015", EsFeature::TemplateLiterals, false},
      {"es2016", EsFeature::ExponentiationOperator, false},
      {"chrome61", EsFeature::TemplateLiterals, true},
      {"chrome62", EsFeature::TemplateLiterals, false},
      {"node16.8", EsFeature::OptionalChaining, true},
      {"node16.8", EsFeature::NullishCoalescingOperator, false},
      {"node16.9", EsFeature::OptionalChaining, false},
      {"safari10", EsFeature::ExponentiationOperator, true},
      {"safari10.1", EsFeature::ExponentiationOperator, false},
      {"safari10.0.99", EsFeature::ExponentiationOperator, true},
      {"rhino1.7.13", EsFeature::ExponentiationOperator, true},
      {"node18,es2020", EsFeature::LogicalAssignmentOperators, true},
      {"node18,es2021", EsFeature::LogicalAssignmentOperators, false},
      // Shorthand properties and spread: the first versions of chrome, firefox and safari, and
      // engines from before them.
      {"chrome42", EsFeature::ShorthandProperties, true},
      {"chrome43", EsFeature::ShorthandProperties, false},
      {"firefox32,chrome80", EsFeature::ShorthandProperties, true},
      {"firefox33", EsFeature::ShorthandProperties, false},
      {"safari8", EsFeature::ShorthandProperties, true},
      {"safari9", EsFeature::ShorthandProperties, false},
      {"ie11", EsFeature::ShorthandProperties, true},
      {"es2015", EsFeature::ShorthandProperties, false},
      {"chrome45", EsFeature::Spread, true},
      {"chrome46,firefox45,safari10", EsFeature::Spread, false},
      {"safari9.1", EsFeature::Spread, true},
      {"ie11", EsFeature::Spread, true},
      {"es2015", EsFeature::Spread, false},
      // A feature nobody asks about by name still has its row: ie is named only there.
      {"ie8", EsFeature::Feature0, true},
      {"ie9", EsFeature::Feature0, false},
      {"chrome133", EsFeature::Feature47, true},
      // Rows that leave an engine out: it lacks the feature at any version.
      {"samsung100", EsFeature::Feature47, true},
      {"rhino1.8", EsFeature::TemplateLiterals, true},
      {"hermes0.12", EsFeature::Feature0, true},
      {"android100", EsFeature::Feature3, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(targets(c.target).lacks_feature(c.feature), c.lacks)
        << c.target << " feature " << static_cast<int>(c.feature);
  }
}

// The edition year of every row and how many engines it names, the es entry included.
TEST(FeatureTable, EveryRowHasItsEditionAndEngines) {
  constexpr std::array<std::pair<std::uint16_t, std::size_t>, kEsFeatureCount> kShape = {{
      {5, 15},    {5, 15},    {5, 15},    {2015, 12}, {2015, 12}, {2015, 13}, {2015, 12},
      {2015, 13}, {2015, 13}, {2015, 12}, {2015, 12}, {2015, 13}, {2015, 12}, {2015, 13},
      {2015, 12}, {2015, 13}, {2015, 13}, {2015, 12}, {2015, 12}, {2015, 12}, {2015, 12},
      {2015, 13}, {2015, 12}, {2015, 12}, {2016, 13}, {2017, 12}, {2018, 12}, {2018, 12},
      {2018, 13}, {2018, 12}, {2018, 12}, {2018, 12}, {2019, 13}, {2019, 12}, {2020, 13},
      {2020, 12}, {2020, 13}, {2021, 13}, {2021, 12}, {2022, 12}, {2022, 12}, {2022, 12},
      {2022, 12}, {2022, 12}, {2024, 12}, {2025, 9},  {2025, 8},  {2026, 5},  {2020, 12},
      {2020, 12}, {2022, 12},
  }};
  for (std::size_t f = 0; f < kEsFeatureCount; ++f) {
    const EsFeature feature = static_cast<EsFeature>(f);
    const EngineVersions& row = feature_support(feature);
    const auto [year, engines] = kShape[f];
    EXPECT_EQ(row.find(Engine::Es), (Version{year, 0, 0})) << f;
    EXPECT_EQ(row.size(), engines) << f;
    EXPECT_FALSE(row.contains(Engine::Hermes)) << f;
    // Through the question itself: the edition before the row's lacks it, the row's does not.
    const std::string edition = "es" + std::to_string(std::max<std::uint16_t>(year, 2015));
    EXPECT_FALSE(targets(edition.c_str()).lacks_feature(feature)) << f;
    if (year > 2015) {
      const std::string older = "es" + std::to_string(year - 1);
      EXPECT_TRUE(targets(older.c_str()).lacks_feature(feature)) << f;
    }
    if (f >= 3) {
      EXPECT_FALSE(row.contains(Engine::Ie)) << f;
      EXPECT_FALSE(row.contains(Engine::Android)) << f;
    }
  }
}

TEST(FeatureTable, RowsThatNoRewriteAsksAbout) {
  struct Case {
    EsFeature feature;
    const char* row;
  } cases[] = {
      {EsFeature::Feature45,
       "chrome126,edge126,firefox129,safari17.4,ios17.4,node23,opera112,electron31,es2025"},
      {EsFeature::Feature47, "chrome134,edge134,firefox141,node24,es2026"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(feature_support(c.feature), targets(c.row).versions()) << c.row;
  }
  const EngineVersions& first = feature_support(EsFeature::Feature0);
  EXPECT_EQ(first.find(Engine::Ie), (Version{9, 0, 0}));
  EXPECT_EQ(first.find(Engine::Android), (Version{4, 0, 0}));
  EXPECT_EQ(first.find(Engine::Rhino), (Version{1, 7, 13}));
  EXPECT_EQ(first.find(Engine::Node), (Version{0, 4, 0}));
  EXPECT_EQ(first.find(Engine::Electron), (Version{0, 20, 0}));
  EXPECT_EQ(first.find(Engine::Es), (Version{5, 0, 0}));
}

// ctest runs each test in a process of its own, so here the tables are built by whichever of
// the threads gets there first while the others ask at the same moment.
TEST(FeatureTable, ConcurrentFirstUse) {
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::vector<int> lacking(kThreads, -1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      EngineTargets parsed;
      if (EngineTargets::from_target("node16.8,Safari13.1,es2020", parsed)) return;
      int count = 0;
      for (std::size_t f = 0; f < kEsFeatureCount; ++f) {
        count += parsed.lacks_feature(static_cast<EsFeature>(f)) ? 1 : 0;
      }
      lacking[t] = count;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EngineTargets parsed = targets("node16.8,Safari13.1,es2020");
  int expected = 0;
  for (std::size_t f = 0; f < kEsFeatureCount; ++f) {
    expected += parsed.lacks_feature(static_cast<EsFeature>(f)) ? 1 : 0;
  }
  EXPECT_GT(expected, 0);
  for (int count : lacking) EXPECT_EQ(count, expected);
}

}  // namespace
}  // namespace velk
