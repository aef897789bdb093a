/*
 * Sorts identifier spellings into keyword kinds and answers `TokenKind::Ident` for everything
 * else. The `match_keyword_*` functions take the bytes after a first letter that the caller has
 * already matched. Separately, a table is built at compile time from the spellings in the token
 * kind list, and the SSE2 `identifier_kind` masks, hashes and compares an identifier against a
 * single slot of it. The pointer overload picks a route by how many bytes remain in the text. Both
 * routes have to agree, so a new keyword belongs in the kind list and in its letter's function.
 */
#pragma once

// Keyword recognition. `identifier_kind`, used by the lexer's identifier path, looks keywords up
// in a perfect hash table where 16 bytes can be read at the identifier's start. `keyword_kind`
// and the text near the end go by first letter: the bytes after it are compared, by length,
// against that letter's keywords.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The table lookup reads 16 bytes with SSE2; elsewhere the lookup by first letter serves.
#if defined(__SSE2__) && defined(__x86_64__)
#define VELK_KEYWORD_TABLE_SSE2 1
#include <emmintrin.h>
#endif

#include "parser/lexer/token_kind.h"

namespace velk {

namespace keyword_detail {

// Fixed-width comparisons: the compiler turns each into one or two integer compares.
template <std::size_t N>
inline bool same(const char* rest, const char (&word)[N + 1]) {
  // Reads exactly N bytes, leaving out the literal's final zero, so `rest` must have at least N
  // bytes. The callers below ensure that by switching on `rest_length` first and passing the same
  // number as N. N is spelled out at each call because it cannot be deduced from the array size `N
  // + 1`.
  return std::memcmp(rest, word, N) == 0;
}

}  // namespace keyword_detail

// Inline so that `keyword_kind` compares in place after its switch on the first letter.
inline TokenKind match_keyword_a(const char* rest, std::size_t rest_length) {
  // `rest_length` excludes the first letter: for `await` it is 4 and `rest` points at `wait`.
  // Choosing by length first means that a prefix never matches: `asserts` goes to case 6 and is
  // not compared with the `ssert` of case 5. The single letter `a` has length 0 and falls to the
  // default.
  switch (rest_length) {
    case 1:
      if (keyword_detail::same<1>(rest, "s")) return TokenKind::As;
      break;
    case 2:
      if (keyword_detail::same<2>(rest, "ny")) return TokenKind::Any;
      break;
    case 4:
      if (keyword_detail::same<4>(rest, "wait")) return TokenKind::Await;
      if (keyword_detail::same<4>(rest, "sync")) return TokenKind::Async;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "ssert")) return TokenKind::Assert;
      break;
    case 6:
      if (keyword_detail::same<6>(rest, "sserts")) return TokenKind::Asserts;
      break;
    case 7:
      if (keyword_detail::same<7>(rest, "ccessor")) return TokenKind::Accessor;
      if (keyword_detail::same<7>(rest, "bstract")) return TokenKind::Abstract;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

// The comparison is by exact byte, so case matters: `bigint` gets a kind of its own, while the
// tail of `BigInt`, `igInt`, differs from `igint` and gives `Ident`.
inline TokenKind match_keyword_b(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 4:
      if (keyword_detail::same<4>(rest, "reak")) return TokenKind::Break;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "igint")) return TokenKind::BigInt;
      break;
    case 6:
      if (keyword_detail::same<6>(rest, "oolean")) return TokenKind::Boolean;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_c(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 3:
      if (keyword_detail::same<3>(rest, "ase")) return TokenKind::Case;
      break;
    case 4:
      if (keyword_detail::same<4>(rest, "atch")) return TokenKind::Catch;
      if (keyword_detail::same<4>(rest, "lass")) return TokenKind::Class;
      if (keyword_detail::same<4>(rest, "onst")) return TokenKind::Const;
      break;
    case 7:
      if (keyword_detail::same<7>(rest, "ontinue")) return TokenKind::Continue;
      break;
    case 10:
      // `constructor`, 11 bytes, is the longest spelling these functions know. It just fits the
      // hash table below, whose slots take spellings of fewer than `kSpellingBytes` (12) bytes.
      if (keyword_detail::same<10>(rest, "onstructor")) return TokenKind::Constructor;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_d(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 1:
      if (keyword_detail::same<1>(rest, "o")) return TokenKind::Do;
      break;
    case 4:
      if (keyword_detail::same<4>(rest, "efer")) return TokenKind::Defer;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "elete")) return TokenKind::Delete;
      break;
    case 6:
      if (keyword_detail::same<6>(rest, "efault")) return TokenKind::Default;
      if (keyword_detail::same<6>(rest, "eclare")) return TokenKind::Declare;
      break;
    case 7:
      if (keyword_detail::same<7>(rest, "ebugger")) return TokenKind::Debugger;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_e(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 3:
      if (keyword_detail::same<3>(rest, "lse")) return TokenKind::Else;
      if (keyword_detail::same<3>(rest, "num")) return TokenKind::Enum;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "xport")) return TokenKind::Export;
      break;
    case 6:
      if (keyword_detail::same<6>(rest, "xtends")) return TokenKind::Extends;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_f(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 2:
      if (keyword_detail::same<2>(rest, "or")) return TokenKind::For;
      break;
    case 3:
      if (keyword_detail::same<3>(rest, "rom")) return TokenKind::From;
      break;
    case 4:
      if (keyword_detail::same<4>(rest, "alse")) return TokenKind::False;
      break;
    case 6:
      if (keyword_detail::same<6>(rest, "inally")) return TokenKind::Finally;
      break;
    case 7:
      if (keyword_detail::same<7>(rest, "unction")) return TokenKind::Function;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

// Spelling alone decides here. `get` and `global` may name variables in JavaScript, yet they still
// come back as their own kinds, so a caller that wants a name has to accept more than `Ident`.
inline TokenKind match_keyword_g(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 2:
      if (keyword_detail::same<2>(rest, "et")) return TokenKind::Get;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "lobal")) return TokenKind::Global;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_i(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 1:
      if (keyword_detail::same<1>(rest, "f")) return TokenKind::If;
      if (keyword_detail::same<1>(rest, "n")) return TokenKind::In;
      if (keyword_detail::same<1>(rest, "s")) return TokenKind::Is;
      break;
    case 4:
      if (keyword_detail::same<4>(rest, "nfer")) return TokenKind::Infer;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "mport")) return TokenKind::Import;
      break;
    case 8:
      if (keyword_detail::same<8>(rest, "ntrinsic")) return TokenKind::Intrinsic;
      if (keyword_detail::same<8>(rest, "nterface")) return TokenKind::Interface;
      break;
    case 9:
      if (keyword_detail::same<9>(rest, "nstanceof")) return TokenKind::Instanceof;
      if (keyword_detail::same<9>(rest, "mplements")) return TokenKind::Implements;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_k(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 4:
      if (keyword_detail::same<4>(rest, "eyof")) return TokenKind::KeyOf;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

// The tail by itself does not identify a keyword: `et` is compared in the functions for `g`, `l`
// and `s` alike. The caller has to pick the function by the true first letter, or `set` would come
// back as `Let`.
inline TokenKind match_keyword_l(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 2:
      if (keyword_detail::same<2>(rest, "et")) return TokenKind::Let;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_m(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 3:
      if (keyword_detail::same<3>(rest, "eta")) return TokenKind::Meta;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "odule")) return TokenKind::Module;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_n(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 2:
      if (keyword_detail::same<2>(rest, "ew")) return TokenKind::New;
      break;
    case 3:
      if (keyword_detail::same<3>(rest, "ull")) return TokenKind::Null;
      break;
    case 4:
      if (keyword_detail::same<4>(rest, "ever")) return TokenKind::Never;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "umber")) return TokenKind::Number;
      break;
    case 8:
      if (keyword_detail::same<8>(rest, "amespace")) return TokenKind::Namespace;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_o(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 1:
      if (keyword_detail::same<1>(rest, "f")) return TokenKind::Of;
      break;
    case 2:
      if (keyword_detail::same<2>(rest, "ut")) return TokenKind::Out;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "bject")) return TokenKind::Object;
      break;
    case 7:
      if (keyword_detail::same<7>(rest, "verride")) return TokenKind::Override;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_p(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 5:
      if (keyword_detail::same<5>(rest, "ublic")) return TokenKind::Public;
      break;
    case 6:
      if (keyword_detail::same<6>(rest, "ackage")) return TokenKind::Package;
      if (keyword_detail::same<6>(rest, "rivate")) return TokenKind::Private;
      break;
    case 8:
      if (keyword_detail::same<8>(rest, "rotected")) return TokenKind::Protected;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_r(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 5:
      if (keyword_detail::same<5>(rest, "eturn")) return TokenKind::Return;
      break;
    case 6:
      if (keyword_detail::same<6>(rest, "equire")) return TokenKind::Require;
      break;
    case 7:
      if (keyword_detail::same<7>(rest, "eadonly")) return TokenKind::Readonly;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_s(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 2:
      if (keyword_detail::same<2>(rest, "et")) return TokenKind::Set;
      break;
    case 4:
      if (keyword_detail::same<4>(rest, "uper")) return TokenKind::Super;
      break;
    case 5:
      // Five candidates make this the longest run of comparisons in these functions: a six-letter
      // name starting with `s` that is no keyword, such as `stream`, fails all five before it gets
      // `Ident`.
      if (keyword_detail::same<5>(rest, "witch")) return TokenKind::Switch;
      if (keyword_detail::same<5>(rest, "ource")) return TokenKind::Source;
      if (keyword_detail::same<5>(rest, "tring")) return TokenKind::String;
      if (keyword_detail::same<5>(rest, "ymbol")) return TokenKind::Symbol;
      if (keyword_detail::same<5>(rest, "tatic")) return TokenKind::Static;
      break;
    case 8:
      if (keyword_detail::same<8>(rest, "atisfies")) return TokenKind::Satisfies;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_t(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 2:
      if (keyword_detail::same<2>(rest, "ry")) return TokenKind::Try;
      break;
    case 3:
      if (keyword_detail::same<3>(rest, "his")) return TokenKind::This;
      if (keyword_detail::same<3>(rest, "ype")) return TokenKind::Type;
      if (keyword_detail::same<3>(rest, "rue")) return TokenKind::True;
      break;
    case 4:
      if (keyword_detail::same<4>(rest, "hrow")) return TokenKind::Throw;
      break;
    case 5:
      // `typeof` and `type` are kept apart by length alone, 5 and 3 here, so neither needs a check
      // on the byte that follows.
      if (keyword_detail::same<5>(rest, "ypeof")) return TokenKind::Typeof;
      if (keyword_detail::same<5>(rest, "arget")) return TokenKind::Target;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_u(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 4:
      if (keyword_detail::same<4>(rest, "sing")) return TokenKind::Using;
      break;
    case 5:
      if (keyword_detail::same<5>(rest, "nique")) return TokenKind::Unique;
      break;
    case 6:
      if (keyword_detail::same<6>(rest, "nknown")) return TokenKind::Unknown;
      break;
    case 8:
      if (keyword_detail::same<8>(rest, "ndefined")) return TokenKind::Undefined;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_v(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 2:
      if (keyword_detail::same<2>(rest, "ar")) return TokenKind::Var;
      break;
    case 3:
      if (keyword_detail::same<3>(rest, "oid")) return TokenKind::Void;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_w(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 3:
      if (keyword_detail::same<3>(rest, "ith")) return TokenKind::With;
      break;
    case 4:
      if (keyword_detail::same<4>(rest, "hile")) return TokenKind::While;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

inline TokenKind match_keyword_y(const char* rest, std::size_t rest_length) {
  switch (rest_length) {
    case 4:
      if (keyword_detail::same<4>(rest, "ield")) return TokenKind::Yield;
      break;
    default:
      break;
  }
  return TokenKind::Ident;
}

namespace keyword_detail {

// Keywords by perfect hash. The key is the identifier's first (up to) eight bytes with its length
// folded into the top bits; a multiplicative hash of the key picks one of 512 slots, and no two
// keywords share one (checked at compile time: adding a keyword may need a new multiplier). A slot
// holds at most one candidate, which one 16-byte comparison confirms or rejects, so an identifier
// costs the same few instructions, without a branch on its spelling, keyword or not.
inline constexpr std::string_view kKindSpellings[kTokenKindCount] = {
#define VELK_TOKEN_KIND_SPELLING(name, text) std::string_view(text),
    VELK_TOKEN_KINDS(VELK_TOKEN_KIND_SPELLING)
#undef VELK_TOKEN_KIND_SPELLING
};

// Together with `kKeywordSlotBits` this fixes where every keyword lands. Either may change as long
// as the `static_assert` on `kKeywordTable.valid` still passes, because the builder and the lookup
// both go through `keyword_slot`.
constexpr std::uint64_t kKeywordHashMultiplier = 0xc0898795dbbde4f9ull;
constexpr unsigned kKeywordSlotBits = 9;
// The spelling bytes of a slot. A keyword is shorter, so that the zero byte after it keeps every
// longer identifier, cut to this many bytes for the comparison, from matching.
constexpr std::size_t kSpellingBytes = 12;

// `first_bytes` holds the first byte of the spelling in its lowest bits, with zeros above a short
// spelling. For `as` that is 0x7361; the length 2 shifted by 58 turns the key into
// 0x0800000000007361. The product wraps modulo 2^64 and its top nine bits are the slot, 264 for
// this key. Any input gives an index from 0 to 511, so a lookup never leaves the table.
constexpr unsigned keyword_slot(std::uint64_t first_bytes, std::size_t length) {
  std::uint64_t key = first_bytes ^ (static_cast<std::uint64_t>(length) << 58);
  return static_cast<unsigned>((key * kKeywordHashMultiplier) >> (64 - kKeywordSlotBits));
}

// The alignment lets the lookup fetch a whole slot with one aligned 16-byte load that starts at
// `text`, so `text` has to stay the first member. `kind` sits behind the 12 spelling bytes, comes
// along in the same load, and is left out of the comparison by a mask.
struct alignas(16) KeywordSlot {
  // The spelling, zero-padded; a free slot holds no spelling, which no identifier matches.
  char text[kSpellingBytes] = {};
  // `Ident` marks a free slot, which is how the builder notices that two keywords want the same
  // one.
  TokenKind kind = TokenKind::Ident;
};
static_assert(sizeof(KeywordSlot) == 16);

struct KeywordTable {
  // Being first and a multiple of 16 bytes long, this array puts `prefix_masks` on a 16-byte
  // boundary too. The lookup uses aligned loads on both, so a small field placed between them
  // could make those loads fault.
  KeywordSlot slots[1u << kKeywordSlotBits] = {};
  // Per length, the bytes of an identifier that take part in the comparison.
  std::uint8_t prefix_masks[kSpellingBytes + 1][16] = {};
  bool valid = true;
};

constexpr KeywordTable make_keyword_table() {
  KeywordTable table;
  // The keyword kinds have to be numbered in one run from `Await` to `Null`. A keyword added
  // outside that range would never enter the table, and the table lookup would read it as `Ident`.
  for (unsigned n = kind_number(TokenKind::Await); n <= kind_number(TokenKind::Null); ++n) {
    std::string_view text = kKindSpellings[n];
    if (text.size() < 2 || text.size() >= kSpellingBytes) table.valid = false;
    std::uint64_t first_bytes = 0;
    for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
      // Puts byte i at bits 8*i, so in `as` 0x61 stays at the bottom and 0x73 moves up by 8. The
      // lookup takes its key from the low half of an SSE register, which has the same order, so
      // both arrive at the same slot.
      first_bytes |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(text[i])) << (8 * i);
    }
    KeywordSlot& slot = table.slots[keyword_slot(first_bytes, text.size())];
    if (slot.kind != TokenKind::Ident) table.valid = false;
    // Bounded by the slot even for a spelling already found too long, since a write past `text`
    // would end constant evaluation before the `static_assert` could report the cause.
    for (std::size_t i = 0; i < text.size() && i < kSpellingBytes; ++i) slot.text[i] = text[i];
    slot.kind = static_cast<TokenKind>(n);
  }
  for (std::size_t length = 0; length <= kSpellingBytes; ++length) {
    // Row 3, for example, is three bytes of 0xFF and thirteen of zero. The last row, 12, serves
    // all longer identifiers as well.
    for (std::size_t i = 0; i < length; ++i) table.prefix_masks[length][i] = 0xFF;
  }
  return table;
}

inline constexpr KeywordTable kKeywordTable = make_keyword_table();
static_assert(kKeywordTable.valid, "a keyword too long for the table, or two in one slot");

}  // namespace keyword_detail

#if defined(VELK_KEYWORD_TABLE_SSE2)
// The kind of the plain (escape-free) identifier of `length` bytes; `bytes` holds the 16 bytes
// from its start (the identifier and, when it is shorter, what follows it).
inline TokenKind identifier_kind(__m128i bytes, std::size_t length) {
  using keyword_detail::kKeywordTable;
  using keyword_detail::kSpellingBytes;
  // Caps the row index at 12. A longer identifier then keeps twelve nonzero bytes, while a
  // keyword's slot has a zero in at least the twelfth, so the two differ.
  std::size_t compared = length < kSpellingBytes ? length : kSpellingBytes;
  // Clears whatever follows the identifier, as in `if (x)`, where only `if` may survive. It has to
  // come before the hash as well as the comparison, since the table was built from zero-padded
  // spellings.
  __m128i text = _mm_and_si128(
      bytes,
      _mm_load_si128(reinterpret_cast<const __m128i*>(kKeywordTable.prefix_masks[compared])));
  auto first_bytes = static_cast<std::uint64_t>(_mm_cvtsi128_si64(text));
  const keyword_detail::KeywordSlot& slot =
      kKeywordTable.slots[keyword_detail::keyword_slot(first_bytes, length)];
  __m128i spelling = _mm_load_si128(reinterpret_cast<const __m128i*>(&slot));
  // One bit per byte, set where text and slot agree. Bits 12 to 15 compare masked-off zeros with
  // the bytes behind the spelling, so only the low twelve, 0xFFF, count.
  unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, spelling)));
  constexpr unsigned kSpellingMask = (1u << kSpellingBytes) - 1;
  // Chosen by mask, not by a branch: whether an identifier is a keyword follows no pattern
  // that a predictor could learn cheaply.
  auto keep = static_cast<std::uint8_t>(
      -static_cast<std::uint8_t>((equal & kSpellingMask) == kSpellingMask));
  // `keep` is 0xFF on a match and 0 otherwise, so exactly one side of the `|` contributes. As
  // `keep` is eight bits wide, this holds only for kind numbers below 256.
  return static_cast<TokenKind>((kind_number(slot.kind) & keep) |
                                (kind_number(TokenKind::Ident) & ~keep));
}
#endif

// The kind of the plain (escape-free) identifier of `length` bytes at `start`; `end` is the end
// of the text.
inline TokenKind identifier_kind(const std::uint8_t* start, std::size_t length,
                                 const std::uint8_t* end) {
#if defined(VELK_KEYWORD_TABLE_SSE2)
  // The load takes 16 bytes whatever the identifier's length, so it must not start within the last
  // 15 bytes of the text. An identifier there goes to the lookup by first letter with its exact
  // length.
  if (end - start >= 16) {
    return identifier_kind(_mm_loadu_si128(reinterpret_cast<const __m128i*>(start)), length);
  }
#else
  (void)end;
#endif
  return keyword_kind(std::string_view(reinterpret_cast<const char*>(start), length));
}

}  // namespace velk
