/*
 * Numbers the private members of each class from the total held by its enclosing classes, so
 * nested names cannot collide while sibling classes reuse the same ones. A first pass gathers the
 * counts and `eval` flags of all classes, because the second looks them up for every enclosing
 * class.
 */
#include "mangler/private_names.h"

#include "mangler/names.h"

namespace velk {

namespace {

bool body_has_direct_eval(const SemanticResult& semantic, ClassId class_id) {
  const Class* klass = semantic.classes.class_nodes[class_id];
  return klass->scope_id.is_some() &&
         (semantic.scoping.scope_flags[klass->scope_id] & SCOPE_DIRECT_EVAL) != 0;
}

}  // namespace

PrivateNameMaps assign_private_member_names(const SemanticResult& semantic) {
  const ClassTable& classes = semantic.classes;
  const std::uint32_t class_count = classes.size();
  Vec<std::uint64_t> private_counts(class_count, 0);
  Vec<std::uint8_t> keeps_names(class_count, 0);
  for (std::uint32_t i = 0; i < class_count; ++i) {
    ClassId id = ClassId::from_index(i);
    for (const ClassTableElement& element : classes.class_elements[id]) {
      private_counts[i] += element.is_private != 0;
    }
    keeps_names[i] = body_has_direct_eval(semantic, id);
  }

  PrivateNameMaps maps(class_count);
  for (std::uint32_t i = 0; i < class_count; ++i) {
    ClassId id = ClassId::from_index(i);
    std::uint64_t offset = 0;
    bool keep = keeps_names[i] != 0;
    for (std::optional<ClassId> outer = classes.parent_of(id); outer;
         outer = classes.parent_of(*outer)) {
      // With two private members in the outer class and one in the inner, the outer gets `e` and
      // `t`, and the inner starts at 2 with `n`.
      offset += private_counts[outer->index()];
      keep = keep || keeps_names[outer->index()] != 0;
    }
    const Vec<ClassTableElement>& elements = classes.class_elements[id];
    // Bounds the sum so that the narrowing cast below cannot wrap and repeat a name.
    VELK_ASSERT(offset + elements.size() <= 0xFFFFFFFFull, "too many class elements");
    if (keep) continue;
    std::uint32_t counter = 0;
    for (const ClassTableElement& element : elements) {
      if (element.is_private == 0) continue;
      // No test against the reserved words is needed: after the `#`, a name such as `do` is valid.
      ShortName name = encode_mangled_name(static_cast<std::uint32_t>(offset + counter));
      maps[i].insert_or_assign(String(element.name.view()), String(name.view()));
      ++counter;
    }
  }
  return maps;
}

}  // namespace velk
