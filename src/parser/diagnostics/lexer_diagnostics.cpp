/*
 * Builds the error values for source text that cannot be split into tokens, from stray characters
 * to broken strings, escapes, comments and regular expressions. The functions share no state and
 * do not depend on each other: each makes an error from a message, labels it with the caller's
 * span and returns it, so reporting it is left to the caller. Where a message quotes a character,
 * the numeric value goes through utf8_of first, because formatting the integer itself would print
 * a number.
 */
#include "parser/diagnostics/lexer_diagnostics.h"

namespace velk::diagnostics {

VelkDiagnostic unexpected_end_of_file(Span span) {
  return VelkDiagnostic::error("Unexpected end of file").with_label(span);
}

VelkDiagnostic invalid_character(std::uint32_t character, Span span) {
  return VelkDiagnostic::error(DiagText::format("Invalid Character `{}`", utf8_of(character)))
      .with_label(span);
}

VelkDiagnostic invalid_characters_after_number(Span span) {
  return VelkDiagnostic::error("Invalid characters after number").with_label(span);
}

// Doubled braces in the format stand for literal ones. For `>` with the entity name `gt` the text
// suggests `{'>'}` or `&gt;`, so `entity` must come without `&` and `;`.
VelkDiagnostic unexpected_jsx_text_character(Span span, std::uint32_t character,
                                             std::string_view entity) {
  return VelkDiagnostic::error(
             DiagText::format("Unexpected token. Did you mean `{{'{}'}}` or `&{};`?",
                              utf8_of(character), entity))
      .with_label(span);
}

VelkDiagnostic unterminated_string(Span span) {
  return VelkDiagnostic::error("Unterminated string").with_label(span);
}

VelkDiagnostic invalid_escape_sequence(Span span) {
  return VelkDiagnostic::error("Invalid escape sequence").with_label(span);
}

VelkDiagnostic invalid_unicode_escape_sequence(Span span) {
  return VelkDiagnostic::error("Invalid Unicode escape sequence").with_label(span);
}

VelkDiagnostic unterminated_multiline_comment(Span span) {
  return VelkDiagnostic::error("Unterminated multiline comment").with_label(span);
}

VelkDiagnostic reg_exp_flag_unknown(std::uint32_t flag, Span span) {
  return VelkDiagnostic::error(
             DiagText::format("Unexpected flag {} in regular expression literal", utf8_of(flag)))
      .with_label(span)
      .with_help("The allowed flags are `gimsuydv`");
}

VelkDiagnostic reg_exp_flag_twice(std::uint32_t flag, Span span) {
  return VelkDiagnostic::error(
             DiagText::format("Flag {} is mentioned twice in regular expression literal",
                              utf8_of(flag)))
      .with_label(span)
      .with_help("Remove the duplicated flag here");
}

// Takes no flag argument because the pair is always the same, so the message is a constant.
VelkDiagnostic reg_exp_flags_u_and_v(Span span) {
  return VelkDiagnostic::error(
             "The 'u' and 'v' regular expression flags cannot be enabled at the same time")
      .with_label(span)
      .with_help("v flag enables additional syntax over u flag");
}

VelkDiagnostic unterminated_reg_exp(Span span) {
  return VelkDiagnostic::error("Unterminated regular expression").with_label(span);
}

}  // namespace velk::diagnostics
