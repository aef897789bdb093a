/*
 * Answers questions about syntax tree nodes and converts between node handles without changing the
 * tree. An expression is passed as a tag with a pointer, so stepping through wrappers or
 * converting its kind re-aims the handle and copies no node. Key names have two matching paths:
 * `static_key_name` returns the text and may build it in the arena, while `static_key_name_equals`
 * compares without an arena. Returned texts can alias the tree, the arena or constant data and
 * must not outlive them. A null pointer or `std::nullopt` means that the node has no such part or
 * name.
 */
#include "ast/ast_impl.h"

#include <cmath>
#include <cstring>

#include "allocator/fatal.h"
#include "data_structures/text.h"

namespace velk {

namespace {

constexpr std::string_view kUseStrict = "use strict";

// Compares against `/pattern/flags` piece by piece, so no joined text has to be built. The length
// test comes first because it keeps the later indexing in range: pattern `ab` with flag `g` needs
// 5 bytes, with the slashes at 0 and 3 and the flags from 4.
bool regexp_literal_text_equals(const RegExpLiteral& literal, std::string_view text) {
  RegExpFlags::Text flags = literal.flags.to_text();
  std::string_view pattern = literal.pattern.view();
  if (text.size() != pattern.size() + 2 + flags.length) return false;
  return text.front() == '/' && text.substr(1, pattern.size()) == pattern &&
         text[pattern.size() + 1] == '/' && text.substr(pattern.size() + 2) == flags.view();
}

}  // namespace

// Steps inward until the expression is none of the listed wrappers, in whatever order they nest:
// `((x as T)!)` ends at `x`. Each round moves to a child, so the loop ends at the first other
// kind, which is returned as it is.
Expression without_wrappers(Expression expression) {
  for (;;) {
    switch (expression.tag) {
      case ExpressionKind::ParenthesizedExpression:
        expression = expression.as_parenthesized_expression()->expression;
        break;
      case ExpressionKind::TSAsExpression:
        expression = expression.as_ts_as_expression()->expression;
        break;
      case ExpressionKind::TSSatisfiesExpression:
        expression = expression.as_ts_satisfies_expression()->expression;
        break;
      case ExpressionKind::TSNonNullExpression:
        expression = expression.as_ts_non_null_expression()->expression;
        break;
      case ExpressionKind::TSInstantiationExpression:
        expression = expression.as_ts_instantiation_expression()->expression;
        break;
      case ExpressionKind::TSTypeAssertion:
        expression = expression.as_ts_type_assertion()->expression;
        break;
      default:
        return expression;
    }
  }
}

// --- Statements and directives ------------------------------------------------------------------

bool directives_have_use_strict(const ArenaVector<Directive>& directives) {
  for (const Directive& directive : directives) {
    if (strings_equal(directive.directive.view(), kUseStrict)) return true;
  }
  return false;
}

bool program_has_use_strict(const Program& program) {
  return directives_have_use_strict(program.directives);
}

// A function may have no body, as in an overload signature; the null test has to come before the
// directives are read.
bool function_has_use_strict(const Function& function) {
  return function.body != nullptr && directives_have_use_strict(function.body->directives);
}

// Unlike a function's body, an arrow's body is read without a null test, so the arrow passed in
// must have one.
bool arrow_function_has_use_strict(const ArrowFunctionExpression& arrow) {
  return directives_have_use_strict(arrow.body->directives);
}

bool module_body_has_use_strict(TSModuleDeclarationBody body) {
  return body.is_ts_module_block() &&
         directives_have_use_strict(body.as_ts_module_block()->directives);
}

// Opens one block level only. `{ f(); }` gives `f();`, while an empty block and one with two or
// more statements give nothing; a block nested inside is returned still as a block.
std::optional<Statement> single_statement_of(Statement statement) {
  if (!statement.is_block_statement()) return statement;
  const ArenaVector<Statement>& body = statement.as_block_statement()->body;
  if (body.size() == 1) return body[0];
  return std::nullopt;
}

// Accepts the jump itself or a block that holds just that jump. `{ return; }` counts, but `{ {
// return; } }` and `{ f(); return; }` do not, since the block's sole statement is tested without
// opening it again.
bool is_jump_statement(Statement statement) {
  auto is_jump = [](Statement s) {
    return s.is_break_statement() || s.is_continue_statement() || s.is_return_statement() ||
           s.is_throw_statement();
  };
  if (statement.is_block_statement()) {
    const ArenaVector<Statement>& body = statement.as_block_statement()->body;
    return body.size() == 1 && is_jump(body[0]);
  }
  return is_jump(statement);
}

bool has_initialized_declarator(const VariableDeclaration& declaration) {
  for (const VariableDeclarator& declarator : declaration.declarations) {
    if (!declarator.init.is_absent()) return true;
  }
  return false;
}

// A block counts only when its statement list has no entries, so `{}` is empty but `{;}` is not.
bool is_empty_body(Statement statement) {
  return statement.is_empty_statement() ||
         (statement.is_block_statement() && statement.as_block_statement()->body.empty());
}

bool is_using_kind(VariableDeclarationKind kind) {
  return kind == VariableDeclarationKind::Using || kind == VariableDeclarationKind::AwaitUsing;
}

// A concise body is stored as an expression statement at the front of the body's statement list,
// with `arrow.expression` set. Thus `() => x` gives `x`, while `() => { return x; }` has the flag
// unset and gives nothing. The flag promises at least one statement, which the assertion checks
// before the first one is read.
std::optional<Expression> arrow_function_body_expression(const ArrowFunctionExpression& arrow) {
  if (!arrow.expression) return std::nullopt;
  const ArenaVector<Statement>& statements = arrow.body->statements;
  VELK_ASSERT(!statements.empty(), "concise arrow body without its expression statement");
  if (!statements[0].is_expression_statement()) return std::nullopt;
  return statements[0].as_expression_statement()->expression;
}

bool export_default_is_typescript_only(ExportDefaultDeclarationKind declaration) {
  if (declaration.is_ts_interface_declaration()) return true;
  if (declaration.is_class_declaration()) {
    const Class& klass = *declaration.as_class_declaration();
    return klass.declare || klass.abstract;
  }
  if (declaration.is_function_declaration()) {
    const Function& function = *declaration.as_function_declaration();
    // A missing body is enough by itself, whatever the function's type says, so `export default
    // function f();` is caught here before the `declare` flag is consulted.
    if (function.type == FunctionType::TSDeclareFunction ||
        function.type == FunctionType::TSEmptyBodyFunctionExpression || function.body == nullptr) {
      return true;
    }
    return function.declare;
  }
  return false;
}

// Appends to `out` and keeps what it already holds. The double quotes tell the string name `"a"`
// from the identifier name `a`.
void write_module_export_name(const ModuleExportName& name, String& out) {
  if (name.is_identifier_name()) {
    out.append(name.as_identifier_name().name.view());
  } else if (name.is_identifier_reference()) {
    out.append(name.as_identifier_reference().name.view());
  } else if (name.is_string_literal()) {
    out.push_back('"');
    out.append(name.as_string_literal().value.view());
    out.push_back('"');
  }
}

// --- Expressions and identifiers ----------------------------------------------------------------

Expression chain_element_to_expression(ChainElement element) {
  switch (element.tag) {
    case ChainElementKind::CallExpression:
      // The new handle points at the same node, so edits through either one are seen by both. Only
      // the tag is translated, because the two enumerations are separate types.
      return Expression(ExpressionKind::CallExpression, element.ptr);
    case ChainElementKind::TSNonNullExpression:
      return Expression(ExpressionKind::TSNonNullExpression, element.ptr);
    case ChainElementKind::ComputedMemberExpression:
    case ChainElementKind::StaticMemberExpression:
    case ChainElementKind::PrivateFieldExpression:
      return Expression(element.as_member_expression());
  }
  // The switch has no default and each listed kind returns, so control gets here only with a tag
  // outside those kinds.
  fatal_error("unassigned ChainElement tag");
}

// Inverse of `chain_element_to_expression` for the same kinds. Wrappers are not removed: a
// parenthesized call gives nothing.
std::optional<ChainElement> expression_to_chain_element(Expression expression) {
  if (expression.is_call_expression()) {
    return ChainElement(ChainElementKind::CallExpression, expression.ptr);
  }
  if (expression.is_ts_non_null_expression()) {
    return ChainElement(ChainElementKind::TSNonNullExpression, expression.ptr);
  }
  if (expression.is_member_expression()) return ChainElement(expression.as_member_expression());
  return std::nullopt;
}

// TypeScript wrappers stay in place as targets of their own kind, so `a!` becomes a non-null
// target and not `a`. Parenthesized and instantiation expressions have no case here and give
// nothing; a caller that wants to accept `(a)` must unwrap it first.
std::optional<SimpleAssignmentTarget> expression_to_simple_assignment_target(
    Expression expression) {
  using Kind = SimpleAssignmentTargetKind;
  switch (expression.tag) {
    case ExpressionKind::Identifier:
      return SimpleAssignmentTarget(Kind::AssignmentTargetIdentifier, expression.ptr);
    case ExpressionKind::TSAsExpression:
      return SimpleAssignmentTarget(Kind::TSAsExpression, expression.ptr);
    case ExpressionKind::TSSatisfiesExpression:
      return SimpleAssignmentTarget(Kind::TSSatisfiesExpression, expression.ptr);
    case ExpressionKind::TSNonNullExpression:
      return SimpleAssignmentTarget(Kind::TSNonNullExpression, expression.ptr);
    case ExpressionKind::TSTypeAssertion:
      return SimpleAssignmentTarget(Kind::TSTypeAssertion, expression.ptr);
    default:
      break;
  }
  if (expression.is_member_expression()) {
    return SimpleAssignmentTarget(expression.as_member_expression());
  }
  return std::nullopt;
}

bool is_identifier_named(Expression expression, std::string_view name) {
  IdentifierReference* reference = inner_identifier_reference(expression);
  return reference != nullptr && strings_equal(reference->name.view(), name);
}

bool is_logical_not(Expression expression) {
  return expression.is_unary_expression() &&
         expression.as_unary_expression()->op == UnaryOperator::LogicalNot;
}

// Returns the tree's own node, or null when something other than an identifier lies under the
// wrappers; `is_identifier_named` relies on that null.
IdentifierReference* inner_identifier_reference(Expression expression) {
  Expression inner = without_wrappers(expression);
  return inner.is_identifier() ? inner.as_identifier() : nullptr;
}

// Tests the expression as given, so `(NaN)` does not match.
bool is_nan_identifier(Expression expression) {
  return expression.is_identifier() && expression.as_identifier()->name == "NaN";
}

// Walks from the last property toward the root, which must be an identifier or `this`. Parentheses
// are looked through for the root test alone: `a.b.c` and `(a).b` pass, but `(a.b).c` fails,
// because after `.c` the parenthesized part is neither a root nor a static member.
bool is_dotted_name_expression(Expression expression) {
  for (;;) {
    Expression inner = expression;
    while (inner.is_parenthesized_expression()) {
      inner = inner.as_parenthesized_expression()->expression;
    }
    if (inner.is_identifier() || inner.is_this_expression()) return true;
    if (!expression.is_static_member_expression()) return false;
    expression = expression.as_static_member_expression()->object;
  }
}

// Matches `object.property`, `object["property"]` and a template key without substitutions. The
// object may be wrapped, since `is_identifier_named` unwraps it, but the access itself and a
// computed key are tested as they stand.
bool is_member_access_of(Expression expression, std::string_view object_name,
                         std::string_view property_name) {
  if (expression.is_static_member_expression()) {
    const StaticMemberExpression& member = *expression.as_static_member_expression();
    return is_identifier_named(member.object, object_name) && member.property.name == property_name;
  }
  if (!expression.is_computed_member_expression()) return false;
  const ComputedMemberExpression& member = *expression.as_computed_member_expression();
  if (!is_identifier_named(member.object, object_name)) return false;
  if (member.expression.is_string_literal()) {
    return member.expression.as_string_literal()->value == property_name;
  }
  if (member.expression.is_template_literal()) {
    std::optional<ArenaStringView> cooked =
        single_quasi_cooked_text(*member.expression.as_template_literal());
    // An absent text has length 0 and would compare equal to an empty `property_name`, so absence
    // is ruled out before the comparison.
    return cooked.has_value() && !cooked->is_absent() && *cooked == property_name;
  }
  return false;
}

// A template with one quasi has no substitutions. The result has two kinds of nothing:
// `std::nullopt` for several quasis, and an absent text inside the optional when the quasi has no
// cooked value. Callers must test both.
std::optional<ArenaStringView> single_quasi_cooked_text(const TemplateLiteral& literal) {
  if (literal.quasis.size() != 1) return std::nullopt;
  return literal.quasis[0].cooked;
}

// The source spelling wins, so a literal written `1e3` keeps that text; a node without raw text
// and with value 1000 is spelled `1000` in the arena.
ArenaStringView numeric_literal_text(const NumericLiteral& literal, Allocator& arena) {
  if (!literal.raw.is_absent()) return literal.raw;
  return number_to_positional_text(literal.value, arena);
}

bool bigint_literal_is_negative(const BigIntLiteral& literal) {
  // The empty text points at a placeholder address, so emptiness must be tested before the first
  // byte is read.
  return !literal.value.empty() && literal.value[0] == '-';
}

bool bigint_literal_is_zero(const BigIntLiteral& literal) { return literal.value == "0"; }

// --- Number texts -------------------------------------------------------------------------------

ArenaStringView number_to_positional_text(double value, Allocator& arena) {
  StringBuilder out(arena);
  // NaN is settled before the sign, because a NaN can carry a sign bit and would otherwise gain a
  // minus.
  if (std::isnan(value)) return ArenaStringView("NaN");
  // `signbit` also catches negative zero, which a comparison with 0 would miss; it comes out as
  // `-0`. From here on the value is not negative.
  if (std::signbit(value)) {
    out.push_byte('-');
    value = -value;
  }
  if (std::isinf(value)) {
    out.write_string("Infinity");
    return out.into_text();
  }
  if (value == 0) {
    out.push_byte('0');
    return out.into_text();
  }
  DecimalDigits d = shortest_decimal_digits(value);
  std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
  // `d.point` is the place of the decimal point counted from the first digit. Digits `12` with
  // point 4 give `1200`; digits `15` with point 1 give `1.5`; digit `5` with point -2 takes the
  // last branch and gives `0.005`. No exponent is ever written, so very large or small values give
  // long texts.
  if (d.point >= d.count) {
    out.write_string(digits);
    for (int i = d.count; i < d.point; ++i) out.push_byte('0');
  } else if (d.point > 0) {
    out.write_string(digits.substr(0, static_cast<std::size_t>(d.point)));
    out.push_byte('.');
    out.write_string(digits.substr(static_cast<std::size_t>(d.point)));
  } else {
    out.write_string("0.");
    for (int i = 0; i < -d.point; ++i) out.push_byte('0');
    out.write_string(digits);
  }
  return out.into_text();
}

// --- Property keys and names --------------------------------------------------------------------

std::optional<ArenaStringView> static_key_name(Expression expression, Allocator& arena) {
  switch (expression.tag) {
    case ExpressionKind::NullLiteral:
      return ArenaStringView("null");
    case ExpressionKind::NumericLiteral: {
      // The name comes from the value and not the spelling, so `0x10` and `16` name the same key.
      // The arena copy keeps the result valid after the local `text` is gone.
      NumberText text = number_to_js_string(expression.as_numeric_literal()->value);
      return arena.alloc_string(text.view());
    }
    case ExpressionKind::BigIntLiteral:
      return expression.as_big_int_literal()->value;
    case ExpressionKind::StringLiteral:
      return expression.as_string_literal()->value;
    case ExpressionKind::RegExpLiteral: {
      StringBuilder out(arena);
      write_regexp_literal(*expression.as_reg_exp_literal(), out);
      return out.into_text();
    }
    case ExpressionKind::TemplateLiteral: {
      std::optional<ArenaStringView> cooked =
          single_quasi_cooked_text(*expression.as_template_literal());
      // Both forms of a missing cooked text become `std::nullopt`, so a caller never receives an
      // absent name from a template.
      if (!cooked.has_value() || cooked->is_absent()) return std::nullopt;
      return cooked;
    }
    default:
      return std::nullopt;
  }
}

std::optional<ArenaStringView> static_key_name(PropertyKey key, Allocator& arena) {
  if (key.is_static_identifier()) return key.as_static_identifier()->name;
  if (key.is_expression()) return static_key_name(key.as_expression(), arena);
  // Private names end up here; `property_key_name` is the variant that accepts them.
  return std::nullopt;
}

// Must agree with `static_key_name` case by case: it is true exactly where that function would
// return a name equal to `text`. A kind added to one has to be added to the other.
bool static_key_name_equals(Expression expression, std::string_view text) {
  switch (expression.tag) {
    case ExpressionKind::NullLiteral:
      return text == "null";
    case ExpressionKind::NumericLiteral:
      return number_to_js_string(expression.as_numeric_literal()->value).view() == text;
    case ExpressionKind::BigIntLiteral:
      return expression.as_big_int_literal()->value == text;
    case ExpressionKind::StringLiteral:
      return expression.as_string_literal()->value == text;
    case ExpressionKind::RegExpLiteral:
      return regexp_literal_text_equals(*expression.as_reg_exp_literal(), text);
    case ExpressionKind::TemplateLiteral: {
      std::optional<ArenaStringView> cooked =
          single_quasi_cooked_text(*expression.as_template_literal());
      return cooked.has_value() && !cooked->is_absent() && *cooked == text;
    }
    default:
      return false;
  }
}

bool static_key_name_equals(PropertyKey key, std::string_view text) {
  if (key.is_static_identifier()) return key.as_static_identifier()->name == text;
  if (key.is_expression()) return static_key_name_equals(key.as_expression(), text);
  return false;
}

bool property_key_is_identifier_named(PropertyKey key, std::string_view text) {
  return key.is_static_identifier() && key.as_static_identifier()->name == text;
}

bool is_string_literal_equal_to(Expression expression, std::string_view text) {
  return expression.is_string_literal() && expression.as_string_literal()->value == text;
}

bool is_string_literal_equal_to(PropertyKey key, std::string_view text) {
  return key.is_expression() && is_string_literal_equal_to(key.as_expression(), text);
}

std::optional<ArenaStringView> property_key_name(PropertyKey key, Allocator& arena) {
  if (key.is_private_identifier()) return key.as_private_identifier()->name;
  return static_key_name(key, arena);
}

ArenaStringView enum_member_name_text(TSEnumMemberName name) {
  switch (name.tag) {
    case TSEnumMemberNameKind::Identifier:
      return name.as_identifier()->name;
    case TSEnumMemberNameKind::String:
      return name.as_string()->value;
    case TSEnumMemberNameKind::ComputedString:
      return name.as_computed_string()->value;
    case TSEnumMemberNameKind::TemplateString: {
      const TemplateLiteral& literal = *name.as_template_string();
      // With no expressions and at least one quasi, the first quasi is the whole name, so reading
      // it alone loses nothing.
      VELK_ASSERT(!literal.quasis.empty() && literal.expressions.empty(),
                  "`TSEnumMemberName::TemplateString` should have no substitution and at least "
                  "one quasi");
      const TemplateElement& quasi = literal.quasis[0];
      // An invalid escape leaves no cooked value; the member is then known by its text as written.
      return quasi.cooked.is_absent() ? quasi.raw : quasi.cooked;
    }
  }
  fatal_error("unassigned TSEnumMemberName tag");
}

// --- Binding patterns and parameters ------------------------------------------------------------

const BindingIdentifier* binding_pattern_identifier(const BindingPattern& pattern) {
  // Defaults are peeled off through the left side, so `a = 1` leads to `a`. A destructuring
  // pattern gives null, even if it binds just one name.
  const BindingPatternKind* kind = &pattern.kind;
  while (kind->is_assignment_pattern()) kind = &kind->as_assignment_pattern()->left.kind;
  return kind->is_binding_identifier() ? kind->as_binding_identifier() : nullptr;
}

bool binding_pattern_is_destructuring(const BindingPattern& pattern) {
  const BindingPatternKind* kind = &pattern.kind;
  while (kind->is_assignment_pattern()) kind = &kind->as_assignment_pattern()->left.kind;
  return kind->is_object_pattern() || kind->is_array_pattern();
}

Vec<const BindingIdentifier*> binding_pattern_identifiers(const BindingPattern& pattern) {
  Vec<const BindingIdentifier*> identifiers;
  collect_binding_identifiers(pattern, identifiers);
  return identifiers;
}

// Appends the bound names in source order, going into nested patterns and adding to what the list
// already holds. `{ a, b: [c, , d = 1], ...r }` yields a, c, d, r: the key `b` binds nothing and
// the array hole is skipped. Repeated names are kept.
void collect_binding_identifiers(const BindingPattern& pattern,
                                 Vec<const BindingIdentifier*>& identifiers) {
  const BindingPatternKind* kind = &pattern.kind;
  while (kind->is_assignment_pattern()) kind = &kind->as_assignment_pattern()->left.kind;
  switch (kind->tag) {
    case BindingPatternKindTag::BindingIdentifier:
      identifiers.push_back(kind->as_binding_identifier());
      return;
    case BindingPatternKindTag::ObjectPattern: {
      const ObjectPattern& object = *kind->as_object_pattern();
      for (const BindingProperty& property : object.properties) {
        collect_binding_identifiers(property.value, identifiers);
      }
      if (object.rest != nullptr) collect_binding_identifiers(object.rest->argument, identifiers);
      return;
    }
    case BindingPatternKindTag::ArrayPattern: {
      const ArrayPattern& array = *kind->as_array_pattern();
      for (const BindingPattern& element : array.elements) {
        if (!element.is_absent()) collect_binding_identifiers(element, identifiers);
      }
      if (array.rest != nullptr) collect_binding_identifiers(array.rest->argument, identifiers);
      return;
    }
    // The loop above has already stepped past assignment patterns, so this case just completes the
    // switch.
    case BindingPatternKindTag::AssignmentPattern:
      return;
  }
}

// A rest parameter counts as one: `(a, b, ...c)` gives 3.
std::uint32_t formal_parameter_count(const FormalParameters& params) {
  return params.items.size() + (params.rest != nullptr ? 1 : 0);
}

// A default value, a destructuring pattern or a rest parameter makes the list not simple. `(a, b)`
// and the empty list pass, `(a = 1)` does not, because its pattern is an assignment pattern and is
// deliberately not unwrapped.
bool is_simple_parameter_list(const FormalParameters& params) {
  if (params.rest != nullptr) return false;
  for (const FormalParameter& param : params.items) {
    if (!param.pattern.kind.is_binding_identifier()) return false;
  }
  return true;
}

// --- Literals and regular expressions -----------------------------------------------------------

RegExpFlags::Text regexp_flags_text(RegExpFlags flags) { return flags.to_text(); }

void write_regexp_flags(RegExpFlags flags, StringBuilder& out) {
  out.write_string(flags.to_text().view());
}

void write_regexp_literal(const RegExpLiteral& literal, StringBuilder& out) {
  out.push_byte('/');
  out.write_string(literal.pattern.view());
  out.push_byte('/');
  write_regexp_flags(literal.flags, out);
}

bool has_no_lone_surrogate_escape(const StringLiteral& literal) { return !literal.lone_surrogates; }

}  // namespace velk
