#pragma once

// One number per kind of syntax node that the semantic walk records, in the order of the node
// list (`ast/generated/nodes.def`, generated from the schema). The numbering is part of the node
// table that later stages read.

#include <cstdint>
#include <string_view>

namespace velk {

enum class NodeKind : std::uint8_t {
#define VELK_NODE_KIND(Name) Name,
#include "ast/generated/nodes.def"
};

inline constexpr std::uint32_t kNodeKindCount = 0
#define VELK_NODE_KIND(Name) +1
#include "ast/generated/nodes.def"
    ;

constexpr std::string_view node_kind_name(NodeKind kind) {
  switch (kind) {
#define VELK_NODE_KIND(Name) \
  case NodeKind::Name:       \
    return #Name;
#include "ast/generated/nodes.def"
  }
  return "";
}

}  // namespace velk
