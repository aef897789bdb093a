#pragma once

// Parses a text, analyses its scopes and asks the side-effect analysis about its last statement
// (or the expression of it), under given settings.

#include <string>
#include <string_view>

#include "allocator/allocator.h"
#include "ecmascript/side_effects/side_effects.h"
#include "parser/parser.h"
#include "semantic/semantic.h"

namespace velk::testing {

class SideEffectRun : public EvaluationContext {
 public:
  SideEffectRun(std::string_view source, SideEffectSettings settings)
      : text_(source),
        settings_(settings),
        output_(parse(arena_, text_, ParseOptions{}, SourceType::js_module())) {
    result_.emplace(SemanticBuilder::create().build(output_.program));
  }

  bool parsed() const { return output_.errors.empty() && !output_.program.body.empty(); }

  bool is_global_reference(const IdentifierReference& identifier) const override {
    return velk::is_global_reference(identifier, result_->scoping);
  }
  bool expression_has_side_effects(Expression expression) override {
    return velk::expression_has_side_effects(expression, settings_, *this);
  }

  // The last statement's answer.
  bool last_statement_has_side_effects() {
    return velk::statement_has_side_effects(output_.program.body.back(), settings_, *this);
  }

 private:
  Allocator arena_;
  std::string text_;
  SideEffectSettings settings_;
  ParseOutput output_;
  std::optional<SemanticResult> result_;
};

}  // namespace velk::testing
