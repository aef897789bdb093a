#include "codegen/tree_diff.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <utility>

#include "ast/generated/structural_eq.h"
#include "support/generated/pair_walk.h"

namespace velk::testing {

std::string_view reshape_name(Reshape reshape) {
  switch (reshape) {
    case Reshape::Unexplained:
      return "unexplained";
    case Reshape::NumberAsQuotient:
      return "number as quotient";
    case Reshape::LogicalRegroup:
      return "logical regroup";
    case Reshape::StringAsTemplate:
      return "string as template";
    case Reshape::ShorthandProperty:
      return "shorthand property";
    case Reshape::InfiniteKeyAsName:
      return "infinite key as name";
  }
  return "";
}

namespace {

bool is_quotient_of(Expression e, double numerator, double denominator) {
  if (!e.is_binary_expression()) return false;
  const BinaryExpression& division = *e.as_binary_expression();
  if (division.op != BinaryOperator::Divide || !division.right.is_numeric_literal()) return false;
  if (division.right.as_numeric_literal()->value != denominator) return false;
  Expression top = division.left;
  double sign = 1;
  if (top.is_unary_expression() && top.as_unary_expression()->op == UnaryOperator::Minus) {
    top = top.as_unary_expression()->argument;
    sign = -1;
  }
  return top.is_numeric_literal() && sign * top.as_numeric_literal()->value == numerator;
}

// `1/0`, `-1/0` or `0/0` standing for an infinite or NaN literal (or the negation of one).
bool is_number_as_quotient(Expression a, Expression b) {
  double sign = 1;
  if (a.is_unary_expression() && a.as_unary_expression()->op == UnaryOperator::Minus) {
    a = a.as_unary_expression()->argument;
    sign = -1;
  }
  if (!a.is_numeric_literal()) return false;
  double value = sign * a.as_numeric_literal()->value;
  if (std::isnan(value)) return is_quotient_of(b, 0, 0);
  if (std::isinf(value)) return is_quotient_of(b, value > 0 ? 1 : -1, 0);
  return false;
}

// A string literal printed in backticks: a template of one element with the same cooked text.
bool is_string_as_template(Expression a, Expression b) {
  if (!a.is_string_literal() || !b.is_template_literal()) return false;
  const StringLiteral& string = *a.as_string_literal();
  const TemplateLiteral& templ = *b.as_template_literal();
  if (templ.quasis.size() != 1 || templ.expressions.size() != 0) return false;
  const TemplateElement& element = templ.quasis[0];
  return !element.cooked.is_absent() && element.cooked.view() == string.value.view() &&
         static_cast<bool>(string.lone_surrogates) == element.lone_surrogates;
}

// A key `1e400` against the name `Infinity` (or `-1e400`, a rewrite's, against "-Infinity").
bool is_infinite_key_as_name(const PropertyKey& a, const PropertyKey& b) {
  if (!a.is_expression() || !a.as_expression().is_numeric_literal()) return false;
  const double value = a.as_expression().as_numeric_literal()->value;
  if (!std::isinf(value)) return false;
  if (value > 0) {
    return b.is_static_identifier() && b.as_static_identifier()->name.view() == "Infinity";
  }
  return b.is_expression() && b.as_expression().is_string_literal() &&
         b.as_expression().as_string_literal()->value.view() == "-Infinity";
}

// `{a: a}` against `{a}` in an object literal: the same key and value, only the form differs.
bool is_shorthand_reshape(const ObjectProperty& a, const ObjectProperty& b) {
  if (a.shorthand == b.shorthand || a.computed || b.computed || a.method || b.method ||
      a.kind != PropertyKind::Init || b.kind != PropertyKind::Init) {
    return false;
  }
  if (!a.key.is_static_identifier() || a.key.as_static_identifier()->name.view() == "__proto__") {
    return false;
  }
  return structurally_equal(a.key, b.key) && structurally_equal(a.value, b.value);
}

// The same in a binding pattern; `__proto__` means nothing special there.
bool is_shorthand_reshape(const BindingProperty& a, const BindingProperty& b) {
  return a.shorthand != b.shorthand && !a.computed && !b.computed &&
         structurally_equal(a.key, b.key) && structurally_equal(a.value, b.value);
}

// The identifier that a property of an assignment pattern `{name: name}` or `{name: name = x}`
// assigns, when it is the one its key names; else null.
const IdentifierReference* shorthand_binding(const AssignmentTargetPropertyProperty& p,
                                             Expression* init) {
  if (p.computed || !p.name.is_static_identifier()) return nullptr;
  AssignmentTargetMaybeDefault binding = p.binding;
  *init = Expression::absent();
  if (binding.is_assignment_target_with_default()) {
    *init = binding.as_assignment_target_with_default()->init;
    AssignmentTarget target = binding.as_assignment_target_with_default()->binding;
    if (!target.is_assignment_target_identifier()) return nullptr;
    const IdentifierReference* id = target.as_assignment_target_identifier();
    return id->name.view() == p.name.as_static_identifier()->name.view() ? id : nullptr;
  }
  if (binding.is_absent() || !binding.as_assignment_target().is_assignment_target_identifier()) {
    return nullptr;
  }
  const IdentifierReference* id = binding.as_assignment_target().as_assignment_target_identifier();
  return id->name.view() == p.name.as_static_identifier()->name.view() ? id : nullptr;
}

// Chains of one logical operator run to a million operands: both walks below keep their own
// stack instead of recursing per operand.

bool is_logical_of(Expression e, LogicalOperator op) {
  return e.is_logical_expression() && e.as_logical_expression()->op == op;
}

// The operands of a chain of `op`, left to right, whatever the grouping.
void flatten_logical(Expression e, LogicalOperator op, std::vector<Expression>* out) {
  std::vector<Expression> pending{e};
  while (!pending.empty()) {
    Expression next = pending.back();
    pending.pop_back();
    if (is_logical_of(next, op)) {
      pending.push_back(next.as_logical_expression()->right);
      pending.push_back(next.as_logical_expression()->left);
    } else {
      out->push_back(next);
    }
  }
}

bool same_logical_grouping(Expression a, Expression b, LogicalOperator op) {
  std::vector<std::pair<Expression, Expression>> pending{{a, b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    bool chain_x = is_logical_of(x, op);
    if (chain_x != is_logical_of(y, op)) return false;
    if (!chain_x) continue;
    pending.emplace_back(x.as_logical_expression()->right, y.as_logical_expression()->right);
    pending.emplace_back(x.as_logical_expression()->left, y.as_logical_expression()->left);
  }
  return true;
}

// The records that nest through one operand, their spine, without a bound from the parser:
// binary operators, calls, member accesses, tagged templates, `as`, `satisfies`, non-null
// assertions and instantiation expressions. Calls `f(node, spine member)` for such a link and
// returns true; returns false for any other kind.
template <class F>
bool visit_link(Expression e, F&& f) {
  switch (e.tag) {
    case ExpressionKind::BinaryExpression:
      f(e.as_binary_expression(), &BinaryExpression::left);
      return true;
    case ExpressionKind::CallExpression:
      f(e.as_call_expression(), &CallExpression::callee);
      return true;
    case ExpressionKind::ComputedMemberExpression:
      f(e.as_computed_member_expression(), &ComputedMemberExpression::object);
      return true;
    case ExpressionKind::StaticMemberExpression:
      f(e.as_static_member_expression(), &StaticMemberExpression::object);
      return true;
    case ExpressionKind::PrivateFieldExpression:
      f(e.as_private_field_expression(), &PrivateFieldExpression::object);
      return true;
    case ExpressionKind::TaggedTemplateExpression:
      f(e.as_tagged_template_expression(), &TaggedTemplateExpression::tag);
      return true;
    case ExpressionKind::TSAsExpression:
      f(e.as_ts_as_expression(), &TSAsExpression::expression);
      return true;
    case ExpressionKind::TSSatisfiesExpression:
      f(e.as_ts_satisfies_expression(), &TSSatisfiesExpression::expression);
      return true;
    case ExpressionKind::TSNonNullExpression:
      f(e.as_ts_non_null_expression(), &TSNonNullExpression::expression);
      return true;
    case ExpressionKind::TSInstantiationExpression:
      f(e.as_ts_instantiation_expression(), &TSInstantiationExpression::expression);
      return true;
    default:
      return false;
  }
}

bool is_spine_link(Expression e) {
  return visit_link(e, [](const auto*, auto) {});
}

Expression spine_of(Expression e) {
  Expression spine;
  visit_link(e, [&](const auto* node, auto member) { spine = node->*member; });
  return spine;
}

// Copies of a link with the spine emptied: pairing them costs what the link's other fields cost
// and nothing for the chain below.
template <class Each>
void with_links_without_spine(Expression a, Expression b, Each each) {
  visit_link(a, [&](const auto* x, auto member) {
    using Record = std::remove_cv_t<std::remove_pointer_t<decltype(x)>>;
    Record first = *x;
    Record second = *static_cast<const Record*>(b.ptr);
    first.*member = Expression::absent();
    second.*member = Expression::absent();
    each(Expression(&first), Expression(&second));
  });
}

// The pair walk with the printer's deliberate reshapes recognised where they occur.
class Differ : public PairWalk<Differ> {
 public:
  explicit Differ(std::vector<TreeDifference>* out) : out_(out) {}

  void pair_differs(PairNode a, PairNode b) { report(a, b, Reshape::Unexplained); }
  std::size_t pair_difference_count() const { return out_->size(); }

  void pair_expression(const Expression& a, const Expression& b) {
    if (structurally_equal(a, b)) return;
    if (!a.is_absent() && !b.is_absent()) {
      if (is_number_as_quotient(a, b))
        return report(node_of(a), node_of(b), Reshape::NumberAsQuotient);
      if (is_string_as_template(a, b))
        return report(node_of(a), node_of(b), Reshape::StringAsTemplate);
    }
    if (a.tag == b.tag && is_spine_link(a)) return pair_chain(a, b);
    pair_walk_expression(a, b);
  }

  // Chains through a spine (see visit_link) run to a million links: the pairs along it are
  // walked in a loop, the innermost pair first, then each link's other fields on the way back
  // out. That reports what the recursive pair walk would, in the same order: a link is reported
  // itself only when nothing inside it differs.
  void pair_chain(Expression a, Expression b) {
    std::vector<std::pair<Expression, Expression>> links;
    while (a.tag == b.tag && is_spine_link(a)) {
      links.emplace_back(a, b);
      a = spine_of(a);
      b = spine_of(b);
    }
    const std::size_t before = out_->size();
    for (std::size_t i = links.size(); i-- > 0;) {
      auto [x, y] = links[i];
      Opened opened = open(node_of(x), node_of(y));
      if (i + 1 == links.size()) pair_expression(a, b);
      const std::size_t inside = out_->size();
      with_links_without_spine(
          x, y, [&](Expression first, Expression second) { pair_walk_expression(first, second); });
      // The copies report themselves when only the link's own fields differ; a difference
      // further in already stands for the link.
      if (inside > before && out_->size() == inside + 1 &&
          out_->back().first.span == node_of(x).span &&
          out_->back().second.span == node_of(y).span) {
        out_->pop_back();
      }
      // Restores the context without a report of its own: the copies made it.
      opened.before = static_cast<std::size_t>(-1);
      close(opened);
    }
  }

  // Operands of one logical operator compared left to right, whatever their grouping.
  void pair_logical_expression(const LogicalExpression& a, const LogicalExpression& b,
                               std::string_view kind = "LogicalExpression") {
    if (structurally_equal(a, b)) return;
    const Opened opened = open(PairNode{kind, a.span}, PairNode{kind, b.span});
    if (a.op == b.op) {
      std::vector<Expression> left, right;
      flatten_logical(Expression(const_cast<LogicalExpression*>(&a)), a.op, &left);
      flatten_logical(Expression(const_cast<LogicalExpression*>(&b)), b.op, &right);
      if (left.size() == right.size()) {
        if (!same_logical_grouping(left_root(a), left_root(b), a.op)) {
          report(PairNode{kind, a.span}, PairNode{kind, b.span}, Reshape::LogicalRegroup);
        }
        for (std::size_t i = 0; i < left.size(); ++i) pair_expression(left[i], right[i]);
      }
    }
    close(opened);
  }

  void pair_property_key(const PropertyKey& a, const PropertyKey& b) {
    if (is_infinite_key_as_name(a, b)) {
      return report(node_of(a), node_of(b), Reshape::InfiniteKeyAsName);
    }
    pair_walk_property_key(a, b);
  }

  void pair_object_property(const ObjectProperty& a, const ObjectProperty& b,
                            std::string_view kind = "ObjectProperty") {
    if (!structurally_equal(a, b) && is_shorthand_reshape(a, b)) {
      return report(PairNode{kind, a.span}, PairNode{kind, b.span}, Reshape::ShorthandProperty);
    }
    pair_walk_object_property(a, b, kind);
  }

  void pair_binding_property(const BindingProperty& a, const BindingProperty& b,
                             std::string_view kind = "BindingProperty") {
    if (!structurally_equal(a, b) && is_shorthand_reshape(a, b)) {
      return report(PairNode{kind, a.span}, PairNode{kind, b.span}, Reshape::ShorthandProperty);
    }
    pair_walk_binding_property(a, b, kind);
  }

  void pair_assignment_target_property(const AssignmentTargetProperty& a,
                                       const AssignmentTargetProperty& b) {
    if (structurally_equal(a, b) || assignment_shorthand(a, b)) return;
    pair_walk_assignment_target_property(a, b);
  }

 private:
  static Expression left_root(const LogicalExpression& e) {
    return Expression(const_cast<LogicalExpression*>(&e));
  }

  void report(PairNode a, PairNode b, Reshape reshape) {
    out_->push_back(TreeDifference{reshape, NodeRef{a.kind, a.span}, NodeRef{b.kind, b.span}});
  }

  // `{a: a = x}` against `{a = x}` in an assignment pattern, either way round: reported as a
  // reshape, with the defaults compared in turn.
  bool assignment_shorthand(AssignmentTargetProperty a, AssignmentTargetProperty b) {
    bool longhand_first = a.is_assignment_target_property_property();
    AssignmentTargetProperty longhand = longhand_first ? a : b;
    AssignmentTargetProperty shorthand = longhand_first ? b : a;
    if (!longhand.is_assignment_target_property_property() ||
        !shorthand.is_assignment_target_property_identifier()) {
      return false;
    }
    Expression init;
    const IdentifierReference* id =
        shorthand_binding(*longhand.as_assignment_target_property_property(), &init);
    const AssignmentTargetPropertyIdentifier& other =
        *shorthand.as_assignment_target_property_identifier();
    if (id == nullptr || !structurally_equal(*id, other.binding)) return false;
    report(node_of(a), node_of(b), Reshape::ShorthandProperty);
    if (longhand_first) {
      pair_expression(init, other.init);
    } else {
      pair_expression(other.init, init);
    }
    return true;
  }

  std::vector<TreeDifference>* out_;
};

std::string excerpt(std::string_view text, Span span) {
  constexpr std::uint32_t kWidth = 100;
  std::uint32_t start = std::min<std::uint32_t>(span.start, text.size());
  std::uint32_t end = std::min<std::uint32_t>(std::max(span.end, start), text.size());
  // Short nodes are shown with the text before them, long ones are cut.
  std::uint32_t shown = std::min(end - start, kWidth);
  std::uint32_t before = std::min<std::uint32_t>(start, (kWidth - shown) / 2);
  std::string out = "`";
  out += text.substr(start - before, before);
  out += "[[";
  out += text.substr(start, shown);
  out += shown < end - start ? "...]]" : "]]";
  std::uint32_t after =
      std::min<std::uint32_t>(text.size() - (start + shown), (kWidth - shown) - before);
  if (shown == end - start) out += text.substr(start + shown, after);
  out += "`";
  for (char& c : out) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return out;
}

}  // namespace

std::vector<TreeDifference> tree_differences(const Program& first, const Program& second) {
  std::vector<TreeDifference> out;
  Differ differ(&out);
  differ.pair_list(first.directives, second.directives,
                   [&](const Directive& a, const Directive& b) { differ.pair_directive(a, b); });
  differ.pair_list(first.body, second.body,
                   [&](Statement a, Statement b) { differ.pair_statement(a, b); });
  return out;
}

std::string describe(const TreeDifference& difference, const Program& first,
                     const Program& second) {
  std::string text(reshape_name(difference.reshape));
  text += ": ";
  text += difference.first.kind;
  text += " at ";
  text += std::to_string(difference.first.span.start);
  text += " ";
  text += excerpt(first.source_text.view(), difference.first.span);
  text += " reads back as ";
  text += difference.second.kind;
  text += " ";
  text += excerpt(second.source_text.view(), difference.second.span);
  return text;
}

}  // namespace velk::testing
