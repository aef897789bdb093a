#pragma once

// Keyword recognition by first letter. Each identifier handler of a keyword letter already knows
// that letter, so it compares only the bytes after it, by length, against that letter's keywords.

#include <cstddef>

#include "parser/lexer/token_kind.h"

namespace velk {

TokenKind match_keyword_a(const char* rest, std::size_t rest_length);
TokenKind match_keyword_b(const char* rest, std::size_t rest_length);
TokenKind match_keyword_c(const char* rest, std::size_t rest_length);
TokenKind match_keyword_d(const char* rest, std::size_t rest_length);
TokenKind match_keyword_e(const char* rest, std::size_t rest_length);
TokenKind match_keyword_f(const char* rest, std::size_t rest_length);
TokenKind match_keyword_g(const char* rest, std::size_t rest_length);
TokenKind match_keyword_i(const char* rest, std::size_t rest_length);
TokenKind match_keyword_k(const char* rest, std::size_t rest_length);
TokenKind match_keyword_l(const char* rest, std::size_t rest_length);
TokenKind match_keyword_m(const char* rest, std::size_t rest_length);
TokenKind match_keyword_n(const char* rest, std::size_t rest_length);
TokenKind match_keyword_o(const char* rest, std::size_t rest_length);
TokenKind match_keyword_p(const char* rest, std::size_t rest_length);
TokenKind match_keyword_r(const char* rest, std::size_t rest_length);
TokenKind match_keyword_s(const char* rest, std::size_t rest_length);
TokenKind match_keyword_t(const char* rest, std::size_t rest_length);
TokenKind match_keyword_u(const char* rest, std::size_t rest_length);
TokenKind match_keyword_v(const char* rest, std::size_t rest_length);
TokenKind match_keyword_w(const char* rest, std::size_t rest_length);
TokenKind match_keyword_y(const char* rest, std::size_t rest_length);

}  // namespace velk
