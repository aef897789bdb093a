// The parse-error catalogue.

#include "parser/diagnostics/parse_diagnostics.h"

#include <utility>

#include "span/limits.h"

namespace velk::diagnostics {

namespace {

// Turns spans and texts that the caller has already gathered into finished error values, returned
// without being reported here. Errors about one place attach their span directly, while those that
// relate several places build labels through the two small helpers. Modifier errors take their
// wording from modifier_keyword_text and, where they list what is permitted, pass the built
// diagnostic to allowed_modifiers_help, which changes it in place. Errors that correspond to a
// TypeScript compiler error also carry the "TS" prefix and its number as text. The functions keep
// no state, so they can be called in any order.
LabeledSpan label(Span span, DiagText text) {
  return LabeledSpan(to_heap_string(text.view()), SourceSpan::from_span(span));
}

// For places that need marking but no words of their own, such as the repeated clauses and exports
// below.
LabeledSpan bare(Span span) { return LabeledSpan::at(span); }

// The set is 0x1DE, which the help spells as "private, protected, public, static, abstract,
// override, async". It feeds the help of three errors below, so a change here alters all of them.
constexpr ModifierSet kClassElementModifiers =
    modifier_set::PRIVATE | modifier_set::PROTECTED | modifier_set::PUBLIC | modifier_set::STATIC |
    modifier_set::ABSTRACT | modifier_set::OVERRIDE | modifier_set::ASYNC;

}  // namespace

// Both texts go into the message between backticks, so callers pass them bare. With `)` and `;`
// the message reads "Expected `)` but found `;`" and the label "`)` expected".
VelkDiagnostic expect_token(std::string_view expected, std::string_view found, Span span) {
  Vec<LabeledSpan> labels;
  labels.push_back(label(span, DiagText::format("`{}` expected", expected)));
  return VelkDiagnostic::error(DiagText::format("Expected `{}` but found `{}`", expected, found))
      .with_labels(std::move(labels));
}

// Same message as expect_token, but with a second label at the opening bracket, because the
// missing partner can be far from where parsing stopped. `span` is the primary place and `opening`
// the supporting one; both are of type Span, so swapping them would still compile.
VelkDiagnostic expect_closing(std::string_view expected, std::string_view found, Span span,
                              Span opening) {
  return VelkDiagnostic::error(DiagText::format("Expected `{}` but found `{}`", expected, found))
      .with_two_labels(label(span, DiagText::format("`{}` expected", expected)).as_primary(),
                       label(opening, "Opened here"));
}

// For lists, where either another item or the end could follow. The separator is printed first
// although it is the second parameter: closing `)`, separator `,` and found `;` give "Expected `,`
// or `)` but found `;`".
VelkDiagnostic expect_closing_or_separator(std::string_view closing, std::string_view separator,
                                           std::string_view found, Span span, Span opening) {
  return VelkDiagnostic::error(
             DiagText::format("Expected `{}` or `{}` but found `{}`", separator, closing, found))
      .with_two_labels(
          label(span, DiagText::format("`{}` or `{}` expected", separator, closing)).as_primary(),
          label(opening, "Opened here"));
}

// Carries no label, since the error concerns the source as a whole and not a place in it.
VelkDiagnostic source_length_overflow() {
  return VelkDiagnostic::error("Source length exceeds 4 GiB limit");
}

// Explains a leftover merge conflict. The start marker is required, the other two are optional,
// and labels are added in the order start, middle, end.
VelkDiagnostic diff_marker(Span start, std::optional<Span> middle, std::optional<Span> end) {
  Vec<LabeledSpan> labels;
  labels.push_back(
      label(start, "between this marker and `=======` is the code that we're merging into")
          .as_primary());
  // Filled by exactly one of the two branches below, so the error always has a help text.
  DiagText help;
  // The presence of the middle marker decides the help: with it the reader gets advice on
  // resolving a conflict, without it a note that the marker looks incomplete.
  if (middle) {
    labels.push_back(label(*middle, "between this marker and `>>>>>>>` is the incoming code"));
    help =
        "Conflict markers indicate that a merge was started but could not be completed due to "
        "merge conflicts.\n"
        "To resolve a conflict, keep only the code you want and then delete the lines containing "
        "conflict markers.\n"
        "If you're having merge conflicts after pulling new code, the top section is the code you "
        "already had and the bottom section is the remote code.\n"
        "If you're in the middle of a rebase, the top section is the code being rebased onto and "
        "the bottom section is the code coming from the current commit being rebased.\n"
        "If you have nested conflicts, resolve the outermost conflict first.";
  } else {
    help =
        "This conflict marker appears to be incomplete (missing `=======` or `>>>>>>>`).\n"
        "Check if the conflict markers were accidentally modified or partially deleted.";
  }
  // Independent of the middle marker, so an end marker is labeled even when the separator was not
  // found.
  if (end) labels.push_back(label(*end, "this marker concludes the conflict region"));
  return VelkDiagnostic::error("Encountered diff marker")
      .with_labels(std::move(labels))
      .with_help(std::move(help));
}

// The limit is formatted from kMaxNestingDepth, so the message follows the constant when it
// changes.
VelkDiagnostic nesting_too_deep(Span span) {
  return VelkDiagnostic::error(
             DiagText::format("Nesting is too deep: more than {} levels", kMaxNestingDepth))
      .with_label(span)
      .with_help("Split the deeply nested code into smaller parts");
}

// `reason` completes the sentence after "Invalid Number ", so it should be a phrase and not a
// sentence of its own.
VelkDiagnostic invalid_number(std::string_view reason, Span span) {
  return VelkDiagnostic::error(DiagText::format("Invalid Number {}", reason)).with_label(span);
}

// ECMAScript rejects `-a ** b` because it could mean `(-a) ** b` or `-(a ** b)`. `kind` is placed
// in the middle of the help: "unary" gives "Wrap unary expression in parentheses to enforce
// operator precedence".
VelkDiagnostic unexpected_exponential(std::string_view kind, Span span) {
  return VelkDiagnostic::error("Unexpected exponentiation expression")
      .with_label(span)
      .with_help(DiagText::format(
          "Wrap {} expression in parentheses to enforce operator precedence", kind));
}

// Names the offending word, unlike identifier_expected, which has a fixed text for places where no
// word is quoted.
VelkDiagnostic reserved_word_identifier(Span span, std::string_view word) {
  return VelkDiagnostic::error(
             DiagText::format(
                 "Identifier expected. '{}' is a reserved word that cannot be used here.", word))
      .with_label(span);
}

// `subject` opens the sentence, so it needs a capital letter and usually an article. The label
// should cover the comma, as the help says to remove it "here".
VelkDiagnostic trailing_comma_not_allowed(std::string_view subject, Span span) {
  return VelkDiagnostic::error(DiagText::format("{} may not have a trailing comma.", subject))
      .with_label(span)
      .with_help("Remove the trailing comma here");
}

// Raised for input such as `a ? b;`. The second label leads back to the conditional, which helps
// when several are nested and it is unclear which one lacks its colon.
VelkDiagnostic expect_conditional_colon(std::string_view found, Span span, Span conditional) {
  return VelkDiagnostic::error(DiagText::format("Expected `:` but found `{}`", found))
      .with_two_labels(label(span, "`:` expected").as_primary(),
                       label(conditional, "Conditional starts here"));
}

// A line break after `throw` ends the statement through semicolon insertion, and `throw` needs an
// expression, so the code cannot be read as continuing on the next line. Neither label is marked
// primary.
VelkDiagnostic illegal_newline_after_throw(Span keyword, Span newline) {
  return VelkDiagnostic::error("Illegal newline after throw")
      .with_two_labels(label(keyword, "throw starts here"),
                       label(newline, "A newline is not expected here"));
}

// The repeated clause is the first parameter, but the earlier one is labeled first, so the labels
// follow source order. Neither has a text of its own.
VelkDiagnostic implements_clause_already_seen(Span repeated, Span earlier) {
  return VelkDiagnostic::error("'implements' clause already seen")
      .with_code("TS", "1175")
      .with_two_labels(bare(earlier), bare(repeated))
      .with_help("Merge the two 'implements' clauses into one by a ','");
}

// The labels follow source order, with `implements` first, while the misplaced `extends` is
// primary because it is the clause to move.
VelkDiagnostic extends_after_implements(Span extends_span, Span implements_span) {
  return VelkDiagnostic::error("'extends' clause must precede 'implements' clause")
      .with_code("TS", "1173")
      .with_two_labels(label(implements_span, "'implements' clause found here"),
                       label(extends_span, "'extends' clause found here").as_primary())
      .with_help("Move the 'extends' clause before the 'implements' clause");
}

// For `abstract a = 1`: an abstract member leaves its value to the subclass. Methods and accessors
// have their own functions below, since the wording and the code number differ.
VelkDiagnostic abstract_property_initializer(std::string_view name, Span span) {
  return VelkDiagnostic::error(
             DiagText::format(
                 "Property '{}' cannot have an initializer because it is marked abstract.", name))
      .with_code("TS", "1267")
      .with_label(span);
}

// For `abstract f() {}`, where the body contradicts the modifier. The name is quoted as the caller
// passes it.
VelkDiagnostic abstract_method_implementation(std::string_view name, Span span) {
  return VelkDiagnostic::error(
             DiagText::format(
                 "Method '{}' cannot have an implementation because it is marked abstract.", name))
      .with_code("TS", "1245")
      .with_label(span);
}

// The counterpart for getters and setters, as in `abstract get a() { return 1; }`.
VelkDiagnostic abstract_accessor_implementation(std::string_view name, Span span) {
  return VelkDiagnostic::error(
             DiagText::format(
                 "Accessor '{}' cannot have an implementation because it is marked abstract.",
                 name))
      .with_code("TS", "1318")
      .with_label(span);
}

// `first` is the declaration that already stood and `second` the one that clashes with it; the
// label texts depend on that order. The name appears in the message and again in the first label.
VelkDiagnostic identifier_redeclared(std::string_view name, Span first, Span second) {
  return VelkDiagnostic::error(DiagText::format("Identifier `{}` has already been declared", name))
      .with_two_labels(label(first, DiagText::format("`{}` has already been declared here", name)),
                       label(second, "It can not be redeclared here"));
}

// An export name must be unique within a module, even when the exported bindings differ, as in
// `export { a as c, b as c }`. `first` must be the earlier export.
VelkDiagnostic duplicated_export(std::string_view name, Span first, Span second) {
  return VelkDiagnostic::error(DiagText::format("Duplicated export '{}'", name))
      .with_two_labels(label(first, "Export has already been declared here"),
                       label(second, "It cannot be redeclared here"));
}

// Takes a list and not a pair, because a module can contain more than two default exports. There
// is one label per span, in the order given, and an empty list yields an error without labels.
VelkDiagnostic duplicated_default_export(const Vec<Span>& spans) {
  Vec<LabeledSpan> labels;
  for (Span span : spans) labels.push_back(bare(span));
  return VelkDiagnostic::error("Duplicated default export").with_labels(std::move(labels));
}

// Without `from`, the local side of an export names a binding of this module, and a string cannot
// be one; with `from` it names an export of another module, where strings are legal.
VelkDiagnostic export_string_literal_without_from(std::string_view local, std::string_view exported,
                                                  Span span) {
  return VelkDiagnostic::error(
             "A string literal cannot be used as an exported binding without `from`")
      .with_label(span)
      .with_help(DiagText::format("Did you mean `export {{ {} as {} }} from 'some-module'`?", local,
                                  exported));
}

// Same reasoning as for string literals: `export { if as a }` cannot refer to a local binding, but
// with `from` it is valid, because it then names an export of the other module.
VelkDiagnostic export_reserved_word_without_from(std::string_view local, std::string_view exported,
                                                 Span span) {
  return VelkDiagnostic::error(
             "A reserved word cannot be used as an exported binding without `from`")
      .with_label(span)
      .with_help(DiagText::format("Did you mean `export {{ {} as {} }} from 'some-module'`?", local,
                                  exported));
}

// `export using a = b` is not valid syntax, so the help splits it in two; for `a` it suggests a
// separate `export { a }`.
VelkDiagnostic using_declaration_exported(std::string_view name, Span span) {
  return VelkDiagnostic::error("Using declarations cannot be exported directly.")
      .with_label(span)
      .with_help(DiagText::format("Remove the `export` here and add `export {{ {} }}` as a "
                                  "separate statement to export the declaration",
                                  name));
}

// `name` is the name of the opening tag, which the closing tag has to match. The span parameters
// come in source order, but the closing tag is labeled first and as primary, since that is where
// the mismatch shows.
VelkDiagnostic jsx_closing_tag_mismatch(Span opening_name, Span closing_name,
                                        std::string_view name) {
  return VelkDiagnostic::error(
             DiagText::format("Expected corresponding JSX closing tag for '{}'.", name))
      .with_two_labels(label(closing_name, DiagText::format("Expected `</{}>`", name)).as_primary(),
                       label(opening_name, "Opened here"));
}

// For the same keyword written twice, as in `static static a`. The span should be that of the
// repeated modifier, because the help asks to remove it.
VelkDiagnostic modifier_already_seen(const Modifier& modifier) {
  return VelkDiagnostic::error(
             DiagText::format("'{}' modifier already seen.", modifier_keyword_text(modifier.kind)))
      .with_code("TS", "1030")
      .with_label(modifier.span)
      .with_help("Remove the duplicate modifier.");
}

// `modifier` is the one that came too late and gets the label; `other` is the one it should have
// preceded. For `readonly static a` the call takes the static modifier and Readonly, giving
// "'static' modifier must precede 'readonly' modifier."
VelkDiagnostic modifier_must_precede_other_modifier(const Modifier& modifier,
                                                    ModifierKeyword other) {
  return VelkDiagnostic::error(DiagText::format("'{}' modifier must precede '{}' modifier.",
                                                modifier_keyword_text(modifier.kind),
                                                modifier_keyword_text(other)))
      .with_code("TS", "1029")
      .with_label(modifier.span);
}

// The general form, without a code number. Passing no set leaves the error without help, while
// passing an empty set adds "No modifiers are allowed here."
VelkDiagnostic modifier_cannot_be_used_here(const Modifier& modifier,
                                            std::optional<ModifierSet> allowed) {
  VelkDiagnostic diagnostic =
      VelkDiagnostic::error(DiagText::format("'{}' modifier cannot be used here.",
                                             modifier_keyword_text(modifier.kind)))
          .with_label(modifier.span);
  // Works on a named local because the function takes the diagnostic by reference and changes it.
  allowed_modifiers_help(diagnostic, allowed);
  return diagnostic;
}

// Which element is at fault is visible from the span alone. `with_help` is false where the general
// list of class modifiers should not be shown.
VelkDiagnostic modifier_on_class_element_kind(const Modifier& modifier, bool with_help) {
  VelkDiagnostic diagnostic =
      VelkDiagnostic::error(
          DiagText::format("'{}' modifier cannot appear on class elements of this kind.",
                           modifier_keyword_text(modifier.kind)))
          .with_code("TS", "1031")
          .with_label(modifier.span);
  if (with_help) allowed_modifiers_help(diagnostic, kClassElementModifiers);
  return diagnostic;
}

// Shares the `with_help` switch and the modifier list with modifier_on_class_element_kind; the
// message and the code number are what differ.
VelkDiagnostic modifier_only_on_property_or_index_signature(const Modifier& modifier,
                                                            bool with_help) {
  VelkDiagnostic diagnostic =
      VelkDiagnostic::error(
          DiagText::format(
              "'{}' modifier can only appear on a property declaration or index signature.",
              modifier_keyword_text(modifier.kind)))
          .with_code("TS", "1024")
          .with_label(modifier.span);
  if (with_help) allowed_modifiers_help(diagnostic, kClassElementModifiers);
  return diagnostic;
}

// `allowed` is a plain set here and not an optional, so there is always a help text, even for an
// empty set.
VelkDiagnostic modifier_on_index_signature(const Modifier& modifier, ModifierSet allowed) {
  VelkDiagnostic diagnostic =
      VelkDiagnostic::error(DiagText::format("'{}' modifier cannot appear on an index signature.",
                                             modifier_keyword_text(modifier.kind)))
          .with_code("TS", "1071")
          .with_label(modifier.span);
  allowed_modifiers_help(diagnostic, allowed);
  return diagnostic;
}

// The permitted set is fixed for members of interfaces and type literals. As it has one bit, the
// help uses the singular: "Only 'readonly' modifier is allowed here."
VelkDiagnostic modifier_on_type_member(const Modifier& modifier) {
  VelkDiagnostic diagnostic =
      VelkDiagnostic::error(DiagText::format("'{}' modifier cannot appear on a type member.",
                                             modifier_keyword_text(modifier.kind)))
          .with_code("TS", "1070")
          .with_label(modifier.span);
  allowed_modifiers_help(diagnostic, modifier_set::READONLY);
  return diagnostic;
}

// The permitted set comes from the caller, because it depends on the function: TypeScript accepts
// `private a` in a constructor's parameters, where it declares a property, but not in those of an
// ordinary method.
VelkDiagnostic modifier_on_parameter(const Modifier& modifier, ModifierSet allowed) {
  VelkDiagnostic diagnostic =
      VelkDiagnostic::error(DiagText::format("'{}' modifier cannot appear on a parameter.",
                                             modifier_keyword_text(modifier.kind)))
          .with_code("TS", "1090")
          .with_label(modifier.span);
  allowed_modifiers_help(diagnostic, allowed);
  return diagnostic;
}

// `modifier` is the one that clashes and gets the label; the `accessor` keyword itself is part of
// the fixed text.
VelkDiagnostic accessor_modifier(const Modifier& modifier) {
  VelkDiagnostic diagnostic =
      VelkDiagnostic::error(
          DiagText::format("'accessor' modifier cannot be used with '{}' modifier.",
                           modifier_keyword_text(modifier.kind)))
          .with_code("TS", "1243")
          .with_label(modifier.span);
  // Clearing the async bit turns 0x1DE into 0xDE, so the help lists private, protected, public,
  // static, abstract and override.
  allowed_modifiers_help(diagnostic, kClassElementModifiers & ~modifier_set::ASYNC);
  return diagnostic;
}

// For keywords with no meaning on a type parameter, such as `public`. TypeScript accepts `const`,
// `in` and `out` there, with further limits on the last two.
VelkDiagnostic modifier_on_type_parameter(const Modifier& modifier) {
  return VelkDiagnostic::error(DiagText::format("'{}' modifier cannot be used on a type parameter.",
                                                modifier_keyword_text(modifier.kind)))
      .with_code("TS", "1273")
      .with_label(modifier.span);
}

// Concerns the variance modifiers `in` and `out`, which describe how a named type relates to its
// parameter and so mean nothing on a function. It takes the kind and span apart, so no Modifier
// value is needed.
VelkDiagnostic modifier_only_on_class_type_parameter(ModifierKeyword kind, Span span) {
  return VelkDiagnostic::error(
             DiagText::format("'{}' modifier can only appear on a type parameter of a class, "
                              "interface or type alias.",
                              modifier_keyword_text(kind)))
      .with_code("TS", "1274")
      .with_label(span);
}

// The least specific error: it carries a place but neither code nor help, so a more precise
// function serves users better where one fits.
VelkDiagnostic unexpected_token(Span span) {
  return VelkDiagnostic::error("Unexpected token").with_label(span);
}

// A semicolon is implied before a line break, before `}` and at the end of input. `a b` on one
// line meets none of these. The label should mark the spot where the semicolon would go.
VelkDiagnostic auto_semicolon_insertion(Span span) {
  return VelkDiagnostic::error(
             "Expected a semicolon or an implicit semicolon after a statement, but found none")
      .with_label(span)
      .with_help("Try inserting a semicolon here");
}

VelkDiagnostic escaped_keyword(Span span) {
  return VelkDiagnostic::error("Keywords cannot contain escape characters").with_label(span);
}

// `({ a = 1 })` is an error, but `({ a = 1 } = b)` is a valid pattern. The parser cannot tell them
// apart until it has seen what follows the closing brace, so the span has to be kept until then.
VelkDiagnostic cover_initialized_name(Span span) {
  return VelkDiagnostic::error("Invalid assignment in object literal")
      .with_label(span)
      .with_help(
          "Did you mean to use a ':'? An '=' can only follow a property name when the containing "
          "object literal is part of a destructuring pattern.");
}

VelkDiagnostic flow_not_supported(Span span) {
  return VelkDiagnostic::error("Flow is not supported").with_label(span);
}

// For `new.` followed by any other name, as in `new.a`.
VelkDiagnostic new_target(Span span) {
  return VelkDiagnostic::error("The only valid meta property for new is new.target")
      .with_label(span);
}

// The same check for the `import` keyword, as in `import.a`.
VelkDiagnostic import_meta(Span span) {
  return VelkDiagnostic::error("The only valid meta property for import is import.meta")
      .with_label(span);
}

VelkDiagnostic mixed_coalesce(Span span) {
  return VelkDiagnostic::error("Logical expressions and coalesce expressions cannot be mixed")
      .with_label(span)
      .with_help("Wrap either expression by parentheses");
}

VelkDiagnostic satisfies_in_javascript(Span span) {
  return VelkDiagnostic::error(
             "Type satisfaction expressions can only be used in TypeScript files.")
      .with_code("TS", "8016")
      .with_label(span);
}

// Top-level `await` exists in modules but not in scripts, which is why the message mentions both
// places.
VelkDiagnostic await_outside_async(Span span) {
  return VelkDiagnostic::error(
             "`await` is only allowed within async functions and at the top levels of modules")
      .with_label(span)
      .with_help("Either remove this `await` or add the `async` keyword to the enclosing function");
}

// `await` is an ordinary name in scripts outside async functions, so this applies to cases such as
// `async function f() { let await; }`.
VelkDiagnostic await_as_identifier_in_async(Span span) {
  return VelkDiagnostic::error("Cannot use `await` as an identifier in an async context")
      .with_label(span);
}

// The same conflict for `yield`, which is a plain name in sloppy code but an operator inside
// `function*`.
VelkDiagnostic yield_as_identifier_in_generator(Span span) {
  return VelkDiagnostic::error("Cannot use `yield` as an identifier in a generator context")
      .with_label(span);
}

// A tagged template may contain a malformed escape, because the tag function still gets the raw
// text. An untagged one has to produce a string, so there the escape is an error.
VelkDiagnostic untagged_template_bad_escape(Span span) {
  return VelkDiagnostic::error("Bad escape sequence in untagged template literal").with_label(span);
}

// `super` is not a value and cannot stand alone, as in `let a = super;`.
VelkDiagnostic unexpected_super(Span span) {
  return VelkDiagnostic::error(
             "'super' can only be used with function calls or in property accesses")
      .with_label(span)
      .with_help("Replace with `super()` or `super.prop` or `super[prop]`");
}

// The opposite case of yield_as_identifier_in_generator: here `yield` was meant as an operator,
// but no generator surrounds it.
VelkDiagnostic yield_outside_generator(Span span) {
  return VelkDiagnostic::error("A 'yield' expression is only allowed in a generator body.")
      .with_label(span)
      .with_help(
          "Either remove this `yield` or change the enclosing function to a generator function "
          "(`function*`)");
}

// The decorator grammar takes a dotted name with an optional call. `@a[b]` falls outside it and
// has to be written `@(a[b])`.
VelkDiagnostic decorator_needs_parentheses(Span span) {
  return VelkDiagnostic::error(
             "Expression must be enclosed in parentheses to be used as a decorator.")
      .with_label(span);
}

VelkDiagnostic cannot_assign_to_expression(Span span) {
  return VelkDiagnostic::error("Cannot assign to this expression").with_label(span);
}

// `import(...)` is a call and not a constructor, so `new import("a")` has no valid reading.
VelkDiagnostic new_dynamic_import(Span span) {
  return VelkDiagnostic::error("Cannot use new with dynamic import").with_label(span);
}

// For `new a?.b()`: if `a` were null, there would be nothing to construct, so the grammar excludes
// the chain.
VelkDiagnostic new_expression_optional_chain(Span span) {
  return VelkDiagnostic::error("Invalid optional chain from new expression.").with_label(span);
}

// `#a in b` tests whether an object has the private name. The right side has to be an ordinary
// operand, so `#a in #b in c` fails.
VelkDiagnostic private_in_right_hand_side(Span span) {
  return VelkDiagnostic::error("Unexpected right-hand side of private-in expression")
      .with_label(span);
}

// The spread collects whatever is left, so in `[...a, b] = c` nothing would remain for `b`.
VelkDiagnostic spread_last_element(Span span) {
  return VelkDiagnostic::error("Spread must be last element").with_label(span);
}

VelkDiagnostic invalid_assignment_target(Span span) {
  return VelkDiagnostic::error(
             "The left-hand side of an assignment expression must be a variable or a property "
             "access.")
      .with_label(span);
}

// Concerns V8's own `%Name(...)` call syntax, which is not part of ECMAScript.
VelkDiagnostic v8_intrinsic_spread(Span span) {
  return VelkDiagnostic::error("V8 runtime calls cannot have spread elements as arguments")
      .with_label(span);
}

// The arrow must stand on the same line as the end of its parameters, so a line break between
// `(a)` and `=> a` is an error.
VelkDiagnostic line_terminator_before_arrow(Span span) {
  return VelkDiagnostic::error("Line terminator not permitted before arrow")
      .with_label(span)
      .with_help("Remove the line break before here");
}

// `()` has a meaning as the parameter list of an arrow function; without `=>` after it, there is
// no expression inside to evaluate.
VelkDiagnostic empty_parenthesized_expression(Span span) {
  return VelkDiagnostic::error("Empty parenthesized expression").with_label(span);
}

VelkDiagnostic invalid_rest_argument(Span span) {
  return VelkDiagnostic::error("Invalid rest operator's argument.").with_label(span);
}

// Forbids a template directly after a chain such as `a?.b`, also when a line break stands between
// them, where one might expect a semicolon to be inserted.
VelkDiagnostic optional_chain_tagged_template(Span span) {
  return VelkDiagnostic::error("Tagged template expressions are not permitted in an optional chain")
      .with_label(span);
}

// Arrow parameters can first be read as an expression, so `(a += 1) => a` gets as far as the arrow
// before the operator turns out to be wrong.
VelkDiagnostic improper_default_value_operator(Span span) {
  return VelkDiagnostic::error("Only '=' operator can be used for specifying default value.")
      .with_label(span)
      .with_help("Replace this operator with `=`.");
}

VelkDiagnostic type_assertion_in_javascript(Span span) {
  return VelkDiagnostic::error("Type assertion expressions can only be used in TypeScript files.")
      .with_code("TS", "8037")
      .with_label(span);
}

// Such a parameter declares the type of `this` for a call, which has no use in a function that
// takes `this` from its surroundings.
VelkDiagnostic arrow_function_this_parameter(Span span) {
  return VelkDiagnostic::error("An arrow function cannot have a `this` parameter.")
      .with_code("TS", "2730")
      .with_label(span)
      .with_help("Arrow function does not bind `this` and inherits `this` from the outer scope");
}

// For a class as the direct body of a statement, as in `if (a) class B {}`, where no block gives
// it a scope.
VelkDiagnostic class_declaration_not_allowed(Span span) {
  return VelkDiagnostic::error("Invalid class declaration")
      .with_label(span)
      .with_help("Classes can only be declared at top level or inside a block");
}

// A plain function is tolerated as the body of an `if` in sloppy code, but an async one is not.
VelkDiagnostic async_function_declaration_not_allowed(Span span) {
  return VelkDiagnostic::error(
             "Async functions can only be declared at the top level or inside a block")
      .with_label(span);
}

// The same restriction for `function*`, which has no sloppy-mode exception either.
VelkDiagnostic generator_declaration_not_allowed(Span span) {
  return VelkDiagnostic::error("Generators can only be declared at the top level or inside a block")
      .with_label(span);
}

// For `if (a) let b = 1;`: the name would be visible to no other statement, so the grammar
// requires a block.
VelkDiagnostic lexical_declaration_single_statement(Span span) {
  return VelkDiagnostic::error("Lexical declaration cannot appear in a single-statement context")
      .with_label(span)
      .with_help("Wrap this declaration in a block statement");
}

// A resource is disposed of when its scope ends, and the clauses of a `switch` share one scope.
// Braces around the clause give the declaration its own.
VelkDiagnostic using_declaration_in_case(Span span) {
  return VelkDiagnostic::error("Using declaration cannot appear in the bare case statement.")
      .with_label(span)
      .with_help("Wrap this declaration in a block statement");
}

// `for (async of` could also begin an arrow function whose parameter is `of`, so the grammar
// excludes it. `for await (async of b)` is allowed, hence the help.
VelkDiagnostic for_of_async(Span span) {
  return VelkDiagnostic::error("The left-hand side of a `for...of` statement may not be `async`")
      .with_label(span)
      .with_help("Did you mean to use a for await...of statement?");
}

// Keeps `let` unambiguous as the start of a declaration: `for (let.a of b)` is rejected even where
// `let` could be a variable name.
VelkDiagnostic for_of_let(Span span) {
  return VelkDiagnostic::error(
             "The left-hand side of a `for...of` statement may not start with `let`")
      .with_label(span);
}

// `for...in` yields property keys, which are strings and have nothing to dispose of, whereas the
// values of `for...of` can be resources.
VelkDiagnostic for_in_using(Span span) {
  return VelkDiagnostic::error(
             "The left-hand side of a for...in statement cannot be an using declaration.")
      .with_label(span)
      .with_help("Did you mean to use a for...of statement?");
}

// The asynchronous form has the same restriction; it is separate so that the message can name the
// declaration as written.
VelkDiagnostic for_in_await_using(Span span) {
  return VelkDiagnostic::error(
             "The left-hand side of a for...in statement cannot be an await using declaration.")
      .with_label(span)
      .with_help("Did you mean to use a for...of statement?");
}

// Covers `for await` with another loop head, such as `for await (a in b)` or `for await (;;)`,
// neither of which consumes an async iterator.
VelkDiagnostic await_without_for_of(Span span) {
  return VelkDiagnostic::error("await can only be used in conjunction with `for...of` statements")
      .with_label(span)
      .with_help("Did you mean to use a for...of statement?");
}

// A `try` block needs at least one of the two clauses, because alone it would have no effect.
VelkDiagnostic missing_catch_or_finally(Span span) {
  return VelkDiagnostic::error("Missing catch or finally clause")
      .with_label(span)
      .with_help("Either unwrap this try block or add catch / finally clause");
}

VelkDiagnostic return_outside_function(Span span) {
  return VelkDiagnostic::error("A 'return' statement can only be used within a function body.")
      .with_code("TS", "1108")
      .with_label(span);
}

// A constant cannot be assigned later, so `const a;` would stay undefined for good. Loop heads
// such as `for (const a of b)` get their value from the loop and need no initializer.
VelkDiagnostic missing_initializer_in_const(Span span) {
  return VelkDiagnostic::error("Missing initializer in const declaration")
      .with_label(span)
      .with_help("Add an initializer (e.g. ` = undefined`) here");
}

// A pattern such as `let { a };` has no value to take apart, so unlike a plain `let a;` it cannot
// stand without one.
VelkDiagnostic missing_initializer_in_destructuring(Span span) {
  return VelkDiagnostic::error("Missing initializer in destructuring declaration")
      .with_label(span)
      .with_help("Add an initializer (e.g. ` = undefined`) here");
}

// The value is the resource to dispose of. The suggested `undefined` is legal there, since null
// and undefined are skipped at disposal.
VelkDiagnostic using_declaration_without_initializer(Span span) {
  return VelkDiagnostic::error("Using declarations must have an initializer.")
      .with_label(span)
      .with_help("Add an initializer (e.g. ` = undefined`) here");
}

// With `using { a } = b` it would be unclear whether `b` or its parts are to be disposed of, so
// the syntax accepts plain names.
VelkDiagnostic using_declaration_binding_pattern(Span span) {
  return VelkDiagnostic::error("Using declarations may not have binding patterns.")
      .with_label(span);
}

// `let a!: number = 1` claims with `!` that the value is assigned elsewhere, while the initializer
// assigns it on the spot.
VelkDiagnostic definite_with_initializer(Span span) {
  return VelkDiagnostic::error(
             "Declarations with initializers cannot also have definite assignment assertions.")
      .with_code("TS", "1263")
      .with_label(span);
}

// For `let a!;`: the assertion turns off a check that is based on the declared type, so there has
// to be one.
VelkDiagnostic definite_without_type_annotation(Span span) {
  return VelkDiagnostic::error(
             "Declarations with definite assignment assertions must also have type annotations.")
      .with_code("TS", "1264")
      .with_label(span);
}

// A rest parameter takes all remaining arguments, so in `(...a, b)` nothing would be left for `b`.
VelkDiagnostic rest_parameter_last(Span span) {
  return VelkDiagnostic::error("A rest parameter must be last in a parameter list")
      .with_label(span);
}

// A function statement needs a name to bind. `export default function () {}` may omit it, which is
// why the help speaks of named exports.
VelkDiagnostic expect_function_name(Span span) {
  return VelkDiagnostic::error("Expected function name")
      .with_label(span)
      .with_help("Function name is required in function declaration or named export");
}

// The declaration counterpart of spread_last_element, for patterns such as `let [...a, b] = c`.
VelkDiagnostic binding_rest_element_last(Span span) {
  return VelkDiagnostic::error("A rest element must be last in a destructuring pattern")
      .with_label(span);
}

// Ambient code describes something that exists elsewhere, so `declare function f() {}` must not
// have a body.
VelkDiagnostic implementation_in_ambient(Span span) {
  return VelkDiagnostic::error("An implementation cannot be declared in ambient contexts.")
      .with_code("TS", "1183")
      .with_label(span);
}

// The help is the sentence that allowed_modifiers_help uses for an empty set, written out here.
// The two copies should be kept alike.
VelkDiagnostic parameter_modifiers_in_javascript(Span span) {
  return VelkDiagnostic::error("Parameter modifiers can only be used in TypeScript files.")
      .with_code("TS", "8012")
      .with_label(span)
      .with_help("No modifiers are allowed here.");
}

// In `let { ...a: b } = c` the name before the colon would select one property, but a rest element
// takes all that remain.
VelkDiagnostic rest_element_property_name(Span span) {
  return VelkDiagnostic::error("A rest element cannot have a property name.")
      .with_code("TS", "2566")
      .with_label(span);
}

// For object patterns such as `let { ...{ a } } = b`, where the rest has to be a plain name in a
// declaration.
VelkDiagnostic invalid_binding_rest_element(Span span) {
  return VelkDiagnostic::error("Invalid rest element")
      .with_label(span)
      .with_help("Expected identifier in rest element");
}

// When no arguments remain, the parameter is an empty array and never undefined, so `?` would add
// nothing.
VelkDiagnostic optional_rest_parameter(Span span) {
  return VelkDiagnostic::error("A rest parameter cannot be optional")
      .with_label(span)
      .with_help("Remove this `?`. The default value is an empty array");
}

// For `let [...a = []] = b`. The rest is always an array, so a default could not take effect.
VelkDiagnostic binding_rest_element_initializer(Span span) {
  return VelkDiagnostic::error("A rest element cannot have an initializer.").with_label(span);
}

// Every class constructor already has its own `prototype` property, which cannot be redefined, so
// a static member of that name would clash with it.
VelkDiagnostic static_prototype(Span span) {
  return VelkDiagnostic::error("Classes may not have a static property named 'prototype'")
      .with_label(span);
}

// `new` has to return the object directly, while an async method returns a promise.
VelkDiagnostic constructor_async(Span span) {
  return VelkDiagnostic::error("Constructor can't be an async method").with_label(span);
}

// `constructor` is reserved for the method that sets up the instance, so `constructor = 1` is
// refused in a class body.
VelkDiagnostic field_named_constructor(Span span) {
  return VelkDiagnostic::error("Classes can't have a field named 'constructor'").with_label(span);
}

VelkDiagnostic accessor_named_constructor(Span span) {
  return VelkDiagnostic::error("Classes may not have a field named 'constructor'").with_label(span);
}

// Reading a property passes no arguments, so a parameter could never receive a value.
VelkDiagnostic getter_parameters(Span span) {
  return VelkDiagnostic::error("A 'get' accessor must not have any formal parameters.")
      .with_label(span)
      .with_help("Remove these parameters here");
}

// For `class A { const b = 1 }`. The help names `readonly`, the modifier that TypeScript offers
// for properties.
VelkDiagnostic const_class_member(Span span) {
  return VelkDiagnostic::error("A class member cannot have the 'const' keyword.")
      .with_code("TS", "1248")
      .with_label(span)
      .with_help("Did you mean `readonly`?");
}

// The same conflict with `new` as for an async constructor: `*constructor() {}` would return an
// iterator.
VelkDiagnostic constructor_generator(Span span) {
  return VelkDiagnostic::error("Constructor can't be a generator").with_label(span);
}

// An overload is a signature without a body and leaves nothing at runtime to decorate, so the
// decorator belongs on the implementation that follows.
VelkDiagnostic decorator_on_overload(Span span) {
  return VelkDiagnostic::error(
             "A decorator can only decorate a method implementation, not an overload.")
      .with_code("TS", "1249")
      .with_label(span)
      .with_help("Move this after all the overloads");
}

// An assignment passes one value, so both `set a() {}` and `set a(b, c) {}` are errors.
VelkDiagnostic setter_parameters(Span span) {
  return VelkDiagnostic::error("A 'set' accessor must have exactly one parameter.")
      .with_label(span)
      .with_help("Remove parameters except the first one here");
}

// The name `#constructor` is reserved for fields, methods and accessors alike, static or not.
VelkDiagnostic private_name_constructor(Span span) {
  return VelkDiagnostic::error("Classes can't have an element named '#constructor'")
      .with_label(span);
}

// For `get constructor() {}` and its setter form; the name must belong to an ordinary method.
VelkDiagnostic constructor_getter_setter(Span span) {
  return VelkDiagnostic::error("Constructor can't have get/set modifier").with_label(span);
}

// `accessor a` creates a getter and setter pair that always exists, so it cannot be declared as
// possibly absent.
VelkDiagnostic optional_accessor_property(Span span) {
  return VelkDiagnostic::error("An 'accessor' property cannot be declared optional.")
      .with_code("TS", "1276")
      .with_label(span)
      .with_help("Remove this `?`");
}

// `?` says that the property may be missing and `!` that it is certain to be set, so the two
// contradict each other.
VelkDiagnostic optional_definite_property(Span span) {
  return VelkDiagnostic::error("A property cannot be both optional and definite.")
      .with_label(span)
      .with_help("Remove either the `?` or the `!`");
}

// For `set a(...b) {}`: there is exactly one value, so collecting several makes no sense.
VelkDiagnostic setter_rest_parameter(Span span) {
  return VelkDiagnostic::error("A 'set' accessor cannot have rest parameter.").with_label(span);
}

// Refers to a default value on the parameter, as in `set a(b = 1) {}`. ECMAScript permits it, but
// TypeScript does not.
VelkDiagnostic setter_with_initializer(Span span) {
  return VelkDiagnostic::error("A 'set' accessor cannot have an initializer.").with_label(span);
}

// Takes one span, unlike its `implements` counterpart, and offers no merge, because a class has a
// single base class.
VelkDiagnostic extends_clause_already_seen(Span span) {
  return VelkDiagnostic::error("'extends' clause already seen")
      .with_code("TS", "1172")
      .with_label(span);
}

// Names no modifier and takes a bare span, for a place where none is valid;
// modifier_cannot_be_used_here quotes the keyword.
VelkDiagnostic modifiers_cannot_appear_here(Span span) {
  return VelkDiagnostic::error("Modifiers cannot appear here.")
      .with_code("TS", "1184")
      .with_label(span);
}

VelkDiagnostic decorators_not_valid_here(Span span) {
  return VelkDiagnostic::error("Decorators are not valid here.").with_label(span);
}

// A `this` parameter declares what a caller must supply as `this`, but a constructor creates that
// object itself.
VelkDiagnostic constructor_this_parameter(Span span) {
  return VelkDiagnostic::error("A constructor cannot have a `this` parameter.")
      .with_code("TS", "2681")
      .with_label(span);
}

// For `constructor<T>() {}`: the type being built is that of the class, so its parameters have to
// be declared there.
VelkDiagnostic constructor_type_parameters(Span span) {
  return VelkDiagnostic::error("Type parameters cannot appear on a constructor declaration")
      .with_code("TS", "1092")
      .with_label(span)
      .with_help("Instead, add type parameters to the class itself");
}

// For `private #a`: the `#` already limits access to the class body, so a `public` or `protected`
// beside it would contradict that.
VelkDiagnostic accessibility_modifier_on_private_identifier(Span span) {
  return VelkDiagnostic::error(
             "An accessibility modifier cannot be used with a private identifier.")
      .with_code("TS", "18010")
      .with_label(span)
      .with_help(
          "Private identifiers are enforced at runtime, while accessibility modifiers only affect "
          "type checking, so using both is redundant.");
}

// `import(a, b, c)` has one argument too many; the second is the object that holds the import
// attributes.
VelkDiagnostic import_arguments(Span span) {
  return VelkDiagnostic::error(
             "Dynamic imports can only accept a module specifier and an optional set of attributes "
             "as arguments")
      .with_label(span);
}

// The lower limit that goes with import_arguments: `import()` names nothing to load.
VelkDiagnostic import_requires_specifier(Span span) {
  return VelkDiagnostic::error("import() requires a specifier.").with_label(span);
}

VelkDiagnostic unexpected_export(Span span) {
  return VelkDiagnostic::error("Unexpected export.").with_label(span);
}

// For a place where a name is required; see reserved_word_identifier for the form that quotes the
// word.
VelkDiagnostic identifier_expected(Span span) {
  return VelkDiagnostic::error("Identifier expected.").with_label(span);
}

VelkDiagnostic export_lone_surrogate(Span span) {
  return VelkDiagnostic::error("An export name cannot include a unicode lone surrogate")
      .with_label(span);
}

// Either position is valid alone, so the conflict arises with `@a export @b class C {}`, where
// both are used.
VelkDiagnostic decorators_before_and_after_export(Span span) {
  return VelkDiagnostic::error(
             "Decorators may not appear after 'export' or 'export default' if they also appear "
             "before 'export'.")
      .with_label(span);
}

// `export type { type A }` says the same thing twice: the outer keyword already covers every name
// in the braces.
VelkDiagnostic type_modifier_on_named_type_export(Span span) {
  return VelkDiagnostic::error(
             "The 'type' modifier cannot be used on a named export when 'export type' is used on "
             "its export statement.")
      .with_code("TS", "2207")
      .with_label(span)
      .with_help("Remove this 'type' modifier");
}

// The import form of the rule above, for `import type { type A } from 'b'`, with its own code
// number.
VelkDiagnostic type_modifier_on_named_type_import(Span span) {
  return VelkDiagnostic::error(
             "The 'type' modifier cannot be used on a named import when 'import type' is used on "
             "its import statement.")
      .with_code("TS", "2206")
      .with_label(span)
      .with_help("Remove this 'type' modifier");
}

// For `import a = require("b")`, which is TypeScript syntax and has no meaning in plain
// JavaScript.
VelkDiagnostic import_equals_in_javascript(Span span) {
  return VelkDiagnostic::error("'import ... =' can only be used in TypeScript files.")
      .with_code("TS", "8002")
      .with_label(span)
      .with_help("TypeScript transforms 'import ... =' to 'const ... ='");
}

// The result of a setter is discarded, so even `set a(b): void {}` is refused.
VelkDiagnostic setter_with_return_type(Span span) {
  return VelkDiagnostic::error("A 'set' accessor cannot have a return type annotation.")
      .with_code("TS", "1095")
      .with_label(span);
}

// `extends B.C` is fine, also with type arguments, but not a call such as `extends f()`, which a
// class could have. An interface exists at type level and cannot evaluate anything.
VelkDiagnostic invalid_interface_extends(Span span) {
  return VelkDiagnostic::error(
             "An interface can only extend an identifier/qualified-name with optional type "
             "arguments.")
      .with_code("TS", "2499")
      .with_label(span);
}

// An interface has no implementation to check against another, so it uses `extends` instead.
VelkDiagnostic interface_implements(Span span) {
  return VelkDiagnostic::error("Interface declaration cannot have 'implements' clause.")
      .with_code("TS", "1176")
      .with_label(span);
}

// Concerns the use of a generic, as in `f<>()`; leaving the brackets out altogether is the valid
// way to pass nothing.
VelkDiagnostic empty_type_argument_list(Span span) {
  return VelkDiagnostic::error("Type argument list cannot be empty.")
      .with_code("TS", "1099")
      .with_label(span);
}

// Concerns the declaration, as in `function f<>() {}`.
VelkDiagnostic empty_type_parameter_list(Span span) {
  return VelkDiagnostic::error("Type parameter list cannot be empty.")
      .with_code("TS", "1098")
      .with_label(span);
}

// `[a: ...T[]]` has to be written `[...a: T[]]`, because in a labeled element the dots belong to
// the label.
VelkDiagnostic labeled_tuple_element_rest(Span span) {
  return VelkDiagnostic::error(
             "A labeled tuple element is declared as rest with a '...' before the name, rather "
             "than before the type.")
      .with_code("TS", "5087")
      .with_label(span);
}

// `[a: T?]` has to be written `[a?: T]`; the mark after the type is valid in elements without a
// label.
VelkDiagnostic labeled_tuple_element_optional(Span span) {
  return VelkDiagnostic::error(
             "A labeled tuple element is declared as optional with a question mark after the name "
             "and before the colon, rather than after the type.")
      .with_code("TS", "5086")
      .with_label(span);
}

// A rest member may already stand for zero elements, so `?` would contribute nothing.
VelkDiagnostic optional_and_rest_tuple_member(Span span) {
  return VelkDiagnostic::error("A tuple member cannot be both optional and rest.")
      .with_code("TS", "5085")
      .with_label(span);
}

// For `[a: string, b: string]: T` as well as an empty pair of brackets, since an access `x[k]`
// uses one key.
VelkDiagnostic index_signature_one_parameter(Span span) {
  return VelkDiagnostic::error("An index signature must have exactly one parameter.")
      .with_code("TS", "1096")
      .with_label(span);
}

// For `[a?: string]: T`: a lookup always supplies a key.
VelkDiagnostic index_signature_question_mark(Span span) {
  return VelkDiagnostic::error("An index signature parameter cannot have a question mark.")
      .with_code("TS", "1019")
      .with_label(span);
}

// Concerns the type of the values, which is missing in `{ [a: string] }`, and not that of the key.
VelkDiagnostic index_signature_type_annotation(Span span) {
  return VelkDiagnostic::error("An index signature must have a type annotation.")
      .with_code("TS", "1021")
      .with_label(span);
}

// `readonly string[]` is valid, while `readonly Array<string>` is not, although both concern
// arrays: the rule goes by the written form.
VelkDiagnostic readonly_type_modifier(Span span) {
  return VelkDiagnostic::error(
             "'readonly' type modifier is only permitted on array and tuple literal types.")
      .with_code("TS", "1354")
      .with_label(span);
}

// Numeric enums also map values back to names, so a member called `1` could collide with the entry
// for the value 1.
VelkDiagnostic enum_member_numeric_name(Span span) {
  return VelkDiagnostic::error("An enum member cannot have a numeric name.")
      .with_code("TS", "2452")
      .with_label(span);
}

// Member names have to be known without running code, which `enum A { [b] = 1 }` does not give.
VelkDiagnostic enum_member_computed_name(Span span) {
  return VelkDiagnostic::error("Computed property names are not allowed in enums.")
      .with_code("TS", "1164")
      .with_label(span);
}

// At most one of public, private and protected may apply, so this also covers two different ones,
// as in `public private a`. modifier_already_seen is for one keyword written twice and names it.
VelkDiagnostic accessibility_modifier_already_seen(Span span) {
  return VelkDiagnostic::error("Accessibility modifier already seen.")
      .with_code("TS", "1028")
      .with_label(span)
      .with_help("Remove the duplicate modifier.");
}

}  // namespace velk::diagnostics
