#pragma once

// Parses a text, analyses its scopes and answers the evaluator's questions from them: the small
// test state that constant evaluation runs on in tests and in the differential oracle.

#include <optional>
#include <string>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ecmascript/constant_evaluation.h"
#include "ecmascript/numbers/number_to_string.h"
#include "ecmascript/side_effects/side_effects.h"
#include "parser/parser.h"
#include "semantic/semantic.h"

namespace velk::testing {

class EvaluationRun : public EvaluationContext {
 public:
  // The expression under test is the last expression statement of the program, looked for
  // inside a final block too (`{ let NaN; NaN }`).
  explicit EvaluationRun(std::string_view source, SourceType type = SourceType::js_script())
      : text_(source), output_(parse(arena_, text_, ParseOptions{}, type)) {
    result_.emplace(SemanticBuilder::create().build(output_.program));
    const ArenaVector<Statement>* body = &output_.program.body;
    while (!body->empty()) {
      Statement last = body->back();
      if (last.tag == StatementKind::BlockStatement) {
        body = &static_cast<BlockStatement*>(last.ptr)->body;
        continue;
      }
      if (last.tag == StatementKind::ExpressionStatement) {
        expression_ = static_cast<ExpressionStatement*>(last.ptr)->expression;
        found_ = true;
      }
      break;
    }
  }

  bool parsed() const { return found_ && output_.errors.empty(); }
  Expression expression() const { return expression_; }

  bool is_global_reference(const IdentifierReference& identifier) const override {
    return velk::is_global_reference(identifier, result_->scoping);
  }
  // The analysis the compressor asks, with its default settings.
  bool expression_has_side_effects(Expression expression) override {
    return velk::expression_has_side_effects(expression, SideEffectSettings{}, *this);
  }

  // Recorded constants by binding name, as the compressor records them per symbol.
  void set_constant(std::string_view name, EvaluatedValue value) {
    constant_name_ = name;
    constant_.emplace(std::move(value));
  }
  std::optional<EvaluatedValue> symbol_constant_value(
      const IdentifierReference& identifier) const override {
    if (identifier.reference_id.is_none() || !constant_.has_value()) return std::nullopt;
    SymbolId symbol = result_->scoping.reference_symbol(identifier.reference_id);
    if (symbol.is_none() || identifier.name != constant_name_) return std::nullopt;
    return constant_->clone();
  }

  OptionalValue evaluate(std::optional<ValueType> hint = std::nullopt) {
    return evaluate_constant_to(expression_, *this, hint);
  }

 private:
  Allocator arena_;
  std::string text_;
  ParseOutput output_;
  std::optional<SemanticResult> result_;
  Expression expression_;
  bool found_ = false;
  std::string constant_name_;
  std::optional<EvaluatedValue> constant_;
};

// A value as a short text for tables: `none`, `1.5`, `-0`, `NaN`, `"text"`, `12n`, `true`,
// `undefined`, `null`.
inline std::string describe(const OptionalValue& value) {
  if (!value.has_value()) return "none";
  switch (value->kind()) {
    case ValueKind::Number: {
      const double n = value->number_value();
      if (n == 0 && std::signbit(n)) return "-0";
      return std::string(number_to_js_string(n).view());
    }
    case ValueKind::BigInt:
      return std::string(value->big_int_value().to_decimal()) + "n";
    case ValueKind::String:
      return "\"" + std::string(value->string_value().view()) + "\"";
    case ValueKind::Boolean:
      return value->boolean_value() ? "true" : "false";
    case ValueKind::Undefined:
      return "undefined";
    case ValueKind::Null:
      break;
  }
  return "null";
}

}  // namespace velk::testing
