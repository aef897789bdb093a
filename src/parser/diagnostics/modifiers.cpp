// The modifier vocabulary and the help text that names the modifiers allowed somewhere.

#include "parser/diagnostics/modifiers.h"

#include <array>
#include <bit>

namespace velk {

namespace {

// Maps modifier keywords to their texts and bits, and turns a bit set into the help line of a
// diagnostic. The two keyword functions are plain lookups that share no state. The help path runs
// from allowed_modifiers_help into walk_names, which goes through kNamedBits once, writes the
// names and returns a count, and that count picks the singular or plural sentence. The order of
// the table is therefore the order that users read.
struct NamedBits {
  ModifierSet bits;
  std::string_view name;
};

// The named bits in the order their names are written.
constexpr std::array<NamedBits, 17> kNamedBits = {{
    {modifier_set::DECLARE, "declare"},
    {modifier_set::PRIVATE, "private"},
    {modifier_set::PROTECTED, "protected"},
    {modifier_set::PUBLIC, "public"},
    {modifier_set::STATIC, "static"},
    {modifier_set::READONLY, "readonly"},
    {modifier_set::ABSTRACT, "abstract"},
    {modifier_set::OVERRIDE, "override"},
    {modifier_set::ASYNC, "async"},
    {modifier_set::CONST, "const"},
    {modifier_set::IN, "in"},
    {modifier_set::OUT, "out"},
    {modifier_set::DEFAULT, "default"},
    {modifier_set::ACCESSOR, "accessor"},
    {modifier_set::EXPORT, "export"},
    {modifier_set::ACCESSIBILITY, "accessibility"},
    {modifier_set::TYPE_PARAM, "type_param"},
}};

// Walks the names of `set`; returns how many entries the walk yields, counting leftover bits
// that no name covers as one more entry.
std::uint32_t walk_names(ModifierSet set, String* out) {
  // Collects the bits already named, so the loop can stop early and leftover bits show up at the
  // end.
  ModifierSet written = 0;
  std::uint32_t entries = 0;
  for (const NamedBits& named : kNamedBits) {
    if (written == set) break;
    // An entry counts if `set` holds all of its bits and at least one is still unwritten. With
    // 0x100E the walk writes private, protected and public, then skips accessibility because 0xE
    // is already covered.
    if ((set & named.bits) == named.bits && (written & named.bits) != named.bits) {
      if (out != nullptr) {
        // The separator goes before each name but the first, so the list never ends in a comma.
        if (entries > 0) out->append(", ");
        out->append(named.name);
      }
      written |= named.bits;
      ++entries;
    }
  }
  // Bits without a name add one entry in total but no text: 0x1001 writes "declare" and returns 2.
  if (written != set) ++entries;
  return entries;
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run. A value outside the
// enumerators falls through to the empty text.
std::string_view modifier_keyword_text(ModifierKeyword kind) {
  switch (kind) {
    case ModifierKeyword::Abstract:
      return "abstract";
    case ModifierKeyword::Accessor:
      return "accessor";
    case ModifierKeyword::Async:
      return "async";
    case ModifierKeyword::Const:
      return "const";
    case ModifierKeyword::Declare:
      return "declare";
    case ModifierKeyword::In:
      return "in";
    case ModifierKeyword::Public:
      return "public";
    case ModifierKeyword::Private:
      return "private";
    case ModifierKeyword::Protected:
      return "protected";
    case ModifierKeyword::Readonly:
      return "readonly";
    case ModifierKeyword::Static:
      return "static";
    case ModifierKeyword::Out:
      return "out";
    case ModifierKeyword::Override:
      return "override";
    case ModifierKeyword::Default:
      return "default";
    case ModifierKeyword::Export:
      return "export";
  }
  return "";
}

// The enumerator values are not bit positions, so the mapping must be spelled out: Abstract is 0
// but its flag is 0x40. A new keyword needs a case here, one in modifier_keyword_text and a row in
// kNamedBits.
ModifierSet modifier_keyword_flag(ModifierKeyword kind) {
  switch (kind) {
    case ModifierKeyword::Abstract:
      return modifier_set::ABSTRACT;
    case ModifierKeyword::Accessor:
      return modifier_set::ACCESSOR;
    case ModifierKeyword::Async:
      return modifier_set::ASYNC;
    case ModifierKeyword::Const:
      return modifier_set::CONST;
    case ModifierKeyword::Declare:
      return modifier_set::DECLARE;
    case ModifierKeyword::In:
      return modifier_set::IN;
    case ModifierKeyword::Public:
      return modifier_set::PUBLIC;
    case ModifierKeyword::Private:
      return modifier_set::PRIVATE;
    case ModifierKeyword::Protected:
      return modifier_set::PROTECTED;
    case ModifierKeyword::Readonly:
      return modifier_set::READONLY;
    case ModifierKeyword::Static:
      return modifier_set::STATIC;
    case ModifierKeyword::Out:
      return modifier_set::OUT;
    case ModifierKeyword::Override:
      return modifier_set::OVERRIDE;
    case ModifierKeyword::Default:
      return modifier_set::DEFAULT;
    case ModifierKeyword::Export:
      return modifier_set::EXPORT;
  }
  return 0;
}

void write_modifier_names(ModifierSet set, String& out) { walk_names(set, &out); }

// An absent set leaves the diagnostic untouched, while a present but empty set states that nothing
// is allowed.
void allowed_modifiers_help(VelkDiagnostic& diagnostic, std::optional<ModifierSet> allowed) {
  if (!allowed) return;
  if (*allowed == 0) {
    diagnostic.set_help("No modifiers are allowed here.");
    return;
  }
  String names;
  std::uint32_t entries = walk_names(*allowed, &names);
  // The count decides the wording: 0x20 gives "Only 'readonly' modifier is allowed here.", while
  // 0x30 lists "static, readonly".
  if (entries == 1) {
    diagnostic.set_help(DiagText::format("Only '{}' modifier is allowed here.", names));
  } else {
    diagnostic.set_help(DiagText::format("Allowed modifiers are: {}", names));
  }
}

}  // namespace velk
