#pragma once

// The engines, or the ECMAScript edition, that minified code must still run on, parsed from the
// compress option `target`. Rewrites that would emit newer syntax ask `lacks_feature` first.

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "allocator/heap.h"
#include "compat/es_features.h"

namespace velk {

// The value is the engine's slot in `EngineVersions`; `Es` carries the edition year and has no
// name a target item can start with.
enum class Engine : std::uint8_t {
  Chrome = 0,
  Deno = 1,
  Edge = 2,
  Firefox = 3,
  Hermes = 4,
  Ie = 5,
  Ios = 6,
  Node = 7,
  Opera = 8,
  Rhino = 9,
  Safari = 10,
  Samsung = 11,
  Electron = 12,
  OperaMobile = 13,
  Android = 14,
  Es = 15,
};

inline constexpr std::size_t kEngineCount = 16;

struct Version {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t patch = 0;

  // "X", "X.Y" or "X.Y.Z"; anything from the first "-" on is ignored, and so are pieces after the
  // third. Each piece is 0 to 65535, optionally after one "+".
  static std::optional<Version> parse(std::string_view text);

  friend constexpr auto operator<=>(const Version&, const Version&) = default;
};

// The ECMAScript editions a target item can name.
class EsTarget {
 public:
  enum Value : std::uint8_t {
    ES2015 = 0,
    ES2016,
    ES2017,
    ES2018,
    ES2019,
    ES2020,
    ES2021,
    ES2022,
    ES2023,
    ES2024,
    ES2025,
    ES2026,
    ESNext,
    // No edition was named.
    Unset,
  };

  constexpr EsTarget(Value value) : value_(value) {}

  // "es2015" to "es2026", "esnext" and "es6", in any ASCII case; anything else is no edition.
  static std::optional<EsTarget> parse(std::string_view item);

  constexpr Value value() const { return value_; }
  // "es2015" ... "es2026" or "esnext".
  std::string_view name() const;
  // 2015 + value up to es2026; 9999 for esnext and when no edition was named.
  constexpr std::uint16_t year() const {
    return value_ < ESNext ? static_cast<std::uint16_t>(2015 + value_) : 9999;
  }

  friend constexpr bool operator==(EsTarget, EsTarget) = default;

 private:
  Value value_;
};

// At most one version per engine: a slot for each and a bit saying whether it is set. Small
// enough to copy, and a lookup is an index.
class EngineVersions {
 public:
  constexpr bool empty() const { return present_ == 0; }
  constexpr std::size_t size() const { return static_cast<std::size_t>(std::popcount(present_)); }
  constexpr bool contains(Engine engine) const { return (present_ & bit(engine)) != 0; }
  constexpr std::optional<Version> find(Engine engine) const {
    if (!contains(engine)) return std::nullopt;
    return versions_[static_cast<std::size_t>(engine)];
  }
  // False, changing nothing, when the engine already has a version.
  constexpr bool insert(Engine engine, Version version) {
    if (contains(engine)) return false;
    present_ |= bit(engine);
    versions_[static_cast<std::size_t>(engine)] = version;
    return true;
  }

  // True when an engine named here is not named in `other`.
  constexpr bool any_missing_from(const EngineVersions& other) const {
    return (present_ & ~other.present_) != 0;
  }
  // True when an engine named here and in `minimums` has a version below its minimum.
  constexpr bool any_below(const EngineVersions& minimums) const {
    for (std::uint16_t both = present_ & minimums.present_; both != 0; both &= both - 1) {
      std::size_t slot = static_cast<std::size_t>(std::countr_zero(both));
      if (versions_[slot] < minimums.versions_[slot]) return true;
    }
    return false;
  }

  friend constexpr bool operator==(const EngineVersions& a, const EngineVersions& b) {
    if (a.present_ != b.present_) return false;
    for (std::size_t slot = 0; slot < kEngineCount; ++slot) {
      if ((a.present_ >> slot & 1) != 0 && a.versions_[slot] != b.versions_[slot]) return false;
    }
    return true;
  }

 private:
  static constexpr std::uint16_t bit(Engine engine) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(engine));
  }

  std::array<Version, kEngineCount> versions_{};
  std::uint16_t present_ = 0;
};

// The lowest version of each engine the output must support. Parsing always leaves an `Es` entry;
// the empty value, which restricts nothing, stands for an absent `target` option.
class EngineTargets {
 public:
  // Splits the text at every "," (pieces are neither trimmed nor dropped when empty) and parses
  // the pieces as `from_target_list` does. Returns the error text, or fills `out`.
  static std::optional<String> from_target(std::string_view text, EngineTargets& out);
  // Each item is an edition or an engine name with a version; no item is split. On an error `out`
  // is left as it was.
  static std::optional<String> from_target_list(std::span<const std::string_view> items,
                                                EngineTargets& out);

  // True when some engine of the targets is older than the first version with the feature, or
  // is one the feature's row does not name: nothing says such an engine has it, and the user who
  // named it wants code that runs there. Without targets nothing is missing.
  bool lacks_feature(EsFeature feature) const;

  const EngineVersions& versions() const { return versions_; }
  bool empty() const { return versions_.empty(); }

  friend bool operator==(const EngineTargets&, const EngineTargets&) = default;

 private:
  EngineVersions versions_;
};

// One engine item such as "chrome80" or "Safari15.4": the engine whose name the lower-cased item
// starts with (the longest such name) and the version after it.
struct EngineTarget {
  Engine engine = Engine::Chrome;
  Version version;
};
std::optional<String> parse_engine_target(std::string_view item, EngineTarget& out);

// The first version of each engine, and the edition (its year in `Es`), that supports the
// feature. An engine the row leaves out is taken to lack it.
const EngineVersions& feature_support(EsFeature feature);

// The name a target item starts with; `Es` has none.
std::string_view engine_name(Engine engine);

}  // namespace velk
