/*
 * Works out, from the tree alone, what static type an expression's value has, whether converting
 * that value may run user code, and whether the expression is built from literals. The type walk
 * and the conversion tests lean on each other: a binary expression asks for its operands' types,
 * then asks whether an operand that is not a primitive converts by a known route. The literal
 * tests are a second recursive walk, steered by a goal and joined through the array, object and
 * binary helpers. The type walk answers Unknown and the yes-or-no tests refuse whenever a form is
 * not proved, so a new expression kind may be left to the default branches. The recursive walks
 * open a context scope first and give up when it is not allowed, so the same expression can get a
 * weaker answer deep inside a large tree.
 */
#include "ecmascript/value_type.h"

#include <cmath>

#include "ast/operators.h"
#include "ecmascript/tree_access.h"

namespace velk {

using ecmascript_detail::node;
using ecmascript_detail::without_parentheses;

namespace {

// Unary minus and bitwise not, compound arithmetic assignments: BigInt stays BigInt, a primitive
// becomes a Number, and an object may convert to either.
ValueType numeric_result_of(ValueType operand) {
  if (operand == ValueType::BigInt) return ValueType::BigInt;
  // `-"3"` and `-null` give Number. An object's `valueOf` could return a BigInt, so a
  // non-primitive operand leaves the result open.
  return is_primitive(operand) ? ValueType::Number : ValueType::Unknown;
}

// Types the value of the assignment expression itself. The old value of the target is not looked
// up, so the compound forms must be settled by the right side and the operator alone.
ValueType assignment_value_type(const AssignmentExpression& assignment,
                                EvaluationContext& context) {
  switch (assignment.op) {
    case AssignmentOperator::Assign:
      return expression_value_type(assignment.right, context);
    case AssignmentOperator::AddAssign:
      // A string on the right forces concatenation whatever the target holds. With `x += 1` the
      // target may be a string or a number, so nothing is claimed.
      return expression_value_type(assignment.right, context) == ValueType::String
                 ? ValueType::String
                 : ValueType::Unknown;
    case AssignmentOperator::UnsignedShiftRightAssign:
      // `>>>` throws on BigInt operands, so if the assignment yields a value at all it is a
      // Number.
      return ValueType::Number;
    case AssignmentOperator::OrAssign:
    case AssignmentOperator::AndAssign:
    case AssignmentOperator::CoalesceAssign:
      // These may skip the assignment and yield the target's old value, whose type is not known
      // here.
      return ValueType::Unknown;
    default:
      // The right side is enough because mixing BigInt and Number throws: `x -= 1` can finish only
      // with a Number, and `x -= 1n` only with a BigInt.
      return numeric_result_of(expression_value_type(assignment.right, context));
  }
}

// Gives the type of the result if the operator completes; an operand that makes it throw does not
// weaken the answer.
ValueType unary_value_type(const UnaryExpression& unary, EvaluationContext& context) {
  switch (unary.op) {
    case UnaryOperator::Plus:
      // Unary plus throws on a BigInt, so unlike minus it needs no look at its operand.
      return ValueType::Number;
    case UnaryOperator::Minus:
    case UnaryOperator::BitwiseNot:
      return numeric_result_of(expression_value_type(unary.argument, context));
    case UnaryOperator::LogicalNot:
    case UnaryOperator::Delete:
      return ValueType::Boolean;
    case UnaryOperator::Typeof:
      return ValueType::String;
    case UnaryOperator::Void:
      return ValueType::Undefined;
  }
  return ValueType::Unknown;
}

}  // namespace

// Gives the type an operand of `+` has after its conversion to a primitive, not the type it starts
// with. In `[] + 1` the array is an Object, but it is reported as String because it converts to ""
// and the sum is "1".
ValueType addition_operand_kind(Expression operand, EvaluationContext& context) {
  ValueType type = expression_value_type(operand, context);
  if (is_primitive(type)) return type;
  // The accepted object forms are regular expressions, arrays and plain objects, which all convert
  // to strings. For other objects `valueOf` might give a number, so the kind stays open.
  // Parentheses are removed first because the conversion test looks at the outermost tag.
  return is_conversion_safe(without_parentheses(operand), type) ? ValueType::String
                                                                : ValueType::Unknown;
}

// True when a numeric operator is sure to turn the operand into a Number without user code: `null`
// becomes 0 and `({})` becomes NaN. BigInt is a primitive and would pass the conversion test, so
// it has to be excluded separately.
bool is_numeric_safe_operand(Expression operand, EvaluationContext& context) {
  ValueType type = expression_value_type(operand, context);
  return type != ValueType::BigInt && is_conversion_safe(without_parentheses(operand), type);
}

// Compares the name first and then asks the context about the binding, so a local variable that
// shadows the global does not match. Parentheses are not removed here: a wrapped identifier
// answers false.
bool is_global_named(Expression expression, std::string_view name,
                     const EvaluationContext& context) {
  if (expression.tag != ExpressionKind::Identifier) return false;
  const IdentifierReference& identifier = node<IdentifierReference>(expression);
  return identifier.name == name && context.is_global_reference(identifier);
}

namespace {

// Joining an array converts each element to a string: `[o] + ""` calls `o.toString()`. Safe when
// every element is a primitive by its form (literals, templates, operators, which all give
// primitives) or a literal whose own conversion is safe. Nested arrays are walked with an explicit
// stack, since their depth is the input's.
bool array_elements_conversion_safe(const ArrayExpression& array) {
  // Visiting order does not matter, since a single unproved element decides the answer for the
  // whole nest.
  Vec<const ArrayExpression*> pending{&array};
  while (!pending.empty()) {
    const ArrayExpression* current = pending.back();
    pending.pop_back();
    for (const ArrayExpressionElement& element : current->elements) {
      // A hole joins as an empty string, so `[, 1]` becomes ",1" and no conversion method is
      // called for it.
      if (element.is_elision()) continue;
      // A spread runs the iteration protocol and brings in elements whose values are not visible
      // here.
      if (element.is_spread_element()) return false;
      const Expression item = without_parentheses(element.as_expression());
      switch (item.tag) {
        case ExpressionKind::BooleanLiteral:
        case ExpressionKind::NullLiteral:
        case ExpressionKind::NumericLiteral:
        case ExpressionKind::BigIntLiteral:
        case ExpressionKind::StringLiteral:
        case ExpressionKind::TemplateLiteral:
        case ExpressionKind::RegExpLiteral:
        case ExpressionKind::UnaryExpression:
        // Only the conversion of the operator's result is judged. Whether evaluating its operands
        // has effects is a separate question that this test does not answer.
        case ExpressionKind::BinaryExpression:
          continue;
        case ExpressionKind::ArrayExpression:
          pending.push_back(&node<ArrayExpression>(item));
          continue;
        case ExpressionKind::ObjectExpression:
          if (elements_to_primitive_may_have_side_effects(node<ObjectExpression>(item))) {
            return false;
          }
          continue;
        default:
          // An identifier, call or member read may yield an object with its own `toString`, and a
          // function is not accepted either.
          return false;
      }
    }
  }
  return true;
}

}  // namespace

// Both arguments must describe the same value, and `expression` must come without outer
// parentheses: `([])` would reach the default branch and be refused. For a primitive type the form
// is irrelevant; for anything else only literals whose contents can be inspected are accepted.
bool is_conversion_safe(Expression expression, ValueType type) {
  if (is_primitive(type)) return true;
  switch (expression.tag) {
    case ExpressionKind::RegExpLiteral:
      return true;
    case ExpressionKind::ArrayExpression:
      return array_elements_conversion_safe(node<ArrayExpression>(expression));
    case ExpressionKind::ObjectExpression:
      return !elements_to_primitive_may_have_side_effects(node<ObjectExpression>(expression));
    default:
      return false;
  }
}

// A plain object converts through the methods of Object.prototype, giving "[object Object]",
// unless a member replaces them or changes the prototype. The walk therefore looks for keys that
// could do either and ignores the values: `{a: f}` answers false, while `{toString: f}` and `{[k]:
// 1}` answer true.
bool elements_to_primitive_may_have_side_effects(const ObjectExpression& object) {
  auto is_conversion_name = [](std::string_view name) {
    return name == "valueOf" || name == "toString";
  };
  // Spread members are examined with an explicit stack: `{...{...{...}}}` nests without bound.
  Vec<const ObjectExpression*> pending{&object};
  while (!pending.empty()) {
    const ObjectExpression* current = pending.back();
    pending.pop_back();
    for (const ObjectPropertyKind& member : current->properties) {
      if (member.is_spread_property()) {
        Expression argument = member.as_spread_property()->argument;
        switch (argument.tag) {
          case ExpressionKind::StringLiteral:
          case ExpressionKind::TemplateLiteral:
          case ExpressionKind::ArrayExpression:
            // Spreading a string or an array literal copies members under index keys such as "0",
            // which cannot name a conversion method. The elements themselves do not matter here.
            continue;
          case ExpressionKind::ObjectExpression:
            // A nested literal's members become members of this object, so they are held to the
            // same key rules.
            pending.push_back(&node<ObjectExpression>(argument));
            continue;
          default:
            // The spread value may carry its own `valueOf` or `toString`, which would be copied
            // into the object.
            return true;
        }
      }
      const ObjectProperty& property = *member.as_object_property();
      const PropertyKey key = property.key;
      if (key.is_private_identifier()) continue;
      std::optional<std::string_view> name;
      if (key.is_static_identifier()) {
        name = key.as_static_identifier()->name.view();
      } else if (key.tag == PropertyKeyKind::StringLiteral) {
        name = static_cast<StringLiteral*>(key.ptr)->value.view();
      } else if (key.tag == PropertyKeyKind::TemplateLiteral) {
        std::optional<ArenaStringView> cooked =
            single_quasi_cooked_text(*static_cast<TemplateLiteral*>(key.ptr));
        // Without one known text the key could spell a conversion name at run time.
        if (!cooked.has_value() || cooked->is_absent()) return true;
        name = cooked->view();
      } else {
        return true;  // any other computed key may name a conversion method
      }
      if (is_conversion_name(*name)) return true;
      // `__proto__: value` sets the prototype, so the conversion methods are no longer those of
      // Object.prototype (and with null there are none). Computed, shorthand and method forms
      // define an ordinary property.
      if (*name == "__proto__" && !property.computed && !property.shorthand && !property.method &&
          property.kind == PropertyKind::Init) {
        return true;
      }
    }
  }
  return false;
}

// Gives the type the value has if evaluation finishes normally; it says nothing about effects on
// the way. Unknown means no claim, so callers must not read it as "not a primitive". Functions and
// classes are reported as Object.
ValueType expression_value_type(Expression expression, EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  // Giving up must look like any other undecided case, so callers need no special handling for it.
  if (!scope.allowed()) return ValueType::Unknown;
  expression = without_parentheses(expression);
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
    case ExpressionKind::PrivateInExpression:
      return ValueType::Boolean;
    case ExpressionKind::NullLiteral:
      return ValueType::Null;
    case ExpressionKind::NumericLiteral:
      return ValueType::Number;
    case ExpressionKind::BigIntLiteral:
      return ValueType::BigInt;
    case ExpressionKind::StringLiteral:
    case ExpressionKind::TemplateLiteral:
      return ValueType::String;
    case ExpressionKind::RegExpLiteral:
    case ExpressionKind::ArrayExpression:
    case ExpressionKind::ObjectExpression:
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::FunctionExpression:
    case ExpressionKind::ClassExpression:
      return ValueType::Object;
    case ExpressionKind::Identifier:
      // These names are ordinary identifiers that a program can shadow, so the context takes part
      // in the decision. Any other identifier may hold a value of any type.
      switch (global_value_name(node<IdentifierReference>(expression), context)) {
        case GlobalValueName::Undefined:
          return ValueType::Undefined;
        case GlobalValueName::NaN:
        case GlobalValueName::Infinity:
          return ValueType::Number;
        case GlobalValueName::None:
          break;
      }
      return ValueType::Unknown;
    case ExpressionKind::MetaProperty: {
      const MetaProperty& meta = node<MetaProperty>(expression);
      // `import.meta` is an object, but `new.target` can be undefined or a constructor, so it
      // stays Unknown.
      return meta.meta.name == "import" && meta.property.name == "meta" ? ValueType::Object
                                                                        : ValueType::Unknown;
    }
    case ExpressionKind::AssignmentExpression:
      return assignment_value_type(node<AssignmentExpression>(expression), context);
    case ExpressionKind::BinaryExpression:
      return binary_expression_value_type(node<BinaryExpression>(expression), context);
    case ExpressionKind::ConditionalExpression: {
      const ConditionalExpression& conditional = node<ConditionalExpression>(expression);
      ValueType consequent = expression_value_type(conditional.consequent, context);
      // An Unknown branch already decides the result, so the other branch is not walked.
      if (consequent == ValueType::Unknown) return ValueType::Unknown;
      // Either branch may run, so they must agree: `c ? 1 : 2` is a Number and `c ? 1 : "a"` is
      // Unknown.
      return consequent == expression_value_type(conditional.alternate, context)
                 ? consequent
                 : ValueType::Unknown;
    }
    case ExpressionKind::LogicalExpression: {
      const LogicalExpression& logical = node<LogicalExpression>(expression);
      ValueType left = expression_value_type(logical.left, context);
      if (logical.op == LogicalOperator::Coalesce) {
        // A left side known to be neither null nor undefined is itself the result. An Unknown left
        // side also returns here as Unknown, since it might still be null and hand over to the
        // right.
        if (left != ValueType::Undefined && left != ValueType::Null) return left;
        return expression_value_type(logical.right, context);
      }
      if (left == ValueType::Unknown) return ValueType::Unknown;
      // For `&&` and `||` truthiness is not evaluated, so either side may be the value: `1 && 2`
      // is a Number, `1 && "a"` is Unknown.
      return left == expression_value_type(logical.right, context) ? left : ValueType::Unknown;
    }
    case ExpressionKind::NewExpression:
      return is_global_identifier_named(node<NewExpression>(expression).callee, "Date", context)
                 ? ValueType::Object
                 : ValueType::Unknown;
    case ExpressionKind::SequenceExpression: {
      const SequenceExpression& sequence = node<SequenceExpression>(expression);
      // Guards the call to `back()` below, which is undefined on an empty vector.
      if (sequence.expressions.empty()) return ValueType::Unknown;
      return expression_value_type(sequence.expressions.back(), context);
    }
    case ExpressionKind::UnaryExpression:
      return unary_value_type(node<UnaryExpression>(expression), context);
    case ExpressionKind::StaticMemberExpression: {
      const StaticMemberExpression& member = node<StaticMemberExpression>(expression);
      const bool infinity = member.property.name == "POSITIVE_INFINITY" ||
                            member.property.name == "NEGATIVE_INFINITY";
      // These two properties of the global `Number` are read-only by the language, so their type
      // holds throughout the program. Other members of it are not claimed.
      return infinity && is_global_identifier_named(member.object, "Number", context)
                 ? ValueType::Number
                 : ValueType::Unknown;
    }
    default:
      return ValueType::Unknown;
  }
}

// Types the result under the assumption that the operator does not throw. That is what lets one
// operand settle the answer in many cases, even when nothing is known about the other.
ValueType binary_expression_value_type(const BinaryExpression& binary, EvaluationContext& context) {
  if (is_comparison_operator(binary.op)) return ValueType::Boolean;
  switch (binary.op) {
    case BinaryOperator::In:
    case BinaryOperator::Instanceof:
      return ValueType::Boolean;
    case BinaryOperator::UnsignedShiftRight:
      // BigInt operands make `>>>` throw, so any result is a Number.
      return ValueType::Number;
    case BinaryOperator::Add: {
      // When the context says so, neither operand is walked.
      if (context.addition_type_unknown(binary)) return ValueType::Unknown;
      // The right operand first: a chain nests to the left, and a string on the right settles it.
      ValueType right = addition_operand_kind(binary.right, context);
      // In `x + "a"` this returns without visiting `x`, so a long chain ending in a string costs
      // one step here.
      if (right == ValueType::String) return ValueType::String;
      ValueType left = addition_operand_kind(binary.left, context);
      if (left == ValueType::String) return ValueType::String;
      if (is_number_like(left) && is_number_like(right)) return ValueType::Number;
      if (left == ValueType::BigInt && right == ValueType::BigInt) return ValueType::BigInt;
      // This covers an operand of open kind, which might be a string at run time, and a pair such
      // as `1 + 1n`, which throws.
      return ValueType::Unknown;
    }
    default: {
      // A number mixed with a BigInt throws, so whenever one side is sure to convert to a
      // Number the result (if any) is a Number.
      // Each operand's type is asked once: asking it again per rule would double the cost at
      // every level of a chain (`a | b | b | ...`).
      const ValueType right = expression_value_type(binary.right, context);
      if (right != ValueType::BigInt &&
          is_conversion_safe(without_parentheses(binary.right), right)) {
        // `x * 2` is a Number for any `x`, because a BigInt `x` would throw.
        return ValueType::Number;
      }
      const ValueType left = expression_value_type(binary.left, context);
      if (left != ValueType::BigInt && is_conversion_safe(without_parentheses(binary.left), left)) {
        return ValueType::Number;
      }
      // Neither side is sure to be a Number here, so a BigInt on one side fixes the result: `x *
      // 2n` gives a BigInt or throws.
      if (left == ValueType::BigInt || right == ValueType::BigInt) return ValueType::BigInt;
      // With both sides open, as in `a * b`, two numbers and two BigInts are both possible.
      return ValueType::Unknown;
    }
  }
}

// --- Literal values ------------------------------------------------------------------------------

namespace {

// A template has one more text part than it has substitutions, so a single part means its text is
// fixed.
bool is_single_quasi_template(Expression expression) {
  return expression.tag == ExpressionKind::TemplateLiteral &&
         node<TemplateLiteral>(expression).quasis.size() == 1;
}

// Looks at the outermost tag alone; a caller that wants parentheses ignored must remove them
// first.
bool is_plain_string(Expression expression) {
  return expression.tag == ExpressionKind::StringLiteral || is_single_quasi_template(expression);
}

}  // namespace

// Covers the operators that convert both operands to numeric values, shifts and bitwise ones
// included. `+` is left out because it may also concatenate strings, so callers treat it on its
// own.
bool is_arithmetic_operator(BinaryOperator op) {
  switch (op) {
    case BinaryOperator::Subtract:
    case BinaryOperator::Multiply:
    case BinaryOperator::Divide:
    case BinaryOperator::Remainder:
    case BinaryOperator::Exponent:
    case BinaryOperator::ShiftLeft:
    case BinaryOperator::ShiftRight:
    case BinaryOperator::UnsignedShiftRight:
    case BinaryOperator::BitwiseOr:
    case BinaryOperator::BitwiseXor:
    case BinaryOperator::BitwiseAnd:
      return true;
    default:
      return false;
  }
}

// A hole counts as a literal, while a spread is refused even over a literal array, because it runs
// iteration.
bool array_element_is_literal_value(ArrayExpressionElement element, bool include_functions,
                                    EvaluationContext& context) {
  if (element.is_elision()) return true;
  if (element.is_spread_element()) return false;
  return is_literal_value(element.as_expression(), include_functions, context);
}

// Recurses into spread object literals by calling itself, so it needs its own scope:
// `{...{...{}}}` passes through here at each level without returning to the expression walk.
bool object_property_is_literal_value(ObjectPropertyKind member, bool include_functions,
                                      EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return false;
  if (member.is_spread_property()) {
    Expression argument = member.as_spread_property()->argument;
    // Spreading a string with fixed text adds only single-character strings, so nothing more has
    // to be checked.
    if (is_plain_string(argument)) return true;
    if (argument.tag == ExpressionKind::ArrayExpression) {
      for (const ArrayExpressionElement& element : node<ArrayExpression>(argument).elements) {
        if (!array_element_is_literal_value(element, include_functions, context)) return false;
      }
      return true;
    }
    if (argument.tag == ExpressionKind::ObjectExpression) {
      for (const ObjectPropertyKind& inner : node<ObjectExpression>(argument).properties) {
        if (!object_property_is_literal_value(inner, include_functions, context)) return false;
      }
      return true;
    }
    return false;
  }
  const ObjectProperty& property = *member.as_object_property();
  // Methods and accessors are function values.
  if (property.method || property.kind != PropertyKind::Init) {
    // Refused before the key is examined; when functions are allowed, a method still has to pass
    // the key and value tests below.
    if (!include_functions) return false;
  }
  if (property.key.is_private_identifier()) return false;
  if (!property.key.is_static_identifier()) {
    VELK_ASSERT(property.key.is_expression(), "object key outside the expression kinds");
    // A key is turned into a property name, so being a literal is not enough: `{[1n]: 0}` passes,
    // while `{[[]]: 0}` fails because an array's conversion is not accepted.
    if (!is_literal_value_to_string(property.key.as_expression(), include_functions, context)) {
      return false;
    }
  }
  return is_literal_value(property.value, include_functions, context);
}

// Being made of literals is not enough for most operators: the operation must also not throw and
// not convert through user code. Loose equality, ordering comparisons, `in` and `instanceof` are
// refused for that reason by falling past the arithmetic check.
bool binary_is_literal_value(const BinaryExpression& binary, bool include_functions,
                             EvaluationContext& context) {
  const Expression left = without_parentheses(binary.left);
  const Expression right = without_parentheses(binary.right);
  switch (binary.op) {
    case BinaryOperator::StrictEqual:
    case BinaryOperator::StrictNotEqual:
      // Strict comparison converts nothing, so any two literal values will do, even `[] === {}`.
      return is_literal_value(left, include_functions, context) &&
             is_literal_value(right, include_functions, context);
    case BinaryOperator::Add:
      // One side must be a string with fixed text so that the other is converted to a string: `"a"
      // + 1n` passes and `"a" + []` does not.
      if (is_plain_string(left) && is_literal_value_to_string(right, include_functions, context)) {
        return true;
      }
      if (is_plain_string(right) && is_literal_value_to_string(left, include_functions, context)) {
        return true;
      }
      // Without a string, the two literals must be of the same kind; `1 + 1n` throws and is
      // refused.
      return (left.tag == ExpressionKind::NumericLiteral &&
              right.tag == ExpressionKind::NumericLiteral) ||
             (left.tag == ExpressionKind::BigIntLiteral &&
              right.tag == ExpressionKind::BigIntLiteral);
    default:
      break;
  }
  if (!is_arithmetic_operator(binary.op)) return false;
  // A Number literal on one side rules out BigInt arithmetic, so the other side must convert to a
  // Number: `2 * null` passes and `2 * 1n` fails. At least one such literal is required, so `true
  // * false` is refused.
  if (left.tag == ExpressionKind::NumericLiteral &&
      is_literal_value_to_number(right, include_functions, context)) {
    return true;
  }
  if (right.tag == ExpressionKind::NumericLiteral &&
      is_literal_value_to_number(left, include_functions, context)) {
    return true;
  }
  if (left.tag != ExpressionKind::BigIntLiteral || right.tag != ExpressionKind::BigIntLiteral) {
    return false;
  }
  const BigIntLiteral& divisor = node<BigIntLiteral>(right);
  switch (binary.op) {
    case BinaryOperator::Divide:
    case BinaryOperator::Remainder:
      // Division or remainder by `0n` throws a RangeError, so `6n / 2n` passes and `6n / 0n` does
      // not.
      return !bigint_literal_is_zero(divisor);
    case BinaryOperator::Exponent:
    case BinaryOperator::ShiftLeft:
    case BinaryOperator::ShiftRight:
      // A large exponent or shift count exceeds the engines' BigInt size and throws.
      return false;
    case BinaryOperator::UnsignedShiftRight:
      // `>>>` is not defined for BigInt and throws for every pair.
      return false;
    default:
      return true;
  }
}

namespace {

// What a literal test promises besides "built from literal values only": nothing more, or a
// conversion to number or to string that runs no user code.
enum class LiteralGoal : std::uint8_t { Value, ToNumber, ToString };

// The one walk behind the three literal tests.
bool is_literal_for(Expression expression, bool include_functions, EvaluationContext& context,
                    LiteralGoal goal) {
  // The helpers call back into this walk, so the scope here covers each level of nested
  // expressions, whichever of the three tests started it.
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return false;
  expression = without_parentheses(expression);
  switch (expression.tag) {
    case ExpressionKind::TemplateLiteral:
      // A substitution would be converted to a string during evaluation, so templates that have
      // one are refused.
      return is_single_quasi_template(expression);
    case ExpressionKind::Identifier: {
      const IdentifierReference& identifier = node<IdentifierReference>(expression);
      const std::string_view name = identifier.name;
      // The name alone is not enough, since a parameter called `undefined` can hold anything.
      return (name == "undefined" || name == "NaN" || name == "Infinity") &&
             context.is_global_reference(identifier);
    }
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::FunctionExpression:
      // The flag decides for all three goals; the goal itself is not consulted.
      return include_functions;
    case ExpressionKind::BooleanLiteral:
    case ExpressionKind::NullLiteral:
    case ExpressionKind::NumericLiteral:
    case ExpressionKind::StringLiteral:
      return true;
    // A BigInt has no Number conversion (unary plus throws on it).
    case ExpressionKind::BigIntLiteral:
      return goal != LiteralGoal::ToNumber;
    // Literal values, which the conversion tests do not count.
    case ExpressionKind::RegExpLiteral:
      return goal == LiteralGoal::Value;
    case ExpressionKind::ArrayExpression:
      if (goal != LiteralGoal::Value) return false;
      for (const ArrayExpressionElement& element : node<ArrayExpression>(expression).elements) {
        if (!array_element_is_literal_value(element, include_functions, context)) return false;
      }
      return true;
    case ExpressionKind::ObjectExpression:
      if (goal != LiteralGoal::Value) return false;
      for (const ObjectPropertyKind& member : node<ObjectExpression>(expression).properties) {
        if (!object_property_is_literal_value(member, include_functions, context)) return false;
      }
      return true;
    case ExpressionKind::BinaryExpression: {
      // A primitive result converts to a string without user code.
      if (goal == LiteralGoal::ToString) {
        // Re-enters with the same node and the Value goal, which skips this branch the second
        // time, so the recursion ends.
        return is_literal_for(expression, include_functions, context, LiteralGoal::Value);
      }
      const BinaryExpression& binary = node<BinaryExpression>(expression);
      // A BigInt result has no Number conversion.
      if (goal == LiteralGoal::ToNumber &&
          (is_arithmetic_operator(binary.op) || binary.op == BinaryOperator::Add) &&
          without_parentheses(binary.left).tag == ExpressionKind::BigIntLiteral &&
          without_parentheses(binary.right).tag == ExpressionKind::BigIntLiteral) {
        return false;
      }
      return binary_is_literal_value(binary, include_functions, context);
    }
    case ExpressionKind::ConditionalExpression: {
      const ConditionalExpression& conditional = node<ConditionalExpression>(expression);
      // The condition is only tested for truthiness, which runs no user code, so it need not meet
      // the goal that both possible results must meet.
      return is_literal_for(conditional.test, include_functions, context, LiteralGoal::Value) &&
             is_literal_for(conditional.consequent, include_functions, context, goal) &&
             is_literal_for(conditional.alternate, include_functions, context, goal);
    }
    case ExpressionKind::LogicalExpression: {
      // Either side may be the value; for a string, either converts as a primitive does.
      const LiteralGoal sides = goal == LiteralGoal::ToNumber ? goal : LiteralGoal::Value;
      const LogicalExpression& logical = node<LogicalExpression>(expression);
      return is_literal_for(logical.left, include_functions, context, sides) &&
             is_literal_for(logical.right, include_functions, context, sides);
    }
    case ExpressionKind::SequenceExpression: {
      const ArenaVector<Expression>& items = node<SequenceExpression>(expression).expressions;
      VELK_ASSERT(!items.empty(), "should have at least one element");
      const std::size_t last = items.size() - 1;
      for (std::size_t i = 0; i < last; ++i) {
        // The values before the last are discarded, so they need no conversion: `([], 1)` still
        // qualifies as a number.
        if (!is_literal_for(items[i], include_functions, context, LiteralGoal::Value)) return false;
      }
      return is_literal_for(items[last], include_functions, context, goal);
    }
    case ExpressionKind::UnaryExpression: {
      if (goal == LiteralGoal::ToString) {
        return is_literal_for(expression, include_functions, context, LiteralGoal::Value);
      }
      const UnaryExpression& unary = node<UnaryExpression>(expression);
      switch (unary.op) {
        case UnaryOperator::Plus:
          // The operator itself converts to a Number, so its argument needs that goal even if the
          // caller asked for less; `+1n` throws.
          return is_literal_for(unary.argument, include_functions, context, LiteralGoal::ToNumber);
        case UnaryOperator::Minus:
        case UnaryOperator::BitwiseNot:
          // `-1n` is a valid literal value, but as a BigInt it cannot serve where a Number is
          // wanted, so `+(-1n)` is refused by the goal check.
          return (goal == LiteralGoal::Value &&
                  without_parentheses(unary.argument).tag == ExpressionKind::BigIntLiteral) ||
                 is_literal_for(unary.argument, include_functions, context, LiteralGoal::ToNumber);
        case UnaryOperator::Delete:
          // `delete` acts on a reference rather than on a value, so it is refused whatever its
          // argument.
          return false;
        default:
          // `!`, `typeof` and `void` call no conversion method, so an object literal is as good an
          // argument as a number.
          return is_literal_for(unary.argument, include_functions, context, LiteralGoal::Value);
      }
    }
    default:
      return false;
  }
}

}  // namespace

bool is_literal_value(Expression expression, bool include_functions, EvaluationContext& context) {
  return is_literal_for(expression, include_functions, context, LiteralGoal::Value);
}

// Accepts `"3"`, `null` and `undefined`, which convert to 3, 0 and NaN, and refuses `1n`, `[]` and
// `/x/`.
bool is_literal_value_to_number(Expression expression, bool include_functions,
                                EvaluationContext& context) {
  return is_literal_for(expression, include_functions, context, LiteralGoal::ToNumber);
}

// Differs from the number test for BigInt: `1n` is accepted here because it converts to "1".
bool is_literal_value_to_string(Expression expression, bool include_functions,
                                EvaluationContext& context) {
  return is_literal_for(expression, include_functions, context, LiteralGoal::ToString);
}

// Proves that the value is a whole Number from -2147483648 to 4294967295, the union of the signed
// and unsigned 32-bit ranges. It does not tell which of the two ranges applies.
bool is_int32_or_uint32(Expression expression, EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return false;
  expression = without_parentheses(expression);
  switch (expression.tag) {
    case ExpressionKind::NumericLiteral: {
      const double v = node<NumericLiteral>(expression).value;
      // NaN fails because it is unequal to itself, and Infinity passes the truncation check but
      // fails the upper bound. 4294967295 is the largest value accepted; 1.5 is refused.
      return std::trunc(v) == v && v >= -2147483648.0 && v < 4294967296.0;
    }
    case ExpressionKind::BinaryExpression: {
      const BinaryExpression& binary = node<BinaryExpression>(expression);
      switch (binary.op) {
        case BinaryOperator::ShiftLeft:
        case BinaryOperator::ShiftRight:
        case BinaryOperator::BitwiseOr:
        case BinaryOperator::BitwiseXor:
        case BinaryOperator::BitwiseAnd:
          // With BigInt operands these operators give a BigInt of any size, so the type must be
          // proved: `x | 0` passes, `x | y` does not.
          return binary_expression_value_type(binary, context) == ValueType::Number;
        case BinaryOperator::UnsignedShiftRight:
          // The result is an unsigned 32-bit Number, or the operation throws on a BigInt, so the
          // operands need no check.
          return true;
        default:
          return false;
      }
    }
    case ExpressionKind::ConditionalExpression: {
      const ConditionalExpression& conditional = node<ConditionalExpression>(expression);
      return is_int32_or_uint32(conditional.consequent, context) &&
             is_int32_or_uint32(conditional.alternate, context);
    }
    case ExpressionKind::LogicalExpression: {
      const LogicalExpression& logical = node<LogicalExpression>(expression);
      // A left side proved to be an integer cannot be null or undefined, so the right side is
      // never reached.
      if (logical.op == LogicalOperator::Coalesce) return is_int32_or_uint32(logical.left, context);
      return is_int32_or_uint32(logical.left, context) &&
             is_int32_or_uint32(logical.right, context);
    }
    case ExpressionKind::SequenceExpression: {
      const SequenceExpression& sequence = node<SequenceExpression>(expression);
      return !sequence.expressions.empty() &&
             is_int32_or_uint32(sequence.expressions.back(), context);
    }
    case ExpressionKind::UnaryExpression: {
      const UnaryExpression& unary = node<UnaryExpression>(expression);
      // Unary plus leaves a Number unchanged, so the range carries over. Minus does not keep it:
      // negating 4294967295 falls below the lower bound.
      if (unary.op == UnaryOperator::Plus) return is_int32_or_uint32(unary.argument, context);
      if (unary.op != UnaryOperator::BitwiseNot) return false;
      ValueType type = expression_value_type(unary.argument, context);
      // `~` gives a signed 32-bit Number for a primitive other than a BigInt, even for `~"a"`,
      // which is -1. An object or unknown operand might convert to a BigInt, so it is refused.
      return is_primitive(type) && type != ValueType::BigInt;
    }
    default:
      return false;
  }
}

}  // namespace velk
