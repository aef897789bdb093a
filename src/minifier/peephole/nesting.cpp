// How deep a subtree nests, asked by the folds that put one expression inside another. The walk
// stops at the limit, so each question costs at most what lies within that many levels.

#include <algorithm>
#include <cstdint>

#include "ast/ast.h"
#include "minifier/peephole/folds.h"
#include "traverse/visitor.h"

namespace velk {

namespace {

class NestingHeight : public Visitor<NestingHeight> {
 public:
  explicit NestingHeight(std::uint32_t limit) : limit_(limit) {}
  // `known` nests `known_height` levels: the walk counts that instead of walking it.
  NestingHeight(std::uint32_t limit, Expression known, std::uint32_t known_height)
      : limit_(limit), known_(known), known_height_(known_height) {}

  void visit_expression(Expression value) {
    if (is_known(value)) {
      reach(depth_ + known_height_);
      return;
    }
    if (!enter()) return;
    // A left-nested chain of binary or logical operators is one level: every stage reads it in a
    // loop, and so do engines. Its right operands nest one level below it.
    while (value.is_binary_expression() || value.is_logical_expression()) {
      if (value.is_binary_expression()) {
        visit_expression(value.as_binary_expression()->right);
        value = value.as_binary_expression()->left;
      } else {
        visit_expression(value.as_logical_expression()->right);
        value = value.as_logical_expression()->left;
      }
      if (is_known(value)) {
        // The leftmost operand sits at the chain's own level.
        reach(depth_ - 1 + known_height_);
        --depth_;
        return;
      }
      if (height_ >= limit_) break;
    }
    if (height_ < limit_) visit_walk_expression(value);
    --depth_;
  }

  void visit_statement(Statement value) {
    if (!enter()) return;
    visit_walk_statement(value);
    --depth_;
  }

  std::uint32_t height() const { return std::min(height_, limit_); }

 private:
  bool is_known(Expression value) const {
    return !known_.is_absent() && value.tag == known_.tag && value.ptr == known_.ptr;
  }
  void reach(std::uint32_t height) { height_ = std::max(height_, std::min(height, limit_)); }

  bool enter() {
    if (height_ >= limit_) return false;
    ++depth_;
    height_ = std::max(height_, depth_);
    if (depth_ >= limit_) {
      --depth_;
      return false;
    }
    return true;
  }

  std::uint32_t limit_;
  Expression known_ = Expression::absent();
  std::uint32_t known_height_ = 0;
  std::uint32_t depth_ = 0;
  std::uint32_t height_ = 0;
};

}  // namespace

std::uint32_t nesting_height(Expression expression, std::uint32_t limit) {
  if (expression.is_absent() || limit == 0) return 0;
  NestingHeight walk(limit);
  walk.visit_expression(expression);
  return walk.height();
}

std::uint32_t nesting_height(Expression expression, std::uint32_t limit, Expression known,
                             std::uint32_t known_height) {
  if (expression.is_absent() || limit == 0) return 0;
  NestingHeight walk(limit, known, known_height);
  walk.visit_expression(expression);
  return walk.height();
}

std::uint32_t nesting_height(Statement statement, std::uint32_t limit) {
  if (statement.is_absent() || limit == 0) return 0;
  NestingHeight walk(limit);
  walk.visit_statement(statement);
  return walk.height();
}

bool alternate_may_nest(Statement branch) {
  return !branch.is_if_statement() ||
         nesting_height(branch, kMaxFoldNesting - 1) < kMaxFoldNesting - 1;
}

}  // namespace velk
