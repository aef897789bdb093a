/*
 * Implements the span lookup of the two tagged unions in the pattern tree, the deep copy of a
 * pattern into another arena, and a search for selected constructs. The copy and the search both
 * start at the pattern's top disjunction and go down through alternatives to terms, coming back to
 * a disjunction for the body of each group or lookaround. The copy builds every child before the
 * record that holds it, while the search stops at the first hit. Neither changes the source tree.
 * The kind tag decides which union member is read, so tag and member must agree at every node.
 */
#include "regular_expression/ast.h"

// The pattern tree is small, so its copy and its query are written out by hand, one switch per
// family. Both recurse once per nesting level of groups, lookarounds and nested classes; the
// parser bounds that nesting.

namespace velk::regex {

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a kind is added. Control passes the switch only when the tag holds no listed value.
Span Term::span() const {
  switch (kind) {
    case TermKind::BoundaryAssertion:
      return boundary_assertion->span;
    case TermKind::LookAroundAssertion:
      return look_around_assertion->span;
    case TermKind::Quantifier:
      return quantifier->span;
    case TermKind::Character:
      return character->span;
    // A dot has no record to follow: the union holds its span directly.
    case TermKind::Dot:
      return dot;
    case TermKind::CharacterClassEscape:
      return character_class_escape->span;
    case TermKind::UnicodePropertyEscape:
      return unicode_property_escape->span;
    case TermKind::CharacterClass:
      return character_class->span;
    case TermKind::CapturingGroup:
      return capturing_group->span;
    case TermKind::IgnoreGroup:
      return ignore_group->span;
    case TermKind::IndexedReference:
      return indexed_reference->span;
    case TermKind::NamedReference:
      return named_reference->span;
  }
  fatal_error("impossible regular-expression term tag");
}

Span CharacterClassContents::span() const {
  switch (kind) {
    case CharacterClassContentsTag::CharacterClassRange:
      return character_class_range->span;
    case CharacterClassContentsTag::CharacterClassEscape:
      return character_class_escape->span;
    case CharacterClassContentsTag::UnicodePropertyEscape:
      return unicode_property_escape->span;
    case CharacterClassContentsTag::Character:
      return character->span;
    case CharacterClassContentsTag::NestedCharacterClass:
      return nested_character_class->span;
    case CharacterClassContentsTag::ClassStringDisjunction:
      return class_string_disjunction->span;
  }
  fatal_error("impossible character-class element tag");
}

namespace {

// ---- Deep copy ---------------------------------------------------------------------------------

class Copier {
 public:
  explicit Copier(Allocator& target) : target_(target) {}

  // An absent text stays absent, which keeps an unnamed group distinct from a named one and a lone
  // property distinct from one with a value.
  ArenaStringView text(ArenaStringView source) {
    if (source.is_absent()) return source;
    return target_.alloc_string(source.view());
  }

  // Copies one record member by member. This is enough only for records that hold no pointer,
  // vector or text, such as a character, or a range with its two characters inline. Used on a
  // quantifier or a named reference, it would leave the copy pointing into the source arena.
  template <class T>
  T* plain(const T* record) {
    return target_.make<T>(*record);
  }

  // Each vector is reserved at its final size. For `a|bc` that is room for two alternatives, then
  // for one term and for two.
  Disjunction disjunction(const Disjunction& source) {
    Disjunction copy{source.span,
                     ArenaVector<Alternative>::with_capacity(source.body.size(), target_)};
    for (const Alternative& alternative : source.body) {
      Alternative element{alternative.span,
                          ArenaVector<Term>::with_capacity(alternative.body.size(), target_)};
      // `this->` is needed because the loop variable `term` hides the method of that name.
      for (const Term& term : alternative.body) element.body.push(this->term(term));
      // Pushed only once its terms are in place, so the stored alternative is already complete.
      copy.body.push(element);
    }
    return copy;
  }

  // Returns a term with the same tag whose record lives in the target arena. Leaf records go
  // through `plain`; those with a name or a body are rebuilt field by field, so a field added to
  // one of them must be added here too.
  Term term(const Term& source) {
    switch (source.kind) {
      case TermKind::BoundaryAssertion:
        return Term::make_boundary_assertion(plain(source.boundary_assertion));
      case TermKind::LookAroundAssertion: {
        const LookAroundAssertion& s = *source.look_around_assertion;
        return Term::make_look_around_assertion(target_.make<LookAroundAssertion>(
            LookAroundAssertion{s.span, s.kind, disjunction(s.body)}));
      }
      case TermKind::Quantifier: {
        const Quantifier& s = *source.quantifier;
        // The body is a term held inside the quantifier, so it is copied by recursion and not as a
        // disjunction. An absent `max` is carried over and still means unbounded.
        return Term::make_quantifier(
            target_.make<Quantifier>(Quantifier{s.span, s.min, s.max, s.greedy, term(s.body)}));
      }
      case TermKind::Character:
        return Term::make_character(plain(source.character));
      case TermKind::Dot:
        return Term::make_dot(source.dot);
      case TermKind::CharacterClassEscape:
        return Term::make_character_class_escape(plain(source.character_class_escape));
      case TermKind::UnicodePropertyEscape:
        return Term::make_unicode_property_escape(property(*source.unicode_property_escape));
      case TermKind::CharacterClass:
        return Term::make_character_class(character_class(*source.character_class));
      case TermKind::CapturingGroup: {
        const CapturingGroup& s = *source.capturing_group;
        return Term::make_capturing_group(target_.make<CapturingGroup>(
            CapturingGroup{s.span, text(s.name), disjunction(s.body)}));
      }
      case TermKind::IgnoreGroup: {
        const IgnoreGroup& s = *source.ignore_group;
        // The modifiers are a span and two bit sets, so copying them by value is enough.
        return Term::make_ignore_group(
            target_.make<IgnoreGroup>(IgnoreGroup{s.span, s.modifiers, disjunction(s.body)}));
      }
      case TermKind::IndexedReference:
        return Term::make_indexed_reference(plain(source.indexed_reference));
      case TermKind::NamedReference: {
        const NamedReference& s = *source.named_reference;
        return Term::make_named_reference(
            target_.make<NamedReference>(NamedReference{s.span, text(s.name)}));
      }
    }
    fatal_error("impossible regular-expression term tag");
  }

  UnicodePropertyEscape* property(const UnicodePropertyEscape& s) {
    return target_.make<UnicodePropertyEscape>(
        UnicodePropertyEscape{s.span, s.negative, s.strings, text(s.name), text(s.value)});
  }

  // Elements keep their order, which matters for a subtraction: `[a--b]` and `[b--a]` differ. The
  // `strings` flag is carried over, not worked out again from the elements.
  CharacterClass* character_class(const CharacterClass& s) {
    auto body = ArenaVector<CharacterClassContents>::with_capacity(s.body.size(), target_);
    for (const CharacterClassContents& element : s.body) body.push(contents(element));
    return target_.make<CharacterClass>(
        CharacterClass{s.span, s.negative, s.strings, s.kind, body});
  }

  CharacterClassContents contents(const CharacterClassContents& source) {
    switch (source.kind) {
      case CharacterClassContentsTag::CharacterClassRange:
        return CharacterClassContents::make_range(plain(source.character_class_range));
      case CharacterClassContentsTag::CharacterClassEscape:
        return CharacterClassContents::make_character_class_escape(
            plain(source.character_class_escape));
      case CharacterClassContentsTag::UnicodePropertyEscape:
        return CharacterClassContents::make_unicode_property_escape(
            property(*source.unicode_property_escape));
      case CharacterClassContentsTag::Character:
        return CharacterClassContents::make_character(plain(source.character));
      case CharacterClassContentsTag::NestedCharacterClass:
        return CharacterClassContents::make_nested_character_class(
            character_class(*source.nested_character_class));
      case CharacterClassContentsTag::ClassStringDisjunction: {
        const ClassStringDisjunction& s = *source.class_string_disjunction;
        auto body = ArenaVector<ClassString>::with_capacity(s.body.size(), target_);
        for (const ClassString& string : s.body) {
          ClassString copy{string.span, string.strings,
                           ArenaVector<Character>::with_capacity(string.body.size(), target_)};
          // The characters sit in the vector by value, so they need no record of their own.
          for (const Character& c : string.body) copy.body.push(c);
          body.push(copy);
        }
        return CharacterClassContents::make_class_string_disjunction(
            target_.make<ClassStringDisjunction>(ClassStringDisjunction{s.span, s.strings, body}));
      }
    }
    fatal_error("impossible character-class element tag");
  }

 private:
  // Borrowed, not owned: the arena must outlive the finished copy, not just this object.
  Allocator& target_;
};

// ---- Construct query ---------------------------------------------------------------------------

bool class_has_property_escape(const CharacterClass& character_class) {
  for (const CharacterClassContents& element : character_class.body) {
    if (element.kind == CharacterClassContentsTag::UnicodePropertyEscape) return true;
    if (element.kind == CharacterClassContentsTag::NestedCharacterClass &&
        class_has_property_escape(*element.nested_character_class)) {
      return true;
    }
  }
  return false;
}

// Declared ahead because terms and disjunctions search each other.
bool disjunction_uses(const Disjunction& disjunction, const ConstructQuery& query);

bool term_uses(const Term& start, const ConstructQuery& query) {
  // Quantifiers are peeled off first, so `(?<n>a)+` is judged by its group.
  const Term* term = &start;
  while (term->kind == TermKind::Quantifier) term = &term->quantifier->body;
  switch (term->kind) {
    case TermKind::LookAroundAssertion: {
      const LookAroundAssertion& look = *term->look_around_assertion;
      if (query.lookbehind_assertions &&
          (look.kind == LookAroundAssertionKind::Lookbehind ||
           look.kind == LookAroundAssertionKind::NegativeLookbehind)) {
        return true;
      }
      // A lookahead, or a lookbehind that was not asked for, can still hold a match inside:
      // `(?=(?<=a)b)` is found through its body.
      return disjunction_uses(look.body, query);
    }
    case TermKind::UnicodePropertyEscape:
      return query.unicode_property_escapes;
    case TermKind::CharacterClass:
      // The class is walked only when property escapes are asked for, as it can hold no other
      // construct of the query.
      return query.unicode_property_escapes && class_has_property_escape(*term->character_class);
    case TermKind::CapturingGroup: {
      const CapturingGroup& group = *term->capturing_group;
      if (!group.name.is_absent() && query.named_capture_groups) return true;
      return disjunction_uses(group.body, query);
    }
    case TermKind::IgnoreGroup: {
      const IgnoreGroup& group = *term->ignore_group;
      if (group.modifiers.has_value() && query.pattern_modifiers) return true;
      return disjunction_uses(group.body, query);
    }
    // The remaining kinds never match. That includes named references: `\k<n>` does not count as a
    // named group.
    default:
      return false;
  }
}

bool disjunction_uses(const Disjunction& disjunction, const ConstructQuery& query) {
  for (const Alternative& alternative : disjunction.body) {
    for (const Term& term : alternative.body) {
      if (term_uses(term, query)) return true;
    }
  }
  return false;
}

}  // namespace

// Spans are copied unchanged, so they remain offsets into the same source text.
RegexPattern RegexPattern::deep_copy_in(Allocator& target) const {
  Copier copier(target);
  return RegexPattern{span, copier.disjunction(body)};
}

// With no flag set in the query the whole tree is walked and the answer is false.
bool pattern_uses_constructs(const RegexPattern& pattern, ConstructQuery query) {
  return disjunction_uses(pattern.body, query);
}

}  // namespace velk::regex
