#pragma once

// A parsed and analysed program with a walk state over its tables, for the tests that walk trees.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "allocator/allocator.h"
#include "parser/parser.h"
#include "semantic/semantic.h"
#include "traverse/traverse.h"

namespace velk::testing {

inline constexpr SourceType kTypeScript{Language::TypeScript, ModuleKind::Module,
                                        LanguageVariant::Standard};
inline constexpr SourceType kTsx{Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx};

struct WalkState {
  explicit WalkState(Scoping&& tables) : scoping(TraverseScoping::create(std::move(tables))) {}
  TraverseScoping scoping;
  AncestryStack ancestry = AncestryStack::create();
};

// Records every record a walk enters, one name per line, as `dump_tree` lists them.
struct RecordingPass {
  std::string names;
  void enter_node(std::string_view record, void*, WalkState&) {
    names.append(record);
    names.push_back('\n');
  }
};

struct Analysed {
  explicit Analysed(std::string_view source, SourceType type = SourceType::js_module())
      : text(source), output(parse(arena, text, ParseOptions{}, type)) {
    SemanticResult built = SemanticBuilder::create().build(output.program);
    nodes.emplace(std::move(built.nodes));
    state.emplace(std::move(built.scoping));
  }

  Program& program() { return output.program; }
  // The kind of the record that opened `scope`.
  std::string_view scope_owner(ScopeId scope) const {
    return node_kind_name(nodes->kind(state->scoping.scoping.scope_node_ids[scope]));
  }

  Allocator arena;
  std::string text;
  ParseOutput output;
  std::optional<NodeTable> nodes;
  std::optional<WalkState> state;
};

}  // namespace velk::testing
