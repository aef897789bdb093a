/*
 * Turns the ways a regular-expression pattern or flags text can be rejected into finished
 * diagnostics. The functions share no state and need no order of calls: the caller passes a span,
 * and for some errors a piece of text that is set into the fixed wording at `{}`. Errors with one
 * span go through `labeled`; a clash of group names builds its own list of labels. Spans are
 * attached as given, so the caller must already have shifted them from pattern offsets to source
 * offsets.
 */
#include "regular_expression/diagnostics.h"

#include <utility>

namespace velk::regex::diagnostics {

namespace {

// Messages are formatted at run time, also those without an argument, so that every regular-
// expression diagnostic owns its message alike.
VelkDiagnostic labeled(DiagText message, Span span) {
  return VelkDiagnostic::error(std::move(message)).with_label(span);
}

}  // namespace

// `flag` is the flag as written in the source, so `x` in `/a/x` ends the message with "Unknown
// flag: `x` found".
VelkDiagnostic unknown_flag(std::string_view flag, Span span) {
  return labeled(DiagText::format("Invalid regular expression: Unknown flag: `{}` found", flag),
                 span);
}

// The parser passes the span of the repeated flag, not of its first use: in `gig` the last letter
// is marked.
VelkDiagnostic duplicated_flag(std::string_view flag, Span span) {
  return labeled(DiagText::format("Invalid regular expression: Duplicated flag: `{}` found", flag),
                 span);
}

// One span is enough because the parser marks the flag that completes the pair: for `uv` that is
// the `v`, for `vu` the `u`.
VelkDiagnostic invalid_unicode_flags(Span span) {
  return labeled(
      DiagText::format("Invalid regular expression: Invalid unicode flags combination `u` and `v`"),
      span);
}

// `what` is the construct that had to stand before the quantifier; the parser passes "Atom".
VelkDiagnostic lone_quantifier(std::string_view what, Span span) {
  return labeled(DiagText::format(
                     "Invalid regular expression: Lone quantifier found, expected with `{}`", what),
                 span);
}

VelkDiagnostic invalid_braced_quantifier(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Invalid braced quantifier"), span);
}

// For bounds such as `{5,2}`, where the upper one is below the lower one.
VelkDiagnostic quantifier_out_of_order(Span span) {
  return labeled(
      DiagText::format("Invalid regular expression: Numbers out of order in braced quantifier"),
      span);
}

VelkDiagnostic quantifier_too_large(Span span) {
  return labeled(
      DiagText::format("Invalid regular expression: Number is too large in braced quantifier"),
      span);
}

// `what` names the notation and must read well before "digits": the parser passes "decimal" or
// "hex".
VelkDiagnostic too_large_number(std::string_view what, Span span) {
  return labeled(
      DiagText::format("Invalid regular expression: Number is too large in {} digits", what), span);
}

VelkDiagnostic invalid_indexed_reference(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Invalid indexed reference"), span);
}

VelkDiagnostic invalid_named_reference(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Invalid named reference"), span);
}

VelkDiagnostic empty_group_specifier(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Group specifier is empty"), span);
}

// Takes the spans by value and makes one label for each, in the order given. The parser passes the
// earlier name first and the clashing one second, so the labels come out in that order.
VelkDiagnostic duplicated_group_names(Vec<Span> spans) {
  Vec<LabeledSpan> labels;
  labels.reserve(spans.size());
  for (Span span : spans) labels.push_back(LabeledSpan::at(span));
  return VelkDiagnostic::error(
             DiagText::format("Invalid regular expression: Duplicated capturing group names"))
      .with_labels(std::move(labels));
}

VelkDiagnostic too_many_capturing_groups(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Too many capturing groups"), span);
}

// The parser passes an empty span at the offset where it stopped, as for the `)` in `a)`, since
// nothing after that point was read.
VelkDiagnostic parse_incomplete(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Could not parse the entire pattern"),
                 span);
}

// `what` ends the message, so it is a noun phrase without an article, such as "character class" or
// "capturing group name".
VelkDiagnostic unterminated(std::string_view what, Span span) {
  return labeled(DiagText::format("Invalid regular expression: Unterminated {}", what), span);
}

VelkDiagnostic invalid_extended_atom_escape(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Invalid extended atom escape"),
                 span);
}

VelkDiagnostic invalid_unicode_escape(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Invalid unicode escape sequence"),
                 span);
}

VelkDiagnostic invalid_surrogate_pair(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Invalid surrogate pair"), span);
}

VelkDiagnostic unknown_modifiers(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Unknown modifiers"), span);
}

VelkDiagnostic invalid_modifiers(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Invalid modifiers"), span);
}

VelkDiagnostic invalid_class_atom(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Invalid class atom"), span);
}

VelkDiagnostic invalid_range_atom(Span span) {
  return labeled(
      DiagText::format("Invalid regular expression: Character class range with invalid atom"),
      span);
}

// `what` stands between "Character" and "range": "class atom" without the `v` flag, "class set"
// with it.
VelkDiagnostic range_out_of_order(std::string_view what, Span span) {
  return labeled(
      DiagText::format("Invalid regular expression: Character {} range out of order", what), span);
}

VelkDiagnostic class_with_strings(Span span) {
  return labeled(
      DiagText::format(
          "Invalid regular expression: Invalid character class with strings unicode property"),
      span);
}

VelkDiagnostic invalid_class_operands(Span span) {
  return labeled(
      DiagText::format(
          "Invalid regular expression: Invalid class operands inside of character class contents"),
      span);
}

VelkDiagnostic empty_class_set_expression(Span span) {
  return labeled(
      DiagText::format("Invalid regular expression: Expected nonempty class set expression"), span);
}

// `what` is the operation being read, "class subtraction" or "class intersection".
VelkDiagnostic unexpected_class_character(std::string_view what, Span span) {
  return labeled(
      DiagText::format("Invalid regular expression: Unexpected character inside of {}", what),
      span);
}

VelkDiagnostic unexpected_ampersand(Span span) {
  return labeled(
      DiagText::format("Invalid regular expression: Unexpected `&` inside of class intersection"),
      span);
}

// `what` is the tail of the message: "name" when a written name and value do not fit together,
// "name and/or value" when a single word matches no known property.
VelkDiagnostic invalid_unicode_property(std::string_view what, Span span) {
  return labeled(DiagText::format("Invalid regular expression: Invalid unicode property {}", what),
                 span);
}

// The property itself exists but needs the `v` flag, so the help line tells the user what to turn
// on instead of calling the name unknown.
VelkDiagnostic property_needs_unicode_sets(std::string_view name, Span span) {
  return labeled(
             DiagText::format("Invalid regular expression: Invalid unicode property `{}`", name),
             span)
      .with_help("Enable `UnicodeSetsMode` to use this property");
}

// For `\P{...}` with a property that can match whole strings, which has no complement in terms of
// single characters.
VelkDiagnostic negated_property_of_strings(std::string_view name, Span span) {
  return labeled(
      DiagText::format(
          "Invalid regular expression: Invalid property name `{}`(negative + property of strings)",
          name),
      span);
}

VelkDiagnostic nesting_too_deep(Span span) {
  return labeled(DiagText::format("Invalid regular expression: Pattern nests too deeply"), span);
}

}  // namespace velk::regex::diagnostics
