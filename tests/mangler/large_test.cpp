// A program with more slots than the three-character names hold before the reserved words and
// the shadowing globals come up: every name is an identifier, no name is taken twice where it
// would capture another binding, and the printed program reads back with the same bindings.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "mangle_support.h"
#include "mangler/names.h"
#include "semantic/semantic.h"

namespace velk::testing {
namespace {

bool is_identifier_name(std::string_view name) {
  auto start = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
  };
  if (name.empty() || !start(name[0])) return false;
  for (char c : name.substr(1)) {
    if (!start(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Each reference as the index of the symbol it resolves to (or -1): the same program printed
// under other names must give the same list.
std::vector<std::int64_t> resolution(const Scoping& scoping) {
  std::vector<std::int64_t> symbols;
  for (std::uint32_t i = 0; i < scoping.references_len(); ++i) {
    SymbolId symbol = scoping.get_reference(ReferenceId::from_index(i)).symbol_id;
    symbols.push_back(symbol.is_some() ? static_cast<std::int64_t>(symbol.index()) : -1);
  }
  return symbols;
}

TEST(ManglerLarge, HundredThousandSlotsStayValid) {
  // 60,000 bindings in a function and 60,000 in a function inside it that reads all of them:
  // 120,000 slots, whose names run past "let", "var", "for", "try", "new" and "NaN".
  constexpr int kPerScope = 60000;
  std::string source = "function outer(){let ";
  for (int i = 0; i < kPerScope; ++i) source += (i ? ",v" : "v") + std::to_string(i);
  source += ";function inner(){let ";
  for (int i = 0; i < kPerScope; ++i) source += (i ? ",w" : "w") + std::to_string(i);
  source += ";return[";
  for (int i = 0; i < kPerScope; ++i) {
    source += (i ? ",v" : "v") + std::to_string(i) + ",w" + std::to_string(i);
  }
  source += "]}return inner}";

  Mangled mangled(source, {}, kScript, minified_settings());
  const Scoping& scoping = mangled.output->semantic.scoping;
  std::uint32_t long_names = 0;
  for (std::uint32_t s = 0; s < scoping.scopes_len(); ++s) {
    absl::flat_hash_set<std::string_view> names;
    for (const auto& [original, symbol] : scoping.bindings(ScopeId::from_index(s))) {
      std::string_view name = scoping.symbol_name(symbol);
      EXPECT_TRUE(is_identifier_name(name)) << name;
      EXPECT_FALSE(is_never_generated(name)) << name;
      EXPECT_TRUE(names.insert(name).second) << "two bindings named " << name;
      long_names += name.size() == 3;
    }
  }
  EXPECT_GT(long_names, 100000u);

  // Read back, the printed program has the same bindings with the same references.
  Allocator arena;
  ParseOutput reparsed = parse(arena, mangled.code, ParseOptions{}, kScript);
  ASSERT_TRUE(reparsed.errors.empty()) << reparsed.errors.front().message();
  SemanticResult again = SemanticBuilder::create().build(reparsed.program);
  EXPECT_EQ(again.scoping.symbols_len(), scoping.symbols_len());
  EXPECT_TRUE(resolution(again.scoping) == resolution(scoping));
}

}  // namespace
}  // namespace velk::testing
