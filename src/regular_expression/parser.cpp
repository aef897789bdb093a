/*
 * Parses the text of a regular expression and its flags into an arena-allocated tree, or returns
 * the first error. Flags are checked first, because they decide how the pattern is cut into units:
 * code points with `u` or `v`, UTF-16 code units otherwise. A pre-scan then counts the capturing
 * groups and collects their names, so that a reference can point to a group further on. After that
 * a recursive descent goes from disjunction to term to atom, sharing one cursor, one nesting depth
 * and one error slot. Offsets are relative to the pattern until `span` shifts them into the
 * source.
 */
#include "regular_expression/parser.h"

#include <unicode/uchar.h>

#include "span/limits.h"
#include "regular_expression/diagnostics.h"
#include "regular_expression/property_tables.h"

// Every routine returns a node, or nothing when no construct of its kind starts at the current
// unit. An error is stored in the parser and the routine returns nothing; every caller checks
// `failed()` right after each call and returns at once, so the first error is the result.

namespace velk::regex {

namespace {

namespace diag = diagnostics;

// Stands for "past the last unit". It lies above the highest code point, 0x10FFFF, so no unit can
// equal it, and comparisons made through `peek` simply fail at the end without a bounds check.
constexpr std::uint32_t kEnd = 0xFFFFFFFFu;
// 2^53 - 1 = 9007199254740991, the largest integer up to which a double holds every integer
// exactly.
constexpr std::uint64_t kMaxQuantifierBound = (std::uint64_t{1} << 53) - 1;

bool is_ascii_digit(std::uint32_t c) { return c >= '0' && c <= '9'; }
// Setting bit 0x20 maps `A`-`Z` onto `a`-`z`, so one range test covers both cases. The neighbours
// stay out: `@` becomes 0x60, just below `a`, and `[` becomes 0x7B, just above `z`.
bool is_ascii_letter(std::uint32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool is_octal_digit(std::uint32_t c) { return c >= '0' && c <= '7'; }
bool is_lead_surrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_trail_surrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One code point of UTF-8 at `text[i]`, advancing `i`. A malformed sequence yields U+FFFD for
// its first byte, so that a broken text can never move the cursor past its end.
std::uint32_t decode_utf8_unit(std::string_view text, std::size_t& i) {
  // The caller must ensure `i < text.size()`, as the lead byte is read unchecked.
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  std::uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // The lead byte tells the length of the sequence. A zero marks a continuation byte in lead
  // position, which is handled as malformed below together with leads above 0xF4 and sequences cut
  // off by the end of the text.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The shift leaves only the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
  // for four. For C3 A9 that gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
  std::uint32_t cp = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    std::uint8_t next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += length;
  return cp;
}

int hex_value(std::uint32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// The range test must come before the cast: U+0124 cut down to a char would be 0x24 and match `$`.
bool is_one_of(std::uint32_t c, std::string_view set) {
  return c < 0x80 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

// `$` and `_` are not included; `parse_group_name` adds them for the first character of a name.
bool is_id_start(std::uint32_t c) {
  if (c < 0x80) return is_ascii_letter(c);
  // The upper bound keeps `kEnd` away from ICU, where it would become a negative code point.
  return c <= 0x10FFFF && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ID_START);
}

bool is_id_continue(std::uint32_t c) {
  if (c < 0x80) return is_ascii_letter(c) || is_ascii_digit(c) || c == '_';
  // The zero-width non-joiner and joiner may continue an identifier in ECMAScript although they
  // lack the ID_Continue property.
  if (c == 0x200C || c == 0x200D) return true;
  return c <= 0x10FFFF && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ID_CONTINUE);
}

std::optional<CharacterClassEscapeKind> class_escape_kind(std::uint32_t c) {
  switch (c) {
    case 'd':
      return CharacterClassEscapeKind::D;
    case 'D':
      return CharacterClassEscapeKind::NegativeD;
    case 's':
      return CharacterClassEscapeKind::S;
    case 'S':
      return CharacterClassEscapeKind::NegativeS;
    case 'w':
      return CharacterClassEscapeKind::W;
    case 'W':
      return CharacterClassEscapeKind::NegativeW;
    default:
      return std::nullopt;
  }
}

// Reads flags that were stored when the elements were built, so a nested class is not walked
// again. Characters, ranges and escapes such as `\d` match exactly one character and fall to the
// default.
bool contents_has_strings(const CharacterClassContents& element) {
  switch (element.kind) {
    case CharacterClassContentsTag::UnicodePropertyEscape:
      return element.unicode_property_escape->strings;
    case CharacterClassContentsTag::ClassStringDisjunction:
      return element.class_string_disjunction->strings;
    case CharacterClassContentsTag::NestedCharacterClass:
      return element.nested_character_class->strings;
    default:
      return false;
  }
}

// Tells from the form of the class whether it may match a string that is not one character long. A
// union may if one element may, an intersection only if all operands may, and a subtraction if its
// first operand may, since the others only take away. The result is not worked out from the actual
// strings: `[\q{ab}--\q{ab}]` still counts as having strings.
bool class_body_has_strings(CharacterClassContentsKind kind,
                            const ArenaVector<CharacterClassContents>& body) {
  switch (kind) {
    case CharacterClassContentsKind::Union:
      for (const CharacterClassContents& element : body) {
        if (contents_has_strings(element)) return true;
      }
      return false;
    case CharacterClassContentsKind::Intersection:
      for (const CharacterClassContents& element : body) {
        if (!contents_has_strings(element)) return false;
      }
      return !body.empty();
    case CharacterClassContentsKind::Subtraction:
      return !body.empty() && contents_has_strings(body[0]);
  }
  return false;
}

// ---- Duplicate group names -----------------------------------------------------------------

// Two groups of the same name clash unless they lie in different alternatives of one
// disjunction: their alternative-counter paths clash when one is a prefix of the other. A trie of
// paths per name finds a clash in time proportional to the nesting depth of the new name.
class GroupNameTable {
 public:
  struct Clash {
    Span earlier;
  };

  // Records a name with its path; answers the earliest recorded name it clashes with, if any.
  std::optional<Clash> insert(std::string_view name, const Vec<std::uint32_t>& path, Span span) {
    // Each name has a trie of its own, whose nodes share `nodes_` with the other names. `new_node`
    // touches only `nodes_`, so the map entry stays valid while its value is filled in.
    auto [root_entry, inserted] = roots_.try_emplace(name, 0);
    if (inserted) root_entry->second = new_node();
    std::uint32_t node = root_entry->second;
    Vec<std::uint32_t>& visited = visited_;
    visited.clear();
    visited.push_back(node);
    for (std::uint32_t counter : path) {
      // A name that ends at a node on the way has a path that is a proper prefix of the new one.
      // With [0,0] recorded, inserting [0,0,1] stops here.
      if (nodes_[node].terminal != kNone) return Clash{spans_[nodes_[node].terminal]};
      // Node and counter take one half of the key each, so two different edges cannot share a key.
      std::uint64_t key = (static_cast<std::uint64_t>(node) << 32) | counter;
      auto [child, created] = children_.try_emplace(key, 0);
      if (created) child->second = new_node();
      node = child->second;
      visited.push_back(node);
    }
    // Covers the two remaining cases, an equal path and an earlier path that extends the new one:
    // with [0,0,1] recorded, inserting [0,0] finds it here. Paths such as [0,0] and [1,0] part at
    // the first step and do not meet.
    if (nodes_[node].first_in_subtree != kNone) return Clash{spans_[nodes_[node].first_in_subtree]};
    auto index = static_cast<std::uint32_t>(spans_.size());
    spans_.push_back(span);
    nodes_[node].terminal = index;
    // Only empty slots are filled, so each node on the path keeps the earliest name recorded at or
    // below it.
    for (std::uint32_t n : visited) {
      if (nodes_[n].first_in_subtree == kNone) nodes_[n].first_in_subtree = index;
    }
    return std::nullopt;
  }

 private:
  // Marks an unset index into `spans_`; 0 cannot serve, as it is the index of the first name.
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct Node {
    std::uint32_t terminal = kNone;          // the name recorded with exactly this path
    std::uint32_t first_in_subtree = kNone;  // the earliest name whose path extends this one
  };
  std::uint32_t new_node() {
    nodes_.push_back(Node{});
    return static_cast<std::uint32_t>(nodes_.size() - 1);
  }

  FlatHashMap<std::string_view, std::uint32_t> roots_;
  FlatHashMap<std::uint64_t, std::uint32_t> children_;
  Vec<Node> nodes_;
  Vec<Span> spans_;
  Vec<std::uint32_t> visited_;
};

// ---- The parser --------------------------------------------------------------------------------

struct Mark {
  // Index into the units, kept apart from the byte offset because a unit may take several bytes,
  // and two surrogate units may share the same bytes.
  std::size_t position;
  std::uint32_t offset;
};

// An empty `max` means no upper limit, so `*` is {0, none}, `+` is {1, none} and `{3}` is {3, 3}.
struct QuantifierBounds {
  std::uint64_t min;
  std::optional<std::uint64_t> max;
  bool greedy;
};

// The order of `body` carries meaning for a subtraction, where the first element is the one the
// others are taken from.
struct ClassContents {
  CharacterClassContentsKind kind;
  ArenaVector<CharacterClassContents> body;
};

// Holds the cursor and the shared state for a single pattern. The counts, names and depth are not
// reset, so an object is good for one call of `parse_pattern`. The text must outlive the parser,
// because the name tables hold views into it.
class RegexPatternParser {
 public:
  // `units` must have been read from this same `text`, with surrogate splitting that fits `modes`,
  // since names are cut out of the text by the offsets in the units.
  RegexPatternParser(Vec<PatternUnit> units, std::string_view text, RegexModes modes,
                     Allocator& allocator, std::uint32_t pattern_offset)
      : units_(std::move(units)),
        text_(text),
        unicode_mode_(modes.unicode_mode),
        unicode_sets_mode_(modes.unicode_sets_mode),
        allocator_(allocator),
        pattern_offset_(pattern_offset) {}

  // The pre-scan must come first: the group count decides whether `\2` is a reference or an octal
  // escape, and the presence of a name decides how `\k` is read.
  RegexParseResult parse_pattern() {
    pre_scan();
    if (failed()) return take_error();
    named_groups_mode_ = !group_names_.empty() || unicode_mode_;
    // Keeps the count below 2^32 - 1, so that a group number accepted in `parse_atom_escape` fits
    // its 32-bit field.
    if (capturing_group_count_ >= 0xFFFFFFFFull) {
      return diag::too_many_capturing_groups(span(0, 0));
    }
    position_ = 0;
    offset_ = 0;
    std::optional<Disjunction> body = parse_disjunction();
    if (failed()) return take_error();
    // The descent stops without an error at a unit that starts no term, such as the `)` in `a)b`.
    // This check turns the unread rest into an error.
    if (!at_end()) return diag::parse_incomplete(span(offset_, offset_));
    return RegexPattern{span(0, offset_), *body};
  }

 private:
  // ---- Cursor ----

  bool failed() const { return error_.has_value(); }
  // May only be called when `failed()` is true, as the slot is read without a check.
  VelkDiagnostic take_error() {
    VelkDiagnostic error = std::move(*error_);
    error_.reset();
    return error;
  }
  // A later error does not replace the one already stored.
  void fail(VelkDiagnostic error) {
    if (!error_) error_.emplace(std::move(error));
  }

  bool at_end() const { return position_ >= units_.size(); }
  // Looking beyond the last unit gives `kEnd`, so callers may test several units ahead without
  // asking for the length.
  std::uint32_t peek(std::size_t ahead = 0) const {
    std::size_t i = position_ + ahead;
    return i < units_.size() ? units_[i].value : kEnd;
  }
  const PatternUnit& current_unit() const { return units_[position_]; }
  // Must not be called at the end. The offset becomes the end of the unit just passed, in bytes;
  // for a character split into two surrogate units it already lies behind the whole character
  // after the first half.
  void advance() {
    offset_ = units_[position_].end;
    ++position_;
  }
  void advance(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) advance();
  }
  bool eat(std::uint32_t c) {
    if (peek() != c) return false;
    advance();
    return true;
  }
  Mark mark() const { return Mark{position_, offset_}; }
  // Undoes cursor movement only. A stored error, the nesting depth and nodes made in the arena
  // stay as they are, so callers rewind before they enter a nesting level or after they have left
  // it.
  void rewind(Mark m) {
    position_ = m.position;
    offset_ = m.offset;
  }
  // The one place where the pattern's position in the source is added; `offset_`, marks and units
  // stay relative to the pattern.
  Span span(std::uint32_t start, std::uint32_t end) const {
    return Span(start + pattern_offset_, end + pattern_offset_);
  }
  Span unit_span(const PatternUnit& unit) const { return span(unit.start, unit.end); }
  ArenaStringView slice(std::uint32_t start, std::uint32_t end) const {
    return ArenaStringView(text_.substr(start, end - start));
  }

  // Groups, lookarounds and nested classes recurse once per level; beyond the one nesting bound
  // of the system the pattern is refused instead of exhausting the native stack.
  bool enter_nesting(Span opening) {
    // On refusal the depth stays raised. That does no harm, because the error ends the parse; for
    // the same reason error paths return without calling `leave_nesting`.
    if (++depth_ > kMaxNestingDepth) {
      fail(diag::nesting_too_deep(opening));
      return false;
    }
    return true;
  }
  void leave_nesting() { --depth_; }

  template <class T, class... Args>
  T* make(Args&&... args) {
    return allocator_.make<T>(T{std::forward<Args>(args)...});
  }
  Character* make_character(Span s, CharacterKind kind, std::uint32_t value) {
    return allocator_.make<Character>(Character{s, kind, value});
  }

  // ---- Pre-scan: capturing groups and their names ----

  void pre_scan() {
    // One counter per open depth, giving the number of the alternative being scanned there. The
    // path of a name is the run of counters from the outermost disjunction down to its own group.
    Vec<std::uint32_t> counters{0};
    std::size_t depth = 0;
    bool in_class = false;
    std::size_t i = 0;
    std::uint64_t count = 0;
    auto value_at = [&](std::size_t k) { return k < units_.size() ? units_[k].value : kEnd; };
    while (i < units_.size()) {
      std::uint32_t c = units_[i].value;
      // An escape takes two units, so the parenthesis in `\(` is not counted and the bracket in
      // `\[` opens no class. The index may pass the end here, which the loop condition allows for.
      if (c == '\\') {
        i += 2;
        continue;
      }
      // Inside a class, parentheses and `|` are not group syntax, so only the closing bracket
      // matters.
      if (in_class) {
        if (c == ']') in_class = false;
        ++i;
        continue;
      }
      if (c == '[') {
        in_class = true;
        ++i;
        continue;
      }
      if (c == '|') {
        ++counters[depth];
        ++i;
        continue;
      }
      if (c == ')') {
        counters[depth] = 0;
        if (depth > 0) --depth;
        ++i;
        continue;
      }
      if (c != '(') {
        ++i;
        continue;
      }
      ++depth;
      while (counters.size() <= depth) counters.push_back(0);
      // A plain `(` captures. Only that unit is skipped, so the contents are scanned for further
      // groups.
      if (value_at(i + 1) != '?') {
        ++count;
        ++i;
        continue;
      }
      std::uint32_t after = value_at(i + 2);
      if (after == ':' || after == '=' || after == '!') {
        i += 3;
        continue;
      }
      // `(?<=` and `(?<!` are lookbehinds and must be told apart from `(?<name>` before the name
      // is read.
      if (after == '<' && (value_at(i + 3) == '=' || value_at(i + 3) == '!')) {
        i += 4;
        continue;
      }
      if (after != '<') {
        i += 3;
        continue;
      }
      ++count;
      std::size_t close = i + 3;
      while (close < units_.size() && units_[close].value != '>') ++close;
      // A name without `>` ends the scan but keeps the count so far; the error itself is left to
      // `parse_group_name`.
      if (close >= units_.size()) break;
      std::uint32_t name_start = units_[i + 2].end;
      std::uint32_t name_end = units_[close].start;
      std::string_view name = text_.substr(name_start, name_end - name_start);
      group_names_.insert(name);
      // Deeper names cannot be parsed anyway (the nesting bound stops the parse there), so their
      // paths, which would cost memory by the square of the depth, are not recorded.
      if (depth <= kMaxNestingDepth) {
        // The path has `depth + 1` entries. In `(?<a>x)|(?<a>y)` the paths are [0,0] and [1,0], so
        // the name may be used twice; in `(?<a>x)(?<a>y)` both are [0,0] and clash.
        Vec<std::uint32_t> path(counters.begin(), counters.begin() + depth + 1);
        Span name_span = span(name_start, name_end);
        if (auto clash = names_.insert(name, path, name_span)) {
          Vec<Span> spans{clash->earlier, name_span};
          fail(diag::duplicated_group_names(std::move(spans)));
          return;
        }
      }
      i = close + 1;
    }
    capturing_group_count_ = count;
  }

  // ---- Structure ----

  std::optional<Disjunction> parse_disjunction() {
    // Reads alternatives until no `|` follows and leaves the closing `)` to the caller. An
    // alternative may be empty: `a|` gives one with the span [0,1) and one with the empty span
    // [2,2).
    std::uint32_t start = offset_;
    auto alternatives = ArenaVector<Alternative>::create(allocator_);
    std::uint32_t end = start;
    while (true) {
      std::uint32_t alternative_start = offset_;
      std::uint32_t alternative_end = alternative_start;
      auto terms = ArenaVector<Term>::create(allocator_);
      while (true) {
        // The two grammars differ at term level, so the mode is asked for at each term. A missing
        // term ends the alternative, be it at `|`, at `)`, at the end or at a unit that fits
        // nowhere.
        std::optional<Term> term = unicode_mode_ ? parse_term() : parse_term_annex_b();
        if (failed()) return std::nullopt;
        if (!term) break;
        terms.push(*term);
        alternative_end = offset_;
      }
      alternatives.push(Alternative{span(alternative_start, alternative_end), terms});
      end = alternative_end;
      if (!eat('|')) break;
    }
    return Disjunction{span(start, end), alternatives};
  }

  // Expects the cursor just behind the quantifier, so that the span runs from the start of the
  // atom to the end of `{2,3}?`.
  Term quantified(Term atom, std::uint32_t start, const QuantifierBounds& bounds) {
    return Term::make_quantifier(
        make<Quantifier>(span(start, offset_), bounds.min, bounds.max, bounds.greedy, atom));
  }

  // A term with the u or v flag.
  std::optional<Term> parse_term() {
    // Assertions are tried first and returned without looking for a quantifier, so in this grammar
    // `^*` and `(?=a)*` meet the quantifier as the start of the next term, where it has no atom.
    std::uint32_t s = offset_;
    std::optional<Term> assertion = parse_assertion();
    if (failed() || assertion) return assertion;

    std::optional<Term> atom;
    std::uint32_t c = peek();
    // These units have a syntactic meaning and cannot stand for themselves here. With `u` or `v` a
    // stray `]` or `}` therefore ends the pattern early and is reported by the whole-input check.
    if (c == kEnd || is_one_of(c, "$()*+?[]^{|}")) {
      // Not a pattern character: maybe a class or a group below.
    } else if (c == '.') {
      advance();
      atom = Term::make_dot(span(s, offset_));
    } else if (c == '\\') {
      std::uint32_t b = offset_;
      advance();
      atom = parse_atom_escape(b);
      if (failed()) return std::nullopt;
      // The backslash stays consumed; the whole-input check reports the rest.
      if (!atom) return std::nullopt;
    } else {
      const PatternUnit& unit = current_unit();
      advance();
      atom = Term::make_character(make_character(unit_span(unit), CharacterKind::Symbol, c));
    }
    if (!atom) {
      atom = parse_group_like_atom();
      if (failed()) return std::nullopt;
    }
    std::optional<QuantifierBounds> bounds = parse_quantifier();
    if (failed()) return std::nullopt;
    if (!atom) {
      // With neither atom nor quantifier there is no term. A quantifier alone, as in `*a` or
      // `a|{2}`, is an error of its own.
      if (!bounds) return std::nullopt;
      fail(diag::lone_quantifier("Atom", span(s, offset_)));
      return std::nullopt;
    }
    if (!bounds) return atom;
    return quantified(*atom, s, *bounds);
  }

  // A term without the u and v flags, with the web-compatibility grammar.
  std::optional<Term> parse_term_annex_b() {
    // The compatibility grammar lets `]`, `}` and a `{` that starts no quantifier stand for
    // themselves, and lets lookaheads take a quantifier.
    std::uint32_t s = offset_;
    std::optional<Term> assertion = parse_assertion();
    if (failed()) return std::nullopt;
    if (assertion) {
      // Only lookaheads go on to the quantifier: `(?=a)*` becomes a quantified term, while
      // `(?<=a)*` and `^*` leave the `*` to the next call, which rejects it.
      if (assertion->kind != TermKind::LookAroundAssertion) return assertion;
      LookAroundAssertionKind kind = assertion->look_around_assertion->kind;
      if (kind == LookAroundAssertionKind::Lookbehind ||
          kind == LookAroundAssertionKind::NegativeLookbehind) {
        return assertion;
      }
      std::optional<QuantifierBounds> bounds = parse_quantifier();
      if (failed()) return std::nullopt;
      if (!bounds) return assertion;
      return quantified(*assertion, s, *bounds);
    }

    std::optional<Term> atom;
    std::uint32_t c = peek();
    if (c == '.') {
      advance();
      atom = Term::make_dot(span(s, offset_));
    } else if (c == '\\') {
      std::uint32_t b = offset_;
      advance();
      atom = parse_atom_escape(b);
      if (failed()) return std::nullopt;
      if (!atom) {
        // Apart from `c`, the only way to get here is a backslash at the very end of the pattern,
        // as other units are accepted as identity escapes or have raised an error already.
        if (peek() != 'c') {
          fail(diag::invalid_extended_atom_escape(span(s, offset_)));
          return std::nullopt;
        }
        // A `\` before a `c` that starts no control escape stands for itself.
        atom = Term::make_character(make_character(span(b, offset_), CharacterKind::Symbol, '\\'));
      }
    } else {
      atom = parse_group_like_atom();
      if (failed()) return std::nullopt;
      if (!atom) {
        // Must run before the literal case: `{2}` without an atom is an error, whereas `{` or `{a`
        // is rewound by `parse_quantifier` and then read as plain text.
        std::optional<QuantifierBounds> bounds = parse_quantifier();
        if (failed()) return std::nullopt;
        if (bounds) {
          fail(diag::invalid_braced_quantifier(span(s, offset_)));
          return std::nullopt;
        }
        if (c == kEnd || is_one_of(c, "$()*+.?[\\^|")) return std::nullopt;
        const PatternUnit& unit = current_unit();
        advance();
        atom = Term::make_character(make_character(unit_span(unit), CharacterKind::Symbol, c));
      }
    }
    std::optional<QuantifierBounds> bounds = parse_quantifier();
    if (failed()) return std::nullopt;
    if (!bounds) return atom;
    return quantified(*atom, s, *bounds);
  }

  // A class, a capturing group or a non-capturing group.
  std::optional<Term> parse_group_like_atom() {
    // A null pointer means either "not this construct" or "failed", hence the checks between the
    // attempts. The capturing group goes before the other kind and hands `(?` back when no name
    // follows.
    if (CharacterClass* character_class = parse_character_class()) {
      return Term::make_character_class(character_class);
    }
    if (failed()) return std::nullopt;
    if (CapturingGroup* group = parse_capturing_group()) return Term::make_capturing_group(group);
    if (failed()) return std::nullopt;
    if (IgnoreGroup* group = parse_ignore_group()) return Term::make_ignore_group(group);
    return std::nullopt;
  }

  std::optional<Term> parse_assertion() {
    // Runs before atoms are tried, because `\b` outside a class is a word boundary; the escape
    // reader of the compatibility grammar would accept it as the letter `b`.
    std::uint32_t s = offset_;
    std::uint32_t c = peek();
    std::optional<BoundaryAssertionKind> boundary;
    std::size_t length = 1;
    if (c == '^') {
      boundary = BoundaryAssertionKind::Start;
    } else if (c == '$') {
      boundary = BoundaryAssertionKind::End;
    } else if (c == '\\' && peek(1) == 'b') {
      boundary = BoundaryAssertionKind::Boundary;
      length = 2;
    } else if (c == '\\' && peek(1) == 'B') {
      boundary = BoundaryAssertionKind::NegativeBoundary;
      length = 2;
    }
    if (boundary) {
      advance(length);
      return Term::make_boundary_assertion(make<BoundaryAssertion>(span(s, offset_), *boundary));
    }
    // Anything else that begins with `(?`, such as `(?:`, `(?i:` or `(?<name>`, is left untouched
    // for `parse_group_like_atom`.
    if (c != '(' || peek(1) != '?') return std::nullopt;
    LookAroundAssertionKind kind;
    if (peek(2) == '=') {
      kind = LookAroundAssertionKind::Lookahead;
      length = 3;
    } else if (peek(2) == '!') {
      kind = LookAroundAssertionKind::NegativeLookahead;
      length = 3;
    } else if (peek(2) == '<' && peek(3) == '=') {
      kind = LookAroundAssertionKind::Lookbehind;
      length = 4;
    } else if (peek(2) == '<' && peek(3) == '!') {
      kind = LookAroundAssertionKind::NegativeLookbehind;
      length = 4;
    } else {
      return std::nullopt;
    }
    // Entered before the cursor moves, so that a refusal marks the opening parenthesis.
    if (!enter_nesting(unit_span(current_unit()))) return std::nullopt;
    advance(length);
    std::optional<Disjunction> body = parse_disjunction();
    if (failed()) return std::nullopt;
    leave_nesting();
    if (!eat(')')) {
      fail(diag::unterminated("lookaround assertion", span(s, offset_)));
      return std::nullopt;
    }
    return Term::make_look_around_assertion(
        make<LookAroundAssertion>(span(s, offset_), kind, *body));
  }

  // A run of decimal digits as a 64-bit number; overflow is an error spanning the digits read
  // before the one that overflows.
  std::optional<std::uint64_t> read_decimal() {
    // No digits gives an empty result without an error, so callers must tell that case from
    // overflow by `failed()`.
    std::uint32_t start = offset_;
    std::optional<std::uint64_t> value;
    while (is_ascii_digit(peek())) {
      std::uint64_t current = value.value_or(0);
      std::uint64_t next;
      if (__builtin_mul_overflow(current, std::uint64_t{10}, &next) ||
          __builtin_add_overflow(next, std::uint64_t{peek() - '0'}, &next)) {
        fail(diag::too_large_number("decimal", span(start, offset_)));
        return std::nullopt;
      }
      value = next;
      advance();
    }
    return value;
  }

  std::optional<QuantifierBounds> parse_quantifier() {
    // Returns nothing, with the cursor where it was, when no complete quantifier stands here. What
    // that means is up to the caller: the brace is plain text in the compatibility grammar and
    // unreadable in the strict one.
    std::uint32_t c = peek();
    QuantifierBounds bounds{0, std::nullopt, true};
    if (c == '*' || c == '+' || c == '?') {
      advance();
      bounds.min = c == '+' ? 1 : 0;
      if (c == '?') bounds.max = 1;
    } else if (c == '{') {
      Mark start = mark();
      advance();
      std::optional<std::uint64_t> min = read_decimal();
      if (failed()) return std::nullopt;
      // `{}`, `{,5}` and a pattern that ends in `{2` are no quantifiers.
      if (!min || at_end()) {
        rewind(start);
        return std::nullopt;
      }
      bounds.min = *min;
      if (eat('}')) {
        bounds.max = *min;
      } else if (peek() == ',' && peek(1) == '}') {
        // `{2,}` leaves `max` empty and so has no upper limit.
        advance(2);
      } else if (peek() == ',') {
        advance();
        std::optional<std::uint64_t> max = read_decimal();
        if (failed()) return std::nullopt;
        if (!max || !eat('}')) {
          rewind(start);
          return std::nullopt;
        }
        // Equal bounds are accepted, so `{2,2}` means the same as `{2}`.
        if (*max < *min) {
          fail(diag::quantifier_out_of_order(span(start.offset, offset_)));
          return std::nullopt;
        }
        bounds.max = *max;
      } else {
        rewind(start);
        return std::nullopt;
      }
      // The limit is checked only once the closing brace is read, so an unfinished
      // `{99999999999999999` is still rewound as text. A missing upper limit counts as 0 and
      // cannot trip the test.
      if (bounds.min > kMaxQuantifierBound || bounds.max.value_or(0) > kMaxQuantifierBound) {
        fail(diag::quantifier_too_large(span(start.offset, offset_)));
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
    if (eat('?')) bounds.greedy = false;
    return bounds;
  }

  // After a backslash at offset `b`, outside classes.
  std::optional<Term> parse_atom_escape(std::uint32_t b) {
    Mark digits = mark();
    // A reference starts with a non-zero digit: `\01` is a legacy octal escape without the u
    // and v flags and an error with them, never a reference to group 1.
    bool leading_zero = peek() == '0';
    std::optional<std::uint64_t> number = read_decimal();
    if (failed()) return std::nullopt;
    if (number && !leading_zero) {
      // The count comes from the pre-scan and covers the whole pattern, so in `\1(a)` the
      // reference is valid although its group comes later.
      if (*number <= capturing_group_count_) {
        return Term::make_indexed_reference(
            make<IndexedReference>(span(b, offset_), static_cast<std::uint32_t>(*number)));
      }
      if (unicode_mode_) {
        fail(diag::invalid_indexed_reference(span(b, offset_)));
        return std::nullopt;
      }
    }
    // A reference to no group is read again as a legacy octal or identity escape.
    rewind(digits);

    // Reached with the cursor back behind the backslash. Without groups, `\12` now becomes the
    // octal escape for 1 * 8 + 2 = 10, and `\8`, which is no octal digit, the character `8`.
    if (auto kind = class_escape_kind(peek())) {
      advance();
      return Term::make_character_class_escape(make<CharacterClassEscape>(span(b, offset_), *kind));
    }
    if (UnicodePropertyEscape* property = parse_property_escape(b)) {
      return Term::make_unicode_property_escape(property);
    }
    if (failed()) return std::nullopt;
    std::optional<Character> character = parse_character_escape(b);
    if (failed()) return std::nullopt;
    if (character) return Term::make_character(allocator_.make<Character>(*character));
    // `parse_character_escape` leaves `k` unread in this mode. Without named groups and without
    // `u` or `v` it has already taken `\k` as the letter `k`.
    if (named_groups_mode_ && peek() == 'k') {
      advance();
      std::optional<ArenaStringView> name = parse_group_name();
      if (failed()) return std::nullopt;
      if (!name) {
        fail(diag::invalid_named_reference(span(b, offset_)));
        return std::nullopt;
      }
      // The set was filled by the pre-scan, so a name may be referred to before its group appears.
      if (!group_names_.contains(name->view())) {
        fail(diag::empty_group_specifier(span(b, offset_)));
        return std::nullopt;
      }
      return Term::make_named_reference(make<NamedReference>(span(b, offset_), *name));
    }
    return std::nullopt;
  }

  CapturingGroup* parse_capturing_group() {
    if (peek() != '(') return nullptr;
    // Marked before anything is consumed, since `(?` followed by something other than `<` must be
    // given back whole to `parse_ignore_group`.
    Mark open = mark();
    Span opening = unit_span(current_unit());
    advance();
    // An unnamed group keeps the absent name, which sets it apart from a group with a name.
    ArenaStringView name = ArenaStringView::absent();
    if (eat('?')) {
      std::optional<ArenaStringView> parsed = parse_group_name();
      if (failed()) return nullptr;
      if (!parsed) {
        rewind(open);
        return nullptr;
      }
      name = *parsed;
    }
    if (!enter_nesting(opening)) return nullptr;
    std::optional<Disjunction> body = parse_disjunction();
    if (failed()) return nullptr;
    leave_nesting();
    if (!eat(')')) {
      fail(diag::unterminated("capturing group", span(open.offset, offset_)));
      return nullptr;
    }
    return make<CapturingGroup>(span(open.offset, offset_), name, *body);
  }

  // Reads `(?:...)` and groups with modifiers such as `(?i-m:...)`. Lookarounds and named groups
  // have been tried before, so whatever else follows `(?` is judged as modifiers.
  IgnoreGroup* parse_ignore_group() {
    if (peek() != '(' || peek(1) != '?') return nullptr;
    std::uint32_t start = offset_;
    Span opening = unit_span(current_unit());
    advance(2);
    std::uint32_t m = offset_;
    std::optional<Modifiers> modifiers;
    if (!eat(':')) {
      ModifierFlags enabling;
      ModifierFlags disabling;
      bool repeated = false;
      bool seen_dash = false;
      while (true) {
        // Letters before the dash switch a flag on, letters after it switch it off. A second dash,
        // an unknown letter and the end of the pattern all land in the last branch.
        std::uint32_t c = peek();
        std::uint8_t flag = c == 'i'   ? ModifierFlags::I
                            : c == 'm' ? ModifierFlags::M
                            : c == 's' ? ModifierFlags::S
                                       : 0;
        if (flag != 0) {
          ModifierFlags& set = seen_dash ? disabling : enabling;
          // A repeat is only noted here and reported after the `:`, so the error can span all the
          // letters; an unknown letter further on is reported in its place.
          if (set.contains(flag)) repeated = true;
          set.bits = static_cast<std::uint8_t>(set.bits | flag);
          advance();
        } else if (c == '-' && !seen_dash) {
          seen_dash = true;
          advance();
        } else if (c == ':') {
          break;
        } else {
          fail(diag::unknown_modifiers(span(m, offset_)));
          return nullptr;
        }
      }
      Span letters = span(m, offset_);
      // Refuses `(?ii:`, `(?i-i:` and `(?-:`, which names no flag at all. A dash with nothing
      // after it is fine when a flag precedes it, as in `(?i-:`.
      if (repeated || (enabling.bits & disabling.bits) != 0 ||
          (enabling.empty() && disabling.empty())) {
        fail(diag::invalid_modifiers(letters));
        return nullptr;
      }
      modifiers = Modifiers{letters, enabling, disabling};
      advance();  // the `:`
    }
    if (!enter_nesting(opening)) return nullptr;
    std::optional<Disjunction> body = parse_disjunction();
    if (failed()) return nullptr;
    leave_nesting();
    if (!eat(')')) {
      fail(diag::unterminated("ignore group", span(start, offset_)));
      return nullptr;
    }
    return make<IgnoreGroup>(span(start, offset_), modifiers, *body);
  }

  // ---- Escapes ----

  // After a backslash at offset `b`: the escapes that stand for one character.
  std::optional<Character> parse_character_escape(std::uint32_t b) {
    // Returns nothing when no single-character escape fits, and leaves it to the caller to try
    // other forms or to report an error. A 0 in `single` can mean "none", because none of the five
    // escapes has that value.
    std::uint32_t c = peek();
    std::uint32_t single = c == 'f'   ? 12
                           : c == 'n' ? 10
                           : c == 'r' ? 13
                           : c == 't' ? 9
                           : c == 'v' ? 11
                                      : 0;
    if (single != 0) {
      advance();
      return Character{span(b, offset_), CharacterKind::SingleEscape, single};
    }
    if (c == 'c' && is_ascii_letter(peek(1))) {
      std::uint32_t letter = peek(1);
      advance(2);
      // The remainder drops the letter case: `J` is 74 and `j` is 106, and both give 10.
      return Character{span(b, offset_), CharacterKind::ControlLetter, letter % 32};
    }
    // A digit behind the 0 makes it an octal escape in the compatibility grammar and an error in
    // the strict one.
    if (c == '0' && !is_ascii_digit(peek(1))) {
      advance();
      return Character{span(b, offset_), CharacterKind::Null, 0};
    }
    if (c == 'x') {
      int high = hex_value(peek(1));
      int low = hex_value(peek(2));
      // `\x41` gives 4 * 16 + 1 = 65. With fewer than two hex digits nothing is consumed: the
      // strict grammar then finds no escape, the other reads the letter `x`.
      if (high >= 0 && low >= 0) {
        advance(3);
        return Character{span(b, offset_), CharacterKind::HexadecimalEscape,
                         static_cast<std::uint32_t>(high * 16 + low)};
      }
    }
    std::optional<std::uint32_t> code_point = parse_unicode_escape(unicode_mode_);
    if (failed()) return std::nullopt;
    if (code_point) return Character{span(b, offset_), CharacterKind::UnicodeEscape, *code_point};

    // With `u` or `v` only syntax characters and `/` may be escaped as themselves, so `\a` is
    // refused here, as are octal escapes.
    if (unicode_mode_) {
      if (!is_one_of(c, "$()*+./?[\\]^{|}")) return std::nullopt;
      advance();
      return Character{span(b, offset_), CharacterKind::IdentityEscape, c};
    }
    if (is_octal_digit(c)) {
      std::uint32_t value = c - '0';
      advance();
      CharacterKind kind = CharacterKind::Octal1;
      if (is_octal_digit(peek())) {
        value = value * 8 + (peek() - '0');
        advance();
        kind = CharacterKind::Octal2;
        // A third digit is taken only after a first digit up to 3, which keeps the value at or
        // below 255. `\101` gives 65, while `\477` gives 4 * 8 + 7 = 39 followed by a plain `7`.
        if (c <= '3' && is_octal_digit(peek())) {
          value = value * 8 + (peek() - '0');
          advance();
          kind = CharacterKind::Octal3;
        }
      }
      return Character{span(b, offset_), kind, value};
    }
    // These are left to the callers: the end of the pattern, a `\c` without a letter, and `\k`
    // where it must be a named reference.
    if (c == kEnd || c == 'c' || (c == 'k' && named_groups_mode_)) return std::nullopt;
    advance();
    return Character{span(b, offset_), CharacterKind::IdentityEscape, c};
  }

  // Only looks ahead; the caller advances once it has decided how much belongs to the escape. The
  // end of the pattern yields no digit and so no value.
  std::optional<std::uint32_t> read_hex4(std::size_t ahead) const {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      int digit = hex_value(peek(ahead + i));
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
  }

  // At a `u` after a backslash. `u` allows surrogate pairs and braces; without it, and outside
  // the u and v modes, a malformed escape leaves the `u` to be read as an identity escape.
  std::optional<std::uint32_t> parse_unicode_escape(bool u) {
    if (peek() != 'u') return std::nullopt;
    Mark at_u = mark();
    Span u_span = unit_span(current_unit());
    advance();
    if (std::optional<std::uint32_t> first = read_hex4(0)) {
      // The cursor stands behind the `u`, so the second escape starts four units on and its digits
      // six units on. If it is not a trail surrogate, the lead is returned alone and the second
      // escape is read as a separate one.
      if (u && is_lead_surrogate(*first) && peek(4) == '\\' && peek(5) == 'u') {
        std::optional<std::uint32_t> second = read_hex4(6);
        if (second && is_trail_surrogate(*second)) {
          advance(10);
          return (*first - 0xD800) * 0x400 + (*second - 0xDC00) + 0x10000;
        }
      }
      advance(4);
      return *first;
    }
    if (u && peek() == '{' && hex_value(peek(1)) >= 0) {
      Mark brace = mark();
      advance();
      std::uint32_t digits_start = offset_;
      std::uint64_t value = 0;
      while (hex_value(peek()) >= 0) {
        // Tested before the next digit is added, so the value never exceeds 32 bits however many
        // digits follow. Leading zeros do not count towards the limit.
        if (value > 0xFFFFFFF) {
          fail(diag::too_large_number("hex", span(digits_start, offset_)));
          return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(hex_value(peek()));
        advance();
      }
      // A value such as 0x110000 is small enough for the loop but above the last code point, so it
      // is treated like a malformed escape.
      if (eat('}') && value <= 0x10FFFF) return static_cast<std::uint32_t>(value);
      rewind(brace);
    }
    // Asks for the mode and not for `u`: in a group name of the compatibility grammar `u` is true,
    // yet the error is left to `parse_group_name`.
    if (unicode_mode_) {
      fail(diag::invalid_unicode_escape(u_span));
      return std::nullopt;
    }
    rewind(at_u);
    return std::nullopt;
  }

  // At `<`: a group name, returned as written between `<` and `>`.
  std::optional<ArenaStringView> parse_group_name() {
    // Without `<` nothing is consumed and no error is raised, so the caller chooses between trying
    // another construct and failing.
    if (peek() != '<') return std::nullopt;
    std::uint32_t name_open = offset_;
    Span less_than = unit_span(current_unit());
    advance();
    std::uint32_t n = offset_;
    if (at_end()) {
      fail(diag::unterminated("capturing group name", less_than));
      return std::nullopt;
    }
    bool first = true;
    while (true) {
      std::uint32_t c = peek();
      // Captures `first` by value and is made anew in each round, so the stricter test for a first
      // character applies just once.
      auto accepts = [first](std::uint32_t cp) {
        return first ? (is_id_start(cp) || cp == '$' || cp == '_')
                     : (is_id_continue(cp) || cp == '$');
      };
      if (c == '\\') {
        std::uint32_t backslash = offset_;
        advance();
        std::optional<std::uint32_t> value = parse_unicode_escape(true);
        if (failed()) return std::nullopt;
        if (!value || !accepts(*value)) {
          fail(diag::invalid_unicode_escape(span(first ? n : backslash, offset_)));
          return std::nullopt;
        }
      } else if (!unicode_mode_ && is_lead_surrogate(c) && is_trail_surrogate(peek(1))) {
        // Without `u` and `v` a character above U+FFFF arrives as two units. They are joined
        // before the identifier test, which would refuse each half alone.
        std::uint32_t code_point = (c - 0xD800) * 0x400 + (peek(1) - 0xDC00) + 0x10000;
        Span pair = span(current_unit().start, units_[position_ + 1].end);
        if (!accepts(code_point)) {
          fail(diag::invalid_surrogate_pair(pair));
          return std::nullopt;
        }
        advance(2);
      } else if (c != kEnd && accepts(c)) {
        advance();
      } else if (first) {
        // Nothing acceptable after `<`, as in `(?<>a)` or `(?<1>a)`; the error marks the `<`.
        fail(diag::unterminated("capturing group name", less_than));
        return std::nullopt;
      } else {
        break;
      }
      first = false;
    }
    std::uint32_t name_end = offset_;
    // The loop ends at the first unit that cannot continue a name, so `(?<a-b>x)` fails at the
    // dash.
    if (!eat('>')) {
      fail(diag::unterminated("capturing group name", span(name_open, offset_)));
      return std::nullopt;
    }
    return slice(n, name_end);
  }

  // ---- Classes ----

  CharacterClass* parse_character_class() {
    if (peek() != '[') return nullptr;
    std::uint32_t start = offset_;
    if (!enter_nesting(unit_span(current_unit()))) return nullptr;
    advance();
    // Only a `^` directly behind the bracket negates the class; further on it is an ordinary
    // element.
    bool negative = eat('^');
    std::optional<ClassContents> contents = parse_class_contents();
    if (failed()) return nullptr;
    leave_nesting();
    if (!eat(']')) {
      fail(diag::unterminated("character class", span(start, offset_)));
      return nullptr;
    }
    bool strings = class_body_has_strings(contents->kind, contents->body);
    // The complement of a class is a set of single characters, so a negated class may not hold
    // strings. This can be judged only after the whole body has been read.
    if (negative && strings) {
      fail(diag::class_with_strings(span(start, offset_)));
      return nullptr;
    }
    return make<CharacterClass>(span(start, offset_), negative, strings, contents->kind,
                                contents->body);
  }

  std::optional<ClassContents> parse_class_contents() {
    auto body = ArenaVector<CharacterClassContents>::create(allocator_);
    // A `]` at this point closes the class, so `[]` and `[^]` have no elements. Reaching the end
    // of the pattern is reported by the caller, which looks for the bracket.
    if (peek() == ']' || at_end()) return ClassContents{CharacterClassContentsKind::Union, body};
    if (unicode_sets_mode_) return parse_class_set_expression();

    while (true) {
      std::uint32_t s = offset_;
      std::optional<CharacterClassContents> a = parse_class_atom();
      if (failed()) return std::nullopt;
      if (!a) break;
      // An atom is taken on its own unless a dash follows it. A leading dash, as in `[-a]`, is
      // itself the first atom and so stands for itself.
      if (peek() != '-') {
        body.push(*a);
        continue;
      }
      std::uint32_t d = offset_;
      const PatternUnit& dash_unit = current_unit();
      advance();
      auto dash = CharacterClassContents::make_character(
          make_character(unit_span(dash_unit), CharacterKind::Symbol, '-'));
      std::optional<CharacterClassContents> b = parse_class_atom();
      if (failed()) return std::nullopt;
      // A dash before the closing bracket is a literal: `[a-]` holds `a` and `-`.
      if (!b) {
        body.push(*a);
        body.push(dash);
        break;
      }
      if (a->kind != CharacterClassContentsTag::Character ||
          b->kind != CharacterClassContentsTag::Character) {
        // An escape such as `\w` cannot bound a range. `[\w-z]` is an error in the strict grammar
        // and the three elements `\w`, `-` and `z` in the compatibility one.
        if (unicode_mode_) {
          fail(diag::invalid_range_atom(span(s, offset_)));
          return std::nullopt;
        }
        body.push(*a);
        body.push(dash);
        body.push(*b);
        continue;
      }
      const Character& min = *a->character;
      const Character& max = *b->character;
      if (max.value < min.value) {
        fail(diag::range_out_of_order("class atom", span(d, offset_)));
        return std::nullopt;
      }
      body.push(CharacterClassContents::make_range(
          make<CharacterClassRange>(span_union(min.span, max.span), min, max)));
    }
    return ClassContents{CharacterClassContentsKind::Union, body};
  }

  // A class element without the v flag.
  std::optional<CharacterClassContents> parse_class_atom() {
    // An empty result without an error means the end of the class or of the pattern; an escape
    // that cannot be read is an error instead.
    std::uint32_t c = peek();
    if (c == kEnd || c == ']') return std::nullopt;
    if (c != '\\') {
      const PatternUnit& unit = current_unit();
      advance();
      return CharacterClassContents::make_character(
          make_character(unit_span(unit), CharacterKind::Symbol, c));
    }
    std::uint32_t b = offset_;
    advance();
    c = peek();
    if (c == 'c') {
      if (is_ascii_letter(peek(1))) {
        std::uint32_t letter = peek(1);
        advance(2);
        return CharacterClassContents::make_character(
            make_character(span(b, offset_), CharacterKind::ControlLetter, letter % 32));
      }
      // Only the web-compatibility grammar lets the backslash stand for itself (the `c` being
      // the next atom); the strict grammar has no such atom and refuses it below.
      if (!unicode_mode_) {
        return CharacterClassContents::make_character(
            make_character(span(b, offset_), CharacterKind::Symbol, '\\'));
      }
    }
    // Inside a class `\b` is the backspace, 8, not a word boundary. `\-` needs its own case only
    // in the strict grammar, whose identity escapes leave out the dash; otherwise
    // `parse_character_escape` accepts it.
    if (c == 'b' || (c == '-' && unicode_mode_)) {
      advance();
      return CharacterClassContents::make_character(
          make_character(span(b, offset_), CharacterKind::SingleEscape, c == 'b' ? 8 : 45));
    }
    if (auto kind = class_escape_kind(c)) {
      advance();
      return CharacterClassContents::make_character_class_escape(
          make<CharacterClassEscape>(span(b, offset_), *kind));
    }
    if (UnicodePropertyEscape* property = parse_property_escape(b)) {
      return CharacterClassContents::make_unicode_property_escape(property);
    }
    if (failed()) return std::nullopt;
    std::optional<Character> character = parse_character_escape(b);
    if (failed()) return std::nullopt;
    if (character) {
      return CharacterClassContents::make_character(allocator_.make<Character>(*character));
    }
    fail(diag::invalid_class_atom(span(b, offset_)));
    return std::nullopt;
  }

  // Class contents with the v flag: a union, or a chain of `--` or `&&` operations.
  std::optional<ClassContents> parse_class_set_expression() {
    auto body = ArenaVector<CharacterClassContents>::create(allocator_);
    // A range is tried before an operand, because an operand would take only the `a` of `a-z` and
    // leave the dash behind.
    std::optional<CharacterClassContents> first = parse_class_set_range();
    if (failed()) return std::nullopt;
    bool first_is_range = first.has_value();
    if (!first) {
      first = parse_class_set_operand();
      if (failed()) return std::nullopt;
      if (!first) {
        fail(diag::empty_class_set_expression(span(offset_, offset_)));
        return std::nullopt;
      }
    }
    body.push(*first);
    CharacterClassContentsKind kind = CharacterClassContentsKind::Union;
    // The first operator fixes the kind for the whole class. A range cannot be an operand, so
    // `[a-z--b]` stays a union, stops at `--` and is refused by the caller for want of a `]`.
    if (!first_is_range) {
      if (peek() == '-' && peek(1) == '-') kind = CharacterClassContentsKind::Subtraction;
      if (peek() == '&' && peek(1) == '&') kind = CharacterClassContentsKind::Intersection;
    }
    if (kind == CharacterClassContentsKind::Union) {
      while (true) {
        std::optional<CharacterClassContents> next = parse_class_set_range();
        if (failed()) return std::nullopt;
        if (!next) {
          next = parse_class_set_operand();
          if (failed()) return std::nullopt;
        }
        if (!next) break;
        body.push(*next);
      }
      return ClassContents{kind, body};
    }

    bool subtraction = kind == CharacterClassContentsKind::Subtraction;
    std::uint32_t op = subtraction ? '-' : '&';
    std::string_view what = subtraction ? "class subtraction" : "class intersection";
    // Each round needs the same operator again, so mixing them as in `[a--b&&c]` is an error. The
    // end of the pattern fails the operator test too, which ends the loop.
    while (peek() != ']') {
      if (peek() != op || peek(1) != op) {
        fail(diag::unexpected_class_character(what, span(offset_, offset_)));
        return std::nullopt;
      }
      advance(2);
      // `&&&` gets a message of its own. A third dash needs no such check, as a bare `-` is no
      // operand and fails below.
      if (!subtraction && peek() == '&') {
        fail(diag::unexpected_ampersand(unit_span(current_unit())));
        return std::nullopt;
      }
      std::optional<CharacterClassContents> operand = parse_class_set_operand();
      if (failed()) return std::nullopt;
      if (!operand) {
        fail(diag::unexpected_class_character(what, span(offset_, offset_)));
        return std::nullopt;
      }
      body.push(*operand);
    }
    return ClassContents{kind, body};
  }

  std::optional<CharacterClassContents> parse_class_set_range() {
    Mark start = mark();
    std::optional<Character> min = parse_class_set_character();
    if (failed()) return std::nullopt;
    // Gives the character back, so that `parse_class_set_operand` can read it again as a single
    // element.
    if (!min || peek() != '-') {
      rewind(start);
      return std::nullopt;
    }
    advance();
    std::optional<Character> max = parse_class_set_character();
    if (failed()) return std::nullopt;
    // In `a--b` the second dash is no class set character, so the attempt is undone and both
    // dashes are left to be seen as the operator.
    if (!max) {
      rewind(start);
      return std::nullopt;
    }
    Span covering = span_union(min->span, max->span);
    if (max->value < min->value) {
      fail(diag::range_out_of_order("class set", covering));
      return std::nullopt;
    }
    return CharacterClassContents::make_range(make<CharacterClassRange>(covering, *min, *max));
  }

  std::optional<CharacterClassContents> parse_class_set_operand() {
    std::uint32_t c = peek();
    if (c == '[') {
      std::uint32_t start = offset_;
      if (!enter_nesting(unit_span(current_unit()))) return std::nullopt;
      advance();
      bool negative = eat('^');
      // Comes back to `parse_class_set_expression`, so a nested class may use another operator
      // than the one around it: `[[a--b]&&c]` is valid.
      std::optional<ClassContents> contents = parse_class_contents();
      if (failed()) return std::nullopt;
      leave_nesting();
      if (!eat(']')) {
        fail(diag::unterminated("nested class", span(start, offset_)));
        return std::nullopt;
      }
      bool strings = class_body_has_strings(contents->kind, contents->body);
      if (negative && strings) {
        fail(diag::invalid_class_operands(span(start, offset_)));
        return std::nullopt;
      }
      return CharacterClassContents::make_nested_character_class(make<CharacterClass>(
          span(start, offset_), negative, strings, contents->kind, contents->body));
    }
    if (c == '\\') {
      Mark backslash = mark();
      std::uint32_t b = offset_;
      if (auto kind = class_escape_kind(peek(1))) {
        advance(2);
        return CharacterClassContents::make_character_class_escape(
            make<CharacterClassEscape>(span(b, offset_), *kind));
      }
      if (peek(1) == 'q' && peek(2) == '{') return parse_class_string_disjunction();
      // `parse_property_escape` expects the cursor behind the backslash. If it finds no property,
      // the backslash is restored below, since `parse_class_set_character` reads escapes from
      // their start.
      advance();
      if (UnicodePropertyEscape* property = parse_property_escape(b)) {
        return CharacterClassContents::make_unicode_property_escape(property);
      }
      if (failed()) return std::nullopt;
      rewind(backslash);
    }
    std::optional<Character> character = parse_class_set_character();
    if (failed() || !character) return std::nullopt;
    return CharacterClassContents::make_character(allocator_.make<Character>(*character));
  }

  // At `\q{`.
  std::optional<CharacterClassContents> parse_class_string_disjunction() {
    std::uint32_t b = offset_;
    advance(3);
    auto strings = ArenaVector<ClassString>::create(allocator_);
    bool any_strings = false;
    while (true) {
      std::uint32_t start = offset_;
      auto characters = ArenaVector<Character>::create(allocator_);
      while (true) {
        std::optional<Character> character = parse_class_set_character();
        if (failed()) return std::nullopt;
        if (!character) break;
        characters.push(*character);
      }
      // Only an entry of exactly one character counts as a character. In `\q{abc|d|}` the entries
      // `abc` and the empty one are strings and `d` is not, so the whole disjunction is marked as
      // having strings.
      bool is_string = characters.size() != 1;
      any_strings = any_strings || is_string;
      strings.push(ClassString{span(start, offset_), is_string, characters});
      if (eat('|')) continue;
      if (eat('}')) break;
      fail(diag::unterminated("class string disjunction", span(b, offset_)));
      return std::nullopt;
    }
    return CharacterClassContents::make_class_string_disjunction(
        make<ClassStringDisjunction>(span(b, offset_), any_strings, strings));
  }

  std::optional<Character> parse_class_set_character() {
    std::uint32_t c = peek();
    if (c == '\\') {
      Mark backslash = mark();
      std::uint32_t b = offset_;
      advance();
      // The general escapes go first. What they refuse may still be one of the punctuators that
      // can be escaped only in a class with the `v` flag, such as `\&`, or the backspace `\b`.
      std::optional<Character> character = parse_character_escape(b);
      if (failed() || character) return character;
      std::uint32_t escaped = peek();
      if (is_one_of(escaped, "!#%&,-:;<=>@`~")) {
        advance();
        return Character{span(b, offset_), CharacterKind::IdentityEscape, escaped};
      }
      if (escaped == 'b') {
        advance();
        return Character{span(b, offset_), CharacterKind::SingleEscape, 8};
      }
      rewind(backslash);
      return std::nullopt;
    }
    std::uint32_t next = peek(1);
    // A character in a class must be followed by something, at least by the closing bracket or
    // brace, so the last unit of the pattern is not accepted.
    if (c == kEnd || next == kEnd) return std::nullopt;
    if (is_one_of(c, "()-/[\\]{|}")) return std::nullopt;
    // Doubled punctuators are reserved: `a&b` holds a plain `&`, while `a&&b` stops before the
    // operator. To put such a pair into a class, it must be escaped.
    if (c == next && is_one_of(c, "!#$%&*+,.:;<=>?@^`~")) return std::nullopt;
    const PatternUnit& unit = current_unit();
    advance();
    return Character{unit_span(unit), CharacterKind::Symbol, c};
  }

  // ---- Property escapes ----

  ArenaStringView read_property_word(bool digits) {
    // May return an empty word without an error. Digits are allowed in values and single words but
    // not in the name before a `=`.
    std::uint32_t start = offset_;
    while (true) {
      std::uint32_t c = peek();
      if (!(is_ascii_letter(c) || c == '_' || (digits && is_ascii_digit(c)))) break;
      advance();
    }
    return slice(start, offset_);
  }

  // At `p` or `P` after a backslash at offset `b`; only with the u or v flag.
  UnicodePropertyEscape* parse_property_escape(std::uint32_t b) {
    // Without `u` or `v` nothing is consumed, and `\p` goes on to be read as the letter `p`.
    if (!unicode_mode_ || (peek() != 'p' && peek() != 'P')) return nullptr;
    bool negative = peek() == 'P';
    advance();
    if (!eat('{')) {
      fail(diag::unterminated("unicode property escape", span(b, offset_)));
      return nullptr;
    }
    Mark after_brace = mark();
    ArenaStringView name;
    ArenaStringView value = ArenaStringView::absent();
    bool strings = false;
    bool resolved = false;

    // First tries the form `name=value`, as in `\p{Script=Greek}`. Without a `=` or a value behind
    // it, the text is read again from the brace as a single word.
    ArenaStringView written_name = read_property_word(false);
    if (!written_name.empty() && eat('=')) {
      std::uint32_t value_start = offset_;
      ArenaStringView written_value = read_property_word(true);
      if (!written_value.empty()) {
        if (!is_valid_property_value(written_name, written_value)) {
          fail(diag::invalid_unicode_property("name", span(value_start, offset_)));
          return nullptr;
        }
        name = written_name;
        value = written_value;
        resolved = true;
      }
    }
    if (!resolved) {
      rewind(after_brace);
      std::uint32_t x_start = offset_;
      ArenaStringView x = read_property_word(true);
      Span x_span = span(x_start, offset_);
      if (x.empty()) {
        fail(diag::unterminated("unicode property escape", span(b, offset_)));
        return nullptr;
      }
      // A lone general category is stored in its long form: `\p{Lu}` gives the name
      // `General_Category` and the value `Lu`. Other single words become the name and leave the
      // value absent.
      if (is_general_category_value(x)) {
        name = ArenaStringView(std::string_view("General_Category"));
        value = x;
      } else if (is_binary_property(x)) {
        name = x;
      } else if (is_property_of_strings(x)) {
        // Properties of strings exist only with the `v` flag; under `u` alone the name is refused
        // with a hint.
        if (!unicode_sets_mode_) {
          fail(diag::property_needs_unicode_sets(x, x_span));
          return nullptr;
        }
        name = x;
        strings = true;
      } else {
        fail(diag::invalid_unicode_property("name and/or value", x_span));
        return nullptr;
      }
    }
    if (!eat('}')) {
      fail(diag::unterminated("unicode property escape", span(b, offset_)));
      return nullptr;
    }
    if (negative && strings) {
      fail(diag::negated_property_of_strings(name, span(b, offset_)));
      return nullptr;
    }
    return make<UnicodePropertyEscape>(span(b, offset_), negative, strings, name, value);
  }

  // ---- State ----

  Vec<PatternUnit> units_;
  // Index of the next unit. It moves together with `offset_`, which is the end of the last unit
  // passed in bytes of `text_`; changing one without the other would misplace the spans.
  std::size_t position_ = 0;
  std::uint32_t offset_ = 0;
  std::string_view text_;
  // Views into `text_`, filled by the pre-scan and afterwards only asked whether a referenced name
  // exists.
  FlatHashSet<std::string_view> group_names_;
  GroupNameTable names_;
  // Final once the pre-scan is over, and so independent of how far the parser has come.
  std::uint64_t capturing_group_count_ = 0;
  // True with `u` and also with `v`, so a test for the strict grammar needs this field alone;
  // `unicode_sets_mode_` adds the class syntax of `v`.
  bool unicode_mode_;
  bool unicode_sets_mode_;
  // Set between the pre-scan and the descent. It makes `\k` a reference even in the compatibility
  // grammar as soon as one group has a name.
  bool named_groups_mode_ = false;
  Allocator& allocator_;
  std::uint32_t pattern_offset_;
  // Number of open groups, lookarounds and classes together, as all of them use the same native
  // stack.
  std::uint32_t depth_ = 0;
  std::optional<VelkDiagnostic> error_;
};

}  // namespace

// Cuts the text into units that remember their byte range. No character gives more units than it
// has bytes, so the reserved size is enough. Offsets are 32 bits wide, which bounds the length of
// the text.
Vec<PatternUnit> read_pattern_units(std::string_view text, bool unicode) {
  Vec<PatternUnit> units;
  units.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto start = static_cast<std::uint32_t>(i);
    std::uint32_t cp = decode_utf8_unit(text, i);
    auto end = static_cast<std::uint32_t>(i);
    if (!unicode && cp > 0xFFFF) {
      // U+1F600 gives 0xF600 after the subtraction, hence 0xD83D and 0xDE00. Both halves carry the
      // byte range of the whole character, so a span never cuts through it.
      units.push_back(PatternUnit{start, end, ((cp - 0x10000) >> 10) + 0xD800});
      units.push_back(PatternUnit{start, end, ((cp - 0x10000) & 0x3FF) + 0xDC00});
    } else {
      units.push_back(PatternUnit{start, end, cp});
    }
  }
  return units;
}

RegexResult<RegexModes> parse_regex_flags(const Vec<PatternUnit>& units,
                                          std::string_view flags_text, std::uint32_t flags_offset) {
  // Goes through the flags from left to right and stops at the first bad one, which the error
  // marks. `seen` holds only flags that have passed the checks.
  RegExpFlags seen;
  RegexModes modes;
  for (const PatternUnit& unit : units) {
    Span unit_span(unit.start + flags_offset, unit.end + flags_offset);
    std::string_view unit_text = flags_text.substr(unit.start, unit.end - unit.start);
    RegExpFlags flag = RegExpFlags::from_letter(unit.value);
    // An unknown letter maps to the empty set, so emptiness is tested first to keep it from being
    // taken for a repeated flag.
    if (!flag.empty() && seen.contains(flag))
      return diagnostics::duplicated_flag(unit_text, unit_span);
    if (flag.empty()) return diagnostics::unknown_flag(unit_text, unit_span);
    if ((flag == RegExpFlags::U && seen.contains(RegExpFlags::V)) ||
        (flag == RegExpFlags::V && seen.contains(RegExpFlags::U))) {
      return diagnostics::invalid_unicode_flags(unit_span);
    }
    if (flag == RegExpFlags::U) modes.unicode_mode = true;
    // `v` implies the Unicode mode, which is why the rest of the parser may ask for that mode
    // alone.
    if (flag == RegExpFlags::V) {
      modes.unicode_mode = true;
      modes.unicode_sets_mode = true;
    }
    seen.insert(flag);
  }
  return modes;
}

RegexParseResult parse_regex_literal(const RegexParseRequest& request) {
  // The arena is required, since the nodes of the tree are made in it; flags are optional, and
  // without them both modes stay off.
  VELK_ASSERT(request.allocator != nullptr, "regular-expression request without an arena");
  RegexModes modes;
  if (request.flags_text) {
    // Read by code points, because the modes of the pattern are not known before the flags are
    // checked.
    Vec<PatternUnit> flag_units = read_pattern_units(*request.flags_text, true);
    RegexResult<RegexModes> checked =
        parse_regex_flags(flag_units, *request.flags_text, request.flags_offset);
    if (!checked) return checked.take_error();
    modes = checked.value();
  }
  // An empty pattern means the same as an empty non-capturing group.
  std::string_view text =
      request.pattern_text.empty() ? std::string_view("(?:)") : request.pattern_text;
  RegexPatternParser parser(read_pattern_units(text, modes.unicode_mode), text, modes,
                            *request.allocator, request.pattern_offset);
  return parser.parse_pattern();
}

RegexParseResult parse_regexp_literal_pattern(std::string_view pattern_text, RegExpFlags flags,
                                              std::uint32_t literal_start, Allocator& arena) {
  // Must stay alive until the parse is over, as the request only holds a view of it.
  RegExpFlags::Text flags_text = flags.to_text();
  RegexParseRequest request;
  request.allocator = &arena;
  request.pattern_text = pattern_text;
  request.flags_text = flags_text.view();
  // The offsets step over the two slashes. For `/ab/g` at offset 10 the pattern starts at 11 and
  // the flags at 10 + 2 + 2 = 14.
  request.pattern_offset = literal_start + 1;
  request.flags_offset = literal_start + static_cast<std::uint32_t>(pattern_text.size()) + 2;
  return parse_regex_literal(request);
}

}  // namespace velk::regex
