#pragma once

// Parses and analyses one text for a test, and renders the tables as short texts that a table
// of cases can compare.

#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "parser/parser.h"
#include "semantic/semantic.h"

namespace velk::testing {

inline constexpr SourceType kTypeScript{Language::TypeScript, ModuleKind::Module,
                                        LanguageVariant::Standard};
inline constexpr SourceType kJsx{Language::JavaScript, ModuleKind::Module, LanguageVariant::Jsx};

struct SemanticRun {
  explicit SemanticRun(std::string_view source, SourceType type = SourceType::js_script(),
                       std::optional<NodeCounter> preset = std::nullopt, bool child_lists = false)
      : text(source.data(), source.size()), output(parse(arena, text, ParseOptions{}, type)) {
    SemanticBuilder builder = SemanticBuilder::create();
    builder.preset_counts = preset;
    builder.scoping().child_lists_enabled = child_lists;
    result.emplace(std::move(builder).build(output.program));
  }

  const Scoping& scoping() const { return result->scoping; }
  const NodeTable& nodes() const { return result->nodes; }

  String parse_errors() const {
    String joined;
    for (const VelkDiagnostic& d : output.errors) {
      joined.append(d.message());
      joined.push_back('\n');
    }
    return joined;
  }
  String semantic_errors() const {
    String joined;
    for (const VelkDiagnostic& d : result->errors) {
      joined.append(d.message());
      joined.push_back('\n');
    }
    return joined;
  }

  // The name an identifier reference node carries.
  std::string_view reference_name(ReferenceId id) const {
    const Reference& reference = scoping().get_reference(id);
    const auto* node = static_cast<const IdentifierReference*>(nodes().node(reference.node_id));
    return node->name;
  }

  // Each reference in creation order: "name=S" for symbol index S or "name=g" for a global,
  // with the flags in hex after a colon when they are not a plain read.
  String references() const {
    String out;
    for (std::uint32_t i = 0; i < scoping().references_len(); ++i) {
      ReferenceId id = ReferenceId::from_index(i);
      const Reference& reference = scoping().get_reference(id);
      if (!out.empty()) out.push_back(' ');
      out.append(reference_name(id));
      if (reference.flags != REF_READ)
        fmt::format_to(std::back_inserter(out), ":{:x}", reference.flags);
      if (reference.symbol_id.is_some()) {
        fmt::format_to(std::back_inserter(out), "={}", reference.symbol_id.index());
      } else {
        out.append("=g");
      }
    }
    return out;
  }

  // Each symbol in creation order: "name:flags@scope".
  String symbols() const {
    String out;
    for (std::uint32_t i = 0; i < scoping().symbols_len(); ++i) {
      SymbolId id = SymbolId::from_index(i);
      if (!out.empty()) out.push_back(' ');
      fmt::format_to(std::back_inserter(out), "{}:{:x}@{}", scoping().symbol_name(id),
                     scoping().symbol_flags[id], scoping().symbol_scope_ids[id].index());
    }
    return out;
  }

  // Each scope: "flags<parent" ("flags" alone for the root).
  String scopes() const {
    String out;
    for (std::uint32_t i = 0; i < scoping().scopes_len(); ++i) {
      ScopeId id = ScopeId::from_index(i);
      if (!out.empty()) out.push_back(' ');
      fmt::format_to(std::back_inserter(out), "{:x}", scoping().scope_flags[id]);
      ScopeId parent = scoping().scope_parent_ids[id];
      if (parent.is_some()) fmt::format_to(std::back_inserter(out), "<{}", parent.index());
    }
    return out;
  }

  // The first symbol named `name`.
  SymbolId symbol(std::string_view name, int skip = 0) const {
    for (std::uint32_t i = 0; i < scoping().symbols_len(); ++i) {
      SymbolId id = SymbolId::from_index(i);
      if (scoping().symbol_name(id) == name && skip-- == 0) return id;
    }
    return SymbolId::none();
  }

  // Every resolved reference names its symbol, and is listed under it exactly once.
  bool resolution_is_consistent() const {
    for (std::uint32_t i = 0; i < scoping().references_len(); ++i) {
      ReferenceId id = ReferenceId::from_index(i);
      const Reference& reference = scoping().get_reference(id);
      if (reference.node_id.index() == 0) continue;
      if (reference.symbol_id.is_none()) continue;
      if (scoping().symbol_name(reference.symbol_id) != reference_name(id)) return false;
      int listed = 0;
      for (ReferenceId r : scoping().resolved_references(reference.symbol_id)) listed += r == id;
      if (listed != 1) return false;
    }
    return true;
  }

  Allocator arena;
  String text;
  ParseOutput output;
  std::optional<SemanticResult> result;
};

}  // namespace velk::testing
