/*
 * Tells keywords from ordinary identifiers by switching on the first letter and passing the
 * remaining characters to the matcher for that letter. The identifier reader comes here with
 * decoded text when a name holds escapes or non-ASCII characters.
 */
#include "parser/lexer/keywords.h"

namespace velk {

TokenKind keyword_kind(std::string_view text) {
  // Has to come first: it keeps an empty text from being indexed and the length below from
  // wrapping. One-letter names and those over 11 bytes are identifiers without a lookup.
  if (text.size() < 2 || text.size() > 11) return TokenKind::Ident;
  const char* rest = text.data() + 1;
  std::size_t rest_length = text.size() - 1;
  switch (text[0]) {
    case 'a':
      return match_keyword_a(rest, rest_length);
    case 'b':
      return match_keyword_b(rest, rest_length);
    case 'c':
      return match_keyword_c(rest, rest_length);
    case 'd':
      return match_keyword_d(rest, rest_length);
    case 'e':
      return match_keyword_e(rest, rest_length);
    case 'f':
      return match_keyword_f(rest, rest_length);
    case 'g':
      return match_keyword_g(rest, rest_length);
    case 'i':
      return match_keyword_i(rest, rest_length);
    case 'k':
      return match_keyword_k(rest, rest_length);
    case 'l':
      return match_keyword_l(rest, rest_length);
    case 'm':
      return match_keyword_m(rest, rest_length);
    case 'n':
      return match_keyword_n(rest, rest_length);
    case 'o':
      return match_keyword_o(rest, rest_length);
    case 'p':
      return match_keyword_p(rest, rest_length);
    case 'r':
      return match_keyword_r(rest, rest_length);
    case 's':
      return match_keyword_s(rest, rest_length);
    case 't':
      return match_keyword_t(rest, rest_length);
    case 'u':
      return match_keyword_u(rest, rest_length);
    case 'v':
      return match_keyword_v(rest, rest_length);
    case 'w':
      return match_keyword_w(rest, rest_length);
    case 'y':
      return match_keyword_y(rest, rest_length);
    // Uppercase letters, `$`, `_` and letters without a case above, such as `h` or `x`, end here.
    default:
      return TokenKind::Ident;
  }
}

}  // namespace velk
