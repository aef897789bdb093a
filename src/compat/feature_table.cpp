/*
 * Answers whether a set of targets lacks a language feature. The facts sit in a constant array of
 * text rows, one per feature; the first question turns them into a table of EngineVersions, using
 * the same item parser as the user's own targets, and later questions only index that table. A
 * target engine must appear in the feature's row and must not be older than the version there. The
 * edition takes part as one more engine, with its year as the major version.
 */
#include <array>

#include "allocator/fatal.h"
#include "compat/engine_targets.h"

namespace velk {

namespace {

// One row as written by hand: compile-time data that holds only a view of a string literal. Adding
// a feature takes an enumerator, a matching kEsFeatureCount and a row at the same position.
struct FeatureRow {
  // Repeats the row's position in the array. Lookups go by position alone, so this field only
  // serves to check the order while the table is built.
  EsFeature feature;
  // Compared with the year of the target edition, which is 2015 or later, so the rows holding 5
  // are met by each edition a target can name.
  std::uint16_t es_year;
  // Target items, "engine" + first supporting version, separated by blanks.
  std::string_view engines;
};

// clang-format off
constexpr std::array<FeatureRow, kEsFeatureCount> kFeatureRows = {{
  {EsFeature::Feature0, 5, "chrome7 deno1 edge12 firefox2 ie9 ios6 node0.4 opera12 rhino1.7.13 safari5.1 samsung1 electron0.20 opera_mobile12 android4"},
  {EsFeature::Feature1, 5, "chrome5 deno1 edge12 firefox4 ie9 ios6 node0.4 opera11.6 rhino1.7.13 safari5.1 samsung1 electron0.20 opera_mobile12 android4"},
  {EsFeature::Feature2, 5, "chrome13 deno1 edge12 firefox2 ie9 ios6 node0.6 opera10.5 rhino1.7.13 safari3.1 samsung1 electron0.20 opera_mobile12 android4.4"},
  {EsFeature::Feature3, 2015, "chrome49 deno1 edge18 firefox53 ios10 node6 opera36 opera_mobile36 safari10 samsung5 electron0.37"},
  {EsFeature::TemplateLiterals, 2015, "chrome62 deno1 edge79 firefox53 ios13 node8.10 opera49 opera_mobile46 safari13 samsung8 electron3"},
  {EsFeature::Feature5, 2015, "chrome44 deno1 edge12 firefox53 ios9 node4 opera31 opera_mobile32 rhino1.7.15 safari9 samsung4 electron0.30"},
  {EsFeature::Feature6, 2015, "chrome51 deno1 edge79 firefox53 ios10 node6.5 opera38 opera_mobile41 safari10 samsung5 electron1.2"},
  {EsFeature::Feature7, 2015, "chrome47 deno1 edge13 firefox45 ios10 node6 opera34 opera_mobile34 rhino1.7.13 safari10 samsung5 electron0.36"},
  {EsFeature::Feature8, 2015, "chrome41 deno1 edge14 firefox46 ios10 node4 opera28 opera_mobile28 rhino1.7.15 safari10 samsung3.4 electron0.21"},
  {EsFeature::Feature9, 2015, "chrome46 deno1 edge13 firefox45 ios10 node5 opera33 opera_mobile33 safari10 samsung5 electron0.36"},
  {EsFeature::Feature10, 2015, "chrome46 deno1 edge13 firefox45 ios10 node5 opera33 opera_mobile33 safari10 samsung5 electron0.36"},
  {EsFeature::ShorthandProperties, 2015, "chrome43 deno1 edge12 firefox33 ios9 node4 opera30 opera_mobile30 rhino1.7.14 safari9 samsung4 electron0.27"},
  {EsFeature::Feature12, 2015, "chrome42 deno1 edge12 firefox34 ios9 node4 opera29 opera_mobile29 safari9 samsung3.4 electron0.25"},
  {EsFeature::Feature13, 2015, "chrome44 deno1 edge12 firefox34 ios8 node4 opera31 opera_mobile32 rhino1.8 safari7.1 samsung4 electron0.30"},
  {EsFeature::Feature14, 2015, "chrome51 deno1 edge15 firefox53 ios10 node6.5 opera38 opera_mobile41 safari10 samsung5 electron1.2"},
  {EsFeature::Feature15, 2015, "chrome49 deno1 edge13 firefox3 ios10 node6 opera36 opera_mobile36 rhino1.7.15 safari10 samsung5 electron0.37"},
  {EsFeature::Feature16, 2015, "chrome44 deno1 edge12 firefox53 ios9 node4 opera31 opera_mobile32 rhino1.7.15 safari9 samsung4 electron0.30"},
  {EsFeature::Feature17, 2015, "chrome50 deno1 edge13 firefox46 ios12 node6 opera37 opera_mobile37 safari12 samsung5 electron1.1"},
  {EsFeature::Spread, 2015, "chrome46 deno1 edge13 firefox45 ios10 node5 opera33 opera_mobile33 safari10 samsung5 electron0.36"},
  {EsFeature::Feature19, 2015, "chrome51 deno1 edge18 firefox53 ios10 node6.5 opera38 opera_mobile41 safari10 samsung5 electron1.2"},
  {EsFeature::Feature20, 2015, "chrome50 deno1 edge14 firefox53 ios11 node6 opera37 opera_mobile37 safari11 samsung5 electron1.1"},
  {EsFeature::Feature21, 2015, "chrome38 deno1 edge12 firefox36 ios9 node0.12 opera25 opera_mobile25 rhino1.7.13 safari9 samsung3 electron0.20"},
  {EsFeature::Feature22, 2015, "chrome46 deno1 edge14 firefox41 ios10 node5 opera33 opera_mobile33 safari10 samsung5 electron0.36"},
  {EsFeature::Feature23, 2015, "chrome50 deno1 edge13 firefox53 ios10 node6 opera37 opera_mobile37 safari10 samsung5 electron1.1"},
  {EsFeature::ExponentiationOperator, 2016, "chrome52 deno1 edge14 firefox52 ios10.3 node7 opera39 opera_mobile41 rhino1.7.14 safari10.1 samsung6 electron1.3"},
  {EsFeature::Feature25, 2017, "chrome55 deno1 edge15 firefox52 ios11 node7.6 opera42 opera_mobile42 safari11 samsung6 electron1.6"},
  {EsFeature::Feature26, 2018, "chrome63 deno1 edge79 firefox57 ios12 node10 opera50 opera_mobile46 safari12 samsung8 electron3"},
  {EsFeature::Feature27, 2018, "chrome60 deno1 edge79 firefox55 ios11.3 node8.3 opera47 opera_mobile44 safari11.1 samsung8 electron2"},
  {EsFeature::Feature28, 2018, "chrome62 deno1 edge79 firefox78 ios11.3 node8.10 opera49 opera_mobile46 rhino1.7.15 safari11.1 samsung8 electron3"},
  {EsFeature::Feature29, 2018, "chrome64 deno1 edge79 firefox78 ios11.3 node10 opera51 opera_mobile47 safari11.1 samsung9 electron3"},
  {EsFeature::Feature30, 2018, "chrome64 deno1 edge79 firefox78 ios11.3 node10 opera51 opera_mobile47 safari11.1 samsung9 electron3"},
  {EsFeature::Feature31, 2018, "chrome62 deno1 edge79 firefox78 ios16.4 node8.10 opera49 opera_mobile46 safari16.4 samsung8 electron3"},
  {EsFeature::Feature32, 2019, "chrome66 deno1 edge79 firefox62 ios12 node10 opera53 opera_mobile47 rhino1.7.14 safari12 samsung9 electron3"},
  {EsFeature::OptionalCatchBinding, 2019, "chrome66 deno1 edge79 firefox58 ios11.3 node10 opera53 opera_mobile47 safari11.1 samsung9 electron3"},
  {EsFeature::NullishCoalescingOperator, 2020, "chrome80 deno1 edge80 firefox72 ios13.4 node14 opera67 opera_mobile57 rhino1.8 safari13.1 samsung13 electron8"},
  {EsFeature::OptionalChaining, 2020, "chrome91 deno1.9 edge91 firefox74 ios13.4 node16.9 opera77 opera_mobile64 safari13.1 samsung16 electron13"},
  {EsFeature::Feature36, 2020, "chrome67 deno1 edge79 firefox68 ios14 node10.4 opera54 opera_mobile48 rhino1.7.14 safari14 samsung9 electron4"},
  {EsFeature::Feature37, 2021, "chrome75 deno1 edge79 firefox70 ios13 node12.5 opera62 opera_mobile54 rhino1.7.14 safari13 samsung11 electron6"},
  {EsFeature::LogicalAssignmentOperators, 2021, "chrome85 deno1.2 edge85 firefox79 ios14 node15 opera71 opera_mobile60 safari14 samsung14 electron10"},
  {EsFeature::Feature39, 2022, "chrome94 deno1.14 edge94 firefox93 ios16.4 node16.11 opera80 opera_mobile66 safari16.4 samsung17 electron15"},
  {EsFeature::Feature40, 2022, "chrome84 deno1 edge84 firefox90 ios15 node14.6 opera70 opera_mobile60 safari15 samsung14 electron10"},
  {EsFeature::Feature41, 2022, "chrome74 deno1 edge79 firefox90 ios16 node12 opera62 opera_mobile53 safari16 samsung11 electron6"},
  {EsFeature::Feature42, 2022, "chrome91 deno1.9 edge91 firefox90 ios15 node16.4 opera77 opera_mobile64 safari15 samsung16 electron13"},
  {EsFeature::Feature43, 2022, "chrome90 deno1.8 edge90 firefox88 ios15 node16 opera76 opera_mobile64 safari15 samsung15 electron12"},
  {EsFeature::Feature44, 2024, "chrome112 deno1.32 edge112 firefox116 ios17 node20 opera98 opera_mobile75 safari17 samsung22 electron24"},
  {EsFeature::Feature45, 2025, "chrome126 edge126 firefox129 ios17.4 node23 opera112 safari17.4 electron31"},
  {EsFeature::Feature46, 2025, "chrome125 edge125 firefox132 node23 opera111 opera_mobile83 electron31"},
  {EsFeature::Feature47, 2026, "chrome134 edge134 firefox141 node24"},
  {EsFeature::Feature48, 2020, "chrome72 deno1 edge79 firefox80 ios14.5 node13.2 opera60 opera_mobile51 safari14.1 samsung11 electron5"},
  {EsFeature::Feature49, 2020, "chrome63 deno1 edge79 firefox67 ios11.3 node13.2 opera50 opera_mobile46 safari11.1 samsung8 electron3"},
  {EsFeature::Feature50, 2022, "chrome89 deno1 edge89 firefox89 ios15 node14.8 opera75 opera_mobile63 safari15 samsung15 electron12"},
}};
// clang-format on

using FeatureTable = std::array<EngineVersions, kEsFeatureCount>;

// Parses each row's text into the slot of the same index. A fresh EngineVersions has no engine
// set, so an engine the text leaves out stays absent, which lacks_feature reads as lacking the
// feature. Feature47, for instance, names no safari, so a safari target of whatever version lacks
// it.
FeatureTable build_feature_table() {
  FeatureTable table;
  for (std::size_t index = 0; index < kFeatureRows.size(); ++index) {
    const FeatureRow& row = kFeatureRows[index];
    // feature_support uses the enumerator as the index, so a row out of place would answer for
    // another feature.
    VELK_ASSERT(static_cast<std::size_t>(row.feature) == index, "feature rows out of order");
    EngineVersions& versions = table[index];
    std::string_view rest = row.engines;
    while (!rest.empty()) {
      std::size_t blank = rest.find(' ');
      EngineTarget target;
      // The parser returns an error text on failure, hence the negation. The call stands outside
      // the assert, so target is filled whether or not the macro evaluates its argument.
      bool parsed = !parse_engine_target(rest.substr(0, blank), target);
      VELK_ASSERT(parsed, "a malformed feature row");
      // insert keeps the first version and returns false for a second one, so a repeated engine
      // would not take its later version.
      bool inserted = versions.insert(target.engine, target.version);
      VELK_ASSERT(inserted, "an engine twice in a row");
      // The last item has no blank after it, and npos + 1 wraps to 0, so without this case the
      // same item would be read again. Items need exactly one blank between them, since two would
      // produce an empty item, which the parser refuses.
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    // Each row needs this entry: parsed targets carry an Es slot even when no edition was named,
    // so a row without one would make any_missing_from true for them.
    versions.insert(Engine::Es, Version{row.es_year, 0, 0});
  }
  return table;
}

// Built on the first question rather than at load time; the initialisation of a function-local
// static is once-only even when several threads (Workers) ask at the same time.
const FeatureTable& feature_table() {
  static const FeatureTable table = build_feature_table();
  return table;
}

}  // namespace

// The first call builds the whole table, and with it the engine name list; later calls are a plain
// index. The reference is to static storage, so callers may hold on to it.
const EngineVersions& feature_support(EsFeature feature) {
  std::size_t index = static_cast<std::size_t>(feature);
  VELK_ASSERT(index < kEsFeatureCount, "a feature without a row");
  return feature_table()[index];
}

bool EngineTargets::lacks_feature(EsFeature feature) const {
  const EngineVersions& row = feature_support(feature);
  // Both tests are needed, as any_below looks only at engines present on both sides. For
  // NullishCoalescingOperator, ie11 is missing from the row and chrome79 is below chrome80, so
  // either makes the answer true; chrome80 alone gives false, its edition year being 9999 against
  // 2020. Versions compare piece by piece as numbers: node8.9 is below the node8.10 in the
  // TemplateLiterals row.
  return !versions_.empty() && (versions_.any_missing_from(row) || versions_.any_below(row));
}

}  // namespace velk
