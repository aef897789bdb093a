#include "codegen/tree_diff.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "ast/generated/structural_eq.h"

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
  }
  return "";
}

namespace {

constexpr std::string_view kNone = "(none)";

// Names of the tags that the expression-like variants share with Expression (0..50).
std::string_view expression_kind_name(std::uint8_t tag) {
  static constexpr std::string_view kNames[] = {
      "BooleanLiteral",
      "NullLiteral",
      "NumericLiteral",
      "BigIntLiteral",
      "RegExpLiteral",
      "StringLiteral",
      "TemplateLiteral",
      "Identifier",
      "MetaProperty",
      "Super",
      "ArrayExpression",
      "ArrowFunctionExpression",
      "AssignmentExpression",
      "AwaitExpression",
      "BinaryExpression",
      "CallExpression",
      "ChainExpression",
      "ClassExpression",
      "ConditionalExpression",
      "FunctionExpression",
      "ImportExpression",
      "LogicalExpression",
      "NewExpression",
      "ObjectExpression",
      "ParenthesizedExpression",
      "SequenceExpression",
      "TaggedTemplateExpression",
      "ThisExpression",
      "UnaryExpression",
      "UpdateExpression",
      "YieldExpression",
      "PrivateInExpression",
      "JSXElement",
      "JSXFragment",
      "TSAsExpression",
      "TSSatisfiesExpression",
      "TSTypeAssertion",
      "TSNonNullExpression",
      "TSInstantiationExpression",
      "V8IntrinsicExpression",
  };
  if (tag < std::size(kNames)) return kNames[tag];
  switch (tag) {
    case 48:
      return "ComputedMemberExpression";
    case 49:
      return "StaticMemberExpression";
    case 50:
      return "PrivateFieldExpression";
  }
  return "expression";
}

std::string_view statement_kind_name(StatementKind kind) {
  switch (kind) {
    case StatementKind::BlockStatement:
      return "BlockStatement";
    case StatementKind::BreakStatement:
      return "BreakStatement";
    case StatementKind::ContinueStatement:
      return "ContinueStatement";
    case StatementKind::DebuggerStatement:
      return "DebuggerStatement";
    case StatementKind::DoWhileStatement:
      return "DoWhileStatement";
    case StatementKind::EmptyStatement:
      return "EmptyStatement";
    case StatementKind::ExpressionStatement:
      return "ExpressionStatement";
    case StatementKind::ForInStatement:
      return "ForInStatement";
    case StatementKind::ForOfStatement:
      return "ForOfStatement";
    case StatementKind::ForStatement:
      return "ForStatement";
    case StatementKind::IfStatement:
      return "IfStatement";
    case StatementKind::LabeledStatement:
      return "LabeledStatement";
    case StatementKind::ReturnStatement:
      return "ReturnStatement";
    case StatementKind::SwitchStatement:
      return "SwitchStatement";
    case StatementKind::ThrowStatement:
      return "ThrowStatement";
    case StatementKind::TryStatement:
      return "TryStatement";
    case StatementKind::WhileStatement:
      return "WhileStatement";
    case StatementKind::WithStatement:
      return "WithStatement";
    case StatementKind::VariableDeclaration:
      return "VariableDeclaration";
    case StatementKind::FunctionDeclaration:
      return "FunctionDeclaration";
    case StatementKind::ClassDeclaration:
      return "ClassDeclaration";
    case StatementKind::ImportDeclaration:
      return "ImportDeclaration";
    case StatementKind::ExportAllDeclaration:
      return "ExportAllDeclaration";
    case StatementKind::ExportDefaultDeclaration:
      return "ExportDefaultDeclaration";
    case StatementKind::ExportNamedDeclaration:
      return "ExportNamedDeclaration";
    default:
      return "TypeScript declaration";
  }
}

// The node references that name a node in a report.
NodeRef ref(Expression e) {
  if (e.is_absent()) return {kNone, {}};
  return {expression_kind_name(e.raw_tag()), e.span()};
}
NodeRef ref(Statement s) {
  if (s.is_absent()) return {kNone, {}};
  return {statement_kind_name(s.tag), s.span()};
}
NodeRef ref(Argument a) {
  if (a.is_spread_element()) return {"SpreadElement", a.span()};
  return {expression_kind_name(a.raw_tag()), a.span()};
}
NodeRef ref(ArrayExpressionElement e) {
  if (e.is_spread_element()) return {"SpreadElement", e.span()};
  if (e.is_elision()) return {"Elision", e.span()};
  return {expression_kind_name(e.raw_tag()), e.span()};
}
NodeRef ref(ObjectPropertyKind p) {
  return {p.is_spread_property() ? "SpreadElement" : "ObjectProperty", p.span()};
}
NodeRef ref(ClassElement e) {
  switch (e.tag) {
    case ClassElementKind::StaticBlock:
      return {"StaticBlock", e.span()};
    case ClassElementKind::MethodDefinition:
      return {"MethodDefinition", e.span()};
    case ClassElementKind::PropertyDefinition:
      return {"PropertyDefinition", e.span()};
    case ClassElementKind::AccessorProperty:
      return {"AccessorProperty", e.span()};
    case ClassElementKind::TSIndexSignature:
      return {"TSIndexSignature", e.span()};
  }
  return {"class element", e.span()};
}
NodeRef ref(const SwitchCase& c) { return {"SwitchCase", c.span}; }
NodeRef ref(const VariableDeclarator& d) { return {"VariableDeclarator", d.span}; }
NodeRef ref(const FormalParameter& p) { return {"FormalParameter", p.span}; }
NodeRef ref(const BindingProperty& p) { return {"BindingProperty", p.span}; }
NodeRef ref(const Directive& d) { return {"Directive", d.span}; }
NodeRef ref(const TemplateElement& e) { return {"TemplateElement", e.span}; }
NodeRef ref(const BindingPattern& p) {
  if (p.is_absent()) return {kNone, {}};
  switch (p.kind.tag) {
    case BindingPatternKindTag::BindingIdentifier:
      return {"BindingIdentifier", p.span};
    case BindingPatternKindTag::ObjectPattern:
      return {"ObjectPattern", p.span};
    case BindingPatternKindTag::ArrayPattern:
      return {"ArrayPattern", p.span};
    case BindingPatternKindTag::AssignmentPattern:
      return {"AssignmentPattern", p.span};
  }
  return {"binding pattern", p.span};
}
NodeRef ref(AssignmentTarget t) {
  switch (t.tag) {
    case AssignmentTargetKind::AssignmentTargetIdentifier:
      return {"Identifier", t.span()};
    case AssignmentTargetKind::ArrayAssignmentTarget:
      return {"ArrayAssignmentTarget", t.span()};
    case AssignmentTargetKind::ObjectAssignmentTarget:
      return {"ObjectAssignmentTarget", t.span()};
    default:
      return {expression_kind_name(t.raw_tag()), t.span()};
  }
}
NodeRef ref(AssignmentTargetMaybeDefault t) {
  if (t.is_absent()) return {kNone, {}};
  if (t.is_assignment_target_with_default()) return {"AssignmentTargetWithDefault", t.span()};
  return ref(t.as_assignment_target());
}
NodeRef ref(AssignmentTargetProperty p) {
  return {p.is_assignment_target_property_identifier() ? "AssignmentTargetPropertyIdentifier"
                                                       : "AssignmentTargetPropertyProperty",
          p.span()};
}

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

// The operands of a chain of `op`, left to right, whatever the grouping.
void flatten_logical(Expression e, LogicalOperator op, std::vector<Expression>* out) {
  if (e.is_logical_expression() && e.as_logical_expression()->op == op) {
    flatten_logical(e.as_logical_expression()->left, op, out);
    flatten_logical(e.as_logical_expression()->right, op, out);
  } else {
    out->push_back(e);
  }
}

bool same_logical_grouping(Expression a, Expression b, LogicalOperator op) {
  bool chain_a = a.is_logical_expression() && a.as_logical_expression()->op == op;
  bool chain_b = b.is_logical_expression() && b.as_logical_expression()->op == op;
  if (chain_a != chain_b) return false;
  if (!chain_a) return true;
  return same_logical_grouping(a.as_logical_expression()->left, b.as_logical_expression()->left,
                               op) &&
         same_logical_grouping(a.as_logical_expression()->right, b.as_logical_expression()->right,
                               op);
}

// Descends two trees in step along the differing branches. A pair that differs where none of its
// children does (or whose kind this descender does not open) is a smallest difference.
class Differ {
 public:
  explicit Differ(std::vector<TreeDifference>* out) : out_(out) {}

  void statements(const ArenaVector<Statement>& a, const ArenaVector<Statement>& b) {
    list(a, b, [this](Statement x, Statement y) { statement(x, y); });
  }

  void directives(const ArenaVector<Directive>& a, const ArenaVector<Directive>& b) {
    list(a, b, [this](const Directive& x, const Directive& y) { leaf(x, y); });
  }

  void statement(Statement a, Statement b) {
    if (structurally_equal(a, b)) return;
    Scope scope(this, ref(a), ref(b));
    if (a.is_absent() || b.is_absent() || a.tag != b.tag) return report(ref(a), ref(b));
    switch (a.tag) {
      case StatementKind::BlockStatement:
        statements(a.as_block_statement()->body, b.as_block_statement()->body);
        break;
      case StatementKind::ExpressionStatement:
        expression(a.as_expression_statement()->expression,
                   b.as_expression_statement()->expression);
        break;
      case StatementKind::IfStatement: {
        const IfStatement& x = *a.as_if_statement();
        const IfStatement& y = *b.as_if_statement();
        expression(x.test, y.test);
        statement(x.consequent, y.consequent);
        statement(x.alternate, y.alternate);
        break;
      }
      case StatementKind::ForStatement: {
        const ForStatement& x = *a.as_for_statement();
        const ForStatement& y = *b.as_for_statement();
        for_init(x.init, y.init);
        expression(x.test, y.test);
        expression(x.update, y.update);
        statement(x.body, y.body);
        break;
      }
      case StatementKind::ForInStatement:
        for_in_or_of(*a.as_for_in_statement(), *b.as_for_in_statement());
        break;
      case StatementKind::ForOfStatement:
        for_in_or_of(*a.as_for_of_statement(), *b.as_for_of_statement());
        break;
      case StatementKind::WhileStatement:
        expression(a.as_while_statement()->test, b.as_while_statement()->test);
        statement(a.as_while_statement()->body, b.as_while_statement()->body);
        break;
      case StatementKind::DoWhileStatement:
        statement(a.as_do_while_statement()->body, b.as_do_while_statement()->body);
        expression(a.as_do_while_statement()->test, b.as_do_while_statement()->test);
        break;
      case StatementKind::WithStatement:
        expression(a.as_with_statement()->object, b.as_with_statement()->object);
        statement(a.as_with_statement()->body, b.as_with_statement()->body);
        break;
      case StatementKind::LabeledStatement:
        statement(a.as_labeled_statement()->body, b.as_labeled_statement()->body);
        break;
      case StatementKind::ReturnStatement:
        expression(a.as_return_statement()->argument, b.as_return_statement()->argument);
        break;
      case StatementKind::ThrowStatement:
        expression(a.as_throw_statement()->argument, b.as_throw_statement()->argument);
        break;
      case StatementKind::SwitchStatement: {
        const SwitchStatement& x = *a.as_switch_statement();
        const SwitchStatement& y = *b.as_switch_statement();
        expression(x.discriminant, y.discriminant);
        list(x.cases, y.cases, [this](const SwitchCase& p, const SwitchCase& q) {
          if (structurally_equal(p, q)) return;
          Scope inner(this, ref(p), ref(q));
          expression(p.test, q.test);
          statements(p.consequent, q.consequent);
        });
        break;
      }
      case StatementKind::TryStatement: {
        const TryStatement& x = *a.as_try_statement();
        const TryStatement& y = *b.as_try_statement();
        block(x.block, y.block);
        if (x.handler != nullptr && y.handler != nullptr) {
          binding(x.handler->param.pattern, y.handler->param.pattern);
          block(x.handler->body, y.handler->body);
        }
        block(x.finalizer, y.finalizer);
        break;
      }
      case StatementKind::VariableDeclaration:
        variables(*a.as_variable_declaration(), *b.as_variable_declaration());
        break;
      case StatementKind::FunctionDeclaration:
        function(*a.as_function_declaration(), *b.as_function_declaration());
        break;
      case StatementKind::ClassDeclaration:
        class_(*a.as_class_declaration(), *b.as_class_declaration());
        break;
      case StatementKind::ExportNamedDeclaration: {
        Declaration x = a.as_export_named_declaration()->declaration;
        Declaration y = b.as_export_named_declaration()->declaration;
        if (!x.is_absent() && !y.is_absent()) {
          statement(Statement(static_cast<StatementKind>(x.tag), x.ptr),
                    Statement(static_cast<StatementKind>(y.tag), y.ptr));
        }
        break;
      }
      case StatementKind::ExportDefaultDeclaration: {
        ExportDefaultDeclarationKind x = a.as_export_default_declaration()->declaration;
        ExportDefaultDeclarationKind y = b.as_export_default_declaration()->declaration;
        if (x.tag != y.tag) break;
        if (x.is_expression()) {
          expression(x.as_expression(), y.as_expression());
        } else if (x.is_function_declaration()) {
          function(*x.as_function_declaration(), *y.as_function_declaration());
        } else if (x.is_class_declaration()) {
          class_(*x.as_class_declaration(), *y.as_class_declaration());
        }
        break;
      }
      default:
        break;
    }
    scope.close();
  }

  void expression(Expression a, Expression b) {
    if (structurally_equal(a, b)) return;
    if (a.is_absent() || b.is_absent()) return report(ref(a), ref(b));
    if (is_number_as_quotient(a, b)) return report(ref(a), ref(b), Reshape::NumberAsQuotient);
    if (is_string_as_template(a, b)) return report(ref(a), ref(b), Reshape::StringAsTemplate);
    Scope scope(this, ref(a), ref(b));
    if (a.tag != b.tag) return report(ref(a), ref(b));
    switch (a.tag) {
      case ExpressionKind::LogicalExpression:
        logical(a, b);
        break;
      case ExpressionKind::BinaryExpression:
        expression(a.as_binary_expression()->left, b.as_binary_expression()->left);
        expression(a.as_binary_expression()->right, b.as_binary_expression()->right);
        break;
      case ExpressionKind::AssignmentExpression:
        target(a.as_assignment_expression()->left, b.as_assignment_expression()->left);
        expression(a.as_assignment_expression()->right, b.as_assignment_expression()->right);
        break;
      case ExpressionKind::ConditionalExpression: {
        const ConditionalExpression& x = *a.as_conditional_expression();
        const ConditionalExpression& y = *b.as_conditional_expression();
        expression(x.test, y.test);
        expression(x.consequent, y.consequent);
        expression(x.alternate, y.alternate);
        break;
      }
      case ExpressionKind::UnaryExpression:
        expression(a.as_unary_expression()->argument, b.as_unary_expression()->argument);
        break;
      case ExpressionKind::AwaitExpression:
        expression(a.as_await_expression()->argument, b.as_await_expression()->argument);
        break;
      case ExpressionKind::YieldExpression:
        expression(a.as_yield_expression()->argument, b.as_yield_expression()->argument);
        break;
      case ExpressionKind::SequenceExpression:
        list(a.as_sequence_expression()->expressions, b.as_sequence_expression()->expressions,
             [this](Expression x, Expression y) { expression(x, y); });
        break;
      case ExpressionKind::CallExpression:
        expression(a.as_call_expression()->callee, b.as_call_expression()->callee);
        arguments(a.as_call_expression()->arguments, b.as_call_expression()->arguments);
        break;
      case ExpressionKind::NewExpression:
        expression(a.as_new_expression()->callee, b.as_new_expression()->callee);
        arguments(a.as_new_expression()->arguments, b.as_new_expression()->arguments);
        break;
      case ExpressionKind::ImportExpression:
        expression(a.as_import_expression()->source, b.as_import_expression()->source);
        expression(a.as_import_expression()->options, b.as_import_expression()->options);
        break;
      case ExpressionKind::ComputedMemberExpression:
        expression(a.as_computed_member_expression()->object,
                   b.as_computed_member_expression()->object);
        expression(a.as_computed_member_expression()->expression,
                   b.as_computed_member_expression()->expression);
        break;
      case ExpressionKind::StaticMemberExpression:
        expression(a.as_static_member_expression()->object,
                   b.as_static_member_expression()->object);
        break;
      case ExpressionKind::PrivateFieldExpression:
        expression(a.as_private_field_expression()->object,
                   b.as_private_field_expression()->object);
        break;
      case ExpressionKind::ChainExpression:
        chain(a.as_chain_expression()->expression, b.as_chain_expression()->expression);
        break;
      case ExpressionKind::TaggedTemplateExpression:
        expression(a.as_tagged_template_expression()->tag, b.as_tagged_template_expression()->tag);
        template_(a.as_tagged_template_expression()->quasi,
                  b.as_tagged_template_expression()->quasi);
        break;
      case ExpressionKind::TemplateLiteral:
        template_(*a.as_template_literal(), *b.as_template_literal());
        break;
      case ExpressionKind::ArrayExpression:
        list(a.as_array_expression()->elements, b.as_array_expression()->elements,
             [this](ArrayExpressionElement x, ArrayExpressionElement y) {
               if (x.is_expression() && y.is_expression()) {
                 expression(x.as_expression(), y.as_expression());
               } else if (x.is_spread_element() && y.is_spread_element()) {
                 expression(x.as_spread_element()->argument, y.as_spread_element()->argument);
               } else {
                 leaf(x, y);
               }
             });
        break;
      case ExpressionKind::ObjectExpression:
        list(a.as_object_expression()->properties, b.as_object_expression()->properties,
             [this](ObjectPropertyKind x, ObjectPropertyKind y) { property(x, y); });
        break;
      case ExpressionKind::FunctionExpression:
        function(*a.as_function_expression(), *b.as_function_expression());
        break;
      case ExpressionKind::ArrowFunctionExpression: {
        const ArrowFunctionExpression& x = *a.as_arrow_function_expression();
        const ArrowFunctionExpression& y = *b.as_arrow_function_expression();
        parameters(*x.params, *y.params);
        body(*x.body, *y.body);
        break;
      }
      case ExpressionKind::ClassExpression:
        class_(*a.as_class_expression(), *b.as_class_expression());
        break;
      default:
        break;
    }
    scope.close();
  }

 private:
  // Marks the pair being descended: a difference found in none of its children is reported on
  // it, and a node missing on one side is placed at the innermost node of that side.
  class Scope {
   public:
    Scope(Differ* differ, NodeRef a, NodeRef b)
        : differ_(differ), a_(a), b_(b), before_(differ->out_->size()) {
      saved_a_ = differ->context_a_;
      saved_b_ = differ->context_b_;
      if (a.kind != kNone) differ->context_a_ = a.span;
      if (b.kind != kNone) differ->context_b_ = b.span;
    }
    ~Scope() {
      differ_->context_a_ = saved_a_;
      differ_->context_b_ = saved_b_;
    }
    // The descent is over: if it found nothing, this pair is the difference.
    void close() {
      differ_->context_a_ = saved_a_;
      differ_->context_b_ = saved_b_;
      if (differ_->out_->size() == before_) differ_->report(a_, b_);
    }

   private:
    Differ* differ_;
    NodeRef a_, b_;
    std::size_t before_;
    Span saved_a_, saved_b_;
  };

  void report(NodeRef a, NodeRef b, Reshape reshape = Reshape::Unexplained) {
    if (a.kind == kNone) a.span = Span(context_a_.start, context_a_.start);
    if (b.kind == kNone) b.span = Span(context_b_.start, context_b_.start);
    out_->push_back(TreeDifference{reshape, a, b});
  }

  template <class T>
  void leaf(const T& a, const T& b) {
    if (!structurally_equal(a, b)) report(ref(a), ref(b));
  }

  // Lists of equal length go pairwise. Otherwise the first element after the common start that
  // has no counterpart at the same place is the difference.
  template <class T, class Each>
  void list(const ArenaVector<T>& a, const ArenaVector<T>& b, Each each) {
    if (a.size() == b.size()) {
      for (std::uint32_t i = 0; i < a.size(); ++i) each(a[i], b[i]);
      return;
    }
    std::uint32_t common = std::min(a.size(), b.size());
    std::uint32_t i = 0;
    while (i < common && structurally_equal(a[i], b[i])) ++i;
    report(i < a.size() ? ref(a[i]) : NodeRef{kNone, {}},
           i < b.size() ? ref(b[i]) : NodeRef{kNone, {}});
  }

  void block(const BlockStatement* a, const BlockStatement* b) {
    if (a != nullptr && b != nullptr) statements(a->body, b->body);
  }

  void body(const FunctionBody& a, const FunctionBody& b) {
    directives(a.directives, b.directives);
    statements(a.statements, b.statements);
  }

  void logical(Expression a, Expression b) {
    LogicalOperator op = a.as_logical_expression()->op;
    if (b.as_logical_expression()->op != op) return;
    std::vector<Expression> left, right;
    flatten_logical(a, op, &left);
    flatten_logical(b, op, &right);
    if (left.size() != right.size()) return;
    if (!same_logical_grouping(a, b, op)) report(ref(a), ref(b), Reshape::LogicalRegroup);
    for (std::size_t i = 0; i < left.size(); ++i) expression(left[i], right[i]);
  }

  void arguments(const ArenaVector<Argument>& a, const ArenaVector<Argument>& b) {
    list(a, b, [this](Argument x, Argument y) {
      if (x.is_expression() && y.is_expression()) {
        expression(x.as_expression(), y.as_expression());
      } else if (x.is_spread_element() && y.is_spread_element()) {
        expression(x.as_spread_element()->argument, y.as_spread_element()->argument);
      } else {
        leaf(x, y);
      }
    });
  }

  void chain(ChainElement a, ChainElement b) {
    if (a.is_member_expression() && b.is_member_expression()) {
      expression(Expression(a.as_member_expression()), Expression(b.as_member_expression()));
    } else if (a.is_call_expression() && b.is_call_expression()) {
      expression(Expression(a.as_call_expression()), Expression(b.as_call_expression()));
    } else if (!structurally_equal(a, b)) {
      report({"chain element", a.span()}, {"chain element", b.span()});
    }
  }

  void template_(const TemplateLiteral& a, const TemplateLiteral& b) {
    list(a.quasis, b.quasis,
         [this](const TemplateElement& x, const TemplateElement& y) { leaf(x, y); });
    list(a.expressions, b.expressions, [this](Expression x, Expression y) { expression(x, y); });
  }

  void key(PropertyKey a, PropertyKey b) {
    if (a.is_expression() && b.is_expression()) {
      expression(a.as_expression(), b.as_expression());
    } else if (!structurally_equal(a, b)) {
      report({"property key", a.span()}, {"property key", b.span()});
    }
  }

  void property(ObjectPropertyKind a, ObjectPropertyKind b) {
    if (structurally_equal(a, b)) return;
    if (a.is_object_property() && b.is_object_property() &&
        is_shorthand_reshape(*a.as_object_property(), *b.as_object_property())) {
      return report(ref(a), ref(b), Reshape::ShorthandProperty);
    }
    Scope scope(this, ref(a), ref(b));
    if (a.is_object_property() && b.is_object_property()) {
      key(a.as_object_property()->key, b.as_object_property()->key);
      expression(a.as_object_property()->value, b.as_object_property()->value);
    } else if (a.is_spread_property() && b.is_spread_property()) {
      expression(a.as_spread_property()->argument, b.as_spread_property()->argument);
    }
    scope.close();
  }

  void function(const Function& a, const Function& b) {
    if (a.params != nullptr && b.params != nullptr) parameters(*a.params, *b.params);
    if (a.body != nullptr && b.body != nullptr) body(*a.body, *b.body);
  }

  void parameters(const FormalParameters& a, const FormalParameters& b) {
    list(a.items, b.items, [this](const FormalParameter& x, const FormalParameter& y) {
      if (structurally_equal(x, y)) return;
      Scope scope(this, ref(x), ref(y));
      binding(x.pattern, y.pattern);
      scope.close();
    });
  }

  void binding(const BindingPattern& a, const BindingPattern& b) {
    if (structurally_equal(a, b)) return;
    Scope scope(this, ref(a), ref(b));
    if (!a.is_absent() && !b.is_absent() && a.kind.tag == b.kind.tag) {
      switch (a.kind.tag) {
        case BindingPatternKindTag::AssignmentPattern:
          binding(a.kind.as_assignment_pattern()->left, b.kind.as_assignment_pattern()->left);
          expression(a.kind.as_assignment_pattern()->right, b.kind.as_assignment_pattern()->right);
          break;
        case BindingPatternKindTag::ObjectPattern:
          list(a.kind.as_object_pattern()->properties, b.kind.as_object_pattern()->properties,
               [this](const BindingProperty& x, const BindingProperty& y) {
                 if (structurally_equal(x, y)) return;
                 if (is_shorthand_reshape(x, y)) {
                   return report(ref(x), ref(y), Reshape::ShorthandProperty);
                 }
                 Scope inner(this, ref(x), ref(y));
                 key(x.key, y.key);
                 binding(x.value, y.value);
                 inner.close();
               });
          break;
        case BindingPatternKindTag::ArrayPattern:
          list(a.kind.as_array_pattern()->elements, b.kind.as_array_pattern()->elements,
               [this](const BindingPattern& x, const BindingPattern& y) { binding(x, y); });
          break;
        default:
          break;
      }
    }
    scope.close();
  }

  void target(AssignmentTarget a, AssignmentTarget b) {
    if (structurally_equal(a, b)) return;
    Scope scope(this, ref(a), ref(b));
    if (a.tag == b.tag) {
      if (a.is_member_expression()) {
        expression(Expression(a.as_member_expression()), Expression(b.as_member_expression()));
      } else if (a.is_array_assignment_target()) {
        list(a.as_array_assignment_target()->elements, b.as_array_assignment_target()->elements,
             [this](AssignmentTargetMaybeDefault x, AssignmentTargetMaybeDefault y) {
               target_maybe_default(x, y);
             });
      } else if (a.is_object_assignment_target()) {
        list(a.as_object_assignment_target()->properties,
             b.as_object_assignment_target()->properties,
             [this](AssignmentTargetProperty x, AssignmentTargetProperty y) {
               if (structurally_equal(x, y)) return;
               if (assignment_shorthand(x, y)) return;
               Scope inner(this, ref(x), ref(y));
               if (x.is_assignment_target_property_identifier() &&
                   y.is_assignment_target_property_identifier()) {
                 expression(x.as_assignment_target_property_identifier()->init,
                            y.as_assignment_target_property_identifier()->init);
               } else if (x.is_assignment_target_property_property() &&
                          y.is_assignment_target_property_property()) {
                 key(x.as_assignment_target_property_property()->name,
                     y.as_assignment_target_property_property()->name);
                 target_maybe_default(x.as_assignment_target_property_property()->binding,
                                      y.as_assignment_target_property_property()->binding);
               }
               inner.close();
             });
      }
    }
    scope.close();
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
    report(ref(a), ref(b), Reshape::ShorthandProperty);
    if (longhand_first) {
      expression(init, other.init);
    } else {
      expression(other.init, init);
    }
    return true;
  }

  void target_maybe_default(AssignmentTargetMaybeDefault a, AssignmentTargetMaybeDefault b) {
    if (structurally_equal(a, b)) return;
    Scope scope(this, ref(a), ref(b));
    if (a.is_absent() || b.is_absent()) {
      // reported on the pair
    } else if (a.is_assignment_target_with_default() && b.is_assignment_target_with_default()) {
      target(a.as_assignment_target_with_default()->binding,
             b.as_assignment_target_with_default()->binding);
      expression(a.as_assignment_target_with_default()->init,
                 b.as_assignment_target_with_default()->init);
    } else if (!a.is_assignment_target_with_default() && !b.is_assignment_target_with_default()) {
      target(a.as_assignment_target(), b.as_assignment_target());
    }
    scope.close();
  }

  void for_init(ForStatementInit a, ForStatementInit b) {
    if (structurally_equal(a, b)) return;
    if (a.is_expression() && b.is_expression()) {
      expression(a.as_expression(), b.as_expression());
    } else if (a.is_variable_declaration() && b.is_variable_declaration()) {
      variables(*a.as_variable_declaration(), *b.as_variable_declaration());
    } else {
      report({"for init", a.is_absent() ? Span() : a.span()},
             {"for init", b.is_absent() ? Span() : b.span()});
    }
  }

  // `for (left in right)` and `for (left of right)` have the same parts.
  template <typename Loop>
  void for_in_or_of(const Loop& x, const Loop& y) {
    for_left(x.left, y.left);
    expression(x.right, y.right);
    statement(x.body, y.body);
  }

  void for_left(ForStatementLeft a, ForStatementLeft b) {
    if (structurally_equal(a, b)) return;
    if (a.is_variable_declaration() && b.is_variable_declaration()) {
      variables(*a.as_variable_declaration(), *b.as_variable_declaration());
    } else if (!a.is_variable_declaration() && !b.is_variable_declaration()) {
      target(a.as_assignment_target(), b.as_assignment_target());
    } else {
      report({"for left", a.span()}, {"for left", b.span()});
    }
  }

  void variables(const VariableDeclaration& a, const VariableDeclaration& b) {
    if (structurally_equal(a, b)) return;
    Scope scope(this, {"VariableDeclaration", a.span}, {"VariableDeclaration", b.span});
    list(a.declarations, b.declarations,
         [this](const VariableDeclarator& x, const VariableDeclarator& y) {
           if (structurally_equal(x, y)) return;
           Scope inner(this, ref(x), ref(y));
           binding(x.id, y.id);
           expression(x.init, y.init);
           inner.close();
         });
    scope.close();
  }

  void class_(const Class& a, const Class& b) {
    expression(a.super_class, b.super_class);
    list(a.body->body, b.body->body, [this](ClassElement x, ClassElement y) {
      if (structurally_equal(x, y)) return;
      Scope scope(this, ref(x), ref(y));
      if (x.tag == y.tag) {
        switch (x.tag) {
          case ClassElementKind::StaticBlock:
            statements(x.as_static_block()->body, y.as_static_block()->body);
            break;
          case ClassElementKind::MethodDefinition:
            key(x.as_method_definition()->key, y.as_method_definition()->key);
            function(*x.as_method_definition()->value, *y.as_method_definition()->value);
            break;
          case ClassElementKind::PropertyDefinition:
            key(x.as_property_definition()->key, y.as_property_definition()->key);
            expression(x.as_property_definition()->value, y.as_property_definition()->value);
            break;
          case ClassElementKind::AccessorProperty:
            key(x.as_accessor_property()->key, y.as_accessor_property()->key);
            expression(x.as_accessor_property()->value, y.as_accessor_property()->value);
            break;
          default:
            break;
        }
      }
      scope.close();
    });
  }

  std::vector<TreeDifference>* out_;
  Span context_a_, context_b_;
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
  differ.directives(first.directives, second.directives);
  differ.statements(first.body, second.body);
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
