#pragma once

#include <cstdint>
#include <optional>

#include "ast/ast.h"
#include "ecmascript/evaluated_value.h"

namespace velk {

// What evaluation asks of the pass that runs it, and nothing more: the evaluator never reads the
// symbol tables itself, so it can run on a parsed expression with a small test state. The
// compressor's pass state implements it over its scoping and its recorded constants.
class EvaluationContext {
 public:
  virtual ~EvaluationContext() = default;

  // Whether the identifier resolves to no binding of the program, so that `undefined`, `NaN`,
  // `Infinity`, `Object` ... are the globals of those names. False for an identifier without a
  // reference.
  virtual bool is_global_reference(const IdentifierReference& identifier) const = 0;

  // The value recorded for the binding the identifier refers to, when the binding is never
  // written after its declaration; none otherwise.
  virtual std::optional<EvaluatedValue> symbol_constant_value(
      const IdentifierReference& identifier) const;

  // True when the logical expression is known to have no constant value under any hint: a walk
  // remembers what it found of a node it has passed, so that a chain (`a || b || c ...`, nested
  // to the left) is not evaluated again from its bottom at every link. False means "ask".
  virtual bool logical_value_unknown(const LogicalExpression&) const { return false; }
  // The same for the type of a `+`: true when it is known to be Unknown.
  virtual bool addition_type_unknown(const BinaryExpression&) const { return false; }

  // Whether evaluating the expression may do anything observable besides giving its value. The
  // side-effect analysis (ecmascript/side_effects) answers it under the settings of the run.
  virtual bool expression_has_side_effects(Expression expression) = 0;

  // Evaluation is recursive over the tree. These bound one question (the outermost call and
  // everything it asks): deeper than `kMaxDepth` or past `kMaxSteps` calls it gives no answer,
  // so hostile input neither exhausts the native stack nor takes quadratic time.
  static constexpr std::uint32_t kMaxDepth = 400;
  static constexpr std::uint32_t kMaxSteps = 100000;
  // A side-effect question walks a whole subtree and asks value types all along it; the folds ask
  // one at nearly every node, so on a long chain (`a + b + c + ...` with thousands of operands)
  // each question must stay cheap or the pass turns quadratic in steps. All the value-type
  // questions of one side-effect question share this budget; past it the answer is "may have
  // side effects".
  static constexpr std::uint32_t kSideEffectSteps = 4096;

  class Scope {
   public:
    // `budget` is the number of steps the outermost question may take in all.
    explicit Scope(EvaluationContext& context, std::uint32_t budget = kMaxSteps)
        : context_(context) {
      if (context_.depth_ == 0) context_.steps_ = budget;
      ++context_.depth_;
      allowed_ = context_.depth_ <= kMaxDepth && context_.steps_ != 0;
      if (allowed_) --context_.steps_;
    }
    ~Scope() { --context_.depth_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    // False when the budget is spent: the caller gives its "don't know" answer.
    bool allowed() const { return allowed_; }

   private:
    EvaluationContext& context_;
    bool allowed_;
  };

 private:
  std::uint32_t depth_ = 0;
  std::uint32_t steps_ = kMaxSteps;
};

// Which of the globals `undefined`, `NaN` and `Infinity` an identifier reads; None for any other
// name and for a binding of the program that shadows one. Evaluation asks this of every
// identifier: the name rules nearly all of them out before the tables are asked.
enum class GlobalValueName : std::uint8_t { None, Undefined, NaN, Infinity };
GlobalValueName global_value_name(const IdentifierReference& identifier,
                                  const EvaluationContext& context);
// The global `undefined`, `NaN` or `Infinity` of that exact name (no binding shadows it).
bool is_global_named(Expression expression, std::string_view name,
                     const EvaluationContext& context);
// The same, looked through parentheses and the TypeScript wrappers: the receiver of `Math.abs`,
// `(Math as any).abs` or `Number!.isNaN`.
bool is_global_identifier_named(Expression expression, std::string_view name,
                                const EvaluationContext& context);

}  // namespace velk
