// Calls and `new` expressions: spreads of array literals, `Object(f)(...)`, the global
// constructors with literal results, `new` that a call does as well, `Array` and `Object`.

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "ecmascript/constant_evaluation.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/fold_constants.h"
#include "minifier/peephole/folds.h"
#include "minifier/peephole/minimize_if_statement.h"
#include "traverse/slots.h"

namespace velk {

namespace {

// Rewrites calls and `new` expressions in place into shorter forms that do the same. The argument
// rewrites open spreads of array literals and unwrap `Object(f)`; the substitutions turn a call or
// `new` of a known global into a literal, an operator or a plain call. The substitutions for calls
// and for `new` try their own names first and then share one path for `Array` and `Object`. They
// do nothing with a lone spread, so they gain from the argument rewrites having opened it.
// Whenever a new node goes into a slot, `state.changed` is set.
Expression argument_expression(Argument argument) {
  // The cast needs the expression kinds to have the same numbers in both enums. A spread is no
  // expression, so callers rule it out before they come here.
  return Expression(static_cast<ExpressionKind>(argument.tag), argument.ptr);
}

bool is_global_named(Expression e, std::string_view name, const PeepholeState& state) {
  return is_global_identifier_named(e, name, state);
}

// A spread of an array literal without holes: a hole would read the prototype chain. One that a
// suppression comment covers stays, with its elements on the line after the comment.
const ArrayExpression* inlinable_spread(Argument argument, const PeepholeState& state) {
  if (argument.tag != ArgumentKind::SpreadElement) return nullptr;
  if (state.is_suppressed_at(argument.span().start)) return nullptr;
  const Expression spread = argument.as_spread_element()->argument;
  if (spread.tag != ExpressionKind::ArrayExpression) return nullptr;
  const ArrayExpression* array = spread.as_array_expression();
  for (const ArrayExpressionElement& element : array->elements) {
    if (element.is_elision()) return nullptr;
  }
  return array;
}

// `f(...[a, b])` is `f(a, b)`. Out of line: the test in `inline_array_spreads` runs at every
// call and `new`, and few have a spread at all.
[[gnu::noinline]] void inline_spread_arrays(ArenaVector<Argument>& arguments,
                                            PeepholeState& state) {
  // A first pass sizes the result: `f(...[a, b], c)` counts 2 + 1 = 3, and `...[]` counts 0.
  std::uint64_t length = 0;
  bool any = false;
  for (Argument argument : arguments) {
    const ArrayExpression* array = inlinable_spread(argument, state);
    any = any || array != nullptr;
    length += array != nullptr ? array->elements.size() : 1;
  }
  // With nothing to open, the arguments stay as they are, nothing is allocated and no change is
  // reported.
  if (!any) return;
  Allocator& arena = *state.allocator;
  ArenaVector<Argument> result = ArenaVector<Argument>::with_capacity(length, arena);
  for (Argument& argument : arguments) {
    const ArrayExpression* array = inlinable_spread(argument, state);
    // Plain arguments and spreads that cannot be opened keep their place: `f(...x, ...[1])`
    // becomes `f(...x, 1)`.
    if (array == nullptr) {
      result.push(argument);
      continue;
    }
    for (const ArrayExpressionElement& element : array->elements) {
      // An element may itself be a spread and then becomes a spread argument. One level opens per
      // run: `f(...[...[a]])` becomes `f(...[a])`. Holes, which have no argument kind, were
      // refused by `inlinable_spread`.
      result.push(Argument(static_cast<ArgumentKind>(element.tag), element.ptr));
    }
  }
  arguments = result;
  state.changed = true;
}

void inline_array_spreads(ArenaVector<Argument>& arguments, PeepholeState& state) {
  for (Argument argument : arguments) {
    if (argument.tag == ArgumentKind::SpreadElement) {
      inline_spread_arrays(arguments, state);
      return;
    }
  }
}

// `f(...[])` is `f()`. Run after the inlining, this meets only an empty spread that a suppression
// comment kept there.
void drop_empty_spread(ArenaVector<Argument>& arguments) {
  if (arguments.size() != 1 || arguments[0].tag != ArgumentKind::SpreadElement) return;
  const Expression spread = arguments[0].as_spread_element()->argument;
  if (spread.tag == ExpressionKind::ArrayExpression &&
      spread.as_array_expression()->elements.empty()) {
    arguments.clear();
  }
}

bool single_plain_argument(const ArenaVector<Argument>& arguments) {
  return arguments.size() == 1 && arguments[0].tag != ArgumentKind::SpreadElement;
}

// The callee of `Array(...)`, `Object(...)` and their `window.` forms, or none. Asked of every
// call and `new`: the name decides before any binding is looked up.
std::optional<std::string_view> array_or_object_callee(Expression callee,
                                                       const PeepholeState& state) {
  std::string_view name;
  // The identifier that must be the unbound global: the callee itself, or `window`.
  Expression global = callee;
  bool through_window = false;
  if (callee.tag == ExpressionKind::Identifier) {
    name = callee.as_identifier()->name;
  } else if (callee.tag == ExpressionKind::StaticMemberExpression) {
    const StaticMemberExpression& member = *callee.as_static_member_expression();
    // `window?.Array` has a value even when `window` is nullish, so it is not taken for the
    // constructor.
    if (member.optional) return std::nullopt;
    name = member.property.name;
    global = member.object;
    through_window = true;
  } else {
    return std::nullopt;
  }
  // The result views a string literal rather than the name in the tree, so it does not depend on
  // the node that the caller replaces.
  const std::string_view known = name == "Array"    ? std::string_view("Array")
                                 : name == "Object" ? std::string_view("Object")
                                                    : std::string_view();
  if (known.empty()) return std::nullopt;
  // Only the real global object has the real constructors.
  if (!is_global_named(global, through_window ? std::string_view("window") : known, state)) {
    return std::nullopt;
  }
  return known;
}

// `Array(3)` is `[,,,]`: three holes give length 3 without creating elements, as the constructor
// does. A count of 0 gives `[]`.
Expression array_of_holes(Allocator& arena, Span span, std::uint32_t count) {
  ArrayExpression* array = arena.make<ArrayExpression>();
  array->span = span;
  array->elements = ArenaVector<ArrayExpressionElement>::with_capacity(count, arena);
  for (std::uint32_t i = 0; i < count; ++i)
    array->elements.push(ArrayExpressionElement::make_elision(span));
  return Expression(array);
}

// The callee node now hangs from both the old and the new expression, so the caller must overwrite
// the slot that held the `new`. The `pure` mark is carried over, or the call would no longer count
// as droppable where the `new` did.
Expression call_from_new(Allocator& arena, const NewExpression& expression) {
  CallExpression* call = arena.make<CallExpression>();
  call->span = expression.span;
  call->callee = expression.callee;
  call->arguments = expression.arguments;
  call->pure = expression.pure;
  return Expression(call);
}

void substitute_array_or_object_call(Expression* slot, PeepholeState& state) {
  const bool is_new = slot->tag == ExpressionKind::NewExpression;
  // Both references point into the call or `new` node, not into the slot, so they still hold while
  // the slot is being assigned.
  Expression& callee =
      is_new ? slot->as_new_expression()->callee : slot->as_call_expression()->callee;
  ArenaVector<Argument>& arguments =
      is_new ? slot->as_new_expression()->arguments : slot->as_call_expression()->arguments;
  const Span span = slot->span();
  if (!is_new && slot->as_call_expression()->optional) return;
  std::optional<std::string_view> name = array_or_object_callee(callee, state);
  if (!name) return;
  Allocator& arena = *state.allocator;
  if (*name == "Object") {
    // `Object(x)` returns `x` itself or a wrapper around it, so only the form without arguments is
    // an empty object literal.
    if (!arguments.empty()) return;
    ObjectExpression* object = arena.make<ObjectExpression>();
    object->span = span;
    object->properties = ArenaVector<ObjectPropertyKind>(arena);
    *slot = Expression(object);
    state.changed = true;
    return;
  }
  // Only a lone argument can be a length. Otherwise the arguments are the elements: `Array()` is
  // `[]` and `Array(1, 2)` is `[1, 2]`.
  if (arguments.size() != 1) {
    *slot = make_array_from_arguments(arena, span, arguments);
    state.changed = true;
    return;
  }
  // A lone number is a length, and a lone value of another type is the single element:
  // `Array("3")` is `["3"]`. The cases below fold only where the kind of the argument settles
  // which it is.
  const Argument only = arguments[0];
  switch (only.tag) {
    case ArgumentKind::SpreadElement:
      // The spread may yield one number, which would be a length, or several elements.
      return;
    case ArgumentKind::BooleanLiteral:
    case ArgumentKind::NullLiteral:
    case ArgumentKind::BigIntLiteral:
    case ArgumentKind::RegExpLiteral:
    case ArgumentKind::StringLiteral:
    case ArgumentKind::ArrayExpression:
      *slot = make_array_from_arguments(arena, span, arguments);
      state.changed = true;
      return;
    case ArgumentKind::NumericLiteral: {
      const double n = argument_expression(only).as_numeric_literal()->value;
      // `n` holes print as `n + 2` characters and `Array(n)` as 8, so 6 is the last count that is
      // no longer: `[,,,,,,]`. Fractions and negative numbers stay because the constructor throws
      // a RangeError for them; NaN fails the first test.
      if (n == std::trunc(n) && n >= 0 && n <= 6) {
        *slot = array_of_holes(arena, span, static_cast<std::uint32_t>(n));
        state.changed = true;
        return;
      }
      break;
    }
    default:
      break;
  }
  // Only `Array` with one argument gets here, and it does the same with and without `new`: `new
  // Array(n)` becomes `Array(n)`. The `window.` form keeps its `new`.
  if (is_new && callee.tag == ExpressionKind::Identifier) {
    *slot = call_from_new(arena, *slot->as_new_expression());
    state.changed = true;
  }
}

bool is_error_constructor_name(std::string_view name) {
  for (std::string_view error :
       {"URIError", "EvalError", "TypeError", "RangeError", "SyntaxError", "ReferenceError"}) {
    if (name == error) return true;
  }
  return false;
}

bool is_typed_array_name(std::string_view name) {
  for (std::string_view typed :
       {"Int8Array", "Uint8Array", "Int16Array", "Int32Array", "Uint16Array", "Uint32Array",
        "Float32Array", "Float64Array", "BigInt64Array", "BigUint64Array", "Uint8ClampedArray"}) {
    if (name == typed) return true;
  }
  return false;
}

// Arguments whose handling by `concat` runs no user code: primitives, and for an array receiver
// also array literals (fresh arrays).
bool concat_reads_silently(const ArenaVector<Argument>& arguments, bool array_receiver,
                           PeepholeState& state) {
  for (const Argument& argument : arguments) {
    if (argument.is_spread_element()) return false;
    // An array receiver copies the elements of an array argument without converting them. A string
    // receiver would turn the array into a string, which can call a `toString` of its elements.
    if (array_receiver && argument.tag == ArgumentKind::ArrayExpression) continue;
    const ValueType type = expression_value_type(argument.as_expression(), state);
    // An unknown type may turn out to be an object, whose conversion or spreading can run code, so
    // it counts as one.
    if (type == ValueType::Object || type == ValueType::Unknown) return false;
  }
  return true;
}

// An argument that nothing can change and whose evaluation does nothing: a literal, or an array
// literal of such.
bool is_inert_argument(Expression expression) {
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
    case ExpressionKind::NullLiteral:
    case ExpressionKind::NumericLiteral:
    case ExpressionKind::BigIntLiteral:
    case ExpressionKind::StringLiteral:
      return true;
    case ExpressionKind::ArrayExpression:
      for (const ArrayExpressionElement& element : expression.as_array_expression()->elements) {
        if (element.is_elision()) continue;
        if (!element.is_expression()) return false;
        // Nesting stops at one level, which also bounds the recursion: `[1, 2]` is inert, `[1,
        // [2]]` is not.
        if (element.as_expression().tag == ExpressionKind::ArrayExpression) return false;
        if (!is_inert_argument(element.as_expression())) return false;
      }
      return true;
    // An identifier ends here too: code that runs earlier may assign to it.
    default:
      return false;
  }
}

bool arguments_are_inert(const ArenaVector<Argument>& arguments) {
  for (const Argument& argument : arguments) {
    if (argument.is_spread_element() || !is_inert_argument(argument.as_expression())) return false;
  }
  return true;
}

// The `concat` call whose object is the next call of a chain, or none.
CallExpression* concat_call(Expression expression) {
  // Only the plain `x.concat(...)` form counts. `x?.concat()`, `x.concat?.()` and `x["concat"]()`
  // all end the chain.
  if (expression.tag != ExpressionKind::CallExpression) return nullptr;
  CallExpression* call = expression.as_call_expression();
  if (call->optional || call->callee.tag != ExpressionKind::StaticMemberExpression) return nullptr;
  const StaticMemberExpression& member = *call->callee.as_static_member_expression();
  if (member.optional || member.property.name != "concat") return nullptr;
  return call;
}

}  // namespace

void rewrite_call_arguments(CallExpression& call, PeepholeState& state) {
  inline_array_spreads(call.arguments, state);
  if (call.callee.tag == ExpressionKind::CallExpression) {
    CallExpression& inner = *call.callee.as_call_expression();
    // `Object(f)(x)` becomes `(0, f)(x)`. `Object` gives a function back unchanged, and the
    // sequence keeps the call free of a receiver: for `Object(a.b)(x)`, a bare `a.b(x)` would pass
    // `a` as `this`.
    if (!inner.optional && single_plain_argument(inner.arguments) &&
        is_global_named(inner.callee, "Object", state)) {
      Allocator& arena = *state.allocator;
      const Expression f = argument_expression(inner.arguments[0]);
      // `f` moves into the new callee, and the placeholder keeps it from hanging in two places of
      // the tree.
      inner.arguments[0] = argument_from_expression(placeholder_expression(arena));
      call.callee = make_sequence(arena, inner.span, make_numeric_literal(arena, inner.span, 0), f);
      state.changed = true;
    }
  }
  drop_empty_spread(call.arguments);
}

void rewrite_new_arguments(NewExpression& expression, PeepholeState& state) {
  inline_array_spreads(expression.arguments, state);
  drop_empty_spread(expression.arguments);
}

void merge_concat_chain(Expression* slot, PeepholeState& state) {
  // The outer call merges the whole chain.
  const AncestryEntry& parent = state.ancestry.parent();
  if (parent.tag == AncestorTag::StaticMemberExpressionObject &&
      static_cast<const StaticMemberExpression*>(parent.parent)->property.name == "concat") {
    return;
  }
  // Counts the calls below the outermost one: `[1].concat(2).concat(3)` gives 1, and a single call
  // gives 0, with nothing to merge. The chain must end in a string or array literal, since on
  // another receiver `concat` could be any method.
  std::size_t length = 0;
  for (Expression current = *slot;; ++length) {
    const CallExpression* call = concat_call(current);
    if (call == nullptr) return;
    current = call->callee.as_static_member_expression()->object;
    if (current.tag == ExpressionKind::StringLiteral ||
        current.tag == ExpressionKind::ArrayExpression) {
      break;
    }
  }
  if (length == 0) return;
  Vec<CallExpression*> calls;  // outermost first
  calls.reserve(length + 1);
  // The second walk repeats the first over `length + 1` calls, so `concat_call` cannot return null
  // here.
  for (Expression current = *slot; calls.size() <= length;) {
    calls.push_back(concat_call(current));
    current = calls.back()->callee.as_static_member_expression()->object;
  }
  const bool array_receiver = calls.back()->callee.as_static_member_expression()->object.tag ==
                              ExpressionKind::ArrayExpression;
  // Each call reads its arguments (their elements, or their conversion to a string) before the
  // next call's arguments are evaluated; merged, the reads come after. That is the same only
  // when the reads run no code or the later arguments do nothing and cannot change.
  bool later_inert = true;
  std::uint64_t count = calls[0]->arguments.size();
  // `calls[i]` reads its arguments before those of `calls[0]` to `calls[i - 1]` are evaluated, so
  // `later_inert` gathers all of these. `[].concat(x).concat(1)` merges even with `x` unknown,
  // because `1` is inert; `[].concat(x).concat(f())` does not, because reading `x` could affect
  // what `f` does. The outermost call needs no test of its own reads: nothing is evaluated after
  // them.
  for (std::size_t i = 1; i < calls.size(); ++i) {
    later_inert = later_inert && arguments_are_inert(calls[i - 1]->arguments);
    if (!later_inert && !concat_reads_silently(calls[i]->arguments, array_receiver, state)) return;
    count += calls[i]->arguments.size();
  }
  Allocator& arena = *state.allocator;
  CallExpression* merged = arena.make<CallExpression>();
  merged->span = calls[0]->span;
  // The innermost callee holds the literal receiver, so the merged call starts from it:
  // `"a".concat(1).concat(2)` becomes `"a".concat(1, 2)`.
  merged->callee = calls.back()->callee;
  merged->arguments = ArenaVector<Argument>::with_capacity(count, arena);
  // `calls` is outermost first, so walking it backwards appends the arguments in source order,
  // which is their order of evaluation. The old lists are emptied as they go, leaving each
  // argument with one owner.
  for (std::size_t i = calls.size(); i-- > 0;) {
    merged->arguments.append(calls[i]->arguments);
    calls[i]->arguments.clear();
  }
  calls.back()->callee = placeholder_expression(arena);
  *slot = Expression(merged);
  state.changed = true;
}

void fold_known_call(Expression* slot, PeepholeState& state) {
  const CallExpression& call = *slot->as_call_expression();
  if (call.optional) return;
  // The evaluator answers only for plain values of unshadowed built-ins and arguments without
  // side effects, and never with a string holding half of a surrogate pair.
  OptionalValue value = evaluate_known_call(call.callee, call.arguments, state);
  // Without an answer the call stays as it is and no change is reported.
  if (!value) return;
  *slot = constant_to_expression(state, call.span, std::move(*value));
  state.changed = true;
}

void substitute_call_expression(Expression* slot, PeepholeState& state) {
  CallExpression& call = *slot->as_call_expression();
  // With more arguments, a fold of `String(a, b)` would lose the evaluation of `b`; a spread may
  // stand for any number of them. Such calls go straight to the `Array` and `Object` step at the
  // end.
  if (!call.optional && call.arguments.size() <= 1 &&
      (call.arguments.empty() || single_plain_argument(call.arguments))) {
    Allocator& arena = *state.allocator;
    // The callee's name decides before the tables are asked: most calls are of none of these.
    const std::string_view name = call.callee.tag == ExpressionKind::Identifier
                                      ? std::string_view(call.callee.as_identifier()->name)
                                      : std::string_view();
    auto is_global = [&](std::string_view wanted) {
      // The name test must come first: for a callee that is no identifier the name is empty and
      // matches nothing, so `as_identifier` is reached only for identifiers.
      return name == wanted && state.is_global_reference(*call.callee.as_identifier());
    };
    // `Number(...)` is folded with the literal folds, before this.
    if (is_global("String")) {
      if (call.arguments.empty()) {
        *slot = make_string_literal(arena, call.span, "");
        state.changed = true;
        return;
      }
      const Expression x = argument_expression(call.arguments[0]);
      // The literal replaces `x` altogether, so `x` must have nothing to do besides giving its
      // value: `String(1)` becomes `"1"`. Otherwise the call stays, as the last step ignores this
      // name.
      if (!state.expression_has_side_effects(x)) {
        if (std::optional<JsString> text = evaluate_to_string(x, state)) {
          *slot =
              constant_to_expression(state, call.span, EvaluatedValue::string(std::move(*text)));
          state.changed = true;
          return;
        }
      }
    } else if (is_global("Boolean")) {
      if (call.arguments.empty()) {
        *slot = make_boolean_literal(arena, call.span, false);
        state.changed = true;
        return;
      }
      Expression x = argument_expression(call.arguments[0]);
      // `x` is detached before it is rewritten through the local variable. It is still evaluated
      // in the result, so side effects do not matter here, unlike for `String`.
      call.arguments[0] = argument_from_expression(placeholder_expression(arena));
      // Only the truth of `x` counts from here on, so it may shrink to another value that is as
      // true or false. Negating `!x` then gives the boolean itself: `Boolean(x)` becomes `!!x` or
      // something simpler.
      minimize_boolean_context_expression(&x, state);
      *slot = negate_expression(
          call.span, make_unary_expression(arena, call.span, UnaryOperator::LogicalNot, x), state);
      state.changed = true;
      return;
    } else if (is_global("BigInt") && call.arguments.size() == 1 &&
               call.arguments[0].tag == ArgumentKind::BigIntLiteral) {
      *slot = argument_expression(call.arguments[0]);
      call.arguments[0] = argument_from_expression(placeholder_expression(arena));
      state.changed = true;
      return;
    }
  }
  substitute_array_or_object_call(slot, state);
}

void substitute_new_expression(Expression* slot, PeepholeState& state) {
  NewExpression& expression = *slot->as_new_expression();
  if (expression.callee.tag == ExpressionKind::Identifier &&
      state.is_global_reference(*expression.callee.as_identifier())) {
    const std::string_view name = expression.callee.as_identifier()->name;
    // Length 0 is the default, so `new Uint8Array(0)` is `new Uint8Array()`. The `new` has to
    // stay: typed array constructors throw when called without it.
    if (is_typed_array_name(name) && expression.arguments.size() == 1 &&
        expression.arguments[0].tag == ArgumentKind::NumericLiteral &&
        argument_expression(expression.arguments[0]).as_numeric_literal()->value == 0) {
      expression.arguments.clear();
    }
    // The language defines these constructors to do the same when called as functions, so `new
    // Error(x)` becomes `Error(x)`.
    bool as_call = name == "Error" || name == "Function" || name == "AggregateError" ||
                   is_error_constructor_name(name);
    if (name == "RegExp") {
      if (expression.arguments.empty()) {
        as_call = true;
      } else if (expression.arguments[0].tag != ArgumentKind::SpreadElement) {
        // `RegExp(r)` may return the regular expression `r` itself where `new RegExp(r)` makes a
        // copy. Only a first argument known to be primitive, such as a string pattern, rules that
        // out; a leading spread leaves the pattern unknown and keeps the `new`.
        const ValueType type =
            expression_value_type(argument_expression(expression.arguments[0]), state);
        as_call = is_primitive(type);
      }
    }
    if (as_call) {
      *slot = call_from_new(*state.allocator, expression);
      state.changed = true;
      return;
    }
  }
  // Takes `new Array` and `new Object`, also through `window`, and leaves other constructors
  // alone.
  substitute_array_or_object_call(slot, state);
}

}  // namespace velk
