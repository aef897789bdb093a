/*
 * Turns counters into names and tests text against two word lists. The encoders do not consult
 * those lists, so a caller that names a binding has to test the encoded name and take another
 * counter on a match.
 */
#include "mangler/names.h"

#include <array>

namespace velk {

namespace {

constexpr std::string_view kAlphabet =
    "etnriaoscludfpmhg_vybxSCwTEDOkAjMNPFILRzBVHUWGKqJYXZQ$1024368579";
// Letters, `_` and `$` fill the first 54 places and the digits follow, so no name begins with a
// digit.
constexpr std::uint32_t kFirstCharacters = 54;
constexpr std::uint32_t kLaterCharacters = 64;
static_assert(kAlphabet.size() == kLaterCharacters);

constexpr std::array<std::string_view, 46> kReservedWords = {
    "await",     "break",  "case",     "catch",  "class",      "const",   "continue",  "debugger",
    "default",   "delete", "do",       "else",   "enum",       "export",  "extends",   "false",
    "finally",   "for",    "function", "if",     "implements", "import",  "in",        "instanceof",
    "interface", "let",    "new",      "null",   "package",    "private", "protected", "public",
    "return",    "static", "super",    "switch", "this",       "throw",   "true",      "try",
    "typeof",    "var",    "void",     "while",  "with",       "yield",
};

constexpr std::array<std::string_view, 5> kShadowingGlobals = {"NaN", "Infinity", "undefined",
                                                               "arguments", "eval"};

}  // namespace

// The first character is the remainder by 54; the later ones are base-64 digits, with `--q` before
// each so that no two counters share a name. 53 gives `$`, 54 gives `ee` and 3510 gives `eee`. The
// largest counter needs six characters, which fits ShortName.
ShortName encode_mangled_name(std::uint32_t n) {
  ShortName name;
  name.push(kAlphabet[n % kFirstCharacters]);
  std::uint32_t q = n / kFirstCharacters;
  while (q > 0) {
    --q;
    name.push(kAlphabet[q % kLaterCharacters]);
    q /= kLaterCharacters;
  }
  return name;
}

DebugName encode_debug_name(std::uint32_t n) {
  DebugName name;
  for (char c : std::string_view("slot_")) name.push(c);
  char digits[10];
  int count = 0;
  // Runs once even for 0, giving `slot_0`; the largest counter has ten digits, which with the
  // prefix exactly fill a DebugName.
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) name.push(digits[--count]);
  return name;
}

bool is_reserved_word(std::string_view text) {
  // Every reserved word is 2 to 10 lower-case letters: most candidates fail these tests at once.
  if (text.size() < 2 || text.size() > 10 || text[0] < 'a' || text[0] > 'z') return false;
  for (std::string_view word : kReservedWords) {
    if (word == text) return true;
  }
  return false;
}

bool is_never_generated(std::string_view text) {
  if (is_reserved_word(text)) return true;
  for (std::string_view word : kShadowingGlobals) {
    if (word == text) return true;
  }
  return false;
}

}  // namespace velk
