/*
 * Turns a pattern tree into one line of text by walking it recursively. The dump functions go
 * through alternatives and terms, and term picks the text by the kind tag, calling dump again for
 * the body of a group or lookaround and itself for a quantified term. Character classes recurse in
 * the same way between contents and character_class. Text travels upwards by return value and no
 * mutable state is shared, so the result depends on the tree alone.
 */
#include "regular_expression/tree_dump.h"

#include <fmt/format.h>

namespace velk::regex::testing {

namespace {

const char* kind_name(CharacterKind kind) {
  switch (kind) {
    case CharacterKind::ControlLetter:
      return "ControlLetter";
    case CharacterKind::HexadecimalEscape:
      return "Hex";
    case CharacterKind::IdentityEscape:
      return "Identity";
    case CharacterKind::Null:
      return "Null";
    case CharacterKind::Octal1:
      return "Octal1";
    case CharacterKind::Octal2:
      return "Octal2";
    case CharacterKind::Octal3:
      return "Octal3";
    case CharacterKind::SingleEscape:
      return "Single";
    case CharacterKind::Symbol:
      return "Symbol";
    case CharacterKind::UnicodeEscape:
      return "Unicode";
  }
  // Reached only by a value that matches no case; with no default label, a compiler can still warn
  // about an enumerator that was left out.
  return "?";
}

std::string character(const Character& c) {
  if (c.kind == CharacterKind::Symbol) {
    // The range stops before 0x7F, so control characters and DEL fall through to the U+ form; 0x0A
    // gives U+000A. The cast cannot lose bits here because the value is below 0x7F.
    if (c.value >= 0x20 && c.value < 0x7F) return fmt::format("'{}'", static_cast<char>(c.value));
    return fmt::format("U+{:04X}", c.value);
  }
  // The value is printed in decimal, so an Octal2 character with value 0x27 becomes Octal2(39).
  return fmt::format("{}({})", kind_name(c.kind), c.value);
}

std::string class_escape(CharacterClassEscapeKind kind) {
  // Indexed by the enum's numeric value, so the order here must follow the order of the
  // enumerators, and a new enumerator needs an entry.
  static const char* const kNames[] = {"\\d", "\\D", "\\s", "\\S", "\\w", "\\W"};
  return kNames[static_cast<int>(kind)];
}

std::string property(const UnicodePropertyEscape& p) {
  std::string out = p.negative ? "\\P{" : "\\p{";
  out += p.name.view();
  // An absent value leaves out the equals sign as well, which keeps a lone name distinct from a
  // name=value pair.
  if (!p.value.is_absent()) {
    out += "=";
    out += p.value.view();
  }
  out += "}";
  if (p.strings) out += "*";
  return out;
}

// Declared ahead because contents and character_class call each other for nested classes.
std::string character_class(const CharacterClass& c);

std::string contents(const CharacterClassContents& element) {
  // The tag decides which member of the element may be read, so each case touches only the member
  // that belongs to its tag.
  switch (element.kind) {
    case CharacterClassContentsTag::CharacterClassRange:
      return character(element.character_class_range->min) + "-" +
             character(element.character_class_range->max);
    case CharacterClassContentsTag::CharacterClassEscape:
      return class_escape(element.character_class_escape->kind);
    case CharacterClassContentsTag::UnicodePropertyEscape:
      return property(*element.unicode_property_escape);
    case CharacterClassContentsTag::Character:
      return character(*element.character);
    case CharacterClassContentsTag::NestedCharacterClass:
      return character_class(*element.nested_character_class);
    case CharacterClassContentsTag::ClassStringDisjunction: {
      std::string out = "\\q{";
      // A flag is needed because an empty string adds no text of its own: for the two strings "ab"
      // and "" the result is \q{'a' 'b'|}, where the bar is the only trace of the second.
      bool first_string = true;
      for (const ClassString& string : element.class_string_disjunction->body) {
        if (!first_string) out += "|";
        first_string = false;
        bool first_char = true;
        for (const Character& c : string.body) {
          if (!first_char) out += " ";
          first_char = false;
          out += character(c);
        }
      }
      out += "}";
      if (element.class_string_disjunction->strings) out += "*";
      return out;
    }
  }
  return "?";
}

std::string character_class(const CharacterClass& c) {
  static const char* const kKinds[] = {"U", "I", "S"};
  std::string out = "[";
  // The caret comes before the kind letter, so a negated intersection starts with [^I.
  if (c.negative) out += "^";
  out += kKinds[static_cast<int>(c.kind)];
  for (const CharacterClassContents& element : c.body) {
    out += " ";
    out += contents(element);
  }
  out += "]";
  if (c.strings) out += "*";
  return out;
}

// The letters come out in the fixed order i, m, s, whatever order the pattern used, and an empty
// set gives an empty string.
std::string modifier_letters(ModifierFlags flags) {
  std::string out;
  if (flags.contains(ModifierFlags::I)) out += "i";
  if (flags.contains(ModifierFlags::M)) out += "m";
  if (flags.contains(ModifierFlags::S)) out += "s";
  return out;
}

std::string term(const Term& t) {
  switch (t.kind) {
    case TermKind::BoundaryAssertion: {
      static const char* const kNames[] = {"^", "$", "\\b", "\\B"};
      return kNames[static_cast<int>(t.boundary_assertion->kind)];
    }
    case TermKind::LookAroundAssertion: {
      static const char* const kNames[] = {"(?=", "(?!", "(?<=", "(?<!"};
      return fmt::format("{} {})", kNames[static_cast<int>(t.look_around_assertion->kind)],
                         dump(t.look_around_assertion->body));
    }
    case TermKind::Quantifier: {
      const Quantifier& q = *t.quantifier;
      // Doubled braces are fmt's escape for literal ones. A lazy quantifier on 'a' with min 0 and
      // no max gives 'a'{0,inf}?, and a greedy one ends at the brace.
      return fmt::format("{}{{{},{}}}{}", term(q.body), q.min,
                         q.max ? fmt::format("{}", *q.max) : std::string("inf"),
                         q.greedy ? "" : "?");
    }
    case TermKind::Character:
      return character(*t.character);
    case TermKind::Dot:
      return ".";
    case TermKind::CharacterClassEscape:
      return class_escape(t.character_class_escape->kind);
    case TermKind::UnicodePropertyEscape:
      return property(*t.unicode_property_escape);
    case TermKind::CharacterClass:
      return character_class(*t.character_class);
    case TermKind::CapturingGroup: {
      const CapturingGroup& g = *t.capturing_group;
      if (g.name.is_absent()) return fmt::format("( {})", dump(g.body));
      return fmt::format("(<{}> {})", g.name.view(), dump(g.body));
    }
    case TermKind::IgnoreGroup: {
      const IgnoreGroup& g = *t.ignore_group;
      std::string letters;
      if (g.modifiers) {
        letters = modifier_letters(g.modifiers->enabling);
        // The minus sign is written only when something is disabled: enabling i and disabling m
        // gives (?i-m: x), disabling m alone gives (?-m: x), and no modifiers give (?: x).
        if (!g.modifiers->disabling.empty())
          letters += "-" + modifier_letters(g.modifiers->disabling);
      }
      return fmt::format("(?{}: {})", letters, dump(g.body));
    }
    case TermKind::IndexedReference:
      return fmt::format("\\{}", t.indexed_reference->index);
    case TermKind::NamedReference:
      return fmt::format("\\k<{}>", t.named_reference->name.view());
  }
  return "?";
}

}  // namespace

// An empty alternative still shows through its bar: an empty one followed by 'a' gives " | 'a'",
// and the reverse order gives "'a' |". A disjunction without any terms or bars gives an empty
// string.
std::string dump(const Disjunction& disjunction) {
  std::string out;
  bool first_alternative = true;
  for (const Alternative& alternative : disjunction.body) {
    if (!first_alternative) out += " |";
    first_alternative = false;
    bool first_term = true;
    for (const Term& t : alternative.body) {
      // The size check puts a space after the bar before the first term of a later alternative,
      // while the very first term of the output gets none.
      if (!first_term || out.size() > 0) out += " ";
      first_term = false;
      out += term(t);
    }
  }
  return out;
}

std::string dump(const RegexPattern& pattern) { return dump(pattern.body); }

}  // namespace velk::regex::testing
