#pragma once

// The diagnostics of the lexer and of regular-expression literals. Callers decide when to report
// and pass the spans and texts; the texts themselves are fixed here.

#include <cstdint>
#include <string_view>

#include "diagnostics/diagnostic.h"
#include "span/span.h"

namespace velk::diagnostics {

VelkDiagnostic unexpected_end_of_file(Span span);
// `character` is a code point; the message shows the character itself.
VelkDiagnostic invalid_character(std::uint32_t character, Span span);
VelkDiagnostic invalid_characters_after_number(Span span);
VelkDiagnostic unexpected_jsx_text_character(Span span, std::uint32_t character,
                                             std::string_view entity);
VelkDiagnostic unterminated_string(Span span);
VelkDiagnostic invalid_escape_sequence(Span span);
VelkDiagnostic invalid_unicode_escape_sequence(Span span);
VelkDiagnostic unterminated_multiline_comment(Span span);

VelkDiagnostic reg_exp_flag_unknown(std::uint32_t flag, Span span);
VelkDiagnostic reg_exp_flag_twice(std::uint32_t flag, Span span);
VelkDiagnostic reg_exp_flags_u_and_v(Span span);
VelkDiagnostic unterminated_reg_exp(Span span);

}  // namespace velk::diagnostics
