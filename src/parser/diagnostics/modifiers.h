#pragma once

// The modifier vocabulary that the parser reads before declarations, class members, parameters
// and type parameters, and the texts the modifier diagnostics show for it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "diagnostics/diagnostic.h"
#include "span/span.h"

namespace velk {

enum class ModifierKeyword : std::uint8_t {
  Abstract = 0,
  Accessor = 1,
  Async = 2,
  Const = 3,
  Declare = 4,
  In = 5,
  Public = 6,
  Private = 7,
  Protected = 8,
  Readonly = 9,
  Static = 10,
  Out = 11,
  Override = 12,
  Default = 13,
  Export = 14,
};

using ModifierSet = std::uint16_t;
namespace modifier_set {
inline constexpr ModifierSet NONE = 0;
inline constexpr ModifierSet DECLARE = 0x1;
inline constexpr ModifierSet PRIVATE = 0x2;
inline constexpr ModifierSet PROTECTED = 0x4;
inline constexpr ModifierSet PUBLIC = 0x8;
inline constexpr ModifierSet STATIC = 0x10;
inline constexpr ModifierSet READONLY = 0x20;
inline constexpr ModifierSet ABSTRACT = 0x40;
inline constexpr ModifierSet OVERRIDE = 0x80;
inline constexpr ModifierSet ASYNC = 0x100;
inline constexpr ModifierSet CONST = 0x200;
inline constexpr ModifierSet IN = 0x400;
inline constexpr ModifierSet OUT = 0x800;
inline constexpr ModifierSet DEFAULT = 0x2000;
inline constexpr ModifierSet ACCESSOR = 0x4000;
inline constexpr ModifierSet EXPORT = 0x8000;
inline constexpr ModifierSet ACCESSIBILITY = PRIVATE | PROTECTED | PUBLIC;
inline constexpr ModifierSet TYPE_PARAM = CONST | IN | OUT;
}  // namespace modifier_set

// One modifier keyword as written.
struct Modifier {
  Span span;
  ModifierKeyword kind = ModifierKeyword::Abstract;
};

// The modifiers read before a construct: the list in source order (absent when none was read)
// and the union of their bits.
struct Modifiers {
  ArenaVector<Modifier> modifiers = ArenaVector<Modifier>::absent();
  ModifierSet flags = modifier_set::NONE;

  bool empty() const { return modifiers.is_absent() || modifiers.empty(); }
  bool contains(ModifierSet bits) const { return (flags & bits) != 0; }
};

std::string_view modifier_keyword_text(ModifierKeyword kind);
ModifierSet modifier_keyword_flag(ModifierKeyword kind);
// The names of the modifiers in `set`, in the fixed order of the bits, separated by ", ".
void write_modifier_names(ModifierSet set, String& out);
// Replaces the help of `diagnostic` by the text naming `allowed`; no change without a set.
void allowed_modifiers_help(VelkDiagnostic& diagnostic, std::optional<ModifierSet> allowed);

}  // namespace velk
