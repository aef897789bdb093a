#pragma once

// Flags of a regular-expression literal and the tree of its parsed pattern.
//
// The tree records what was written, not what it matches: every record starts with its source
// `Span`, escapes keep the way they were written, and no character set is ever computed. All
// records, vectors and texts live in one arena; names and property texts borrow the pattern text.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/fatal.h"
#include "span/span.h"

namespace velk {

namespace regex {

// The flag letters of a literal as a bit set. The bit values follow the engine's historical
// order, while text always lists the letters as d g i m s u v y.
struct RegExpFlags {
  std::uint8_t bits = 0;

  static const RegExpFlags G;  // global
  static const RegExpFlags I;  // ignoreCase
  static const RegExpFlags M;  // multiline
  static const RegExpFlags S;  // dotAll
  static const RegExpFlags U;  // unicode
  static const RegExpFlags Y;  // sticky
  static const RegExpFlags D;  // hasIndices
  static const RegExpFlags V;  // unicodeSets

  constexpr RegExpFlags() = default;
  constexpr explicit RegExpFlags(std::uint8_t b) : bits(b) {}

  // The bit of one flag letter, or the empty set for any other character.
  static constexpr RegExpFlags from_letter(std::uint32_t letter) {
    switch (letter) {
      case 'g':
        return RegExpFlags(0x01);
      case 'i':
        return RegExpFlags(0x02);
      case 'm':
        return RegExpFlags(0x04);
      case 's':
        return RegExpFlags(0x08);
      case 'u':
        return RegExpFlags(0x10);
      case 'y':
        return RegExpFlags(0x20);
      case 'd':
        return RegExpFlags(0x40);
      case 'v':
        return RegExpFlags(0x80);
      default:
        return RegExpFlags();
    }
  }

  constexpr bool empty() const { return bits == 0; }
  constexpr bool contains(RegExpFlags other) const { return (bits & other.bits) == other.bits; }
  constexpr bool intersects(RegExpFlags other) const { return (bits & other.bits) != 0; }
  constexpr void insert(RegExpFlags other) { bits = static_cast<std::uint8_t>(bits | other.bits); }
  constexpr void remove(RegExpFlags other) { bits = static_cast<std::uint8_t>(bits & ~other.bits); }

  friend constexpr RegExpFlags operator|(RegExpFlags a, RegExpFlags b) {
    return RegExpFlags(static_cast<std::uint8_t>(a.bits | b.bits));
  }
  friend constexpr RegExpFlags operator&(RegExpFlags a, RegExpFlags b) {
    return RegExpFlags(static_cast<std::uint8_t>(a.bits & b.bits));
  }
  friend constexpr bool operator==(RegExpFlags a, RegExpFlags b) = default;

  // The letters of the set bits in the order d g i m s u v y, held in place (at most 8 bytes).
  struct Text {
    char letters[8] = {};
    std::uint8_t length = 0;
    constexpr std::string_view view() const { return std::string_view(letters, length); }
  };
  constexpr Text to_text() const {
    constexpr char kOrder[8] = {'d', 'g', 'i', 'm', 's', 'u', 'v', 'y'};
    Text text;
    for (char letter : kOrder) {
      if (intersects(from_letter(static_cast<std::uint8_t>(letter)))) {
        text.letters[text.length++] = letter;
      }
    }
    return text;
  }
};
static_assert(sizeof(RegExpFlags) == 1);

inline constexpr RegExpFlags RegExpFlags::G{0x01};
inline constexpr RegExpFlags RegExpFlags::I{0x02};
inline constexpr RegExpFlags RegExpFlags::M{0x04};
inline constexpr RegExpFlags RegExpFlags::S{0x08};
inline constexpr RegExpFlags RegExpFlags::U{0x10};
inline constexpr RegExpFlags RegExpFlags::Y{0x20};
inline constexpr RegExpFlags RegExpFlags::D{0x40};
inline constexpr RegExpFlags RegExpFlags::V{0x80};

struct BoundaryAssertion;
struct LookAroundAssertion;
struct Quantifier;
struct Character;
struct CharacterClassEscape;
struct UnicodePropertyEscape;
struct CharacterClass;
struct CapturingGroup;
struct IgnoreGroup;
struct IndexedReference;
struct NamedReference;
struct CharacterClassRange;
struct ClassStringDisjunction;

enum class TermKind : std::uint8_t {
  BoundaryAssertion = 0,
  LookAroundAssertion = 1,
  Quantifier = 2,
  Character = 3,
  Dot = 4,
  CharacterClassEscape = 5,
  UnicodePropertyEscape = 6,
  CharacterClass = 7,
  CapturingGroup = 8,
  IgnoreGroup = 9,
  IndexedReference = 10,
  NamedReference = 11,
};

// One term of an alternative: a one-byte tag and the arena record of its variant. A `.` carries
// its span in place of a pointer so that it costs no record of its own.
struct Term {
  TermKind kind = TermKind::Dot;
  union {
    BoundaryAssertion* boundary_assertion;
    LookAroundAssertion* look_around_assertion;
    Quantifier* quantifier;
    Character* character;
    Span dot;
    CharacterClassEscape* character_class_escape;
    UnicodePropertyEscape* unicode_property_escape;
    CharacterClass* character_class;
    CapturingGroup* capturing_group;
    IgnoreGroup* ignore_group;
    IndexedReference* indexed_reference;
    NamedReference* named_reference;
  };

  constexpr Term() : dot() {}
  constexpr Term(const Term&) = default;
  constexpr Term& operator=(const Term&) = default;

  static Term make_boundary_assertion(BoundaryAssertion* p) {
    Term t(TermKind::BoundaryAssertion);
    t.boundary_assertion = p;
    return t;
  }
  static Term make_look_around_assertion(LookAroundAssertion* p) {
    Term t(TermKind::LookAroundAssertion);
    t.look_around_assertion = p;
    return t;
  }
  static Term make_quantifier(Quantifier* p) {
    Term t(TermKind::Quantifier);
    t.quantifier = p;
    return t;
  }
  static Term make_character(Character* p) {
    Term t(TermKind::Character);
    t.character = p;
    return t;
  }
  static Term make_dot(Span span) {
    Term t(TermKind::Dot);
    t.dot = span;
    return t;
  }
  static Term make_character_class_escape(CharacterClassEscape* p) {
    Term t(TermKind::CharacterClassEscape);
    t.character_class_escape = p;
    return t;
  }
  static Term make_unicode_property_escape(UnicodePropertyEscape* p) {
    Term t(TermKind::UnicodePropertyEscape);
    t.unicode_property_escape = p;
    return t;
  }
  static Term make_character_class(CharacterClass* p) {
    Term t(TermKind::CharacterClass);
    t.character_class = p;
    return t;
  }
  static Term make_capturing_group(CapturingGroup* p) {
    Term t(TermKind::CapturingGroup);
    t.capturing_group = p;
    return t;
  }
  static Term make_ignore_group(IgnoreGroup* p) {
    Term t(TermKind::IgnoreGroup);
    t.ignore_group = p;
    return t;
  }
  static Term make_indexed_reference(IndexedReference* p) {
    Term t(TermKind::IndexedReference);
    t.indexed_reference = p;
    return t;
  }
  static Term make_named_reference(NamedReference* p) {
    Term t(TermKind::NamedReference);
    t.named_reference = p;
    return t;
  }

  // The source range of the term, whatever its variant.
  Span span() const;

 private:
  constexpr explicit Term(TermKind k) : kind(k), dot() {}
};
static_assert(sizeof(Term) == 16);

struct Alternative {
  Span span;
  ArenaVector<Term> body;
};

struct Disjunction {
  Span span;
  ArenaVector<Alternative> body;  // at least one
};

struct RegexPattern {
  Span span;
  Disjunction body;

  // A copy whose every record, vector and text lives in `target`.
  RegexPattern deep_copy_in(Allocator& target) const;
};

enum class BoundaryAssertionKind : std::uint8_t {
  Start = 0,             // ^
  End = 1,               // $
  Boundary = 2,          // \b
  NegativeBoundary = 3,  // \B
};

struct BoundaryAssertion {
  Span span;
  BoundaryAssertionKind kind;
};

enum class LookAroundAssertionKind : std::uint8_t {
  Lookahead = 0,
  NegativeLookahead = 1,
  Lookbehind = 2,
  NegativeLookbehind = 3,
};

struct LookAroundAssertion {
  Span span;
  LookAroundAssertionKind kind;
  Disjunction body;
};

struct Quantifier {
  Span span;
  std::uint64_t min = 0;
  std::optional<std::uint64_t> max;  // absent: unbounded
  bool greedy = true;
  Term body;
};

enum class CharacterKind : std::uint8_t {
  ControlLetter = 0,
  HexadecimalEscape = 1,
  IdentityEscape = 2,
  Null = 3,
  Octal1 = 4,
  Octal2 = 5,
  Octal3 = 6,
  SingleEscape = 7,
  Symbol = 8,
  UnicodeEscape = 9,
};

// A code point, or one UTF-16 code unit where the pattern is read without the u and v flags.
struct Character {
  Span span;
  CharacterKind kind = CharacterKind::Symbol;
  std::uint32_t value = 0;
};

enum class CharacterClassEscapeKind : std::uint8_t {
  D = 0,
  NegativeD = 1,
  S = 2,
  NegativeS = 3,
  W = 4,
  NegativeW = 5,
};

struct CharacterClassEscape {
  Span span;
  CharacterClassEscapeKind kind;
};

// `\p{…}` or `\P{…}`. A lone General_Category value is held under the name `General_Category`;
// a lone binary property or property of strings has no value.
struct UnicodePropertyEscape {
  Span span;
  bool negative = false;
  bool strings = false;  // a property of strings (v flag only)
  ArenaStringView name;
  ArenaStringView value = ArenaStringView::absent();
};

enum class CharacterClassContentsKind : std::uint8_t {
  Union = 0,
  Intersection = 1,
  Subtraction = 2,
};

enum class CharacterClassContentsTag : std::uint8_t {
  CharacterClassRange = 0,
  CharacterClassEscape = 1,
  UnicodePropertyEscape = 2,
  Character = 3,
  NestedCharacterClass = 4,
  ClassStringDisjunction = 5,
};

// One element of a class body: a one-byte tag and the arena record of its variant.
struct CharacterClassContents {
  CharacterClassContentsTag kind = CharacterClassContentsTag::Character;
  union {
    CharacterClassRange* character_class_range;
    CharacterClassEscape* character_class_escape;
    UnicodePropertyEscape* unicode_property_escape;
    Character* character;
    CharacterClass* nested_character_class;
    ClassStringDisjunction* class_string_disjunction;
  };

  constexpr CharacterClassContents() : character(nullptr) {}

  static CharacterClassContents make_range(CharacterClassRange* p) {
    CharacterClassContents c(CharacterClassContentsTag::CharacterClassRange);
    c.character_class_range = p;
    return c;
  }
  static CharacterClassContents make_character_class_escape(CharacterClassEscape* p) {
    CharacterClassContents c(CharacterClassContentsTag::CharacterClassEscape);
    c.character_class_escape = p;
    return c;
  }
  static CharacterClassContents make_unicode_property_escape(UnicodePropertyEscape* p) {
    CharacterClassContents c(CharacterClassContentsTag::UnicodePropertyEscape);
    c.unicode_property_escape = p;
    return c;
  }
  static CharacterClassContents make_character(Character* p) {
    CharacterClassContents c(CharacterClassContentsTag::Character);
    c.character = p;
    return c;
  }
  static CharacterClassContents make_nested_character_class(CharacterClass* p) {
    CharacterClassContents c(CharacterClassContentsTag::NestedCharacterClass);
    c.nested_character_class = p;
    return c;
  }
  static CharacterClassContents make_class_string_disjunction(ClassStringDisjunction* p) {
    CharacterClassContents c(CharacterClassContentsTag::ClassStringDisjunction);
    c.class_string_disjunction = p;
    return c;
  }

  // The source range of the element, whatever its variant.
  Span span() const;

 private:
  constexpr explicit CharacterClassContents(CharacterClassContentsTag k)
      : kind(k), character(nullptr) {}
};
static_assert(sizeof(CharacterClassContents) == 16);

struct CharacterClass {
  Span span;
  bool negative = false;
  bool strings = false;  // may match a string of other than one character
  CharacterClassContentsKind kind = CharacterClassContentsKind::Union;
  // Union: the elements in source order (may be empty). Intersection, Subtraction: the operands,
  // at least two.
  ArenaVector<CharacterClassContents> body;
};

struct CharacterClassRange {
  Span span;
  Character min;
  Character max;
};

struct ClassString {
  Span span;
  bool strings = false;  // its length is not exactly one character
  ArenaVector<Character> body;
};

// `\q{…|…}`.
struct ClassStringDisjunction {
  Span span;
  bool strings = false;           // some alternative is empty or longer than one character
  ArenaVector<ClassString> body;  // at least one
};

struct CapturingGroup {
  Span span;
  ArenaStringView name = ArenaStringView::absent();  // as written, escapes not decoded
  Disjunction body;
};

// The modifier letters of `(?ims-ims:…)` as a bit set.
struct ModifierFlags {
  std::uint8_t bits = 0;
  static constexpr std::uint8_t I = 0x1;
  static constexpr std::uint8_t M = 0x2;
  static constexpr std::uint8_t S = 0x4;
  constexpr bool empty() const { return bits == 0; }
  constexpr bool contains(std::uint8_t flag) const { return (bits & flag) == flag; }
  friend constexpr bool operator==(ModifierFlags a, ModifierFlags b) = default;
};

struct Modifiers {
  Span span;  // the letters, from after `?` to before `:`
  ModifierFlags enabling;
  ModifierFlags disabling;
};

struct IgnoreGroup {
  Span span;
  std::optional<Modifiers> modifiers;  // absent for `(?:`
  Disjunction body;
};

struct IndexedReference {
  Span span;
  std::uint32_t index = 0;
};

struct NamedReference {
  Span span;
  ArenaStringView name;  // as written
};

// Which constructs `pattern_uses_constructs` looks for.
struct ConstructQuery {
  bool named_capture_groups = false;
  bool unicode_property_escapes = false;
  bool lookbehind_assertions = false;
  bool pattern_modifiers = false;
};

// True when the pattern holds at least one construct that the query selects (a named capturing
// group, a property escape also inside classes, a lookbehind, a group with modifiers).
bool pattern_uses_constructs(const RegexPattern& pattern, ConstructQuery query);

}  // namespace regex

using regex::RegexPattern;
using regex::RegExpFlags;

}  // namespace velk
