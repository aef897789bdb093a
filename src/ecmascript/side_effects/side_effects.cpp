/*
 * Decides whether running an expression or a statement could be noticed, by running user code,
 * throwing or changing state. True means that it may, and forms without a rule get true, so a
 * wrong guess keeps code rather than dropping it. The two public functions open a scope on the
 * evaluation context and enter Analysis, whose methods recurse through the tree. Operands face two
 * separate questions: whether evaluating them has effects, and whether converting them to a
 * primitive does. The settings choose whether property reads and unknown globals count; the
 * context supplies types, known values and the resolution of globals.
 */
#include "ecmascript/side_effects/side_effects.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "ast/ast_impl.h"
#include "ecmascript/constant_evaluation.h"
#include "ecmascript/tree_access.h"
#include "ecmascript/url_encoding/url_encoding.h"
#include "ecmascript/value_type.h"
#include "regular_expression/parser.h"

namespace velk {

namespace {

using ecmascript_detail::node;
using ecmascript_detail::without_parentheses;

// Object forms made by literal syntax: never proxies, so reading their own keys, descriptors or
// prototype runs no user code.
bool is_literal_object_form(Expression expression) {
  switch (without_parentheses(expression).tag) {
    case ExpressionKind::ObjectExpression:
    case ExpressionKind::ArrayExpression:
    case ExpressionKind::FunctionExpression:
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::RegExpLiteral:
    case ExpressionKind::ClassExpression:
      return true;
    default:
      return false;
  }
}

// Compares sizes before bytes, so a candidate of another length is dismissed without reading its
// text. The match is exact and case-sensitive.
bool name_in(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view candidate : names) {
    if (candidate.size() == name.size() && candidate == name) return true;
  }
  return false;
}

// Global constructors that `instanceof` and `extends` may use freely. Proxy has no `prototype`
// (`x instanceof Proxy` throws), and Iterator is missing from engines still in use.
bool is_known_global_constructor_name(std::string_view name) {
  return name_in(name, {"Map",
                        "Set",
                        "Date",
                        "Array",
                        "Error",
                        "BigInt",
                        "Number",
                        "Object",
                        "RegExp",
                        "String",
                        "Symbol",
                        "Boolean",
                        "Promise",
                        "WeakMap",
                        "WeakSet",
                        "DataView",
                        "Function",
                        "URIError",
                        "EvalError",
                        "Int8Array",
                        "TypeError",
                        "Int16Array",
                        "Int32Array",
                        "RangeError",
                        "Uint8Array",
                        "ArrayBuffer",
                        "SyntaxError",
                        "Uint16Array",
                        "Uint32Array",
                        "Float32Array",
                        "Float64Array",
                        "BigInt64Array",
                        "AggregateError",
                        "BigUint64Array",
                        "ReferenceError",
                        "SharedArrayBuffer",
                        "Uint8ClampedArray",
                        "FinalizationRegistry"});
}

bool is_error_constructor_name(std::string_view name) {
  // AggregateError is absent: its first argument is iterated, not converted to a message, so the
  // single-argument rule used for these names would not fit it.
  return name_in(name, {"Error", "URIError", "EvalError", "TypeError", "RangeError", "SyntaxError",
                        "ReferenceError"});
}

// How a built-in uses its arguments, which decides the argument shapes it accepts.
enum class ArgumentUse : std::uint8_t {
  // Never converted or inspected: only the arguments' own side effects count.
  Untouched,
  // Converted to a primitive (a string or a number that may be a BigInt).
  ToPrimitive,
  // Converted to a Number: a BigInt throws.
  ToNumber,
  // Given a rule of its own.
  Special,
  // Never free.
  Never,
};

// Classifies a built-in by its two names alone; the caller has made sure that `object` names the
// global. A pair that is not listed gives Never, so a method must be added here before a call to
// it can be free.
ArgumentUse static_method_use(std::string_view object, std::string_view method) {
  using enum ArgumentUse;
  if (object == "Math") {
    // `Math.abs(1n)` throws a TypeError, which is why these methods take ToNumber and not
    // ToPrimitive.
    return name_in(method, {"abs",   "acos",  "acosh",  "asin",  "asinh", "atan",   "atan2",
                            "atanh", "cbrt",  "ceil",   "clz32", "cos",   "cosh",   "exp",
                            "expm1", "floor", "fround", "hypot", "imul",  "log",    "log10",
                            "log1p", "log2",  "max",    "min",   "pow",   "random", "round",
                            "sign",  "sin",   "sinh",   "sqrt",  "tan",   "tanh",   "trunc"})
               ? ToNumber
               : Never;
  }
  if (object == "Number") {
    // These test the argument's type and never convert it: `Number.isNaN({})` is false without a
    // call to `valueOf`.
    if (name_in(method, {"isFinite", "isInteger", "isNaN", "isSafeInteger"})) return Untouched;
    return name_in(method, {"parseFloat", "parseInt"}) ? Special : Never;
  }
  if (object == "Object") {
    if (method == "is") return Untouched;
    return name_in(method, {"create", "getOwnPropertyDescriptor", "getOwnPropertyDescriptors",
                            "getOwnPropertyNames", "getOwnPropertySymbols", "getPrototypeOf",
                            "hasOwn", "isExtensible", "isFrozen", "isSealed", "keys"})
               ? Special
               : Never;
  }
  if (object == "Array") {
    if (method == "of") return Untouched;
    return method == "isArray" ? Special : Never;
  }
  if (object == "ArrayBuffer") return method == "isView" ? Untouched : Never;
  if (object == "Date") {
    if (method == "now") return Untouched;
    if (method == "parse") return ToPrimitive;
    return method == "UTC" ? ToNumber : Never;
  }
  if (object == "String") {
    if (method == "fromCharCode") return ToNumber;
    return method == "fromCodePoint" ? Special : Never;
  }
  if (object == "Symbol") return method == "for" ? ToPrimitive : Never;
  if (name_in(object, {"Int8Array", "Int16Array", "Int32Array", "Uint8Array", "Uint8ClampedArray",
                       "Uint16Array", "Uint32Array", "Float32Array", "Float64Array"})) {
    // `of` converts each element to a Number. BigInt64Array and BigUint64Array are not in the
    // list, since their elements must be BigInts, and so end at Never.
    return method == "of" ? ToNumber : Never;
  }
  return Never;
}

// Whether `new RegExp(pattern, flags)` accepts the texts. Only ASCII texts are judged: a string
// value holding other characters may carry lone surrogates, which the pattern reader does not see
// as the constructor does.
bool regexp_arguments_are_valid(std::string_view pattern, std::optional<std::string_view> flags) {
  auto is_ascii = [](std::string_view text) {
    for (char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
  };
  if (!is_ascii(pattern) || (flags.has_value() && !is_ascii(*flags))) return false;
  // The two flags exclude each other: `new RegExp("a", "uv")` throws a SyntaxError.
  if (flags.has_value() && flags->find('u') != std::string_view::npos &&
      flags->find('v') != std::string_view::npos) {
    return false;
  }
  // The arena serves this one parse; only the verdict leaves the function.
  Allocator arena;
  regex::RegexParseRequest request;
  request.allocator = &arena;
  request.pattern_text = pattern;
  request.flags_text = flags;
  return regex::parse_regex_literal(request).ok();
}

// The methods named after a syntax form answer true for possible effects, while those named
// `is_...` or `..._safe` answer true when their condition holds, so take care with the sense when
// combining them. The object holds only references: the settings and the context must outlive it.
class Analysis {
 public:
  Analysis(const SideEffectSettings& settings, EvaluationContext& context)
      : settings_(settings), context_(context) {}

  bool expression(Expression expression);
  bool statement(Statement statement);

 private:
  // A reference without an id counts as global at once; one with an id is looked up through the
  // context.
  bool is_global(const IdentifierReference& identifier) const {
    return identifier.reference_id.is_none() || context_.is_global_reference(identifier);
  }
  IdentifierReference* global_identifier(Expression expression) const {
    IdentifierReference* identifier = inner_identifier_reference(expression);
    return identifier != nullptr && is_global(*identifier) ? identifier : nullptr;
  }
  // Matches the written name alone, without regard to scope, so a listed name also covers a
  // function that the program declares itself.
  bool is_manual_pure(std::string_view name) const {
    for (const String& pure : settings_.manual_pure_functions) {
      if (pure.size() == name.size() && std::string_view(pure) == name) return true;
    }
    return false;
  }
  ValueType type_of(Expression expression) { return expression_value_type(expression, context_); }
  bool conversion_safe(Expression expression) {
    return is_conversion_safe_operand(expression, context_);
  }
  // A BigInt is already a primitive but throws where a Number is required, as in `Math.max(1n)`,
  // so it passes conversion_safe and fails here.
  bool numeric_safe(Expression expression) {
    return type_of(expression) != ValueType::BigInt && conversion_safe(expression);
  }

  bool template_expressions(const ArenaVector<Expression>& expressions);
  bool array_element(const ArrayExpressionElement& element);
  bool call_argument(const Argument& argument);
  bool arguments(const ArenaVector<Argument>& list);
  bool arguments_used_as(const ArenaVector<Argument>& list, ArgumentUse use);
  bool object(const ObjectExpression& object);
  bool computed_key(Expression key, bool is_static);
  bool logical(const LogicalExpression& logical);
  bool conditional(const ConditionalExpression& conditional);
  bool is_guarded_global_read(Expression branch, Expression test, bool outcome);
  bool unary(const UnaryExpression& unary);
  bool binary(const BinaryExpression& binary);
  bool add(const BinaryExpression& binary);
  bool arithmetic(const BinaryExpression& binary);
  bool call(const CallExpression& call);
  bool global_function_call(std::string_view name, const ArenaVector<Argument>& list);
  bool static_method_call(std::string_view object, std::string_view method,
                          const ArenaVector<Argument>& list);
  bool new_expression(const NewExpression& expression);
  bool global_constructor(std::string_view name, const ArenaVector<Argument>& list);
  bool regexp_construction(const ArenaVector<Argument>& list);
  bool class_has_side_effects(const Class& klass);
  bool super_class(Expression super_class);
  bool class_element(const ClassElement& element);
  bool property_read(Expression object, std::string_view name);
  bool computed_member(const ComputedMemberExpression& member);
  bool index_read(Expression object, std::uint32_t index);
  bool static_member(const StaticMemberExpression& member);
  bool private_field(const PrivateFieldExpression& member);
  bool chain(const ChainExpression& chain);
  bool binding_pattern(const BindingPattern& pattern);
  bool statements(const ArenaVector<Statement>& list);
  bool variable_declaration(const VariableDeclaration& declaration);

  const SideEffectSettings& settings_;
  EvaluationContext& context_;
};

// Each part raises two questions: whether turning it into text can run user code or throw, and
// whether evaluating it has effects. Either one is enough for true.
bool Analysis::template_expressions(const ArenaVector<Expression>& expressions) {
  for (Expression part : expressions) {
    if (!conversion_safe(part) || expression(part)) return true;
  }
  return false;
}

bool Analysis::array_element(const ArrayExpressionElement& element) {
  if (element.is_elision()) return false;
  if (!element.is_spread_element()) return expression(element.as_expression());
  // A spread calls the value's iterator, which may be user code, so only forms with a known
  // built-in iteration are accepted. A spread array literal is judged by its elements: `[...[1,
  // f()]]` depends on `1` and `f()`.
  Expression argument = element.as_spread_element()->argument;
  switch (argument.tag) {
    case ExpressionKind::StringLiteral:
      return false;
    case ExpressionKind::TemplateLiteral:
      return template_expressions(node<TemplateLiteral>(argument).expressions);
    case ExpressionKind::Identifier: {
      // A function's own `arguments` iterates with the built-in iterator.
      const IdentifierReference& identifier = node<IdentifierReference>(argument);
      // True for a name other than `arguments`, and also for an `arguments` that resolves to a
      // global, since that is not a function's own object.
      return identifier.name != "arguments" || is_global(identifier);
    }
    case ExpressionKind::ArrayExpression:
      for (const ArrayExpressionElement& inner : node<ArrayExpression>(argument).elements) {
        if (array_element(inner)) return true;
      }
      return false;
    default:
      return true;
  }
}

bool Analysis::call_argument(const Argument& argument) {
  if (!argument.is_spread_element()) return expression(argument.as_expression());
  // The spread rules are those of array_element, except that `f(...arguments)` is not accepted
  // here.
  Expression spread = argument.as_spread_element()->argument;
  switch (spread.tag) {
    case ExpressionKind::ArrayExpression:
      for (const ArrayExpressionElement& element : node<ArrayExpression>(spread).elements) {
        if (array_element(element)) return true;
      }
      return false;
    case ExpressionKind::TemplateLiteral:
      return template_expressions(node<TemplateLiteral>(spread).expressions);
    case ExpressionKind::StringLiteral:
      return false;
    default:
      return true;
  }
}

bool Analysis::arguments(const ArenaVector<Argument>& list) {
  for (const Argument& argument : list) {
    if (call_argument(argument)) return true;
  }
  return false;
}

bool Analysis::arguments_used_as(const ArenaVector<Argument>& list, ArgumentUse use) {
  switch (use) {
    case ArgumentUse::Untouched:
      return arguments(list);
    case ArgumentUse::ToPrimitive:
    case ArgumentUse::ToNumber:
      for (const Argument& argument : list) {
        // A spread hides which values arrive, so their conversions cannot be checked.
        if (argument.is_spread_element()) return true;
        Expression value = argument.as_expression();
        if (!(use == ArgumentUse::ToNumber ? numeric_safe(value) : conversion_safe(value))) {
          return true;
        }
        if (expression(value)) return true;
      }
      return false;
    // Special needs a rule of its own, which static_method_call applies before it would get here.
    // Answering true keeps another caller from taking such a method as free.
    case ArgumentUse::Special:
    case ArgumentUse::Never:
      return true;
  }
  return true;
}

// A computed key is converted with ToPropertyKey, which may call `toString`; a static class
// member named "prototype" throws.
bool Analysis::computed_key(Expression key, bool is_static) {
  if (is_static) {
    Expression inner = without_parentheses(key);
    // Only a literal proves that the key is not "prototype": `static ["a"]` and `static [1]` pass,
    // while `static [k]` counts as an effect whatever `k` holds.
    const bool plain_literal = (inner.tag == ExpressionKind::StringLiteral &&
                                node<StringLiteral>(inner).value != "prototype") ||
                               inner.tag == ExpressionKind::NumericLiteral;
    if (!plain_literal) return true;
  }
  return !conversion_safe(key) || expression(key);
}

bool Analysis::object(const ObjectExpression& object) {
  for (const ObjectPropertyKind& member : object.properties) {
    if (member.is_spread_property()) {
      // Copying properties may call getters or proxy traps. Strings and array literals have plain
      // own elements, so only their parts are judged; spreading another object literal counts as
      // an effect.
      Expression argument = member.as_spread_property()->argument;
      switch (argument.tag) {
        case ExpressionKind::StringLiteral:
          continue;
        case ExpressionKind::TemplateLiteral:
          if (template_expressions(node<TemplateLiteral>(argument).expressions)) return true;
          continue;
        case ExpressionKind::ArrayExpression:
          for (const ArrayExpressionElement& element : node<ArrayExpression>(argument).elements) {
            if (array_element(element)) return true;
          }
          continue;
        default:
          return true;
      }
    }
    const ObjectProperty& property = *member.as_object_property();
    if (property.computed && computed_key(property.key.as_expression(), false)) return true;
    if (expression(property.value)) return true;
  }
  return false;
}

// True when `branch` reads a global that `test` has shown to exist, so that the read cannot throw
// a ReferenceError. `outcome` is the result of `test` under which the branch runs: true for the
// right side of `typeof x !== "undefined" && x`.
bool Analysis::is_guarded_global_read(Expression branch, Expression test, bool outcome) {
  IdentifierReference* read = inner_identifier_reference(branch);
  if (read == nullptr || !is_global(*read)) return false;
  if (test.tag != ExpressionKind::BinaryExpression) return false;
  const BinaryExpression& comparison = node<BinaryExpression>(test);
  // The text may stand on either side, so `"undefined" != typeof x` is recognised as well.
  const bool string_left = comparison.left.tag == ExpressionKind::StringLiteral;
  Expression string_side = string_left ? comparison.left : comparison.right;
  Expression typeof_side = string_left ? comparison.right : comparison.left;
  if (string_side.tag != ExpressionKind::StringLiteral) return false;
  if (typeof_side.tag != ExpressionKind::UnaryExpression) return false;
  const UnaryExpression& typeof_expression = node<UnaryExpression>(typeof_side);
  if (typeof_expression.op != UnaryOperator::Typeof ||
      typeof_expression.argument.tag != ExpressionKind::Identifier) {
    return false;
  }
  const std::string_view text = node<StringLiteral>(string_side).value;
  bool defined_when_true;
  switch (comparison.op) {
    case BinaryOperator::LooseEqual:
    case BinaryOperator::LooseNotEqual:
    case BinaryOperator::StrictEqual:
    case BinaryOperator::StrictNotEqual: {
      const bool negated = comparison.op == BinaryOperator::LooseNotEqual ||
                           comparison.op == BinaryOperator::StrictNotEqual;
      // For `typeof x !== "undefined"` both sides of this comparison are true, so x is defined
      // when the test holds. For `typeof x === "function"` both are false, which gives the same
      // answer: a type name other than "undefined" proves that x exists. `typeof x ===
      // "undefined"` gives false.
      defined_when_true = negated == (text == "undefined");
      break;
    }
    case BinaryOperator::Less:
    case BinaryOperator::LessOrEqual:
    case BinaryOperator::Greater:
    case BinaryOperator::GreaterOrEqual: {
      // `typeof x < "u"` is a short form of the same test: "undefined" sorts after "u", and the
      // other results of `typeof`, such as "symbol" and "string", sort before it.
      if (text != "u") return false;
      const bool less =
          comparison.op == BinaryOperator::Less || comparison.op == BinaryOperator::LessOrEqual;
      // `typeof x < "u"` and `"u" > typeof x` both mean defined: the first has `less` true and
      // `string_left` false, the second the reverse. No result of `typeof` is "u" itself, so `<=`
      // and `>=` answer like `<` and `>`.
      defined_when_true = less == !string_left;
      break;
    }
    default:
      return false;
  }
  if (defined_when_true != outcome) return false;
  // The tested and the read name must agree: `typeof y !== "undefined" && x` says nothing about x.
  return node<IdentifierReference>(typeof_expression.argument).name == read->name;
}

bool Analysis::logical(const LogicalExpression& logical) {
  if (expression(logical.left)) return true;
  // The right side of `||` runs only when the left is false, that of `&&` only when it is true,
  // hence the two outcomes. A guarded read is free even where the settings count unknown globals
  // as effects.
  if (logical.op == LogicalOperator::Or &&
      is_guarded_global_read(logical.right, logical.left, false)) {
    return false;
  }
  if (logical.op == LogicalOperator::And &&
      is_guarded_global_read(logical.right, logical.left, true)) {
    return false;
  }
  return expression(logical.right);
}

bool Analysis::conditional(const ConditionalExpression& conditional) {
  if (expression(conditional.test)) return true;
  // The alternate runs when the test is false, the consequent when it is true. A guarded branch is
  // a bare read and needs no further question; the other branch is still judged.
  if (is_guarded_global_read(conditional.alternate, conditional.test, false)) {
    return expression(conditional.consequent);
  }
  if (is_guarded_global_read(conditional.consequent, conditional.test, true)) {
    return expression(conditional.alternate);
  }
  return expression(conditional.consequent) || expression(conditional.alternate);
}

bool Analysis::unary(const UnaryExpression& unary) {
  switch (unary.op) {
    case UnaryOperator::Plus:
      // `+1n` throws a TypeError while `-1n` and `~1n` are valid, so this check belongs to `+`
      // alone, ahead of the shared conversion test.
      if (type_of(unary.argument) == ValueType::BigInt) return true;
      [[fallthrough]];
    case UnaryOperator::Minus:
    case UnaryOperator::BitwiseNot:
      return !conversion_safe(unary.argument) || expression(unary.argument);
    case UnaryOperator::LogicalNot:
    case UnaryOperator::Void:
      return expression(unary.argument);
    case UnaryOperator::Typeof:
      // `typeof x` gives "undefined" for an undeclared name instead of throwing, so the read skips
      // the rule for unknown globals in expression().
      if (unary.argument.tag == ExpressionKind::Identifier) return false;
      return expression(unary.argument);
    case UnaryOperator::Delete:
      return true;
  }
  return true;
}

// A BigInt literal small enough that shifting or raising by it cannot exceed the engine's BigInt
// size (which throws a RangeError).
bool is_small_bigint_literal(Expression expression, bool allow_negative) {
  if (expression.tag != ExpressionKind::BigIntLiteral) return false;
  const BigIntLiteral& literal = node<BigIntLiteral>(expression);
  std::string_view digits = literal.value;
  // A negative shift count shifts the other way, but a negative exponent throws a RangeError, so
  // the caller decides. The sign is removed before the digits are counted.
  if (bigint_literal_is_negative(literal)) {
    if (!allow_negative) return false;
    digits.remove_prefix(1);
  }
  // `9999n` has four digits and passes; `10000n` has five and does not.
  return !digits.empty() && digits.size() <= 4;
}

// The conversions of `+` once its operands are known to be free of effects.
bool Analysis::add(const BinaryExpression& binary) {
  // An object that converts safely takes part in `+` as text, so it counts as String: `[1] + 2` is
  // "12". Unknown is left for operands whose conversion may run user code or throw.
  auto kind_of = [this](Expression operand) {
    ValueType type = type_of(operand);
    if (is_primitive(type)) return type;
    return conversion_safe(operand) ? ValueType::String : ValueType::Unknown;
  };
  const ValueType left = kind_of(binary.left);
  const ValueType right = kind_of(binary.right);
  if (left == ValueType::String || right == ValueType::String) {
    // With one string side, the other needs only a known conversion, and a BigInt is accepted:
    // `"a" + 1n` is "a1".
    return left == ValueType::Unknown || right == ValueType::Unknown;
  }
  auto number_like = [](ValueType type) {
    return type == ValueType::Undefined || type == ValueType::Null || type == ValueType::Number ||
           type == ValueType::Boolean;
  };
  // Without a string the two kinds must agree: `1 + null` and `1n + 2n` pass, while `1n + 1`
  // throws a TypeError.
  return !((number_like(left) && number_like(right)) ||
           (left == ValueType::BigInt && right == ValueType::BigInt));
}

// The conversions and throws of the other arithmetic operators once their operands are known to
// be free of effects.
bool Analysis::arithmetic(const BinaryExpression& binary) {
  // Two operands that convert to Numbers cannot make these operators throw. Past this line only a
  // pair of BigInts still has a chance; a mixed pair throws, and an unknown side might.
  if (numeric_safe(binary.left) && numeric_safe(binary.right)) return false;
  if (type_of(binary.left) != ValueType::BigInt || type_of(binary.right) != ValueType::BigInt) {
    return true;
  }
  Expression right = without_parentheses(binary.right);
  switch (binary.op) {
    case BinaryOperator::UnsignedShiftRight:
      // BigInts have no unsigned shift: `1n >>> 0n` throws a TypeError.
      return true;
    case BinaryOperator::Divide:
    case BinaryOperator::Remainder:
      // `1n / 0n` throws a RangeError, so the divisor must be a literal that is visibly not zero;
      // knowing that it is a BigInt is not enough.
      return right.tag != ExpressionKind::BigIntLiteral ||
             bigint_literal_is_zero(node<BigIntLiteral>(right));
    case BinaryOperator::Exponent:
      return !is_small_bigint_literal(right, false);
    case BinaryOperator::ShiftLeft:
    case BinaryOperator::ShiftRight:
      return !is_small_bigint_literal(right, true);
    default:
      return false;
  }
}

bool Analysis::binary(const BinaryExpression& binary) {
  switch (binary.op) {
    case BinaryOperator::In:
      // `in` throws when the right side is not an object, and it can call a proxy's `has` trap.
      return true;
    case BinaryOperator::Instanceof: {
      Expression right = binary.right;
      // Another right side might not be callable, which throws, or might define its own
      // `Symbol.hasInstance`, which is user code.
      if (right.tag != ExpressionKind::Identifier) return true;
      const IdentifierReference& constructor = node<IdentifierReference>(right);
      if (!is_known_global_constructor_name(constructor.name) || !is_global(constructor)) {
        return true;
      }
      // An unknown left value may be a proxy, whose `getPrototypeOf` trap runs during
      // `instanceof`.
      return type_of(binary.left) == ValueType::Unknown || expression(binary.left);
    }
    default:
      break;
  }
  // Every other operator has effects when an operand has them, whatever it converts; asked once
  // and first. Asking again below each operator, as this once did, made a chain of n operators
  // (`a + b + c + ...`) cost two walks of each left sub-chain at every level.
  if (expression(binary.left) || expression(binary.right)) return true;
  switch (binary.op) {
    case BinaryOperator::StrictEqual:
    case BinaryOperator::StrictNotEqual:
      // Strict equality converts nothing, so the operands' own effects, already asked above, are
      // all that counts.
      return false;
    case BinaryOperator::LooseEqual:
    case BinaryOperator::LooseNotEqual: {
      // `x == null` never converts x; two objects compare by identity; otherwise an object side
      // is converted to a primitive.
      const ValueType left = type_of(binary.left);
      const ValueType right = type_of(binary.right);
      return !(is_nullish(left) || is_nullish(right) ||
               (left == ValueType::Object && right == ValueType::Object) ||
               (conversion_safe(binary.left) && conversion_safe(binary.right)));
    }
    case BinaryOperator::Less:
    case BinaryOperator::LessOrEqual:
    case BinaryOperator::Greater:
    case BinaryOperator::GreaterOrEqual:
      // These operators accept a BigInt beside a Number, as in `1n < 2`, so conversion_safe is
      // enough and numeric_safe would be too strict.
      return !conversion_safe(binary.left) || !conversion_safe(binary.right);
    case BinaryOperator::Add:
      return add(binary);
    default:
      return arithmetic(binary);
  }
}

bool Analysis::regexp_construction(const ArenaVector<Argument>& list) {
  // The pattern and the flags must be known texts that the constructor accepts: anything else
  // may throw a SyntaxError.
  if (list.size() > 2) return true;
  for (const Argument& argument : list) {
    if (argument.is_spread_element()) return true;
  }
  std::optional<JsString> pattern;
  if (!list.empty()) {
    Expression pattern_expression = list[0].as_expression();
    // An undefined pattern means an empty one, as in `new RegExp(undefined)`, so it is left unset
    // instead of being read as the text "undefined".
    if (type_of(pattern_expression) != ValueType::Undefined) {
      pattern = evaluate_side_free_string(pattern_expression, context_);
      if (!pattern.has_value() || !conversion_safe(pattern_expression)) return true;
    }
  }
  std::optional<JsString> flags;
  if (list.size() == 2) {
    Expression flags_expression = list[1].as_expression();
    if (type_of(flags_expression) != ValueType::Undefined) {
      flags = evaluate_side_free_string(flags_expression, context_);
      if (!flags.has_value() || !conversion_safe(flags_expression)) return true;
    }
  }
  return !regexp_arguments_are_valid(
      pattern.has_value() ? pattern->view() : std::string_view(),
      flags.has_value() ? std::optional(flags->view()) : std::nullopt);
}

// Rules for a built-in called without `new`. The caller must already know that `name` refers to
// the global. Names that no rule covers, such as `eval`, fall to the final true.
bool Analysis::global_function_call(std::string_view name, const ArenaVector<Argument>& list) {
  if (name_in(name, {"isNaN", "isFinite"})) return arguments_used_as(list, ArgumentUse::ToNumber);
  if (name_in(name, {"parseFloat", "escape"})) {
    return arguments_used_as(list, ArgumentUse::ToPrimitive);
  }
  if (name == "parseInt") {
    // The text is converted to a string, the radix to a number.
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].is_spread_element()) return true;
      Expression value = list[i].as_expression();
      // `parseInt(1n)` is valid because the BigInt becomes the text "1", but `parseInt("1", 10n)`
      // throws a TypeError.
      if (!(i == 0 ? conversion_safe(value) : numeric_safe(value)) || expression(value))
        return true;
    }
    return false;
  }
  if (name_in(name, {"encodeURI", "encodeURIComponent", "decodeURI", "decodeURIComponent"})) {
    // These throw a URIError on malformed escapes and lone surrogates: free only for a text
    // known to code.
    if (list.empty()) return false;
    if (list[0].is_spread_element()) return true;
    Expression value = list[0].as_expression();
    if (!conversion_safe(value)) return true;
    std::optional<JsString> text = evaluate_side_free_string(value, context_);
    if (!text.has_value()) return true;
    const UriFunction function = name == "encodeURI"            ? UriFunction::EncodeUri
                                 : name == "encodeURIComponent" ? UriFunction::EncodeUriComponent
                                 : name == "decodeURI"          ? UriFunction::DecodeUri
                                                                : UriFunction::DecodeUriComponent;
    // The function is really applied to the text: `decodeURI("%")` fails and counts as an effect,
    // `decodeURI("%41")` passes.
    if (apply_uri_function(function, text->view()).outcome == UriResult::Outcome::Fails) {
      return true;
    }
    // The function ignores further arguments, so only their own evaluation counts.
    for (std::size_t i = 1; i < list.size(); ++i) {
      if (call_argument(list[i])) return true;
    }
    return false;
  }
  // None of these converts its arguments: `Date()` called without `new` ignores them, and
  // `Boolean` never calls `valueOf`.
  if (name_in(name, {"Date", "Object", "Boolean"})) return arguments(list);
  if (is_error_constructor_name(name)) {
    // A second argument is read for its `cause`.
    return list.size() > 1 || arguments_used_as(list, ArgumentUse::ToPrimitive);
  }
  // `Number(1n)` is valid and gives 1, unlike `+1n`, so ToPrimitive is demanded here and not
  // ToNumber. `Symbol` belongs only to this method: `new Symbol()` throws.
  if (name_in(name, {"Number", "String", "Symbol"})) {
    return arguments_used_as(list, ArgumentUse::ToPrimitive);
  }
  // regexp_construction judges the two texts; the second call adds the effects of evaluating the
  // arguments.
  if (name == "RegExp") return regexp_construction(list) || arguments(list);
  return true;
}

bool Analysis::global_constructor(std::string_view name, const ArenaVector<Argument>& list) {
  // Accepts a missing argument, refuses a spread or a second argument, and leaves a single one to
  // `accepts`.
  auto first_argument_is = [&](auto&& accepts) {
    if (list.empty()) return true;
    if (list.size() > 1 || list[0].is_spread_element()) return false;
    return static_cast<bool>(accepts(list[0].as_expression()));
  };
  if (name_in(name, {"Object", "Boolean"})) return arguments(list);
  // `new Date(1n)` throws a TypeError, although a plain call `Date(1n)` does not.
  if (name == "Date") return arguments_used_as(list, ArgumentUse::ToNumber);
  if (name_in(name, {"Number", "String"})) return arguments_used_as(list, ArgumentUse::ToPrimitive);
  if (is_error_constructor_name(name)) {
    return list.size() > 1 || arguments_used_as(list, ArgumentUse::ToPrimitive);
  }
  if (name == "RegExp") return regexp_construction(list) || arguments(list);
  if (name_in(name, {"WeakSet", "WeakMap"})) {
    // Their entries must be objects: only an empty start is known not to throw.
    if (!first_argument_is([&](Expression e) { return is_nullish(type_of(e)); })) return true;
    return arguments(list);
  }
  if (name == "Set") {
    // Iterating an array literal or a string runs no user code.
    if (!first_argument_is([&](Expression e) {
          const ValueType type = type_of(e);
          return is_nullish(type) || type == ValueType::String ||
                 without_parentheses(e).tag == ExpressionKind::ArrayExpression;
        })) {
      return true;
    }
    return arguments(list);
  }
  if (name == "Map") {
    // Every entry must be an object; array literals are read without user code.
    if (!first_argument_is([&](Expression e) {
          if (is_nullish(type_of(e))) return true;
          Expression inner = without_parentheses(e);
          if (inner.tag != ExpressionKind::ArrayExpression) return false;
          for (const ArrayExpressionElement& entry : node<ArrayExpression>(inner).elements) {
            // A hole, a spread or another value may yield an entry that is not an object: `new
            // Map([1])` throws a TypeError, while `new Map([["a", 1]])` passes.
            if (entry.is_elision() || entry.is_spread_element() ||
                without_parentheses(entry.as_expression()).tag != ExpressionKind::ArrayExpression) {
              return false;
            }
          }
          return true;
        })) {
      return true;
    }
    return arguments(list);
  }
  if (name == "ArrayBuffer") {
    // ToIndex throws for negative lengths, and a huge one fails to allocate.
    if (!first_argument_is([&](Expression e) {
          std::optional<double> length = evaluate_side_free_number(e, context_);
          if (!length.has_value() || !numeric_safe(e)) return false;
          // ToIndex turns NaN into 0 and drops the fraction: 1.5 becomes 1, and -0.5 becomes -0,
          // which passes `>= 0`, while -1 fails. The upper bound is 1048576 bytes.
          const double integer = std::isnan(*length) ? 0 : std::trunc(*length);
          return integer >= 0 && integer <= 1048576;
        })) {
      return true;
    }
    return arguments(list);
  }
  // Constructors without a rule count as effects; `Promise` is one of them, and it calls the
  // function it is given.
  return true;
}

bool Analysis::static_method_call(std::string_view object, std::string_view method,
                                  const ArenaVector<Argument>& list) {
  const ArgumentUse use = static_method_use(object, method);
  if (use != ArgumentUse::Special) return arguments_used_as(list, use);
  for (const Argument& argument : list) {
    // After a spread the position of each argument is unknown, and the rules below go by position.
    if (argument.is_spread_element()) return true;
  }
  auto argument = [&](std::size_t i) { return list[i].as_expression(); };
  // Only parseFloat and parseInt are Special for Number, and they are the same functions as the
  // globals.
  if (object == "Number") return global_function_call(method, list);
  if (object == "Array") {
    // A revoked proxy makes isArray throw: only values whose form is known.
    for (const Argument& item : list) {
      if (type_of(item.as_expression()) == ValueType::Unknown) return true;
    }
    return arguments(list);
  }
  if (object == "String") {
    // fromCodePoint throws a RangeError for anything but integers from 0 to 0x10FFFF.
    for (const Argument& item : list) {
      std::optional<double> code = evaluate_side_free_number(item.as_expression(), context_);
      if (!code.has_value() || !numeric_safe(item.as_expression())) return true;
      // Written as a negated range test so that NaN, which fails every comparison here, is refused
      // too. 65 passes; 65.5 fails the truncation test.
      if (!(*code >= 0 && *code <= 0x10FFFF && std::trunc(*code) == *code)) return true;
    }
    return arguments(list);
  }
  // The Object methods: ToObject throws for null and undefined, and a proxy's traps are user
  // code, so the inspected object must be a primitive or made by literal syntax.
  if (method == "create") {
    // A second argument would hold property descriptors, which are read and can throw, so only the
    // form with one argument is accepted.
    if (list.size() != 1) return true;
    const ValueType type = type_of(argument(0));
    if (type != ValueType::Object && type != ValueType::Null) return true;
    return arguments(list);
  }
  // Without an argument the inspected value is undefined: `Object.keys()` throws, while
  // `Object.isFrozen()` returns true.
  if (list.empty()) return !name_in(method, {"isExtensible", "isFrozen", "isSealed"});
  const ValueType type = type_of(argument(0));
  // These three answer at once for a value that is not an object, so null and undefined are
  // allowed: `Object.isSealed(null)` is true.
  const bool nullish_allowed = name_in(method, {"isExtensible", "isFrozen", "isSealed"});
  const bool inspectable = is_literal_object_form(argument(0)) ||
                           (is_primitive(type) && (nullish_allowed || !is_nullish(type)));
  if (!inspectable) return true;
  // The second argument becomes a property key, and an object there would have its `toString`
  // called.
  if (name_in(method, {"getOwnPropertyDescriptor", "hasOwn"}) && list.size() > 1 &&
      !conversion_safe(argument(1))) {
    return true;
  }
  return arguments(list);
}

bool Analysis::call(const CallExpression& call) {
  // The annotation vouches for the call, not for its arguments, which are judged as usual.
  if (settings_.annotations && call.pure) return arguments(call.arguments);
  Expression callee = call.callee;
  if (callee.tag == ExpressionKind::Identifier) {
    const IdentifierReference& identifier = node<IdentifierReference>(callee);
    // Asked before is_global, so that a function declared by the program can be listed too.
    if (is_manual_pure(identifier.name)) return arguments(call.arguments);
    if (!is_global(identifier)) return true;
    return global_function_call(identifier.name, call.arguments);
  }
  Expression object;
  std::string_view method;
  // `Math.abs(x)` and `Math["abs"](x)` reach the same rule. An optional access such as
  // `Math?.abs(x)` matches neither form and counts as an effect.
  if (callee.tag == ExpressionKind::StaticMemberExpression &&
      !node<StaticMemberExpression>(callee).optional) {
    object = node<StaticMemberExpression>(callee).object;
    method = node<StaticMemberExpression>(callee).property.name;
  } else if (callee.tag == ExpressionKind::ComputedMemberExpression &&
             !node<ComputedMemberExpression>(callee).optional &&
             node<ComputedMemberExpression>(callee).expression.tag ==
                 ExpressionKind::StringLiteral) {
    object = node<ComputedMemberExpression>(callee).object;
    method = node<StringLiteral>(node<ComputedMemberExpression>(callee).expression).value;
  } else {
    return true;
  }
  // The receiver must be the global itself: a local variable named `Math` may hold anything.
  IdentifierReference* receiver = global_identifier(object);
  if (receiver == nullptr) return true;
  return static_method_call(receiver->name, method, call.arguments);
}

// Takes the same steps as call(): the annotation, then the listed names, then the rules for
// globals. Without the annotation only a bare identifier is accepted as the callee.
bool Analysis::new_expression(const NewExpression& expression) {
  if (settings_.annotations && expression.pure) return arguments(expression.arguments);
  if (expression.callee.tag != ExpressionKind::Identifier) return true;
  const IdentifierReference& identifier = node<IdentifierReference>(expression.callee);
  if (is_manual_pure(identifier.name)) return arguments(expression.arguments);
  if (!is_global(identifier)) return true;
  return global_constructor(identifier.name, expression.arguments);
}

bool Analysis::super_class(Expression super_class) {
  // The heritage must be null or a constructor whose `prototype` is an object or null;
  // anything else throws a TypeError when the class is defined.
  Expression inner = without_parentheses(super_class);
  switch (inner.tag) {
    case ExpressionKind::NullLiteral:
      return false;
    case ExpressionKind::FunctionExpression: {
      const Function& function = node<Function>(inner);
      // Async functions and generators are not constructors, so extending one throws. Arrow
      // functions are not either, and reach the default.
      return function.async || function.generator;
    }
    case ExpressionKind::ClassExpression:
      // A class used as heritage is itself defined at this moment, so its own elements count.
      return class_has_side_effects(node<Class>(inner));
    case ExpressionKind::Identifier: {
      const IdentifierReference& identifier = node<IdentifierReference>(inner);
      return !is_known_global_constructor_name(identifier.name) || !is_global(identifier);
    }
    default:
      return true;
  }
}

// Judges what runs while the class is being defined: static blocks, static field values,
// decorators and computed keys. Method bodies and instance field values run later and are not
// looked at.
bool Analysis::class_element(const ClassElement& element) {
  switch (element.tag) {
    case ClassElementKind::StaticBlock:
      return statements(element.as_static_block()->body);
    case ClassElementKind::MethodDefinition: {
      const MethodDefinition& method = *element.as_method_definition();
      // A decorator is a function that is called when the class is defined.
      if (!method.decorators.empty()) return true;
      return method.computed && computed_key(method.key.as_expression(), method.is_static);
    }
    case ClassElementKind::PropertyDefinition: {
      const PropertyDefinition& property = *element.as_property_definition();
      if (!property.decorators.empty()) return true;
      if (property.computed && computed_key(property.key.as_expression(), property.is_static)) {
        return true;
      }
      // An instance field's value is evaluated for each new object, so only a static one counts
      // here. The computed key is evaluated once, at definition, and is therefore judged above in
      // both cases.
      return property.is_static && !property.value.is_absent() && expression(property.value);
    }
    case ClassElementKind::AccessorProperty: {
      const AccessorProperty& property = *element.as_accessor_property();
      if (!property.decorators.empty()) return true;
      if (property.computed && computed_key(property.key.as_expression(), property.is_static)) {
        return true;
      }
      return property.is_static && !property.value.is_absent() && expression(property.value);
    }
    case ClassElementKind::TSIndexSignature:
      return false;
  }
  return true;
}

bool Analysis::class_has_side_effects(const Class& klass) {
  if (!klass.decorators.empty()) return true;
  if (!klass.super_class.is_absent() && super_class(klass.super_class)) return true;
  for (const ClassElement& element : klass.body->body) {
    if (class_element(element)) return true;
  }
  return false;
}

bool Analysis::property_read(Expression object, std::string_view name) {
  if (expression(object)) return true;
  // Reading any property of null or undefined throws, whatever the settings say.
  if (is_nullish(type_of(object))) return true;
  if (!settings_.property_read_side_effects) return false;
  // Another property may be a getter, own or inherited. `length` is plain data on an array literal
  // or a string, so `"ab".length` is free, while `x.length` is free only if x is known to be a
  // string.
  if (name != "length") return true;
  return without_parentheses(object).tag != ExpressionKind::ArrayExpression &&
         type_of(object) != ValueType::String;
}

std::uint64_t array_literal_length(const ArrayExpression& array);

std::uint64_t spread_length(Expression argument) {
  if (argument.tag == ExpressionKind::ArrayExpression) {
    return array_literal_length(node<ArrayExpression>(argument));
  }
  if (argument.tag != ExpressionKind::StringLiteral) return 0;
  // Spreading a string gives its code points.
  std::uint64_t count = 0;
  for (char c : std::string_view(node<StringLiteral>(argument).value)) {
    // Continuation bytes are skipped: "é" takes two bytes and counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::uint64_t array_literal_length(const ArrayExpression& array) {
  std::uint64_t length = 0;
  for (const ArrayExpressionElement& element : array.elements) {
    // A hole counts as one because it takes up an index: `[, 1]` has length 2, and `[...[1, 2],
    // 3]` has length 3.
    length +=
        element.is_spread_element() ? spread_length(element.as_spread_element()->argument) : 1;
  }
  return length;
}

// Follows property_read, but for an index. Past the end of a literal the lookup goes on to the
// prototype, where a getter may sit, so only an index within the known length is free.
bool Analysis::index_read(Expression object, std::uint32_t index) {
  if (expression(object)) return true;
  if (is_nullish(type_of(object))) return true;
  if (!settings_.property_read_side_effects) return false;
  Expression inner = without_parentheses(object);
  if (inner.tag == ExpressionKind::StringLiteral) {
    // Strings are indexed by UTF-16 units, not bytes: index 1 of "é" is past the end although the
    // text has two bytes.
    return index >= utf16_length(node<StringLiteral>(inner).value);
  }
  if (inner.tag == ExpressionKind::ArrayExpression) {
    // A spread of anything but arrays and strings counts nothing, so the index is past what is
    // known and the read is not free.
    return index >= array_literal_length(node<ArrayExpression>(inner));
  }
  return true;
}

bool Analysis::computed_member(const ComputedMemberExpression& member) {
  Expression index = member.expression;
  switch (index.tag) {
    case ExpressionKind::NumericLiteral: {
      const double value = node<NumericLiteral>(index).value;
      // Only whole numbers from 0 to 4294967295 survive the cast below unchanged; 1.5 would be cut
      // to 1 and name another property.
      if (!(value >= 0 && value < 4294967296.0) || std::trunc(value) != value) return true;
      return index_read(member.object, static_cast<std::uint32_t>(value));
    }
    case ExpressionKind::BigIntLiteral: {
      const BigIntLiteral& literal = node<BigIntLiteral>(index);
      // `a[1n]` reads the same property as `a[1]`, so a BigInt that fits in 32 bits is treated as
      // an index.
      if (bigint_literal_is_negative(literal)) return true;
      std::optional<BigInt> value = parse_bigint_literal_text(literal.value);
      if (!value.has_value()) return true;
      std::optional<std::uint32_t> small = bigint_to_uint32(*value);
      if (!small.has_value()) return true;
      return index_read(member.object, *small);
    }
    case ExpressionKind::StringLiteral:
      // `a["length"]` is the same read as `a.length`, so both end in property_read.
      return property_read(member.object, node<StringLiteral>(index).value);
    case ExpressionKind::TemplateLiteral: {
      std::optional<ArenaStringView> text = single_quasi_cooked_text(node<TemplateLiteral>(index));
      if (!text.has_value()) return true;
      return property_read(member.object, *text);
    }
    default:
      return true;
  }
}

bool Analysis::static_member(const StaticMemberExpression& member) {
  return property_read(member.object, member.property.name);
}

bool Analysis::private_field(const PrivateFieldExpression& member) {
  // With property reads declared free, only the object's own effects remain.
  return expression(member.object) || settings_.property_read_side_effects;
}

bool Analysis::chain(const ChainExpression& chain) {
  // The elements are judged as they would be outside a chain, so the short circuit at `?.` does
  // not change the answer.
  const ChainElement& element = chain.expression;
  switch (element.tag) {
    case ChainElementKind::CallExpression:
      return call(*element.as_call_expression());
    case ChainElementKind::TSNonNullExpression:
      return expression(element.as_ts_non_null_expression()->expression);
    case ChainElementKind::ComputedMemberExpression:
      return computed_member(*element.as_computed_member_expression());
    case ChainElementKind::StaticMemberExpression:
      return static_member(*element.as_static_member_expression());
    case ChainElementKind::PrivateFieldExpression:
      return private_field(*element.as_private_field_expression());
  }
  return true;
}

bool Analysis::expression(Expression expression) {
  // Opened again on recursion. A refused scope answers true, so a question that is cut short keeps
  // the code.
  EvaluationContext::Scope scope(context_);
  if (!scope.allowed()) return true;
  expression = without_parentheses(expression);
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
    case ExpressionKind::NullLiteral:
    case ExpressionKind::NumericLiteral:
    case ExpressionKind::BigIntLiteral:
    case ExpressionKind::RegExpLiteral:
    case ExpressionKind::StringLiteral:
    case ExpressionKind::MetaProperty:
    case ExpressionKind::Super:
    case ExpressionKind::ThisExpression:
    // Creating a function runs none of its body.
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::FunctionExpression:
      return false;
    case ExpressionKind::TemplateLiteral:
      return template_expressions(node<TemplateLiteral>(expression).expressions);
    case ExpressionKind::Identifier: {
      const IdentifierReference& identifier = node<IdentifierReference>(expression);
      const std::string_view name = identifier.name;
      // These three globals are built into the language and read-only, so reading them cannot
      // throw, even where unknown globals count as effects.
      if (name == "undefined" || name == "NaN" || name == "Infinity") return false;
      // Reading an undeclared global throws a ReferenceError, which the settings may choose to
      // ignore. A name that resolves to a declaration is free here.
      return settings_.unknown_global_side_effects && is_global(identifier);
    }
    case ExpressionKind::ArrayExpression:
      for (const ArrayExpressionElement& element : node<ArrayExpression>(expression).elements) {
        if (array_element(element)) return true;
      }
      return false;
    case ExpressionKind::ObjectExpression:
      return object(node<ObjectExpression>(expression));
    case ExpressionKind::UnaryExpression:
      return unary(node<UnaryExpression>(expression));
    case ExpressionKind::BinaryExpression:
      return binary(node<BinaryExpression>(expression));
    case ExpressionKind::LogicalExpression:
      return logical(node<LogicalExpression>(expression));
    case ExpressionKind::ConditionalExpression:
      return conditional(node<ConditionalExpression>(expression));
    case ExpressionKind::SequenceExpression:
      for (Expression item : node<SequenceExpression>(expression).expressions) {
        // `this->` is needed because the parameter hides the method of the same name.
        if (this->expression(item)) return true;
      }
      return false;
    case ExpressionKind::CallExpression:
      return call(node<CallExpression>(expression));
    case ExpressionKind::NewExpression:
      return new_expression(node<NewExpression>(expression));
    case ExpressionKind::TaggedTemplateExpression: {
      const TaggedTemplateExpression& tagged = node<TaggedTemplateExpression>(expression);
      // A tagged template calls its tag, so only a listed name is accepted, and its substitutions
      // are still judged.
      if (tagged.tag.tag != ExpressionKind::Identifier ||
          !is_manual_pure(node<IdentifierReference>(tagged.tag).name)) {
        return true;
      }
      return template_expressions(tagged.quasi.expressions);
    }
    case ExpressionKind::ClassExpression:
      return class_has_side_effects(node<Class>(expression));
    case ExpressionKind::ChainExpression:
      return chain(node<ChainExpression>(expression));
    case ExpressionKind::ComputedMemberExpression:
      return computed_member(node<ComputedMemberExpression>(expression));
    case ExpressionKind::StaticMemberExpression:
      return static_member(node<StaticMemberExpression>(expression));
    case ExpressionKind::PrivateFieldExpression:
      return private_field(node<PrivateFieldExpression>(expression));
    default:
      // Forms without a case above, such as assignments and `await`, count as effects.
      return true;
  }
}

bool Analysis::binding_pattern(const BindingPattern& pattern) {
  switch (pattern.kind.tag) {
    case BindingPatternKind::Kind::BindingIdentifier:
      return false;
    case BindingPatternKind::Kind::ObjectPattern: {
      // Destructuring reads properties, which may call getters, and throws for null. With reads
      // declared free, computed keys, nested patterns and default values still count.
      if (settings_.property_read_side_effects) return true;
      for (const BindingProperty& property : pattern.kind.as_object_pattern()->properties) {
        if (property.computed && computed_key(property.key.as_expression(), false)) return true;
        if (binding_pattern(property.value)) return true;
      }
      return false;
    }
    case BindingPatternKind::Kind::ArrayPattern: {
      // Destructuring an array pattern iterates the value: free only when reads are declared
      // free, as for object patterns.
      if (settings_.property_read_side_effects) return true;
      for (const auto& element : pattern.kind.as_array_pattern()->elements) {
        // A hole in the pattern, as in `[, a]`, binds nothing and is skipped.
        if (!element.is_absent() && binding_pattern(element)) return true;
      }
      return false;
    }
    case BindingPatternKind::Kind::AssignmentPattern: {
      const AssignmentPattern& assignment = *pattern.kind.as_assignment_pattern();
      // The default runs only when the value is undefined. That is not known here, so its effects
      // count in either case.
      return binding_pattern(assignment.left) || expression(assignment.right);
    }
  }
  return true;
}

bool Analysis::statements(const ArenaVector<Statement>& list) {
  for (Statement item : list) {
    if (statement(item)) return true;
  }
  return false;
}

bool Analysis::variable_declaration(const VariableDeclaration& declaration) {
  switch (declaration.kind) {
    case VariableDeclarationKind::AwaitUsing:
      // `await using` waits when its scope ends, so not even a null value makes it free.
      return true;
    case VariableDeclarationKind::Using:
      for (const VariableDeclarator& declarator : declaration.declarations) {
        // Disposal calls the value's dispose method unless it is null or undefined.
        if (declarator.init.is_absent() || !is_nullish(type_of(declarator.init)) ||
            expression(declarator.init)) {
          return true;
        }
      }
      return false;
    default:
      for (const VariableDeclarator& declarator : declaration.declarations) {
        if (binding_pattern(declarator.id)) return true;
        // `let x;` has no initialiser and is settled by its pattern alone.
        if (!declarator.init.is_absent() && expression(declarator.init)) return true;
      }
      return false;
  }
}

bool Analysis::statement(Statement statement) {
  EvaluationContext::Scope scope(context_);
  if (!scope.allowed()) return true;
  switch (statement.tag) {
    case StatementKind::BlockStatement:
      return statements(statement.as_block_statement()->body);
    // Jumps only choose which of the judged code runs next, and a function declaration runs none
    // of its body.
    case StatementKind::BreakStatement:
    case StatementKind::ContinueStatement:
    case StatementKind::EmptyStatement:
    case StatementKind::FunctionDeclaration:
      return false;
    case StatementKind::ExpressionStatement:
      return expression(statement.as_expression_statement()->expression);
    case StatementKind::IfStatement: {
      const IfStatement& branch = *statement.as_if_statement();
      // The value of the test is not used: both branches must be free, even under `if (false)`.
      if (expression(branch.test) || this->statement(branch.consequent)) return true;
      return !branch.alternate.is_absent() && this->statement(branch.alternate);
    }
    case StatementKind::WhileStatement: {
      const WhileStatement& loop = *statement.as_while_statement();
      // The body is judged once, since later rounds run the same code.
      return expression(loop.test) || this->statement(loop.body);
    }
    case StatementKind::DoWhileStatement: {
      const DoWhileStatement& loop = *statement.as_do_while_statement();
      return expression(loop.test) || this->statement(loop.body);
    }
    case StatementKind::LabeledStatement:
      return this->statement(statement.as_labeled_statement()->body);
    case StatementKind::ReturnStatement: {
      const ReturnStatement& exit = *statement.as_return_statement();
      return !exit.argument.is_absent() && expression(exit.argument);
    }
    case StatementKind::SwitchStatement: {
      const SwitchStatement& choice = *statement.as_switch_statement();
      if (expression(choice.discriminant)) return true;
      for (const SwitchCase& item : choice.cases) {
        // Cases are compared by strict equality, which converts nothing, so only the tests' own
        // effects count. An absent test is the `default` case.
        if (!item.test.is_absent() && expression(item.test)) return true;
        if (statements(item.consequent)) return true;
      }
      return false;
    }
    case StatementKind::TryStatement: {
      const TryStatement& attempt = *statement.as_try_statement();
      if (statements(attempt.block->body)) return true;
      // Reached only when the block is free of effects; the handler and the finalizer must be free
      // as well for the whole statement to be.
      if (attempt.handler) {
        const CatchClause& handler = *attempt.handler;
        if (!handler.param.is_absent() && binding_pattern(handler.param.pattern)) return true;
        if (statements(handler.body->body)) return true;
      }
      return attempt.finalizer && statements(attempt.finalizer->body);
    }
    case StatementKind::VariableDeclaration:
      return variable_declaration(*statement.as_variable_declaration());
    case StatementKind::ClassDeclaration:
      return class_has_side_effects(*statement.as_class_declaration());
    default:
      // Loops with heads, throw, with, debugger, module declarations and TypeScript
      // declarations.
      return true;
  }
}

}  // namespace

// True when converting the value to a primitive runs no user code and does not throw, so true is
// the favourable answer, unlike in the two functions below. It says nothing about evaluating the
// expression, which callers ask separately.
bool is_conversion_safe_operand(Expression expression, EvaluationContext& context) {
  // Array literals nest without bound: their elements go on an explicit stack, which only an
  // array operand needs (the folds ask this of nearly every operand).
  Vec<Expression> pending;
  // For `[1, [2, x]]` the stack first holds `1` and `[2, x]`. The inner array is taken next and
  // pushes `2` and `x`; if the type of `x` is unknown, the loop ends with false before `1` is
  // looked at.
  for (Expression next = expression;;) {
    const Expression current = without_parentheses(next);
    if (!is_primitive(expression_value_type(current, context))) {
      switch (current.tag) {
        case ExpressionKind::RegExpLiteral:
          break;
        case ExpressionKind::ObjectExpression:
          // An object literal may bring its own `toString` or `valueOf`, which the conversion
          // would call.
          if (elements_to_primitive_may_have_side_effects(node<ObjectExpression>(current))) {
            return false;
          }
          break;
        case ExpressionKind::ArrayExpression:
          // Joining converts every element that is not undefined or null; the elements are
          // taken last first, as the stack always took them.
          for (const ArrayExpressionElement& element : node<ArrayExpression>(current).elements) {
            if (element.is_elision()) continue;
            // A spread yields elements that are not known here, so their conversions cannot be
            // judged.
            if (element.is_spread_element()) return false;
            pending.push_back(element.as_expression());
          }
          break;
        default:
          return false;
      }
    }
    // Only an operand that has passed gets here, so an empty stack means that the whole value
    // converts safely.
    if (pending.empty()) return true;
    next = pending.back();
    pending.pop_back();
  }
}

bool expression_has_side_effects(Expression expression, const SideEffectSettings& settings,
                                 EvaluationContext& context) {
  // Covers the whole question with one allowance of steps; the scopes that Analysis opens while it
  // recurses lie within it.
  EvaluationContext::Scope question(context, EvaluationContext::kSideEffectSteps);
  if (!question.allowed()) return true;
  return Analysis(settings, context).expression(expression);
}

bool statement_has_side_effects(Statement statement, const SideEffectSettings& settings,
                                EvaluationContext& context) {
  EvaluationContext::Scope question(context, EvaluationContext::kSideEffectSteps);
  if (!question.allowed()) return true;
  // Analysis keeps no results of its own, so a new one for each question costs only two
  // references.
  return Analysis(settings, context).statement(statement);
}

}  // namespace velk
