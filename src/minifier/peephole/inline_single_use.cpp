// A variable that is read exactly once, right in the next thing evaluated, gives way to its
// initializer there: inside a function `var a = f(); g(a);` is `g(f());` and
// `var a = 1, b = a + 1;` is `var b = 1 + 1;`.
//
// The initializer moves later in evaluation order, past everything evaluated before the read. The
// search walks the expression in evaluation order and lets the initializer pass a piece of code
// only when neither can observe the other: both free of side effects, or one of them a literal
// value. Code that may not run at all (the right side of `&&`, a branch, what follows `?.`) may
// only take an initializer without side effects.

#include <cstdint>
#include <span>
#include <string_view>

#include "ast/ast_impl.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "minifier/peephole/typescript_commas.h"
#include "traverse/slots.h"

namespace velk {

namespace {

enum class Search : std::uint8_t { Found, Stop, Continue };

// Where no binding of this scope may be inlined: a script's top level, whose names are the global
// object's properties; code a direct `eval` may read names from; a `with` body, where any name
// may be a property of its object.
bool inlining_is_off_here(const PeepholeState& state) {
  const ScopeId scope = state.scoping.current_scope_id;
  if (scope == ScopeId::from_index(0) && !state.source_type.is_module()) return true;
  return state.scope_has_direct_eval(scope) || state.in_with_body();
}

// Whether the binding of the declarator may disappear with its single read replaced.
bool binding_may_be_inlined(const BindingIdentifier& binding, PeepholeState& state) {
  const SymbolId symbol = binding.symbol_id;
  if (symbol.is_none()) return false;
  const Scoping& tables = state.scoping.scoping;
  // Only plain variables; a name that also declares a function, a class or a TypeScript entity
  // is more than its declarator. Pinned names are reached through `with` objects.
  if ((tables.symbol_flags[symbol] & ~(SYMBOL_VAR | SYMBOL_BLOCK_SCOPED | SYMBOL_CONST)) != 0) {
    return false;
  }
  const ScopeId scope = tables.symbol_scope_ids[symbol];
  // A script's root binding is global, wherever in the root the declaration stands (`{ var a }`).
  if (scope == ScopeId::from_index(0) && !state.source_type.is_module()) return false;
  // The propagated flag covers an `eval` anywhere in the binding's scope.
  if (state.scope_has_direct_eval(scope)) return false;
  // In sloppy code a `var` may redeclare a parameter, which `arguments` aliases: the assignment
  // must stay even when nothing reads the name.
  if ((tables.scope_flags[scope] & SCOPE_STRICT_MODE) == 0 &&
      tables.redeclarations(symbol) != nullptr) {
    return false;
  }
  const ConstantBinding* facts = find_constant_binding(state.symbol_constants, symbol);
  if (facts == nullptr || facts->exported || facts->read_references > 1 ||
      facts->write_references != 0) {
    return false;
  }
  // A reference that neither reads nor writes (a type query) still names the binding.
  return tables.resolved_references(symbol).size() <= 1;
}

// An anonymous function or class takes its name from the binding; kept names must stay.
bool initializer_names_itself_after_binding(Expression init, const CompressSettings& settings) {
  init = without_wrappers(init);
  if (init.is_class_expression()) {
    return settings.keep_class_names && init.as_class_expression()->id.is_absent();
  }
  if (init.is_function_expression()) {
    return settings.keep_function_names && init.as_function_expression()->id.is_absent();
  }
  return init.is_arrow_function_expression() && settings.keep_function_names;
}

// Finds the one read of a binding in an expression, in evaluation order, and puts the
// replacement there (its old slot keeps a placeholder).
class SingleUseSearch {
 public:
  SingleUseSearch(const BindingIdentifier& binding, Expression& replacement, PeepholeState& state)
      : name_(binding.name),
        symbol_(binding.symbol_id),
        replacement_(replacement),
        state_(state),
        side_effects_(state.expression_has_side_effects(replacement)),
        literal_(is_literal_value(replacement, true, state)) {
    const Expression inner = without_wrappers(replacement);
    // As a callee a member access would give the call its object as `this`, and the name `eval`
    // would make the call a direct `eval`.
    changes_calls_ = is_member_expression_kind(inner) || inner.is_chain_expression() ||
                     (inner.is_identifier() && inner.as_identifier()->name == "eval");
    // `typeof x` does not throw for an undeclared `x`; the read in the declarator does.
    unresolved_name_ =
        inner.is_identifier() && state.reference_symbol(*inner.as_identifier()).is_none();
  }

  Search run(Expression& slot) { return search(slot); }

 private:
  // Whether the replacement may move past `x`, which is evaluated before the read.
  Search barrier(Expression x) {
    if (literal_) return Search::Continue;
    if (!side_effects_) {
      return state_.expression_has_side_effects(x) ? Search::Stop : Search::Continue;
    }
    return is_literal_value(x, true, state_) ? Search::Continue : Search::Stop;
  }

  // Code that may be skipped takes only a replacement without side effects.
  Search literal_test(Expression x) {
    return literal_ || is_literal_value(x, true, state_) ? Search::Continue : Search::Stop;
  }

  bool is_the_name(Expression expression) const {
    const Expression inner = without_wrappers(expression);
    return inner.is_identifier() && inner.as_identifier()->name == name_;
  }

  // Searches each child in turn; the first result other than Continue ends the node.
  template <class Each>
  Search children_then_barrier(Expression node, Each&& each) {
    const Search result = each();
    return result == Search::Continue ? barrier(node) : result;
  }

  Search search_argument(Argument& argument) {
    if (argument.is_spread_element()) {
      // Spreading runs the iterator's code: nothing after it may be passed.
      return search(argument.as_spread_element()->argument) == Search::Found ? Search::Found
                                                                             : Search::Stop;
    }
    Expression expression = argument.as_expression();
    const Search result = search(expression);
    argument = argument_from_expression(expression);
    return result;
  }

  Search search_arguments(ArenaVector<Argument>& arguments) {
    for (Argument& argument : arguments) {
      const Search result = search_argument(argument);
      if (result != Search::Continue) return result;
    }
    return Search::Continue;
  }

  Search search_identifier(Expression& slot) {
    const IdentifierReference& identifier = *slot.as_identifier();
    if (identifier.reference_id.is_none()) {
      return identifier.name == name_ ? Search::Stop : barrier(slot);
    }
    const SymbolId symbol = state_.reference_symbol(identifier);
    if (identifier.name == name_) {
      // The same name may be another binding only through scopes this search never enters; a
      // mismatch means the tables do not describe this tree.
      if (symbol != symbol_) return Search::Stop;
      // The replacement nests as deep below the read as it did in its declarator: a chain of
      // declarators each read by the next (`let b = [a], c = [b], ...`) would otherwise become one
      // expression as deep as the chain is long.
      if (depth_ + replacement_height() >= kMaxFoldNesting) return Search::Stop;
      slot = take_expression(replacement_, *state_.allocator);
      return Search::Found;
    }
    if (symbol.is_none()) return barrier(slot);
    return is_never_written(symbol) && is_initialized_here(identifier, symbol) ? Search::Continue
                                                                               : barrier(slot);
  }

  // A `let`, `const` or class binding read in its dead zone throws, so the read must stay after
  // what the replacement does. The tables cannot tell when a declaration ran; one that stands
  // earlier in this very list has (a `switch` may jump past declarations of its cases).
  bool is_initialized_here(const IdentifierReference& identifier, SymbolId symbol) const {
    const Scoping& tables = state_.scoping.scoping;
    if ((tables.symbol_flags[symbol] & (SYMBOL_BLOCK_SCOPED | SYMBOL_CONST | SYMBOL_CLASS)) == 0) {
      return true;
    }
    if (tables.symbol_scope_ids[symbol] != state_.scoping.current_scope_id) return false;
    const std::span<const AncestryEntry> entries = state_.ancestry.ancestors();
    if (!entries.empty() && entries.back().tag == AncestorTag::SwitchCaseConsequent) return false;
    return tables.symbol_spans[symbol].end <= identifier.span.start;
  }

  // A binding that no code writes reads the same value before and after anything. Writes the
  // tables do not show: through a direct `eval` or a `with` object, by the module an import comes
  // from, and through the `arguments` object of a sloppy function to its parameters.
  bool is_never_written(SymbolId symbol) const {
    const Scoping& tables = state_.scoping.scoping;
    constexpr SymbolFlags kPlain = SYMBOL_VAR | SYMBOL_BLOCK_SCOPED | SYMBOL_CONST | SYMBOL_CLASS |
                                   SYMBOL_FUNCTION | SYMBOL_CATCH_PARAMETER;
    if ((tables.symbol_flags[symbol] & ~kPlain) != 0) return false;
    if (state_.symbol_is_mutated(symbol)) return false;
    const ScopeId scope = tables.symbol_scope_ids[symbol];
    if (state_.scope_has_direct_eval(scope)) return false;
    return !may_be_aliased_by_arguments(symbol, scope);
  }

  bool may_be_aliased_by_arguments(SymbolId symbol, ScopeId scope) const {
    const Scoping& tables = state_.scoping.scoping;
    if ((tables.scope_flags[scope] & (SCOPE_FUNCTION | SCOPE_STRICT_MODE)) != SCOPE_FUNCTION ||
        (tables.symbol_flags[symbol] & SYMBOL_VAR) == 0 ||
        !tables.root_unresolved_references().contains(std::string_view("arguments"))) {
      return false;
    }
    // The read lies inside the function that declares the binding, so it is on the ancestry.
    const Span declared = tables.symbol_spans[symbol];
    bool aliased = true;
    state_.ancestry.landmarks_outward_in([&](const AncestryEntry& entry) {
      if (entry.tag != AncestorTag::FunctionBody) return false;
      const Function& function = *static_cast<const Function*>(entry.parent);
      if (function.scope_id != scope) return false;
      const Span params = function.params->span;
      aliased = declared.start >= params.start && declared.end <= params.end;
      return true;
    });
    return aliased;
  }

  Search search_array(Expression node) {
    return children_then_barrier(node, [&] {
      for (ArrayExpressionElement& element : node.as_array_expression()->elements) {
        if (element.is_elision()) continue;
        if (element.is_spread_element()) {
          return search(element.as_spread_element()->argument) == Search::Found ? Search::Found
                                                                                : Search::Stop;
        }
        Expression expression = element.as_expression();
        const Search result = search(expression);
        element = array_element_from_expression(expression);
        if (result != Search::Continue) return result;
      }
      return Search::Continue;
    });
  }

  Search search_object(Expression node) {
    return children_then_barrier(node, [&] {
      for (ObjectPropertyKind& member : node.as_object_expression()->properties) {
        if (member.is_spread_property()) {
          return search(member.as_spread_property()->argument) == Search::Found ? Search::Found
                                                                                : Search::Stop;
        }
        ObjectProperty& property = *member.as_object_property();
        if (property.computed) {
          // The key is converted to a property key at once, which may run code.
          Expression key = property.key.as_expression();
          const Search result = search(key);
          property.key = PropertyKey(static_cast<PropertyKeyKind>(key.tag), key.ptr);
          return result == Search::Found ? Search::Found : Search::Stop;
        }
        const Search result = search(property.value);
        if (result == Search::Found && property.shorthand) {
          property.shorthand = false;
          // `{ __proto__ }` defines an own property; `{ __proto__: x }` would set the prototype.
          if (property.key.is_static_identifier() &&
              property.key.as_static_identifier()->name == "__proto__") {
            const Expression key = make_string_literal(
                *state_.allocator, property.key.as_static_identifier()->span, "__proto__");
            property.key = PropertyKey(static_cast<PropertyKeyKind>(key.tag), key.ptr);
            property.computed = true;
          }
        }
        if (result != Search::Continue) return result;
      }
      return Search::Continue;
    });
  }

  // Each substitution is converted to a string as soon as it is evaluated, before the next one.
  Search search_template_expressions(ArenaVector<Expression>& expressions, bool converted) {
    for (Expression& expression : expressions) {
      const Search result = search(expression);
      if (result != Search::Continue) return result;
      if (converted && !literal_ &&
          !is_conversion_safe(without_wrappers(expression),
                              expression_value_type(expression, state_))) {
        return Search::Stop;
      }
    }
    return Search::Continue;
  }

  Search search_call(Expression node) {
    CallExpression& call = *node.as_call_expression();
    if (changes_calls_ && is_the_name(call.callee)) return barrier(node);
    return children_then_barrier(node, [&] {
      const Search callee = search(call.callee);
      if (callee != Search::Continue) return callee;
      pass_optional_link(call.optional);
      return search_arguments(call.arguments);
    });
  }

  Search search_new(Expression node) {
    NewExpression& expression = *node.as_new_expression();
    if (changes_calls_ && is_the_name(expression.callee)) return barrier(node);
    return children_then_barrier(node, [&] {
      const Search callee = search(expression.callee);
      return callee != Search::Continue ? callee : search_arguments(expression.arguments);
    });
  }

  // After `?.` the rest of the chain may be skipped: the flag stays set until the chain ends.
  Search search_chain(Expression node) {
    ChainExpression& chain = *node.as_chain_expression();
    const bool outer = conditional_;
    // The element is a call or a member access: its own slot never takes the replacement.
    Expression element = chain_element_to_expression(chain.expression);
    const Search result = search(element);
    conditional_ = outer;
    return result;
  }

  // `object.name` and `object.#name`: the object, then the read of the property.
  template <class Member>
  Search search_named_member(Expression node, Member& member) {
    return children_then_barrier(node, [&] {
      const Search result = search(member.object);
      pass_optional_link(member.optional);
      return result;
    });
  }

  // What follows a `?.` link may be skipped, up to the end of its chain.
  void pass_optional_link(bool optional) {
    if (optional) conditional_ = true;
  }

  Search search_assignment(Expression node) {
    AssignmentExpression& assignment = *node.as_assignment_expression();
    AssignmentTarget& target = assignment.left;
    const bool compound = assignment.op != AssignmentOperator::Assign;
    if (compound && side_effects_) return Search::Stop;
    if (target.is_member_expression()) {
      // The target's object and key are evaluated before the right side.
      Search result = Search::Continue;
      if (target.is_static_member_expression()) {
        result = search(target.as_static_member_expression()->object);
      } else if (target.is_private_field_expression()) {
        result = search(target.as_private_field_expression()->object);
      } else {
        ComputedMemberExpression& member = *target.as_computed_member_expression();
        result = search(member.object);
        if (result == Search::Continue) result = search(member.expression);
      }
      if (result != Search::Continue) return result;
    } else if (!target.is_assignment_target_identifier()) {
      return Search::Stop;
    }
    // A compound assignment reads its target (a getter, perhaps) before the right side, which a
    // logical one may skip: only a replacement without side effects gets this far.
    if (compound) {
      const Expression read = target.is_assignment_target_identifier()
                                  ? Expression(target.as_assignment_target_identifier())
                                  : Expression(static_cast<ExpressionKind>(target.tag), target.ptr);
      if (barrier(read) != Search::Continue) return Search::Stop;
    }
    const Search right = search(assignment.right);
    return right == Search::Continue ? barrier(node) : right;
  }

  std::uint32_t replacement_height() {
    if (replacement_height_ == kUnknownHeight) {
      replacement_height_ = nesting_height(replacement_, kMaxFoldNesting);
    }
    return replacement_height_;
  }

  Search search(Expression& slot) {
    // One search passes at most this many steps (its side-effect and value questions included)
    // and stops past them: the inliner runs it for each declarator of a list, each from the start
    // of the expression, so the window must stay small for the declarators of a long list
    // (`var v0 = g(0), ..., v9999 = g(9999); h(v0, ..., v9999)`) to cost a constant each. The
    // reads that real code inlines lie within a few dozen steps of the expression's start.
    constexpr std::uint32_t kSearchSteps = 512;
    EvaluationContext::Scope depth(state_, kSearchSteps);
    if (!depth.allowed()) return Search::Stop;
    const LevelBelowSlot level(depth_);
    if (conditional_ && side_effects_) return literal_test(slot);
    const Expression node = slot;
    switch (node.tag) {
      case ExpressionKind::Identifier:
        return search_identifier(slot);
      case ExpressionKind::ArrayExpression:
        return search_array(node);
      case ExpressionKind::ObjectExpression:
        return search_object(node);
      case ExpressionKind::TemplateLiteral:
        return children_then_barrier(node, [&] {
          return search_template_expressions(node.as_template_literal()->expressions, true);
        });
      case ExpressionKind::TaggedTemplateExpression: {
        TaggedTemplateExpression& tagged = *node.as_tagged_template_expression();
        if (changes_calls_ && is_the_name(tagged.tag)) return barrier(node);
        return children_then_barrier(node, [&] {
          const Search tag = search(tagged.tag);
          return tag != Search::Continue
                     ? tag
                     : search_template_expressions(tagged.quasi.expressions, false);
        });
      }
      case ExpressionKind::SequenceExpression:
        return children_then_barrier(node, [&] {
          for (Expression& element : node.as_sequence_expression()->expressions) {
            const Search result = search(element);
            if (result != Search::Continue) return result;
          }
          return Search::Continue;
        });
      case ExpressionKind::BinaryExpression:
        return children_then_barrier(node, [&] {
          BinaryExpression& binary = *node.as_binary_expression();
          const Search left = search(binary.left);
          return left != Search::Continue ? left : search(binary.right);
        });
      case ExpressionKind::AwaitExpression:
        return children_then_barrier(node,
                                     [&] { return search(node.as_await_expression()->argument); });
      case ExpressionKind::StaticMemberExpression:
        return search_named_member(node, *node.as_static_member_expression());
      case ExpressionKind::PrivateFieldExpression:
        return search_named_member(node, *node.as_private_field_expression());
      case ExpressionKind::ComputedMemberExpression:
        return children_then_barrier(node, [&] {
          ComputedMemberExpression& member = *node.as_computed_member_expression();
          const Search object = search(member.object);
          if (object != Search::Continue) return object;
          pass_optional_link(member.optional);
          return search(member.expression);
        });
      case ExpressionKind::UnaryExpression: {
        UnaryExpression& unary = *node.as_unary_expression();
        if (unary.op == UnaryOperator::Delete) return barrier(node);
        if (unary.op == UnaryOperator::Typeof && unresolved_name_ && is_the_name(unary.argument)) {
          return Search::Stop;
        }
        return children_then_barrier(node, [&] { return search(unary.argument); });
      }
      case ExpressionKind::YieldExpression: {
        YieldExpression& yield = *node.as_yield_expression();
        if (yield.argument.is_absent()) return barrier(node);
        return children_then_barrier(node, [&] { return search(yield.argument); });
      }
      case ExpressionKind::PrivateInExpression:
        return children_then_barrier(
            node, [&] { return search(node.as_private_in_expression()->right); });
      case ExpressionKind::LogicalExpression:
        return children_then_barrier(node, [&] {
          LogicalExpression& logical = *node.as_logical_expression();
          const Search left = search(logical.left);
          if (left != Search::Continue) return left;
          const bool outer = conditional_;
          conditional_ = true;
          const Search right = search(logical.right);
          conditional_ = outer;
          return right;
        });
      case ExpressionKind::ConditionalExpression:
        return children_then_barrier(node, [&] {
          ConditionalExpression& conditional = *node.as_conditional_expression();
          const Search test = search(conditional.test);
          if (test != Search::Continue) return test;
          const bool outer = conditional_;
          conditional_ = true;
          Search result = search(conditional.consequent);
          // Only one branch runs: the other is never evaluated before the read.
          if (result == Search::Continue) result = search(conditional.alternate);
          conditional_ = outer;
          return result;
        });
      case ExpressionKind::CallExpression:
        return search_call(node);
      case ExpressionKind::NewExpression:
        return search_new(node);
      case ExpressionKind::ChainExpression:
        return search_chain(node);
      case ExpressionKind::AssignmentExpression:
        return search_assignment(node);
      case ExpressionKind::ImportExpression: {
        if (side_effects_) return literal_test(node);
        const ImportExpression& import = *node.as_import_expression();
        const bool options =
            !import.options.is_absent() && state_.expression_has_side_effects(import.options);
        return options || state_.expression_has_side_effects(import.source) ? barrier(node)
                                                                            : Search::Continue;
      }
      default:
        return barrier(node);
    }
  }

  std::string_view name_;
  SymbolId symbol_;
  Expression& replacement_;
  PeepholeState& state_;
  bool side_effects_;
  bool literal_;
  bool changes_calls_ = false;
  bool unresolved_name_ = false;
  // Inside code that a `?.`, `&&`, `||`, `??` or a conditional may skip.
  bool conditional_ = false;
  // How many levels below the searched slot the current node lies.
  std::uint32_t depth_ = 0;
  static constexpr std::uint32_t kUnknownHeight = ~std::uint32_t(0);
  std::uint32_t replacement_height_ = kUnknownHeight;

  struct LevelBelowSlot {
    explicit LevelBelowSlot(std::uint32_t& depth) : depth(depth) { ++depth; }
    ~LevelBelowSlot() { --depth; }
    LevelBelowSlot(const LevelBelowSlot&) = delete;
    LevelBelowSlot& operator=(const LevelBelowSlot&) = delete;
    std::uint32_t& depth;
  };
};

// Whether the read of a TypeScript `let` or `var` may have another type than the initializer in
// its place: the compiler widens a literal's type for a mutable binding (`"a"` to `string`, an
// enum member to its enum) and checks a fresh object literal for excess properties, while the
// value of a call or a `new` has its declared type either way.
bool widens_in_typescript(const VariableDeclarator& declarator, const PeepholeState& state) {
  if (!state.source_type.is_typescript() || declarator.kind == VariableDeclarationKind::Const) {
    return false;
  }
  Expression init = declarator.init;
  if (init.is_await_expression()) init = init.as_await_expression()->argument;
  if (init.is_chain_expression())
    return !init.as_chain_expression()->expression.is_call_expression();
  return !init.is_call_expression() && !init.is_new_expression();
}

// Inlines the last declarators of `declarators[0, n)` into `slot`, from the last one backwards;
// gives how many of the `n` remain.
std::uint32_t inline_trailing_declarators(Expression& slot,
                                          ArenaVector<VariableDeclarator>& declarators,
                                          std::uint32_t n, PeepholeState& state,
                                          bool literals_only) {
  for (std::uint32_t j = n; j-- > 0;) {
    VariableDeclarator& declarator = declarators[j];
    if (declarator.init.is_absent() || !declarator.id.kind.is_binding_identifier()) return j + 1;
    // The read has the annotated type; the initializer in its place would have its own.
    if (declarator.id.type_annotation != nullptr) return j + 1;
    if (widens_in_typescript(declarator, state)) return j + 1;
    if (state.source_type.is_typescript() &&
        typescript_holds_fresh_object_literal(declarator.init)) {
      return j + 1;
    }
    if (initializer_names_itself_after_binding(declarator.init, state.options)) return j + 1;
    const BindingIdentifier& binding = *declarator.id.kind.as_binding_identifier();
    if (!binding_may_be_inlined(binding, state)) return j + 1;
    if (literals_only && !is_literal_value(declarator.init, false, state)) return j + 1;
    if (SingleUseSearch(binding, declarator.init, state).run(slot) != Search::Found) return j + 1;
  }
  return 0;
}

}  // namespace

bool inline_into_expression(Expression& slot, ArenaVector<Statement>& statements,
                            PeepholeState& state, bool literals_only) {
  if (inlining_is_off_here(state)) return false;
  bool changed = false;
  while (!statements.empty() && statements.back().is_variable_declaration()) {
    VariableDeclaration& declaration = *statements.back().as_variable_declaration();
    if (is_using_kind(declaration.kind)) break;
    const std::uint32_t count = declaration.declarations.size();
    const std::uint32_t remaining =
        inline_trailing_declarators(slot, declaration.declarations, count, state, literals_only);
    if (remaining == count) break;
    changed = true;
    if (remaining > 0) {
      declaration.declarations.truncate(remaining);
      break;
    }
    statements.pop();
  }
  return changed;
}

bool inline_within_declaration(VariableDeclaration& declaration, PeepholeState& state) {
  if (inlining_is_off_here(state) || is_using_kind(declaration.kind)) return false;
  ArenaVector<VariableDeclarator>& declarators = declaration.declarations;
  bool changed = false;
  for (std::uint32_t i = 1; i < declarators.size();) {
    if (declarators[i].init.is_absent()) {
      ++i;
      continue;
    }
    const std::uint32_t kept =
        inline_trailing_declarators(declarators[i].init, declarators, i, state, false);
    if (kept < i) {
      declarators.erase(kept, i);
      changed = true;
    }
    i = kept + 1;
  }
  return changed;
}

}  // namespace velk
