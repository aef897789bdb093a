#pragma once

// The context of one compress run: every walker and hook of the normalize and peephole passes
// receives it, and constant evaluation asks it about bindings and side effects.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ecmascript/evaluated_value.h"
#include "ecmascript/evaluation_context.h"
#include "ecmascript/side_effects/side_effects.h"
#include "minifier/settings.h"
#include "semantic/scoping.h"
#include "span/source_type.h"
#include "traverse/ancestry.h"

namespace velk {

// What a pass knows of a declared variable once its declarator has been walked.
struct ConstantBinding {
  // The value the declarator gives its binding; absent for `var`, for the head of a for-in or
  // for-of loop, and for an initializer that is not a constant.
  std::optional<EvaluatedValue> value;
  ScopeId scope_id;
  std::uint32_t read_references = 0;
  std::uint32_t write_references = 0;
  // Declared at the top level inside an export declaration.
  bool exported = false;
  // Declared with a type annotation, or with `let`, in TypeScript: a read has the declared or
  // the widened type, which the value in its place would not have (`{}` for a
  // `{[k: string]: Date}`, `"a"` for a `string`).
  bool typed = false;
};

// The `ConstantBinding` of each symbol whose declarator the running pass has walked. Asked of
// every identifier in every pass: a dense slot per symbol and a list of entries, so a look-up is
// two array reads instead of a hash probe, and emptying it for the next pass is one truncation
// (a slot counts only while the entry it names is of its symbol).
class SymbolConstants {
 public:
  const ConstantBinding* find(SymbolId symbol) const {
    const std::uint32_t index = symbol.index();
    if (index >= slots_.size()) return nullptr;
    const std::uint32_t slot = slots_[index];
    if (slot >= entries_.size() || entries_[slot].first != symbol) return nullptr;
    return &entries_[slot].second;
  }
  ConstantBinding* find_mut(SymbolId symbol) {
    return const_cast<ConstantBinding*>(std::as_const(*this).find(symbol));
  }
  bool contains(SymbolId symbol) const { return find(symbol) != nullptr; }
  void insert_or_assign(SymbolId symbol, ConstantBinding binding) {
    const std::uint32_t index = symbol.index();
    if (index >= slots_.size()) slots_.resize(std::size_t(index) + 1, kNoSlot);
    const std::uint32_t slot = slots_[index];
    if (slot < entries_.size() && entries_[slot].first == symbol) {
      entries_[slot].second = std::move(binding);
      return;
    }
    slots_[index] = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back(symbol, std::move(binding));
  }
  // The slots keep their room and stale values; the size check in `find` ignores them.
  void clear() { entries_.clear(); }

 private:
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;
  Vec<std::uint32_t> slots_;
  Vec<std::pair<SymbolId, ConstantBinding>> entries_;
};

// Which functions the next pass walks, by their scope. A function is walked again when it held a
// rewrite in the pass before (a rewrite may enable another in the code around it), or when a fact
// it may have read changed since its last walk: a reference of a symbol it refers to or declares
// went, a read was added to one, the symbol's recorded constant changed, or the symbol became a
// recorded empty function. What encloses such a function is walked too, to reach it. A function
// left out was walked whole before without a rewrite, and nothing it reads has changed since, so
// walking it again would change nothing: the partial walk leaves the same program as walking
// everything.
class RewrittenFunctions {
 public:
  // The scopes of the tables the passes start from: any other scope was made by a rewrite.
  explicit RewrittenFunctions(std::uint32_t scopes = 0)
      : rewritten_in_(scopes, 0), walked_in_(scopes, 0), enclosing_(scopes, ScopeId::none()) {}
  // Whether the pass with this index walks the function whose scope this is.
  bool walks(ScopeId scope, std::uint16_t pass) const {
    if (pass == 0 || walk_every_function) return true;
    const std::uint32_t index = scope.index();
    // A scope made by a rewrite has no entry yet.
    return index >= rewritten_in_.size() || rewritten_in_[index] == pass;
  }
  // What the pass walked, for the reference clean-up after it.
  void note_walked(ScopeId scope, std::uint16_t pass) {
    const std::uint32_t index = scope.index();
    if (index < walked_in_.size()) walked_in_[index] = static_cast<std::uint16_t>(pass + 1);
  }
  bool walked(ScopeId scope, std::uint16_t pass) const {
    const std::uint32_t index = scope.index();
    return index >= walked_in_.size() || walked_in_[index] == pass + 1;
  }
  void enter(bool changed_so_far) { outer_changed_.push_back(changed_so_far); }
  // Returns whether anything changed so far, the function's own rewrites included.
  bool leave(ScopeId scope, std::uint16_t pass, bool changed_inside) {
    const bool outer = outer_changed_.back();
    outer_changed_.pop_back();
    if (changed_inside) {
      const std::uint32_t index = scope.index();
      if (index >= rewritten_in_.size()) rewritten_in_.resize(std::size_t(index) + 1, 0);
      // Recorded as the next pass's index: that pass walks it.
      rewritten_in_[index] = static_cast<std::uint16_t>(pass + 1);
    }
    return outer || changed_inside;
  }

  // The innermost function (or the program) that held the function when the clean-up last found
  // it. A function the clean-up does not enter keeps what it holds, and so its entries.
  void set_enclosing(ScopeId function, ScopeId enclosing) {
    const std::uint32_t index = function.index();
    if (index >= enclosing_.size()) enclosing_.resize(std::size_t(index) + 1, ScopeId::none());
    enclosing_[index] = enclosing;
  }
  ScopeId enclosing(ScopeId function) const {
    const std::uint32_t index = function.index();
    return index < enclosing_.size() ? enclosing_[index] : ScopeId::none();
  }
  // The pass after `pass` walks the function and what encloses it.
  void walk_next(ScopeId function, std::uint16_t pass, ScopeId program) {
    const auto next = static_cast<std::uint16_t>(pass + 1);
    for (ScopeId scope = function; scope.is_some() && scope != program; scope = enclosing(scope)) {
      const std::uint32_t index = scope.index();
      if (index >= rewritten_in_.size()) rewritten_in_.resize(std::size_t(index) + 1, 0);
      // Marked before: so is what encloses it.
      if (rewritten_in_[index] == next) return;
      rewritten_in_[index] = next;
    }
  }

  // A fact about the symbol changed: the functions that refer to it or declare it are walked
  // again. Each symbol is listed once until the list is taken.
  void note_fact_changed(SymbolId symbol) {
    const std::uint32_t index = symbol.index();
    if (index >= noted_.size()) noted_.resize(std::size_t(index) + 1, 0);
    if (noted_[index] == generation_) return;
    noted_[index] = generation_;
    changed_facts_.push_back(symbol);
  }
  // The symbols noted since the last call; the next notes start a new list.
  Vec<SymbolId> take_changed_facts() {
    Vec<SymbolId> taken = std::move(changed_facts_);
    changed_facts_.clear();
    if (++generation_ == 0) {
      std::fill(noted_.begin(), noted_.end(), 0);
      generation_ = 1;
    }
    return taken;
  }

  // For tests: every pass walks every function, to compare with the partial walk.
  bool walk_every_function = false;

 private:
  Vec<std::uint16_t> rewritten_in_;
  Vec<std::uint16_t> walked_in_;
  Vec<ScopeId> enclosing_;
  Vec<bool> outer_changed_;
  Vec<std::uint32_t> noted_;
  Vec<SymbolId> changed_facts_;
  std::uint32_t generation_ = 1;
};

// A set of symbols as one bit per symbol, grown on demand: asked at every call or identifier,
// where a hash probe would cost more than the rest of the question.
class SymbolBits {
 public:
  bool contains(SymbolId symbol) const {
    const std::uint32_t index = symbol.index();
    return index / 64 < words_.size() && ((words_[index / 64] >> (index % 64)) & 1) != 0;
  }
  // Returns whether the symbol was not in the set before.
  bool insert(SymbolId symbol) {
    const std::uint32_t index = symbol.index();
    if (index / 64 >= words_.size()) words_.resize(std::size_t(index / 64) + 1, 0);
    const std::uint64_t bit = std::uint64_t(1) << (index % 64);
    const bool added = (words_[index / 64] & bit) == 0;
    words_[index / 64] |= bit;
    any_ = true;
    return added;
  }
  bool empty() const { return !any_; }

 private:
  Vec<std::uint64_t> words_;
  bool any_ = false;
};

// The texts that folds build one piece at a time: a `+` chain joins from the left, one operand per
// node (`"a" + "b" + "c"` is `("a" + "b") + "c"`), so the text of one step is the start of the
// next. A long text is written into a block with room to spare, and a step whose left text ends the
// block writes only what it adds there: the whole chain costs its length, not its length squared.
// Earlier texts stay valid, since what they cover is never written again.
class GrowingTexts {
 public:
  ArenaStringView concat(ArenaStringView left, std::string_view right, Allocator& arena);

 private:
  struct Block {
    char* data = nullptr;
    std::size_t used = 0;
    std::size_t capacity = 0;
  };
  // Two, for the raw and the cooked text of a template that grows both at once.
  Block blocks_[2];
  std::uint8_t next_ = 0;
};

// `||` and `&&` nodes that the walk found to have no constant value: the left operand has no
// known truth value and the right one does not decide (`x || true` is true whatever x is). Each is
// kept with its operands, and counts only while they are the same.
// The same kind of note for `+` nodes whose value type was found Unknown. A template over the
// node kind: both keep what they saw of the node's operands.
template <class Node, class Operator>
class UndecidedNodes {
 public:
  void note(const Node& node) {
    entries_[slot(&node)] = Entry{&node, node.left, node.right, node.op};
  }
  bool contains(const Node& node) const {
    const Entry& entry = entries_[slot(&node)];
    return entry.node == &node && same(entry.left, node.left) && same(entry.right, node.right) &&
           entry.op == node.op;
  }

 private:
  struct Entry {
    const Node* node = nullptr;
    Expression left;
    Expression right;
    Operator op{};
  };
  static bool same(Expression a, Expression b) { return a.tag == b.tag && a.ptr == b.ptr; }
  static std::size_t slot(const void* node) {
    return (reinterpret_cast<std::uintptr_t>(node) >> 3) % kEntries;
  }
  static constexpr std::size_t kEntries = 16;
  Entry entries_[kEntries];
};

// How many levels (as `nesting_height` counts them) the rests of `?:` chains that folds measured
// nest, and the links the walk left above them: the folds that move a chain's rest one level down
// read the height here, so that a long chain costs no walk per link. Each is kept with the node's
// operands, and counts only while they are the same.
class ChainHeights {
 public:
  void note(Expression node, std::uint32_t height) {
    entries_[slot(node)] = Entry{node, operands(node), height};
  }
  std::optional<std::uint32_t> find(Expression node) const {
    const Entry& entry = entries_[slot(node)];
    if (node.is_absent() || !same(entry.node, node)) return std::nullopt;
    const Operands now = operands(node);
    for (std::size_t i = 0; i < 3; ++i) {
      if (!same(entry.operands.values[i], now.values[i])) return std::nullopt;
    }
    return entry.height;
  }

 private:
  struct Operands {
    Expression values[3] = {Expression::absent(), Expression::absent(), Expression::absent()};
  };
  struct Entry {
    Expression node = Expression::absent();
    Operands operands;
    std::uint32_t height = 0;
  };
  static Operands operands(Expression node) {
    Operands result;
    if (node.is_conditional_expression()) {
      const ConditionalExpression* conditional = node.as_conditional_expression();
      result.values[0] = conditional->test;
      result.values[1] = conditional->consequent;
      result.values[2] = conditional->alternate;
    } else if (node.is_logical_expression()) {
      result.values[0] = node.as_logical_expression()->left;
      result.values[1] = node.as_logical_expression()->right;
    }
    return result;
  }
  static bool same(Expression a, Expression b) { return a.tag == b.tag && a.ptr == b.ptr; }
  static std::size_t slot(Expression node) {
    return (reinterpret_cast<std::uintptr_t>(node.ptr) >> 3) % kEntries;
  }
  static constexpr std::size_t kEntries = 64;
  Entry entries_[kEntries];
};

struct PeepholeState final : EvaluationContext {
  PeepholeState(CompressSettings settings, SourceType program_source_type, Scoping&& tables,
                Allocator& arena)
      : options(std::move(settings)),
        source_type(program_source_type),
        scoping(TraverseScoping::create(std::move(tables))),
        rewritten_functions(scoping.scoping.scopes_len()),
        allocator(&arena) {
    side_effect_settings.manual_pure_functions = options.treeshake.manual_pure_functions;
    side_effect_settings.annotations = options.treeshake.annotations;
    side_effect_settings.property_read_side_effects =
        options.treeshake.property_read_side_effects == PropertyReadSideEffects::All;
    side_effect_settings.unknown_global_side_effects =
        options.treeshake.unknown_global_side_effects;
  }
  PeepholeState(const PeepholeState&) = delete;
  PeepholeState& operator=(const PeepholeState&) = delete;

  // Unbound names only; inside a `with` body any name may be a property of its object.
  bool is_global_reference(const IdentifierReference& identifier) const override;
  // The recorded value of a binding that nothing writes after its declaration, read outside any
  // `with` body and out of reach of a direct `eval`.
  std::optional<EvaluatedValue> symbol_constant_value(
      const IdentifierReference& identifier) const override;
  bool expression_has_side_effects(Expression expression) override;
  // No side effects, and no read that may meet its binding in the dead zone: a `let`, `const` or
  // class binding, a name read before its declaration, or any name when `in_parameters`. The
  // reads `expression_has_side_effects` rules out are among these, so one walk finds them all.
  bool expression_droppable_here(Expression expression, bool in_parameters);
  // The same of a statement outside any parameter list, in a body that may run before any
  // declaration of the code around it has run.
  bool statement_droppable_here(Statement statement);
  bool logical_value_unknown(const LogicalExpression& logical) const override {
    return undecided_logicals.contains(logical);
  }
  bool addition_type_unknown(const BinaryExpression& binary) const override {
    return untyped_additions.contains(binary);
  }

  // The guards of a recorded constant that depend on where it is read: no `with` body, no pinned
  // name, no direct `eval` in reach, no read before initialization.
  bool constant_readable_here(const IdentifierReference& identifier, SymbolId symbol) const;
  // Whether reading the identifier here may meet its `let`, `const` or `class` binding before
  // the declaration has run: the declarator is not walked yet in this pass, the read sits in a
  // function declaration inside the binding's scope, which may be called earlier, in a
  // `switch` whose cases share the binding's scope, or in the object of the `for-in` or `for-of`
  // whose head declares it.
  bool may_read_before_initialization(const IdentifierReference& identifier) const;
  // The recorded binding behind `symbol_constant_value`: the identifier's symbol (given) holds a
  // recorded value that nothing writes and the identifier may read it here; null otherwise.
  // Substitution asks this of every identifier and copies the value only when it uses it.
  const ConstantBinding* readable_constant_binding(const IdentifierReference& identifier,
                                                   SymbolId symbol) const {
    // Few bindings hold a constant: the recorded entry decides first, inline, and the symbol and
    // scope tables are read only for those that do.
    const ConstantBinding* binding = symbol_constants.find(symbol);
    if (binding == nullptr || binding->write_references != 0 || !binding->value) return nullptr;
    return constant_readable_here(identifier, symbol) ? binding : nullptr;
  }
  // The symbol an identifier resolves to; none for a global or an identifier without reference.
  // Asked at nearly every identifier of every pass: inline.
  SymbolId reference_symbol(const IdentifierReference& identifier) const {
    if (identifier.reference_id.is_none()) return SymbolId::none();
    return scoping.scoping.reference_symbol(identifier.reference_id);
  }
  // `Scoping::symbol_is_mutated`, remembered where the answer is no. That search reads every
  // reference of the symbol, and single-use inlining asks it of each binding its search passes.
  // No rewrite makes a reference that writes (they move, drop or add reads to existing ones), so
  // a symbol found unwritten stays unwritten for the whole run; a written one is searched again,
  // since its writes may have been dropped since.
  bool symbol_is_mutated(SymbolId symbol);
  // Whether the scope, or one it encloses, holds a direct `eval`.
  bool scope_has_direct_eval(ScopeId scope) const;
  bool in_with_body() const { return with_depth != 0; }
  // A fact about the symbol that rules elsewhere read has changed (see `RewrittenFunctions`).
  void note_fact_changed(SymbolId symbol) {
    if (symbol.is_some()) rewritten_functions.note_fact_changed(symbol);
  }

  bool is_suppressed(Statement statement) const {
    return !statement.is_absent() && is_suppressed_at(statement.span().start);
  }
  // Whether a suppression comment covers the line that starts with the token at `start` (a
  // statement, a class member, a list element).
  bool is_suppressed_at(std::uint32_t start) const {
    return !suppressed_statements.empty() && suppressed_statements.contains(start);
  }
  // The same of a branch: the statement or the one statement of a block. Folds that would turn
  // such a branch into part of an expression leave it as it is.
  bool branch_is_suppressed(Statement branch) const {
    if (suppressed_statements.empty() || branch.is_absent()) return false;
    if (branch.is_block_statement() && branch.as_block_statement()->body.size() == 1) {
      return is_suppressed(branch.as_block_statement()->body[0]);
    }
    return is_suppressed(branch);
  }

  // The run's own copy of the settings.
  CompressSettings options;
  // The tree-shaking settings in the form the side-effect analysis reads (views into `options`).
  SideEffectSettings side_effect_settings;
  // One entry per declared binding whose declarator the running pass has walked; emptied at the
  // start of every pass.
  SymbolConstants symbol_constants;
  // Function declarations that do nothing when called (an empty body, plain parameters, a name
  // declared once and never written): their calls fold to their arguments. Kept across passes.
  SymbolBits empty_functions;
  // Function declarations whose calls do nothing but give a value (the empty ones among them):
  // an unused call keeps only what its arguments do. Kept across passes.
  SymbolBits pure_functions;
  // The private names used in each class being walked, innermost last.
  Vec<FlatHashSet<std::string_view>> class_private_names;
  // Whether each class being walked declares a private name, innermost last, and how many do:
  // while one does, every use of a private name must be seen, so no function may be left out.
  Vec<bool> class_declares_private;
  std::uint32_t classes_declaring_private = 0;
  // The symbols `symbol_is_mutated` has found no reference that writes.
  SymbolBits unwritten_symbols;
  // How many `with` statements enclose the walk.
  std::uint32_t with_depth = 0;
  // Set by every rewrite that may enable another; the loop runs another pass only then.
  bool changed = false;
  SourceType source_type;
  // The starts of the statements (and of the class members and list elements) of a TypeScript
  // file that a `@ts-expect-error` or `@ts-ignore` comment covers: such a statement stays whole
  // and alone, and such a member stays in its class, so the comment, printed before it, covers
  // the same code.
  FlatHashSet<std::uint32_t> suppressed_statements;
  TraverseScoping scoping;
  RewrittenFunctions rewritten_functions;
  // Per reference, the innermost function (or the program) the reference clean-up last found it
  // in; none before it was found. A reference missing after a pass is stale only when the pass
  // walked where it was.
  Vec<ScopeId> reference_homes;
  // Per symbol, the innermost function (or the program) the clean-up last found a declaration of
  // it in, and the pass that found it there (plus one).
  Vec<ScopeId> declaration_homes;
  Vec<std::uint16_t> declaration_seen;
  // Per symbol, a digest of the constant its declarator gave when last walked (0: none yet).
  Vec<std::uint64_t> constant_digests;
  // The running pass's index.
  std::uint8_t iteration = 0;
  AncestryStack ancestry = AncestryStack::create();
  GrowingTexts growing_texts;
  UndecidedNodes<LogicalExpression, LogicalOperator> undecided_logicals;
  UndecidedNodes<BinaryExpression, BinaryOperator> untyped_additions;
  ChainHeights chain_heights;
  // The rest of a chain the folds of the link being left measured, if any.
  Expression measured_rest = Expression::absent();
  // The call's arena: new nodes and texts go here.
  Allocator* allocator;
};

}  // namespace velk
