/*
 * Turns operators, numbers, bigints and string values into JavaScript source text appended to one
 * output buffer, adding a space where two neighbouring tokens would otherwise be read as one. The
 * spacing rules work by position: a saved output offset equal to the buffer's current length means
 * that the token it belongs to was the last thing written. The offsets and the buffer therefore
 * have to move together, and a spacing check has to run before its token is printed. Settings come
 * first, since they create the buffer and decide the quoting; the source-map recorder reads its
 * path from them. String printing works in a single pass that copies untouched runs whole, while
 * number printing builds several spellings in local arrays and emits just the winner.
 */
#include "codegen/codegen_core.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "allocator/fatal.h"
#include "data_structures/unicode_id.h"
#include "ecmascript/numbers/number_to_string.h"

namespace velk {

namespace {

// The operator codes the spacing rules compare against what was printed last.
template <class Op>
constexpr std::uint8_t code_of(Op op) {
  return static_cast<std::uint8_t>(op);
}
// These codes come from three separate enums, so the same value may occur in more than one of
// them. A code means something only next to its OperatorKind, which is why the rules below test
// the kind and the code together.
constexpr std::uint8_t kBinaryAdd = code_of(BinaryOperator::Add);
constexpr std::uint8_t kBinarySubtract = code_of(BinaryOperator::Subtract);
constexpr std::uint8_t kBinaryGreater = code_of(BinaryOperator::Greater);
constexpr std::uint8_t kUnaryPlus = code_of(UnaryOperator::Plus);
constexpr std::uint8_t kUnaryMinus = code_of(UnaryOperator::Minus);
constexpr std::uint8_t kUnaryNot = code_of(UnaryOperator::LogicalNot);
constexpr std::uint8_t kUpdateIncrement = code_of(UpdateOperator::Increment);
constexpr std::uint8_t kUpdateDecrement = code_of(UpdateOperator::Decrement);

// Works on the byte value without consulting the locale; bytes from 0x80 up pass through
// unchanged, so the parts of a UTF-8 character can't turn into letters.
inline std::uint8_t ascii_lower(std::uint8_t b) {
  return (b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 32) : b;
}

// "script" in any ASCII case at `p` (six bytes available).
inline bool is_script_word(const char* p) {
  static constexpr char kScript[] = "script";
  for (int i = 0; i < 6; ++i) {
    if (ascii_lower(static_cast<std::uint8_t>(p[i])) != kScript[i]) return false;
  }
  return true;
}

}  // namespace

// Call this before printing: the buffer is replaced and its text dropped, while the saved output
// positions and the indentation level stay as they were. The move into options_ comes last because
// the two lines before it still read the settings.
void CodegenCore::install_options(CodegenSettings settings) {
  quote_ = settings.single_quote ? '\'' : '"';
  code_ = CodeBuffer(settings.indent_width, settings.indent_char);
  options_ = std::move(settings);
}

// Needs install_options first, as the path is taken from options_; an unset path becomes an empty
// view. source_text_ is a view too, so the caller's text has to outlive the later mapping calls,
// which compare closing brackets against it.
void CodegenCore::start_source_map(std::string_view source_text) {
  source_text_ = source_text;
  std::string_view path =
      options_.source_map_path ? std::string_view(*options_.source_map_path) : std::string_view();
  recorder_ = std::make_unique<MappingRecorder>(path, source_text);
}

// ---- Token separation ---------------------------------------------------------------------------

void CodegenCore::print_space_before_identifier_after_non_ascii() {
  // The inline caller gets here after reading a last byte of 0x80 or more, so the buffer holds at
  // least one byte and len - 1 can't wrap.
  const std::size_t len = code_.len();
  if (len == prev_reg_exp_end_) {
    code_.print_byte(' ');
    return;
  }
  // Decode the last character: walk back over at most three continuation bytes.
  std::size_t lead = len - 1;
  while (lead > 0 && len - lead < 4 && (code_.byte_at(lead) & 0xC0) == 0x80) --lead;
  // The lead byte has to agree with the number of bytes walked over. For "é", stored as C3 A9, the
  // walk goes back one byte, length is 2 and cp becomes (3 << 6) | 0x29 = 0xE9. A sequence that
  // doesn't match falls to the last branch and gets no space.
  std::uint8_t b0 = code_.byte_at(lead);
  std::uint32_t cp;
  std::size_t length = len - lead;
  if (b0 >= 0xF0 && length == 4) {
    cp = ((b0 & 0x07u) << 18) | ((code_.byte_at(lead + 1) & 0x3Fu) << 12) |
         ((code_.byte_at(lead + 2) & 0x3Fu) << 6) | (code_.byte_at(lead + 3) & 0x3Fu);
  } else if (b0 >= 0xE0 && length == 3) {
    cp = ((b0 & 0x0Fu) << 12) | ((code_.byte_at(lead + 1) & 0x3Fu) << 6) |
         (code_.byte_at(lead + 2) & 0x3Fu);
  } else if (b0 >= 0xC0 && length == 2) {
    cp = ((b0 & 0x1Fu) << 6) | (code_.byte_at(lead + 1) & 0x3Fu);
  } else {
    return;
  }
  // The zero-width non-joiner and joiner are tested by value because ECMAScript allows them inside
  // identifiers on top of the Unicode ID_Continue set.
  if (cp == 0x200C || cp == 0x200D || is_unicode_id_continue(cp)) {
    code_.print_byte(' ');
  }
}

// Expects the caller to have checked that the recorded operator ends exactly at the current output
// position. Equal signs are kept apart: "a+ +b" would otherwise read as an increment. A "+" after
// "++" needs nothing, because "a+++b" already splits as "a++ +b".
void CodegenCore::print_space_after_adjacent_operator(OperatorKind kind, std::uint8_t op) {
  const bool prev_plus = (prev_op_kind_ == OperatorKind::Binary && prev_op_code_ == kBinaryAdd) ||
                         (prev_op_kind_ == OperatorKind::Unary && prev_op_code_ == kUnaryPlus);
  const bool prev_minus =
      (prev_op_kind_ == OperatorKind::Binary && prev_op_code_ == kBinarySubtract) ||
      (prev_op_kind_ == OperatorKind::Unary && prev_op_code_ == kUnaryMinus);
  bool space = false;
  switch (kind) {
    case OperatorKind::Binary:
      // The ">" case keeps "a-- >b" from producing "-->", which can close an HTML-like comment in
      // script code.
      space = (op == kBinaryAdd && prev_plus) || (op == kBinarySubtract && prev_minus) ||
              (op == kBinaryGreater && prev_op_kind_ == OperatorKind::Update &&
               prev_op_code_ == kUpdateDecrement);
      break;
    case OperatorKind::Unary:
      space = (op == kUnaryPlus && prev_plus) || (op == kUnaryMinus && prev_minus);
      break;
    case OperatorKind::Update:
      if (op == kUpdateIncrement) {
        space = prev_plus;
      } else {
        // "<!--" would open an HTML-like comment.
        space = prev_minus || (prev_op_kind_ == OperatorKind::Unary && prev_op_code_ == kUnaryNot &&
                               code_.len() >= 2 && code_.byte_at(code_.len() - 2) == '<');
      }
      break;
    case OperatorKind::None:
      break;
  }
  if (space) code_.print_byte(' ');
}

// The spacing check compares the buffer length with the end of the previous operator, so it has to
// run before the "-" is written.
void CodegenCore::print_minus_sign() {
  print_space_before_operator(OperatorKind::Unary, kUnaryMinus);
  code_.print_byte('-');
}

// Writes a backslash between "<" and "/" wherever "</script" occurs, which keeps an HTML parser
// from ending the script element there. For "a</script>" it prints "a<", then the backslash, and
// leaves start at 2, so the final call prints "/script>". The letters keep their case.
void CodegenCore::print_str_escaping_script_close(std::string_view text) {
  const char* data = text.data();
  const std::size_t n = text.size();
  std::size_t start = 0;
  std::size_t i = 0;
  while (n >= 8 && i + 8 <= n) {
    // The search covers just the positions that still have eight bytes from "<" onwards, the
    // length of "</script", so the reads at i + 1 and i + 2 to i + 7 stay inside the text. With n
    // = 10 and i = 0 that is 3 positions.
    const void* found = std::memchr(data + i, '<', n - 8 + 1 - i);
    if (found == nullptr) break;
    i = static_cast<const char*>(found) - data;
    if (data[i + 1] == '/' && is_script_word(data + i + 2)) {
      code_.print_str(text.substr(start, i + 1 - start));
      code_.print_byte('\\');
      start = i + 1;
    }
    ++i;
  }
  code_.print_str(text.substr(start));
}

// ---- String literals ----------------------------------------------------------------------------

namespace {

// kPlain has to stay 0: the table is zero-filled, and each byte it doesn't name counts as plain
// through that.
enum ByteClass : std::uint8_t {
  kPlain = 0,
  kNul,
  kBell,
  kBackspace,
  kLineFeed,
  kVerticalTab,
  kFormFeed,
  kCarriageReturn,
  kEscape,
  kBackslash,
  kSingleQuote,
  kDoubleQuote,
  kBacktick,
  kDollar,
  kLess,
  kLeadE2,
  kLeadC2,
  kLeadEF,
};

// A byte given a class here must also be one the 16-byte step in print_quoted_string stops at;
// otherwise it would be copied unescaped inside long runs. The three lead bytes have classes
// because some characters starting with them need an escape: U+2028 and U+2029 under E2, U+00A0
// under C2 and U+FFFD under EF.
struct ByteClassTable {
  std::uint8_t classes[256] = {};
  constexpr ByteClassTable() {
    classes[0x00] = kNul;
    classes[0x07] = kBell;
    classes[0x08] = kBackspace;
    classes[0x0A] = kLineFeed;
    classes[0x0B] = kVerticalTab;
    classes[0x0C] = kFormFeed;
    classes[0x0D] = kCarriageReturn;
    classes[0x1B] = kEscape;
    classes[0x5C] = kBackslash;
    classes[0x27] = kSingleQuote;
    classes[0x22] = kDoubleQuote;
    classes[0x60] = kBacktick;
    classes[0x24] = kDollar;
    classes[0x3C] = kLess;
    classes[0xE2] = kLeadE2;
    classes[0xC2] = kLeadC2;
    classes[0xEF] = kLeadEF;
  }
};
constexpr ByteClassTable kByteClasses;

// The quote needing the fewest escapes for `rest`; ties prefer the backtick over the double quote
// and the double quote over the single quote.
std::uint8_t choose_quote(std::string_view rest, bool allow_backtick) {
  // The counts are signed because backticks can drop below zero. For "it's" followed by a line
  // feed, singles is 1, doubles 0 and backticks -1, so the backtick wins when allowed. Only the
  // differences matter, so escapes that cost the same in each quote are not counted.
  std::int64_t singles = 0, doubles = 0, backticks = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    switch (rest[i]) {
      case '\'':
        ++singles;
        break;
      case '"':
        ++doubles;
        break;
      case '`':
        ++backticks;
        break;
      case '\n':
        --backticks;  // a line feed costs an escape in the other two quotes
        break;
      case '$':
        // A "$" costs an escape in a template literal only when "{" follows, since the pair would
        // open a substitution.
        if (i + 1 < rest.size() && rest[i + 1] == '{') ++backticks;
        break;
      default:
        break;
    }
  }
  if (!allow_backtick) return singles < doubles ? '\'' : '"';
  if (doubles < backticks) return singles < doubles ? '\'' : '"';
  return singles < backticks ? '\'' : '`';
}

}  // namespace

std::uint8_t CodegenCore::string_quote_for(std::string_view value, bool allow_backtick) const {
  return options_.minify ? choose_quote(value, allow_backtick && options_.backtick_strings)
                         : quote_;
}

// Bytes from start to cur are the pending run, accepted but not yet printed. When minifying, the
// quote is left open until a byte depends on it or text has to be written, so a string without
// special characters is scanned once.
void CodegenCore::print_quoted_string(std::string_view value, bool lone_surrogates,
                                      bool allow_backtick) {
  allow_backtick = allow_backtick && options_.backtick_strings;
  constexpr std::uint8_t kUnchosen = '!';
  std::uint8_t quote = kUnchosen;
  if (!options_.minify) {
    quote = quote_;
    code_.print_byte(quote);
  }
  const std::size_t n = value.size();
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(value[i]); };
  std::size_t start = 0;
  std::size_t cur = 0;
  auto choose = [&] {
    if (quote == kUnchosen) {
      // Choosing from cur gives the same quote as choosing from the whole value, which
      // string_quote_for does: in well-formed UTF-8, the bytes passed before this point hold no
      // quote, line feed or "${".
      quote = choose_quote(value.substr(cur), allow_backtick);
      code_.print_byte(quote);
    }
  };
  // Writes the pending run, then `escape` in place of `consumed` bytes.
  auto escape = [&](std::string_view text, std::size_t consumed) {
    choose();
    code_.print_str(value.substr(start, cur - start));
    code_.print_str(text);
    cur += consumed;
    start = cur;
  };
  // Stops at n, so a character cut off at the end of the value can't push cur past it.
  auto skip_character = [&](std::size_t length) { cur = cur + length < n ? cur + length : n; };
  while (cur < n) {
    // Runs of plain bytes are skipped 16 at a time, then byte by byte; only the others reach the
    // switch. The wide step stops at every control and non-ASCII byte, most of which the byte
    // loop then passes as plain.
    while (n - cur >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() + cur));
      // The comparison is signed, so bytes from 0x80 up count as negative and are caught by the
      // same test as the control bytes.
      const __m128i below_space_or_high = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
      const __m128i quotes = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\'')),
                                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8('`')));
      const __m128i others = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')),
                                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('$'))),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')));
      const unsigned stops = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(below_space_or_high, _mm_or_si128(quotes, others))));
      if (stops != 0) {
        // Bit k of the mask stands for byte k, so the lowest set bit is the first byte to look at:
        // a mask of binary 10100 moves cur on by 2. The count is undefined for zero, hence the
        // test before it.
        cur += static_cast<std::size_t>(__builtin_ctz(stops));
        break;
      }
      cur += 16;
    }
    if (cur == n) break;
    while (kByteClasses.classes[byte(cur)] == kPlain) {
      if (++cur == n) break;
    }
    if (cur == n) break;
    std::uint8_t b = byte(cur);
    switch (kByteClasses.classes[b]) {
      case kPlain:
        ++cur;
        break;
      case kNul:
        // "\0" followed by a digit would read as an octal escape, so a NUL before "1" is written
        // "\x00" and gives "\x001".
        escape(cur + 1 < n && byte(cur + 1) >= '0' && byte(cur + 1) <= '9' ? "\\x00" : "\\0", 1);
        break;
      case kBell:
        escape("\\x07", 1);
        break;
      case kBackspace:
        escape("\\b", 1);
        break;
      case kLineFeed:
        // The quote has to be settled before it is tested. Inside backticks a raw line feed is
        // legal and stays in the pending run.
        choose();
        if (quote == '`') {
          ++cur;
        } else {
          escape("\\n", 1);
        }
        break;
      case kVerticalTab:
        escape("\\v", 1);
        break;
      case kFormFeed:
        escape("\\f", 1);
        break;
      case kCarriageReturn:
        // Escaped inside backticks as well, because a template literal turns a raw carriage return
        // into a line feed.
        escape("\\r", 1);
        break;
      case kEscape:
        escape("\\x1B", 1);
        break;
      case kBackslash:
        escape("\\\\", 1);
        break;
      case kSingleQuote:
        choose();
        if (quote == '\'') {
          escape("\\'", 1);
        } else {
          ++cur;
        }
        break;
      case kDoubleQuote:
        choose();
        if (quote == '"') {
          escape("\\\"", 1);
        } else {
          ++cur;
        }
        break;
      case kBacktick:
        choose();
        if (quote == '`') {
          escape("\\`", 1);
        } else {
          ++cur;
        }
        break;
      case kDollar:
        if (cur + 1 < n && byte(cur + 1) == '{') {
          choose();
          if (quote == '`') {
            // Consumes just the "$"; the "{" stays in the value and is copied with the next run.
            escape("\\$", 1);
          } else {
            ++cur;
          }
        } else {
          ++cur;
        }
        break;
      case kLess:
        if (cur + 8 <= n && byte(cur + 1) == '/' && is_script_word(value.data() + cur + 2)) {
          // Written as "<\/" followed by the letters as they are.
          escape("<\\/", 2);
        } else {
          ++cur;
        }
        break;
      case kLeadE2:
        // E2 80 A8 and E2 80 A9 are U+2028 and U+2029, which JavaScript treats as line
        // terminators. Other characters with this lead byte, such as the euro sign E2 82 AC, are
        // kept whole.
        if (cur + 2 < n && byte(cur + 1) == 0x80 && byte(cur + 2) == 0xA8) {
          escape("\\u2028", 3);
        } else if (cur + 2 < n && byte(cur + 1) == 0x80 && byte(cur + 2) == 0xA9) {
          escape("\\u2029", 3);
        } else {
          skip_character(3);
        }
        break;
      case kLeadC2:
        if (cur + 1 < n && byte(cur + 1) == 0xA0) {
          escape("\\xA0", 2);
        } else {
          skip_character(2);
        }
        break;
      case kLeadEF:
        if (lone_surrogates && cur + 2 < n && byte(cur + 1) == 0xBF && byte(cur + 2) == 0xBD) {
          VELK_ASSERT(cur + 7 <= n, "lone surrogate marker without its four digits");
          std::string_view digits = value.substr(cur + 3, 4);
          for (char c : digits) {
            VELK_ASSERT(static_cast<std::uint8_t>(c) < 0x80, "lone surrogate marker not ASCII");
          }
          if (digits == "fffd") {
            escape("\xEF\xBF\xBD", 7);
          } else {
            char text[6] = {'\\', 'u', digits[0], digits[1], digits[2], digits[3]};
            escape(std::string_view(text, 6), 7);
          }
        } else {
          skip_character(3);
        }
        break;
      default:
        ++cur;
        break;
    }
  }
  // Covers strings in which nothing forced a choice. The rest is empty here, so all costs tie at
  // zero and the result is a backtick if allowed and a double quote if not.
  choose();
  code_.print_str(value.substr(start, n - start));
  code_.print_byte(quote);
}

// ---- Numbers ------------------------------------------------------------------------------------

namespace {

// Lower-case hexadecimal digits of an integral value, saturating at the largest 128-bit value.
std::size_t write_hex(char* out, double x) {
  unsigned __int128 v;
  // The bound is 2^128; converting a double that large to the integer type would be undefined.
  // Saturating yields 34 characters, which lose the comparison in print_number to a decimal text
  // of 34 or fewer.
  if (x >= 340282366920938463463374607431768211456.0) {
    v = ~static_cast<unsigned __int128>(0);
  } else {
    v = static_cast<unsigned __int128>(x);
  }
  char digits[32];
  std::size_t count = 0;
  // Runs at least once, so zero still gets a digit. Digits come out lowest first and are reversed
  // behind the "0x".
  do {
    digits[count++] = "0123456789abcdef"[static_cast<unsigned>(v & 15)];
    v >>= 4;
  } while (v != 0);
  out[0] = '0';
  out[1] = 'x';
  for (std::size_t i = 0; i < count; ++i) out[2 + i] = digits[count - 1 - i];
  return count + 2;
}

// Counts the minus sign as a character, so -12 gives 3. It must agree with what write_decimal
// writes, because callers compare lengths before building a candidate.
std::size_t decimal_length(std::int64_t v) {
  std::size_t length = v < 0 ? 2 : 1;
  std::uint64_t magnitude = v < 0 ? static_cast<std::uint64_t>(-v) : static_cast<std::uint64_t>(v);
  while (magnitude >= 10) {
    magnitude /= 10;
    ++length;
  }
  return length;
}

std::size_t write_decimal(char* out, std::int64_t v) {
  char digits[24];
  std::size_t count = 0;
  bool negative = v < 0;
  std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-v) : static_cast<std::uint64_t>(v);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::size_t length = 0;
  if (negative) out[length++] = '-';
  while (count > 0) out[length++] = digits[--count];
  return length;
}

}  // namespace

// Expects a finite, non-negative value. need_space_before_dot_ is set only after text made of
// digits alone, where a following "." would be read as a decimal point; after "1e3", ".5" or a hex
// text it would not.
void CodegenCore::print_number(double x) {
  if (x < 1000) {
    // The small integers that most numbers in real code are: their digits as they are.
    const auto v = static_cast<std::uint32_t>(x);
    // Converting back detects a fraction: 2.5 becomes 2, differs from x and goes on to the general
    // path.
    if (static_cast<double>(v) == x) {
      if (v >= 100) code_.print_byte(static_cast<std::uint8_t>('0' + v / 100));
      if (v >= 10) code_.print_byte(static_cast<std::uint8_t>('0' + v / 10 % 10));
      code_.print_byte(static_cast<std::uint8_t>('0' + v % 10));
      need_space_before_dot_ = code_.len();
      return;
    }
  } else if (x < 4294967296.0) {
    // Larger integers below 2^32: a hex text is never shorter than their at most ten digits, so
    // the only shorter form folds three or more trailing zeros into an exponent (1000 is 1e3).
    const auto v = static_cast<std::uint32_t>(x);
    if (static_cast<double>(v) == x) {
      // Ten characters are enough for the largest value here, 4294967295; digits are filled in
      // from the end.
      char digits[10];
      char* start = digits + sizeof digits;
      std::uint32_t rest = v;
      do {
        *--start = static_cast<char>('0' + rest % 10);
        rest /= 10;
      } while (rest != 0);
      std::size_t len = static_cast<std::size_t>(digits + sizeof digits - start);
      std::size_t zeros = 0;
      while (start[len - 1 - zeros] == '0') ++zeros;
      // An exponent costs two characters, so two zeros gain nothing: 1200 and 12e2 are equally
      // long. At most nine zeros can occur below 2^32, as in 4000000000, so one digit holds the
      // count.
      if (zeros >= 3) {
        code_.print_str(std::string_view(start, len - zeros));
        code_.print_byte('e');
        code_.print_byte(static_cast<std::uint8_t>('0' + zeros));
        return;
      }
      code_.print_str(std::string_view(start, len));
      need_space_before_dot_ = code_.len();
      return;
    }
  }
  char text[40];
  const bool integral = std::trunc(x) == x;
  char* end = write_shortest_number(text, x);
  std::string_view s(text, end - text);
  // A leading zero before the point is optional in JavaScript: "0.5" becomes ".5".
  if (s.size() >= 2 && s[0] == '0' && s[1] == '.') s.remove_prefix(1);
  // "e+" loses its "+": the shortest text is built in `best`.
  char best[48];
  std::size_t best_len = 0;
  if (std::size_t e = s.find("e+"); e != std::string_view::npos) {
    // Copies up to and including the "e", then resumes behind the "+", so "1e+21" becomes "1e21".
    std::memcpy(best, s.data(), e + 1);
    std::memcpy(best + e + 1, s.data() + e + 2, s.size() - e - 2);
    best_len = s.size() - 1;
  } else {
    std::memcpy(best, s.data(), s.size());
    best_len = s.size();
  }
  bool took_hex = false;
  if (integral) {
    char hex[40];
    std::size_t hex_len = write_hex(hex, x);
    if (hex_len < best_len) {
      std::memcpy(best, hex, hex_len);
      best_len = hex_len;
      took_hex = true;
    }
  }
  // Hex text has to skip both rewrites, which count decimal places: its trailing zeros stand for
  // powers of sixteen, and "e" is one of its digits.
  if (!took_hex) {
    std::string_view current(best, best_len);
    if (!integral && best_len >= 2 && best[0] == '.' && best[1] == '0') {
      std::size_t first = 1;
      while (first < best_len && best[first] == '0') ++first;
      if (first < best_len && best[first] >= '1' && best[first] <= '9' &&
          current.find('e') == std::string_view::npos) {
        std::size_t digits = best_len - first;
        // The exponent is minus the number of digits after the point. ".0001" becomes "1e-4", one
        // character shorter, while ".001" stays because "1e-3" is just as long.
        auto exponent = -static_cast<std::int64_t>(best_len - 1);
        std::size_t candidate_len = digits + decimal_length(exponent) + 1;
        if (candidate_len < best_len) {
          char candidate[48];
          std::memcpy(candidate, best + first, digits);
          candidate[digits] = 'e';
          std::size_t length = digits + 1 + write_decimal(candidate + digits + 1, exponent);
          std::memcpy(best, candidate, length);
          best_len = length;
        }
      }
    }
    current = std::string_view(best, best_len);
    // Folding trailing zeros into an exponent only applies to a plain digit text.
    if (best_len > 0 && best[best_len - 1] == '0' && current.find('e') == std::string_view::npos &&
        current.find('.') == std::string_view::npos) {
      std::size_t zeros = 0;
      while (zeros < best_len && best[best_len - 1 - zeros] == '0') ++zeros;
      // For "5000000000" there are nine zeros and the candidate "5e9" has length 3. The exponent
      // is written over the zeros in place, which fits because the candidate is shorter.
      std::size_t candidate_len = best_len - zeros + 1 + decimal_length(zeros);
      if (candidate_len < best_len) {
        std::size_t length = best_len - zeros;
        best[length++] = 'e';
        length += write_decimal(best + length, static_cast<std::int64_t>(zeros));
        best_len = length;
      }
    }
  }
  std::string_view current(best, best_len);
  std::size_t point = current.find('.');
  std::size_t e = current.find('e');
  // Removes the point by moving the fraction digits into the integer and lowering the exponent by
  // their count.
  if (point != std::string_view::npos && e != std::string_view::npos && point < e) {
    std::string_view fraction = current.substr(point + 1, e - point - 1);
    std::string_view exponent_text = current.substr(e + 1);
    bool negative = false;
    std::size_t k = 0;
    if (k < exponent_text.size() && (exponent_text[k] == '+' || exponent_text[k] == '-')) {
      negative = exponent_text[k] == '-';
      ++k;
    }
    VELK_ASSERT(k < exponent_text.size(), "number exponent without digits");
    std::int64_t exponent = 0;
    for (; k < exponent_text.size(); ++k) {
      char c = exponent_text[k];
      VELK_ASSERT(c >= '0' && c <= '9', "number exponent is not an integer");
      exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
    exponent -= static_cast<std::int64_t>(fraction.size());
    // "1.5e-7" becomes "15e-8", 5 characters instead of 6. "1.5e-9" stays, because its exponent
    // would grow to -10 and "15e-10" is no shorter.
    std::size_t candidate_len = point + fraction.size() + 1 + decimal_length(exponent);
    if (candidate_len < best_len) {
      char candidate[48];
      std::memcpy(candidate, best, point);
      std::memcpy(candidate + point, fraction.data(), fraction.size());
      std::size_t length = point + fraction.size();
      candidate[length++] = 'e';
      length += write_decimal(candidate + length, exponent);
      std::memcpy(best, candidate, length);
      best_len = length;
    }
  }
  current = std::string_view(best, best_len);
  code_.print_str(current);
  if (current.find_first_of(".ex") == std::string_view::npos) need_space_before_dot_ = code_.len();
}

// The digits are printed as given, without the shortening that numbers get. A negative value in a
// context binding as tightly as a prefix operator or tighter is parenthesised, since "-1n**2n" is
// a syntax error; the "(" also separates the sign from a preceding "-".
void CodegenCore::print_bigint_text(std::string_view digits, Precedence precedence) {
  if (!digits.empty() && digits[0] == '-') {
    if (precedence >= Precedence::Prefix) {
      code_.print_byte('(');
      code_.print_str(digits);
      code_.print_str("n)");
      return;
    }
    // After a binary or unary "-" the sign needs its space, as a negative number's does.
    print_minus_sign();
    code_.print_str(digits.substr(1));
    code_.print_byte('n');
    return;
  }
  // need_space_before_dot_ stays untouched because the "n" suffix ends the literal, so a following
  // "." can't be taken as a decimal point.
  code_.print_str(digits);
  code_.print_byte('n');
}

}  // namespace velk
