#pragma once

// Small readers of the tree shared by the evaluation files.

#include "ast/ast.h"

namespace velk::ecmascript_detail {

template <typename T>
T& node(Expression expression) {
  return *static_cast<T*>(expression.ptr);
}

inline Expression without_parentheses(Expression expression) {
  while (expression.tag == ExpressionKind::ParenthesizedExpression) {
    expression = node<ParenthesizedExpression>(expression).expression;
  }
  return expression;
}

inline bool is_kind(Expression expression, ExpressionKind kind) { return expression.tag == kind; }

}  // namespace velk::ecmascript_detail
