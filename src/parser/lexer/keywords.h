#pragma once

// Keyword recognition by first letter. Each identifier handler of a keyword letter already knows
// that letter, so it compares only the bytes after it, by length, against that letter's keywords.

#include <cstddef>
#include <cstring>

#include "parser/lexer/token_kind.h"

namespace velk {

namespace keyword_detail {

// Fixed-width comparisons: the compiler turns each into one or two integer compares.
template <std::size_t N>
inline bool same(const char* rest, const char (&word)[N + 1]) {
  return std::memcmp(rest, word, N) == 0;
}

}  // namespace keyword_detail

// Inline so that each letter's identifier handler compares in place.
inline TokenKind match_keyword_a(const char* rest, std::size_t rest_length) {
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
}  // namespace velk
