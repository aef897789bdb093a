/*
 * Turns the text of a target option into one version per engine plus an edition year. Each
 * comma-separated piece is tried first as an edition, then as an engine name followed by a
 * version. Failures travel up as an optional error text, where an empty optional means success,
 * and the caller's result is written only once the whole list has parsed.
 */
#include "compat/engine_targets.h"

#include <utility>

#include "allocator/fatal.h"
#include "data_structures/text.h"

namespace velk {

namespace {

// One less than kEngineCount, since Es has no entry. Were it larger than the list, the spare pairs
// would hold an empty name, which every item starts with.
constexpr std::size_t kNamedEngineCount = 15;

using EngineNames = std::array<std::pair<std::string_view, Engine>, kNamedEngineCount>;

EngineNames build_engine_names() {
  return {{
      {"chrome", Engine::Chrome},
      {"deno", Engine::Deno},
      {"edge", Engine::Edge},
      {"firefox", Engine::Firefox},
      {"hermes", Engine::Hermes},
      {"ie", Engine::Ie},
      {"ios", Engine::Ios},
      {"node", Engine::Node},
      {"opera", Engine::Opera},
      {"rhino", Engine::Rhino},
      {"safari", Engine::Safari},
      {"samsung", Engine::Samsung},
      {"electron", Engine::Electron},
      {"opera_mobile", Engine::OperaMobile},
      {"android", Engine::Android},
  }};
}

// Built on first use; the initialisation of a function-local static is once-only even when
// several threads (Workers) get here at the same time.
const EngineNames& engine_names() {
  static const EngineNames names = build_engine_names();
  return names;
}

// The item in ASCII lower case, kept in `storage` when anything changed.
std::string_view ascii_lowercase(std::string_view item, String& storage) {
  std::optional<String> lowered = ascii_lowercase_if_changed(item);
  // The view then still points into the caller's text; otherwise it points into storage, which
  // must outlive it.
  if (!lowered) return item;
  storage = std::move(*lowered);
  return storage;
}

// One piece of a version: decimal digits, optionally after one "+", at most 65535.
std::optional<std::uint16_t> parse_version_number(std::string_view piece) {
  // A lone "+" stays and fails the digit test below, as does the second one in "++5".
  if (piece.size() > 1 && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    // Checked after each digit, so the next step computes at most 65535 * 10 + 9, which fits 32
    // bits however long the piece is.
    if (value > 0xFFFF) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

String quoted_already_specified(std::string_view what) {
  String text = "'";
  text.append(what);
  text.append("' is already specified.");
  return text;
}

}  // namespace

std::optional<Version> Version::parse(std::string_view text) {
  // Pre-release tags such as "80-beta" name the release they precede.
  text = text.substr(0, text.find('-'));
  std::array<std::uint16_t, 3> numbers{};
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    std::size_t dot = text.find('.');
    std::optional<std::uint16_t> number = parse_version_number(text.substr(0, dot));
    // An empty piece ends here too: "80." leaves nothing after its dot and is refused.
    if (!number) return std::nullopt;
    numbers[index] = *number;
    // Pieces not given stay 0, so "15.4" becomes 15.4.0.
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return Version{numbers[0], numbers[1], numbers[2]};
}

std::optional<EsTarget> EsTarget::parse(std::string_view item) {
  String storage;
  std::string_view lowered = ascii_lowercase(item, storage);
  if (lowered == "es6") return EsTarget(ES2015);
  if (lowered == "esnext") return EsTarget(ESNext);
  // Exactly four year digits must follow, so "es5" is no edition and from_target_list goes on to
  // try it as an engine.
  if (lowered.size() != 6 || !lowered.starts_with("es")) return std::nullopt;
  unsigned year = 0;
  for (char c : lowered.substr(2)) {
    if (c < '0' || c > '9') return std::nullopt;
    year = year * 10 + static_cast<unsigned>(c - '0');
  }
  if (year < 2015 || year > 2026) return std::nullopt;
  // Relies on the enumerators running without gaps from ES2015 = 0: "es2020" gives 5, which is
  // ES2020.
  return EsTarget(static_cast<Value>(year - 2015));
}

std::string_view EsTarget::name() const {
  static constexpr std::array<std::string_view, ESNext + 1> kNames = {
      "es2015", "es2016", "es2017", "es2018", "es2019", "es2020", "es2021",
      "es2022", "es2023", "es2024", "es2025", "es2026", "esnext",
  };
  // Unset is 13, one past the last name.
  VELK_ASSERT(value_ <= ESNext, "an unset edition has no name");
  return kNames[value_];
}

std::string_view engine_name(Engine engine) {
  for (const auto& [name, named] : engine_names()) {
    if (named == engine) return name;
  }
  VELK_ASSERT(engine == Engine::Es, "an engine without a name");
  return {};
}

std::optional<String> parse_engine_target(std::string_view item, EngineTarget& out) {
  String storage;
  std::string_view lowered = ascii_lowercase(item, storage);
  // "opera" is a prefix of "opera_mobile": the longest matching name wins.
  const std::pair<std::string_view, Engine>* match = nullptr;
  for (const auto& entry : engine_names()) {
    if (lowered.starts_with(entry.first) &&
        (match == nullptr || entry.first.size() > match->first.size())) {
      match = &entry;
    }
  }
  if (match == nullptr) {
    String text = "Invalid target '";
    text.append(lowered);
    text.append("'.");
    return text;
  }
  std::optional<Version> version = Version::parse(lowered.substr(match->first.size()));
  if (!version) {
    return String(
        "All version numbers must be in the format \"X\", \"X.Y\", or \"X.Y.Z\" where X, Y, and "
        "Z are non-negative integers.");
  }
  out = EngineTarget{match->second, *version};
  return std::nullopt;
}

std::optional<String> EngineTargets::from_target(std::string_view text, EngineTargets& out) {
  Vec<std::string_view> items;
  for (;;) {
    std::size_t comma = text.find(',');
    // Without a comma this takes all the remaining text, so an empty text yields one empty item,
    // which is then refused as an invalid target.
    items.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return from_target_list(items, out);
}

std::optional<String> EngineTargets::from_target_list(std::span<const std::string_view> items,
                                                      EngineTargets& out) {
  EngineVersions versions;
  EsTarget edition = EsTarget::Unset;
  for (std::string_view item : items) {
    if (std::optional<EsTarget> named = EsTarget::parse(item)) {
      // Names the earlier edition in its standard spelling: "es6,es2020" reports 'es2015'.
      if (edition != EsTarget::Unset) return quoted_already_specified(edition.name());
      edition = *named;
      continue;
    }
    EngineTarget target;
    if (std::optional<String> error = parse_engine_target(item, target)) return error;
    // The item is quoted as written; "chrome80,chrome81" is an error, not a choice of the lower
    // version.
    if (!versions.insert(target.engine, target.version)) return quoted_already_specified(item);
  }
  // Cannot collide, as no engine item yields Es. With no edition named the year is 9999, above
  // every year in the feature table, so the edition then rules out nothing.
  versions.insert(Engine::Es, Version{edition.year(), 0, 0});
  out.versions_ = versions;
  return std::nullopt;
}

}  // namespace velk
