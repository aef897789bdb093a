// Private class members that nothing names: only code inside the class body can reach `#x`, so
// once the body is walked the names it used are known and the other private members can go.

#include <cstdint>
#include <string_view>
#include <utility>

#include "allocator/fatal.h"
#include "minifier/peephole/folds.h"

namespace velk {

namespace {

const PrivateIdentifier* private_key(PropertyKey key) {
  return key.is_private_identifier() ? key.as_private_identifier() : nullptr;
}

// The private name an element declares, or null.
const PrivateIdentifier* declared_private_name(const ClassElement& element) {
  switch (element.tag) {
    case ClassElementKind::MethodDefinition:
      return private_key(element.as_method_definition()->key);
    case ClassElementKind::PropertyDefinition:
      return private_key(element.as_property_definition()->key);
    case ClassElementKind::AccessorProperty:
      return private_key(element.as_accessor_property()->key);
    default:
      return nullptr;
  }
}

bool is_static_element(const ClassElement& element) {
  switch (element.tag) {
    case ClassElementKind::MethodDefinition:
      return element.as_method_definition()->is_static;
    case ClassElementKind::PropertyDefinition:
      return element.as_property_definition()->is_static;
    case ClassElementKind::AccessorProperty:
      return element.as_accessor_property()->is_static;
    default:
      return false;
  }
}

// `derived`: the class has a heritage, so `super()` may hand back an object that an earlier
// construction already gave this class's private members; adding them again throws, and that
// throw is what an unused instance member still does.
bool keep_class_element(const ClassElement& element, const FlatHashSet<std::string_view>& used,
                        bool derived, PeepholeState& state) {
  const PrivateIdentifier* name = declared_private_name(element);
  if (name == nullptr || used.contains(name->name.view())) return true;
  if (derived && !is_static_element(element)) return true;
  Expression value = Expression::absent();
  switch (element.tag) {
    case ClassElementKind::MethodDefinition:
      // A decorator runs when the class is defined, and may keep what it is given.
      return !element.as_method_definition()->decorators.empty();
    case ClassElementKind::PropertyDefinition: {
      const PropertyDefinition& field = *element.as_property_definition();
      if (!field.decorators.empty()) return true;
      value = field.value;
      break;
    }
    case ClassElementKind::AccessorProperty: {
      const AccessorProperty& field = *element.as_accessor_property();
      if (!field.decorators.empty()) return true;
      value = field.value;
      break;
    }
    default:
      return true;
  }
  // The initializer runs for every instance (or once, when static): what it does stays.
  return !value.is_absent() && !expression_is_droppable(value, state);
}

bool is_empty_static_block(const ClassElement& element) {
  return element.tag == ClassElementKind::StaticBlock && element.as_static_block()->body.empty();
}

}  // namespace

void record_private_name(std::string_view name, PeepholeState& state) {
  // A private name outside every class is an early error; nothing is recorded for it.
  if (!state.class_private_names.empty()) state.class_private_names.back().insert(name);
}

void enter_class_private_names(const ClassBody& body, PeepholeState& state) {
  state.class_private_names.emplace_back();
  bool declares = false;
  for (const ClassElement& element : body.body)
    declares = declares || declared_private_name(element);
  state.class_declares_private.push_back(declares);
  state.classes_declaring_private += declares;
}

void remove_unused_private_members(ClassBody& body, PeepholeState& state) {
  if (state.class_private_names.empty()) fatal_error("a class body left without being entered");
  // A direct `eval` in the class can name any private member in code it builds at run time; in
  // a declaration, `#private` is what makes the class's type nominal.
  const AncestryEntry& parent = state.ancestry.parent();
  const bool declared_only =
      state.source_type.is_typescript_definition() ||
      (parent.tag == AncestorTag::ClassBody && static_cast<const Class*>(parent.parent)->declare);
  const bool may_remove =
      !declared_only && !state.scope_has_direct_eval(state.scoping.current_scope_id);
  // A class reached some other way is taken for a derived one.
  const bool derived = parent.tag != AncestorTag::ClassBody ||
                       !static_cast<const Class*>(parent.parent)->super_class.is_absent();
  const FlatHashSet<std::string_view>& used = state.class_private_names.back();
  std::uint32_t kept = 0;
  bool removed_member = false;
  for (std::uint32_t i = 0; i < body.body.size(); ++i) {
    const ClassElement element = body.body[i];
    if (is_empty_static_block(element)) continue;
    if (may_remove && !keep_class_element(element, used, derived, state)) {
      removed_member = true;
      continue;
    }
    body.body[kept++] = element;
  }
  body.body.truncate(kept);
  if (removed_member) state.changed = true;

  // Names the class used but does not declare belong to an enclosing class.
  FlatHashSet<std::string_view> names = std::move(state.class_private_names.back());
  state.class_private_names.pop_back();
  state.classes_declaring_private -= state.class_declares_private.back();
  state.class_declares_private.pop_back();
  for (const ClassElement& element : body.body) {
    if (const PrivateIdentifier* name = declared_private_name(element)) {
      names.erase(name->name.view());
    }
  }
  if (state.class_private_names.empty()) return;
  FlatHashSet<std::string_view>& outer = state.class_private_names.back();
  for (std::string_view name : names) outer.insert(name);
}

}  // namespace velk
