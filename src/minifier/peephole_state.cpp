#include "minifier/peephole_state.h"

#include <cstdint>
#include <cstring>

#include "traverse/visitor.h"

namespace velk {

namespace {

// Finds a read that may throw because its binding is still in its dead zone. Two questions are
// asked of it. `EarlyRead`: a read of a `let`, `const` or `class` binding whose declaration the
// running pass has not passed yet; nothing in a nested function runs when the function is made,
// so nested functions are not entered. `AnyDeadZone`: a read of any such binding, of a name
// before its declaration, or of any name in a parameter list, wherever the code runs; the bodies
// of nested functions do not run with it, their parameter lists do. Every early read is also
// found by the second question, so it alone decides when asked.
class DeadZoneReads : public Visitor<DeadZoneReads> {
 public:
  enum class Question : std::uint8_t { EarlyRead, AnyDeadZone };

  DeadZoneReads(const PeepholeState& state, Question question, bool in_parameters)
      : state_(state), question_(question), in_parameters_(in_parameters) {}

  void visit_identifier_reference(const IdentifierReference& identifier) {
    if (found) return;
    found = question_ == Question::EarlyRead ? state_.may_read_before_initialization(identifier)
                                             : may_be_in_dead_zone(identifier);
  }
  void visit_function(const Function& function) {
    if (question_ == Question::AnyDeadZone) visit_walk_function(function);
  }
  void visit_arrow_function_expression(const ArrowFunctionExpression& arrow) {
    if (question_ == Question::AnyDeadZone) visit_walk_arrow_function_expression(arrow);
  }
  void visit_function_body(const FunctionBody&) {}

  bool found = false;

 private:
  bool may_be_in_dead_zone(const IdentifierReference& identifier) const {
    const SymbolId symbol = state_.reference_symbol(identifier);
    if (symbol.is_none()) return false;
    const Scoping& tables = state_.scoping.scoping;
    return in_parameters_ ||
           (tables.symbol_flags[symbol] & (SYMBOL_BLOCK_SCOPED | SYMBOL_CONST | SYMBOL_CLASS)) !=
               0 ||
           identifier.span.start < tables.symbol_spans[symbol].start;
  }

  const PeepholeState& state_;
  Question question_;
  bool in_parameters_;
};

}  // namespace

bool PeepholeState::symbol_is_mutated(SymbolId symbol) {
  const Scoping& tables = scoping.scoping;
  // A `const` is never mutated whatever its references say; the tables answer that at once.
  if ((tables.symbol_flags[symbol] & SYMBOL_CONST) != 0) return false;
  if (unwritten_symbols.contains(symbol)) return false;
  if (tables.symbol_is_mutated(symbol)) return true;
  unwritten_symbols.insert(symbol);
  return false;
}

bool PeepholeState::scope_has_direct_eval(ScopeId scope) const {
  return (scoping.scoping.scope_flags[scope] & SCOPE_DIRECT_EVAL) != 0;
}

bool PeepholeState::may_read_before_initialization(const IdentifierReference& identifier) const {
  const SymbolId symbol = reference_symbol(identifier);
  if (symbol.is_none()) return false;
  const Scoping& tables = scoping.scoping;
  if ((tables.symbol_flags[symbol] & (SYMBOL_BLOCK_SCOPED | SYMBOL_CONST | SYMBOL_CLASS)) == 0) {
    return false;
  }
  if (!symbol_constants.contains(symbol)) return true;
  const ScopeId binding_scope = tables.symbol_scope_ids[symbol];
  bool may_read = false;
  ancestry.landmarks_outward_in([&](const AncestryEntry& entry) {
    // A `switch` may jump past the declarations of one case into a later one.
    if (entry.tag == AncestorTag::SwitchStatementCases &&
        static_cast<const SwitchStatement*>(entry.parent)->scope_id == binding_scope) {
      may_read = true;
      return true;
    }
    // The object of `for (let k of o)` is evaluated with `k` declared and not yet initialized,
    // though the walk has passed its declarator.
    if ((entry.tag == AncestorTag::ForInStatementRight &&
         static_cast<const ForInStatement*>(entry.parent)->scope_id == binding_scope) ||
        (entry.tag == AncestorTag::ForOfStatementRight &&
         static_cast<const ForOfStatement*>(entry.parent)->scope_id == binding_scope)) {
      may_read = true;
      return true;
    }
    if (entry.tag != AncestorTag::FunctionBody && entry.tag != AncestorTag::FunctionParams) {
      return false;
    }
    const Function& function = *static_cast<const Function*>(entry.parent);
    if (function.type != FunctionType::FunctionDeclaration) return false;
    // A declaration that encloses the binding runs its body's declarators in order; one inside
    // the binding's scope is hoisted above them, and so are its parameters' defaults.
    for (ScopeId scope = binding_scope; scope.is_some(); scope = tables.scope_parent_ids[scope]) {
      if (scope == function.scope_id) return false;
    }
    may_read = true;
    return true;
  });
  return may_read;
}

bool PeepholeState::is_global_reference(const IdentifierReference& identifier) const {
  if (in_with_body()) return false;
  // The tables' own question, read here directly: evaluation asks it of nearly every identifier.
  return identifier.reference_id.is_some() && reference_symbol(identifier).is_none();
}

bool PeepholeState::constant_readable_here(const IdentifierReference& identifier,
                                           SymbolId symbol) const {
  if (in_with_body()) return false;
  const Scoping& tables = scoping.scoping;
  // A name read inside a `with` body may have been written through it.
  if ((tables.symbol_flags[symbol] & SYMBOL_PINNED) != 0) return false;
  // A direct `eval` may write any binding it can see.
  if (scope_has_direct_eval(tables.symbol_scope_ids[symbol])) return false;
  return !may_read_before_initialization(identifier);
}

std::optional<EvaluatedValue> PeepholeState::symbol_constant_value(
    const IdentifierReference& identifier) const {
  const SymbolId symbol = reference_symbol(identifier);
  if (symbol.is_none()) return std::nullopt;
  const ConstantBinding* binding = readable_constant_binding(identifier, symbol);
  if (binding == nullptr) return std::nullopt;
  return binding->value->clone();
}

bool PeepholeState::expression_has_side_effects(Expression expression) {
  // Inside a `with` body every name may be a getter of its object.
  if (in_with_body()) return true;
  if (velk::expression_has_side_effects(expression, side_effect_settings, *this)) return true;
  DeadZoneReads reads(*this, DeadZoneReads::Question::EarlyRead, false);
  reads.visit_expression(expression);
  return reads.found;
}

bool PeepholeState::expression_droppable_here(Expression expression, bool in_parameters) {
  if (in_with_body()) return false;
  if (velk::expression_has_side_effects(expression, side_effect_settings, *this)) return false;
  DeadZoneReads reads(*this, DeadZoneReads::Question::AnyDeadZone, in_parameters);
  reads.visit_expression(expression);
  return !reads.found;
}

bool PeepholeState::statement_droppable_here(Statement statement) {
  if (in_with_body()) return false;
  if (velk::statement_has_side_effects(statement, side_effect_settings, *this)) return false;
  DeadZoneReads reads(*this, DeadZoneReads::Question::AnyDeadZone, false);
  reads.visit_statement(statement);
  return !reads.found;
}

ArenaStringView GrowingTexts::concat(ArenaStringView left, std::string_view right,
                                     Allocator& arena) {
  for (Block& block : blocks_) {
    if (block.data != nullptr && left.data == block.data && left.size() == block.used &&
        right.size() <= block.capacity - block.used) {
      if (!right.empty()) std::memcpy(block.data + block.used, right.data(), right.size());
      block.used += right.size();
      return ArenaStringView(block.data, block.used);
    }
  }
  const std::size_t total = left.size() + right.size();
  // Short texts are most of them and seldom grow: no room to spare.
  constexpr std::size_t kSpareFrom = 256;
  if (total < kSpareFrom) return arena.alloc_concat_strings({left.view(), right});
  const std::size_t capacity = total * 2;
  auto* data = static_cast<char*>(arena.alloc(capacity, 1));
  if (!left.empty()) std::memcpy(data, left.data, left.size());
  if (!right.empty()) std::memcpy(data + left.size(), right.data(), right.size());
  blocks_[next_] = Block{data, total, capacity};
  next_ ^= 1;
  return ArenaStringView(data, total);
}

}  // namespace velk
