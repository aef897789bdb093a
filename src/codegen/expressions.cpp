/*
 * Writes expressions and assignment targets back as source text, working out most parentheses from
 * precedence. Each node is printed with the precedence of its place and context bits such as
 * FORBID_IN; it is wrapped when that precedence reaches its own limit. Frequent kinds go straight
 * from print_expression to a printer, the others through print_other_expression. Binary, postfix
 * and right-nested chains are printed in loops, so long ones do not deepen the call stack. The
 * start_of_ marks are output lengths compared with code_.len(), so a printer has to test them
 * before it writes a byte.
 */
#include <cmath>

#include "allocator/fatal.h"
#include "codegen/codegen.h"

namespace velk {

namespace {

// Peels nested parenthesis nodes, so `((a))` gives `a`. Printers use it to judge an operand by its
// real kind: the parentheses in the tree carry no meaning of their own here, since the needed ones
// are derived again from precedence.
Expression without_parentheses(Expression e) {
  while (e.is_parenthesized_expression()) e = e.as_parenthesized_expression()->expression;
  return e;
}

// The next looser level. Most operators wrap at `p >= own`, so an operand given `lower(own)` may
// repeat the operator bare, while one given `own` may not: in `a - b - c` the left operand prints
// without parentheses, and in `a - (b - c)` the right one keeps them. It relies on the levels
// being numbered one apart, and `p` must have a level below it.
constexpr Precedence lower(Precedence p) {
  return static_cast<Precedence>(static_cast<std::uint8_t>(p) - 1);
}

// Operands that `**` cannot take unparenthesized on its left.
bool needs_call_precedence_left_of_exponent(Expression left) {
  left = without_parentheses(left);
  switch (left.tag) {
    // Positive numbers are included at no cost: they print without parentheses at any level, so `2
    // ** 3` stays as it is. A negative one needs the raised level, because at plain Exponentiation
    // it would come out as `-2 ** 3`, which JavaScript rejects; at Call it prints as `(-2) ** 3`.
    case Expression::Kind::NumericLiteral:
    case Expression::Kind::UnaryExpression:
    case Expression::Kind::AwaitExpression:
      return true;
    case Expression::Kind::BigIntLiteral: {
      std::string_view value = left.as_big_int_literal()->value;
      // A bigint carries its sign inside its text, so the first character decides.
      return !value.empty() && value[0] == '-';
    }
    default:
      return false;
  }
}

bool is_or_and(Expression e) {
  e = without_parentheses(e);
  return e.is_logical_expression() && e.as_logical_expression()->op != LogicalOperator::Coalesce;
}

}  // namespace

// ---- Dispatcher ---------------------------------------------------------------------------------

// The most frequent kinds go straight to their printer, so this stays a leaf that needs no stack
// frame of its own; every other kind goes through print_other_expression.
void Codegen::print_expression(const Expression& e, Precedence p, PrintContext ctx) {
  // Nothing is wrapped at this level. The precedence goes on to the printers that may need
  // parentheses, and those called without it, such as the ones for names and strings, print the
  // same text in every place.
  switch (e.tag) {
    case Expression::Kind::Identifier:
      return print_identifier_reference(*e.as_identifier());
    case Expression::Kind::CallExpression:
      return print_postfix_chain(e, p, ctx);
    case Expression::Kind::StaticMemberExpression: {
      const StaticMemberExpression* member = e.as_static_member_expression();
      if (is_name_head(member->object)) return print_simple_member(*member);
      // Lowest, because a member access binds tightly enough to need no parentheses of its own.
      // The incoming `p` has no further use: the chain printer gives the object Postfix by itself.
      return print_postfix_chain(e, Precedence::Lowest, ctx);
    }
    case Expression::Kind::ComputedMemberExpression:
    case Expression::Kind::PrivateFieldExpression:
      return print_postfix_chain(e, Precedence::Lowest, ctx);
    case Expression::Kind::BinaryExpression:
    case Expression::Kind::LogicalExpression:
      return print_binary_chain(e, p, ctx);
    case Expression::Kind::NumericLiteral:
      return print_numeric_literal(*e.as_numeric_literal(), p, ctx);
    case Expression::Kind::StringLiteral:
      return print_string_literal(*e.as_string_literal(), true);
    default:
      return print_other_expression(e, p, ctx);
  }
}

void Codegen::print_other_expression(const Expression& e, Precedence p, PrintContext ctx) {
  // Hands its argument back so that the decision is taken once. Several conditions compare
  // code_.len() with a start mark, and writing the `(` changes that length: a second test for the
  // closing side would give another answer and leave the pair unbalanced.
  auto open = [&](bool wrap) {
    if (wrap) print_byte('(');
    return wrap;
  };
  auto close = [&](bool wrap) {
    if (wrap) print_byte(')');
  };
  switch (e.tag) {
    case Expression::Kind::BooleanLiteral: {
      const BooleanLiteral* b = e.as_boolean_literal();
      print_space_before_identifier();
      add_source_mapping(b->span);
      if (b->value) {
        print_str("true");
      } else {
        print_str("false");
      }
      return;
    }
    case Expression::Kind::NullLiteral:
      print_space_before_identifier();
      add_source_mapping(e.as_null_literal()->span);
      print_str("null");
      return;
    case Expression::Kind::NumericLiteral:
      print_numeric_literal(*e.as_numeric_literal(), p, ctx);
      return;
    case Expression::Kind::BigIntLiteral: {
      const BigIntLiteral* b = e.as_big_int_literal();
      std::string_view value = b->value;
      // Text that starts with a digit would merge with a word before it, as in `return1n`. A minus
      // sign keeps the two apart by itself, so the negative case skips this.
      if (value.empty() || value[0] != '-') print_space_before_identifier();
      add_source_mapping(b->span);
      print_bigint_text(value, p);
      return;
    }
    case Expression::Kind::RegExpLiteral:
      print_regexp_literal(*e.as_reg_exp_literal());
      return;
    case Expression::Kind::StringLiteral:
      print_string_literal(*e.as_string_literal(), true);
      return;
    case Expression::Kind::TemplateLiteral:
      print_template_literal(*e.as_template_literal(), true);
      return;
    case Expression::Kind::Identifier:
      print_identifier_reference(*e.as_identifier());
      return;
    case Expression::Kind::MetaProperty:
      print_meta_property(*e.as_meta_property());
      return;
    case Expression::Kind::Super:
      print_space_before_identifier();
      add_source_mapping(e.as_super()->span);
      print_str("super");
      return;
    case Expression::Kind::ArrayExpression:
      print_array_expression(*e.as_array_expression());
      return;
    case Expression::Kind::ArrowFunctionExpression: {
      const ArrowFunctionExpression* arrow = e.as_arrow_function_expression();
      if (arrow->pure && options_.annotation_comments) print_str("/* @__NO_SIDE_EFFECTS__ */ ");
      // An arrow function is looser than every operator, so anything from Assign upwards wraps it:
      // `(() => a) || b`. As an argument it is printed at Comma and stays bare. The flag on the
      // node keeps parentheses even where precedence asks for none.
      bool wrap = open(p >= Precedence::Assign || arrow->parenthesized);
      print_arrow_function(*arrow, ctx);
      close(wrap);
      return;
    }
    case Expression::Kind::AssignmentExpression:
    case Expression::Kind::ConditionalExpression:
      print_right_chain(e, p, ctx);
      return;
    case Expression::Kind::AwaitExpression: {
      bool wrap = open(p >= Precedence::Prefix);
      print_await_expression(*e.as_await_expression(), ctx);
      close(wrap);
      return;
    }
    case Expression::Kind::BinaryExpression:
    case Expression::Kind::LogicalExpression:
      print_binary_chain(e, p, ctx);
      return;
    case Expression::Kind::CallExpression:
      print_call_expression(*e.as_call_expression(), p, ctx);
      return;
    case Expression::Kind::ChainExpression: {
      // The parentheses mark where short-circuiting ends, so they cannot be dropped: in `(a?.b).c`
      // a null `a` makes `.c` throw, while `a?.b.c` gives undefined. A chain used as object or
      // callee arrives at Postfix and is wrapped here.
      bool wrap = open(p >= Precedence::Postfix);
      print_chain_expression(*e.as_chain_expression(), p, ctx);
      close(wrap);
      return;
    }
    case Expression::Kind::ClassExpression: {
      const Class* klass = e.as_class_expression();
      // At the start of a statement or after `export default`, the word `class` would begin a
      // declaration. The comparison works because nothing has been written for this node yet.
      // FORBID_CALL is cleared for the class because calls inside it are not part of an enclosing
      // `new` callee.
      bool wrap = open(klass->type == ClassType::ClassExpression &&
                       (code_.len() == start_of_stmt_ || code_.len() == start_of_default_export_));
      print_class(*klass, ctx & ~FORBID_CALL);
      close(wrap);
      return;
    }
    case Expression::Kind::FunctionExpression: {
      const Function* function = e.as_function_expression();
      if (function->pure && options_.annotation_comments) {
        print_str("/* @__NO_SIDE_EFFECTS__ */ ");
      }
      bool expression_type = function->type == FunctionType::FunctionExpression ||
                             function->type == FunctionType::TSEmptyBodyFunctionExpression;
      // Same rule as for classes: a leading `function` would be read as a declaration. In addition
      // the node can ask for its parentheses with its own flag, which holds in any position, and
      // may_start_with_group relies on that flag too.
      bool wrap = open(expression_type &&
                       (code_.len() == start_of_stmt_ || code_.len() == start_of_default_export_ ||
                        function->parenthesized));
      print_function(*function, ctx & ~FORBID_CALL);
      close(wrap);
      return;
    }
    case Expression::Kind::ImportExpression:
      print_import_expression(*e.as_import_expression(), p, ctx);
      return;
    case Expression::Kind::NewExpression: {
      const NewExpression* n = e.as_new_expression();
      bool annotated = n->pure && options_.annotation_comments;
      bool wrap = open(p >= Precedence::Call || (p >= Precedence::Postfix && annotated));
      print_new_expression(*n, p);
      close(wrap);
      return;
    }
    case Expression::Kind::ObjectExpression:
      print_object_expression(*e.as_object_expression());
      return;
    case Expression::Kind::ParenthesizedExpression:
      // The written pair is dropped and the content is printed for the same place. `(a + b) * c`
      // gets its parentheses back because the sum meets the level of the product; `(a) * c` comes
      // out as `a * c`.
      print_expression(e.as_parenthesized_expression()->expression, p, ctx);
      return;
    case Expression::Kind::SequenceExpression: {
      // Arguments, array elements and property values are printed at Comma, so a sequence there is
      // wrapped: `f((a, b))` keeps one argument instead of turning into two. At Lowest, as inside
      // `x[a, b]`, it stays bare.
      bool wrap = open(p >= Precedence::Comma);
      print_sequence_expression(*e.as_sequence_expression(), ctx);
      close(wrap);
      return;
    }
    case Expression::Kind::TaggedTemplateExpression:
      print_postfix_chain(e, p, ctx);
      return;
    case Expression::Kind::ThisExpression:
      print_this(*e.as_this_expression());
      return;
    case Expression::Kind::UnaryExpression: {
      bool wrap = open(p >= Precedence::Prefix);
      print_unary_expression(*e.as_unary_expression(), ctx);
      close(wrap);
      return;
    }
    case Expression::Kind::UpdateExpression: {
      const UpdateExpression* u = e.as_update_expression();
      // The two forms have different limits. Under a unary operator, which passes Exponentiation,
      // both stay bare. As the object of a member access, at Postfix, both are wrapped: `(a++).b`,
      // `(++a).b`.
      bool wrap = open(u->prefix ? p >= Precedence::Prefix : p >= Precedence::Postfix);
      print_update_expression(*u, ctx);
      close(wrap);
      return;
    }
    case Expression::Kind::YieldExpression: {
      bool wrap = open(p >= Precedence::Assign);
      // Inside its own parentheses a yield may use `in` freely, so the ban from a for-statement
      // head is lifted exactly when the pair is printed.
      print_yield_expression(*e.as_yield_expression(), wrap ? ctx & ~FORBID_IN : ctx);
      close(wrap);
      return;
    }
    case Expression::Kind::PrivateInExpression: {
      bool wrap = open(p >= Precedence::Compare);
      print_private_in_expression(*e.as_private_in_expression());
      close(wrap);
      return;
    }
    case Expression::Kind::JSXElement:
    case Expression::Kind::JSXFragment: {
      // An element is an operand of unary operators only: `(<a/>).b`, `(<a/>)()`, `new (<a/>)`.
      bool wrap = open(p >= Precedence::Postfix);
      print_jsx(e);
      close(wrap);
      return;
    }
    case Expression::Kind::TSAsExpression:
    case Expression::Kind::TSSatisfiesExpression:
    case Expression::Kind::TSNonNullExpression:
    case Expression::Kind::TSInstantiationExpression:
      print_postfix_chain(e, p, ctx);
      return;
    case Expression::Kind::TSTypeAssertion:
      // Wrapped without looking at `p`: the leading `<` and the loose end of the operand would
      // otherwise have to be checked against every neighbour.
      print_byte('(');
      print_ts_type_assertion(*e.as_ts_type_assertion(), ctx);
      print_byte(')');
      return;
    case Expression::Kind::V8IntrinsicExpression: {
      // Besides the usual level, the FORBID_CALL bit wraps it, since its argument list inside a
      // `new` callee would be taken as the list of the `new`.
      bool wrap = open(p >= Precedence::Postfix || (ctx & FORBID_CALL) != 0);
      print_v8_intrinsic_expression(*e.as_v8_intrinsic_expression());
      close(wrap);
      return;
    }
    case Expression::Kind::ComputedMemberExpression:
      print_computed_member_expression(*e.as_computed_member_expression(), ctx);
      return;
    case Expression::Kind::StaticMemberExpression:
      print_static_member_expression(*e.as_static_member_expression(), ctx);
      return;
    case Expression::Kind::PrivateFieldExpression:
      print_private_field_expression(*e.as_private_field_expression(), ctx);
      return;
  }
  // The cases return one by one and there is no default, so this point is reached only with a tag
  // that matches none of them.
  fatal_error("expression tag that cannot occur");
}

// ---- Binary and logical chains ------------------------------------------------------------------

namespace {

bool is_less_than(Expression e) {
  e = without_parentheses(e);
  return e.is_binary_expression() && e.as_binary_expression()->op == BinaryOperator::Less;
}

// What a call, member access or tagged template prints first.
Expression postfix_head(Expression e) {
  // The default case treats the node as a tagged template without checking. Callers must therefore
  // pass only the four kinds listed or a tagged template, as may_start_with_group does.
  switch (e.tag) {
    case Expression::Kind::CallExpression:
      return e.as_call_expression()->callee;
    case Expression::Kind::StaticMemberExpression:
      return e.as_static_member_expression()->object;
    case Expression::Kind::ComputedMemberExpression:
      return e.as_computed_member_expression()->object;
    case Expression::Kind::PrivateFieldExpression:
      return e.as_private_field_expression()->object;
    default:
      return e.as_tagged_template_expression()->tag;
  }
}

// The last link of an optional chain as an expression.
Expression chain_link(const ChainElement& element) {
  // As above, the default case takes whatever is left to be a private field access, so a new kind
  // of chain element needs a case of its own here.
  switch (element.tag) {
    case ChainElement::Kind::CallExpression:
      return Expression(element.as_call_expression());
    case ChainElement::Kind::TSNonNullExpression:
      return Expression(element.as_ts_non_null_expression());
    case ChainElement::Kind::ComputedMemberExpression:
      return Expression(element.as_computed_member_expression());
    case ChainElement::Kind::StaticMemberExpression:
      return Expression(element.as_static_member_expression());
    default:
      return Expression(element.as_private_field_expression());
  }
}

}  // namespace

// Whether `e`, printed at `p`, may begin with `(`, a template or a regular expression, any of
// which would let an earlier `<` (`a<b,c>(d)`) read as the start of type arguments. Follows the
// leftmost operand down as the printers do and answers yes where unsure.
bool Codegen::may_start_with_group(Expression e, Precedence p) const {
  // Each round either answers or moves to the leftmost operand with the level that operand would
  // be printed at. For `f(1).x` it goes from the member to the call, then to `f`, and answers no.
  // For `(c + d).e` the sum is reached at Postfix, above its own level, so a `(` comes first and
  // the answer is yes.
  for (;;) {
    e = without_parentheses(e);
    switch (e.tag) {
      case Expression::Kind::Identifier:
      case Expression::Kind::ThisExpression:
      case Expression::Kind::Super:
      case Expression::Kind::BooleanLiteral:
      case Expression::Kind::NullLiteral:
      case Expression::Kind::ArrayExpression:
      case Expression::Kind::ObjectExpression:
      case Expression::Kind::ClassExpression:
      case Expression::Kind::MetaProperty:
      case Expression::Kind::ImportExpression:
      case Expression::Kind::JSXElement:
      case Expression::Kind::JSXFragment:
        return false;
      // Minified strings may print in backticks.
      case Expression::Kind::StringLiteral:
        return string_quote_for(e.as_string_literal()->value, true) == '`';
      case Expression::Kind::FunctionExpression:
        return e.as_function_expression()->parenthesized;
      // Negative, infinite and not-a-number values print as operators.
      case Expression::Kind::NumericLiteral:
      case Expression::Kind::BigIntLiteral:
        // Multiply is where infinite and not-a-number values get parentheses. A plain negative
        // number is wrapped only at Prefix and above, so this answers yes a little too early for
        // it, which costs at most a redundant pair.
        return p >= Precedence::Multiply;
      case Expression::Kind::UnaryExpression:
      case Expression::Kind::AwaitExpression:
        return p >= Precedence::Prefix;
      case Expression::Kind::NewExpression:
        return p >= Precedence::Postfix;
      case Expression::Kind::UpdateExpression: {
        const UpdateExpression* update = e.as_update_expression();
        if (update->prefix) return p >= Precedence::Prefix;
        // A postfix update begins with its target. Only a plain name is known not to open with a
        // group; other targets get the careful answer instead of being followed further.
        return p >= Precedence::Postfix || !update->argument.is_assignment_target_identifier();
      }
      case Expression::Kind::CallExpression:
        // A call at this level is wrapped as a whole by print_postfix_chain. Below it, the callee
        // comes first in the output, so the walk goes on there like for the member kinds.
        if (p >= Precedence::New) return true;
        [[fallthrough]];
      case Expression::Kind::StaticMemberExpression:
      case Expression::Kind::ComputedMemberExpression:
      case Expression::Kind::PrivateFieldExpression:
      case Expression::Kind::TaggedTemplateExpression:
        e = postfix_head(e);
        p = Precedence::Postfix;
        continue;
      case Expression::Kind::BinaryExpression: {
        const BinaryExpression* binary = e.as_binary_expression();
        Precedence own = precedence_of(binary->op);
        // Yes when the node itself is wrapped. `**` is answered without looking further because
        // its left operand may be raised to Call and wrapped, depending on its kind.
        if (p >= own || binary->op == BinaryOperator::Exponent) return true;
        e = binary->left;
        p = lower(own);
        continue;
      }
      case Expression::Kind::LogicalExpression: {
        const LogicalExpression* logical = e.as_logical_expression();
        Precedence own = precedence_of(logical->op);
        if (p >= own || logical->op == LogicalOperator::Coalesce) return true;
        e = logical->left;
        p = lower(own);
        continue;
      }
      case Expression::Kind::ConditionalExpression:
        if (p >= Precedence::Conditional) return true;
        e = e.as_conditional_expression()->test;
        p = Precedence::Conditional;
        continue;
      case Expression::Kind::TSNonNullExpression: {
        Expression inner = e.as_ts_non_null_expression()->expression;
        // The non-null printer writes its own `(` when the operand still has a parenthesis node,
        // so that node has to be seen before the next round peels it off.
        if (inner.is_parenthesized_expression()) return true;
        e = inner;
        continue;
      }
      case Expression::Kind::TSInstantiationExpression:
        if (p >= Precedence::Equals) return true;
        e = e.as_ts_instantiation_expression()->expression;
        p = Precedence::Postfix;
        continue;
      case Expression::Kind::ChainExpression:
        if (p >= Precedence::Postfix) return true;
        e = chain_link(e.as_chain_expression()->expression);
        continue;
      default:
        return true;
    }
  }
}

void Codegen::print_binary_chain(const Expression& root, Precedence p, PrintContext ctx) {
  // The stack is a member that nested calls share: printing a right operand such as `b * c` in `a
  // + b * c` can enter this method again before the outer chain is done. Entries below `bottom`
  // belong to such an outer chain and must stay untouched.
  const std::size_t bottom = binary_expr_stack_.size();
  Expression current = root;
  bool is_root = true;
  for (;;) {
    BinaryExpressionVisitor v;
    Expression left;
    if (current.is_binary_expression()) {
      const BinaryExpression* b = current.as_binary_expression();
      v.node = b;
      v.logical = false;
      v.op = static_cast<std::uint8_t>(b->op);
      Precedence own = precedence_of(b->op);
      // `in` has a second reason to be wrapped: in the head of a for statement it would be read as
      // the `in` of a for-in loop, so `for (var i = (a in b);;)` keeps the pair although
      // precedence does not ask for it.
      v.wrap = p >= own || (b->op == BinaryOperator::In && (ctx & FORBID_IN) != 0);
      // For a right-associative operator the roles of the sides swap. The left operand gets the
      // operator's own level, so `(a ** b) ** c` keeps its parentheses, and the right one gets the
      // level below, so `a ** b ** c` needs none.
      if (is_right_associative(b->op)) {
        v.left_precedence =
            needs_call_precedence_left_of_exponent(b->left) ? Precedence::Call : own;
        v.right_precedence = lower(own);
      } else {
        v.left_precedence = lower(own);
        v.right_precedence = own;
        // TypeScript reads `a<b>(c)`, `a<b>`c`` and `a<b,c>(d)` as calls with type arguments:
        // a `<` just left of the `>` is closed off by parentheses, any other by parentheses
        // around this comparison.
        if (b->op == BinaryOperator::Greater && is_typescript_) {
          // For `(a < b) > c` the left operand gets `own` instead of the level below, which wraps
          // the comparison again. In `f(a < b, c > (d, e))` the `<` is in another argument and
          // cannot be seen from here, so the second argument is wrapped whole: `(c > (d, e))`. A
          // node that is wrapped already needs no second pair.
          if (is_less_than(b->left)) {
            v.left_precedence = own;
          } else if (!v.wrap && may_start_with_group(b->right, own)) {
            v.wrap = true;
          }
        }
      }
      left = b->left;
    } else {
      const LogicalExpression* l = current.as_logical_expression();
      v.node = l;
      v.logical = true;
      v.op = static_cast<std::uint8_t>(l->op);
      Precedence own = precedence_of(l->op);
      // a || (b || c) needs no parentheses; (a ?? b) || c does.
      v.wrap = is_root ? p > own : p >= own;
      v.left_precedence = lower(own);
      v.right_precedence = own;
      if (l->op == LogicalOperator::Coalesce) {
        if (is_or_and(l->left)) v.left_precedence = Precedence::Prefix;
        if (is_or_and(l->right)) v.right_precedence = Precedence::Prefix;
      }
      left = l->left;
    }
    v.precedence = p;
    if (v.wrap) {
      // The `(` of an outer node is written before the walk goes down to its left operand, so
      // opening parentheses appear outermost first. Within them `in` is allowed again. The bit is
      // cleared before `ctx` is stored, so that both the left side, through the loop variable, and
      // the right side, through the stored copy, see the change.
      print_byte('(');
      ctx &= ~FORBID_IN;
    }
    v.ctx = ctx;
    Expression inner_left = without_parentheses(left);
    if (inner_left.is_binary_expression() || inner_left.is_logical_expression()) {
      // Only the left side is walked in the loop; what remains for this node (operator, right
      // operand, closing parenthesis) waits on the stack. For `a + b - c` the `-` is pushed, then
      // the `+` finds the leaf `a`.
      binary_expr_stack_.push_back(v);
      current = inner_left;
      p = v.left_precedence;
      is_root = false;
      continue;
    }
    // The leftmost leaf comes out first, and the node that holds it is finished straight away
    // without having been pushed. Then the pushed ones follow from the inside out: `a`, `+ b`, `-
    // c`.
    print_expression(inner_left, v.left_precedence, ctx);
    finish_binary_operand(v);
    break;
  }
  while (binary_expr_stack_.size() > bottom) {
    // Copied and popped before use: finishing the node prints its right operand, which may push
    // onto this same stack and move or overwrite the entry.
    BinaryExpressionVisitor v = binary_expr_stack_.back();
    binary_expr_stack_.pop_back();
    finish_binary_operand(v);
  }
}

std::uint32_t Codegen::operator_source_offset(Span whole, Span left, Span right,
                                              std::string_view text) const {
  // Without a recorder no mapping is written, so the search through the source text is skipped.
  if (!recorder_) return kNoSourceOffset;
  return find_operator_token(source_text_, whole, left, right, text);
}

void Codegen::finish_binary_operand(const BinaryExpressionVisitor& v) {
  Expression right;
  std::uint32_t operator_at;
  if (v.logical) {
    const LogicalExpression* logical = static_cast<const LogicalExpression*>(v.node);
    right = logical->right;
    operator_at = operator_source_offset(logical->span, logical->left.span(), right.span(),
                                         operator_text(logical->op));
  } else {
    const BinaryExpression* binary = static_cast<const BinaryExpression*>(v.node);
    right = binary->right;
    operator_at = operator_source_offset(binary->span, binary->left.span(), right.span(),
                                         operator_text(binary->op));
  }
  // A suppression comment before the operator or the operand covers that line: it prints on a
  // line of its own, and the operand's line ends after it. A line break before a binary operator
  // or after a complete operand lets no semicolon in, and a chain followed by `as`, `satisfies`,
  // `!` or a call is wrapped, so the break falls inside its parentheses.
  const bool covered = print_expression_suppression(right.span().start);
  if (covered) {
    print_indent();
  } else {
    print_soft_space();
  }
  print_binary_operator(v.logical, v.op, operator_at);
  print_soft_space();
  // The right operand of `**` may be another `**`. It goes to a loop of its own, because the
  // normal route would nest one call of print_binary_chain for each link.
  if (!v.logical && static_cast<BinaryOperator>(v.op) == BinaryOperator::Exponent) [[unlikely]] {
    print_exponent_chain_rest(without_parentheses(right), v.ctx);
  } else {
    print_expression(without_parentheses(right), v.right_precedence, v.ctx);
  }
  // Before the closing parenthesis, so that the covered line holds just the operator and its
  // operand.
  if (covered) end_suppressed_line();
  if (v.wrap) print_byte(')');
}

// The right side of a `**`, which may continue the chain: `a ** b ** c` nests to the right, so
// the links are printed in a loop, one left operand at a time, and need no parentheses.
void Codegen::print_exponent_chain_rest(Expression e, PrintContext ctx) {
  constexpr Precedence own = Precedence::Exponentiation;
  while (e.is_binary_expression() && e.as_binary_expression()->op == BinaryOperator::Exponent) {
    const BinaryExpression& link = *e.as_binary_expression();
    // Each left operand is judged anew, as in print_binary_chain: in `a ** (-b) ** c` the middle
    // link has a unary on its left, which gets Call and so keeps its parentheses.
    const Precedence left_precedence =
        needs_call_precedence_left_of_exponent(link.left) ? Precedence::Call : own;
    print_expression(without_parentheses(link.left), left_precedence, ctx);
    print_soft_space();
    print_binary_operator(false, static_cast<std::uint8_t>(link.op),
                          operator_source_offset(link.span, link.left.span(), link.right.span(),
                                                 operator_text(link.op)));
    print_soft_space();
    e = without_parentheses(link.right);
  }
  // The last operand may be looser than a left one: at the level below `**`, `a ** -b` needs no
  // parentheses, while a product still does, giving `a ** (b * c)`.
  print_expression(e, lower(own), ctx);
}

void Codegen::print_binary_operator(bool logical, std::uint8_t op, std::uint32_t source_offset) {
  if (logical) {
    add_source_mapping_at(source_offset);
    print_str(operator_text(static_cast<LogicalOperator>(op)));
    return;
  }
  auto binary = static_cast<BinaryOperator>(op);
  // These operators are words, so they must be kept apart from a name or number before them. The
  // symbol operators below need a different check.
  if (binary == BinaryOperator::In || binary == BinaryOperator::Instanceof) {
    print_space_before_identifier();
    add_source_mapping_at(source_offset);
    print_str(operator_text(binary));
    return;
  }
  // Two signs in a row can merge into another token: `a - -b` without the space would read as
  // `a--b`. This call looks at what was printed before the operator, and record_operator below
  // leaves a note for the operator that may follow, so the two calls have to stay in this order
  // around the text.
  print_space_before_operator(OperatorKind::Binary, op);
  add_source_mapping_at(source_offset);
  print_str(operator_text(binary));
  record_operator(OperatorKind::Binary, op);
}

// ---- Literals -----------------------------------------------------------------------------------

void Codegen::print_numeric_literal(const NumericLiteral& literal, Precedence p, PrintContext ctx) {
  const double value = literal.value;
  if ((ctx & TYPESCRIPT) != 0) {
    print_space_before_identifier();
    add_source_mapping(literal.span);
    // In this context the literal keeps its written form where there is one: `0x10` prints as
    // `0x10` and not as `16`.
    if (!literal.raw.is_absent()) {
      print_str(literal.raw);
    } else {
      print_number(std::fabs(value));
    }
    return;
  }
  if (std::isnan(value) || std::isinf(value)) {
    // NaN and Infinity are names a binding can shadow; 0/0 and 1/0 always mean the value.
    bool wrap = p >= Precedence::Multiply;
    if (wrap) print_byte('(');
    // This test is false for NaN, which therefore takes the unsigned branch and prints `0/0`.
    // Minus infinity prints `-1/0`, which reads as `(-1)/0` and has the same value. The text is a
    // division, hence the parentheses from Multiply upwards.
    if (value < 0) {
      print_minus_sign();
    } else {
      print_space_before_identifier();
    }
    add_source_mapping(literal.span);
    // Spaced as the division it reads back as, so that printing the printed text is stable.
    print_byte(std::isnan(value) ? '0' : '1');
    print_soft_space();
    print_byte('/');
    print_soft_space();
    print_byte('0');
    if (wrap) print_byte(')');
    return;
  }
  // The sign bit is tested rather than `value < 0`, because negative zero compares equal to zero:
  // with a plain comparison `-0` would print as `0`.
  if (!std::signbit(value)) {
    print_space_before_identifier();
    add_source_mapping(literal.span);
    print_number(value);
    return;
  }
  // A printed minus is a unary operator to the parser, so the literal is wrapped where a unary
  // expression would be: `(-1).x` and `(-1) ** 2`. The separating space is not needed here, as the
  // `(` already stands between the sign and earlier output.
  if (p >= Precedence::Prefix) {
    print_str("(");
    add_source_mapping(literal.span);
    print_byte('-');
    print_number(-value);
    print_byte(')');
    return;
  }
  print_minus_sign();
  add_source_mapping(literal.span);
  print_number(-value);
}

void Codegen::print_string_literal(const StringLiteral& literal, bool allow_backtick) {
  add_source_mapping(literal.span);
  // Callers say whether backticks may be used. print_property_key passes false, since a template
  // literal is not a valid property name.
  print_quoted_string(literal.value, literal.lone_surrogates == 1, allow_backtick);
}

void Codegen::print_template_literal(const TemplateLiteral& literal, bool escape_script_close) {
  add_source_mapping(literal.span);
  print_byte('`');
  auto quasi = [&](const TemplateElement& element) {
    if (escape_script_close) {
      print_str_escaping_script_close(element.raw);
    } else {
      print_str(element.raw);
    }
  };
  VELK_ASSERT(!literal.quasis.empty(), "template literal without quasis");
  // Text pieces and expressions alternate, beginning and ending with text, so `${a}` has two empty
  // pieces around one expression. The first piece is read without a check, which the assertion
  // above covers; the loop condition keeps `i + 1` within the pieces.
  quasi(literal.quasis[0]);
  for (std::uint32_t i = 0; i < literal.expressions.size() && i + 1 < literal.quasis.size(); ++i) {
    print_str("${");
    // The braces delimit the expression, so it is printed at Lowest with no context bits: even a
    // sequence stays bare, and bans from outside do not reach in.
    print_expression(literal.expressions[i], Precedence::Lowest, 0);
    print_byte('}');
    add_source_mapping(literal.quasis[i + 1].span);
    quasi(literal.quasis[i + 1]);
  }
  print_byte('`');
}

void Codegen::print_regexp_literal(const RegExpLiteral& literal) {
  std::uint8_t last = code_.last_byte();
  std::string_view pattern = literal.pattern;
  // Two cases in which the opening slash would join the byte before it. After `/` it would start a
  // comment; after `<`, a pattern that begins with `script` in any letter case would form
  // `</script`, which ends an inline script in HTML.
  if (last == '/') {
    print_hard_space();  // "/ /a/" must not become a comment
  } else if (last == '<' && pattern.size() >= 6) {
    bool script = true;
    static constexpr char kScript[] = "script";
    for (int i = 0; i < 6; ++i) {
      char c = pattern[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != kScript[i]) script = false;
    }
    if (script && (pattern.size() == 6 || (static_cast<std::uint8_t>(pattern[6]) & 0xC0) != 0x80)) {
      print_hard_space();
    }
  }
  add_source_mapping(literal.span);
  print_byte('/');
  print_str(pattern);
  print_byte('/');
  static constexpr struct {
    std::uint8_t bit;
    char letter;
  } kFlags[] = {{0x40, 'd'}, {0x01, 'g'}, {0x02, 'i'}, {0x04, 'm'},
                {0x08, 's'}, {0x10, 'u'}, {0x80, 'v'}, {0x20, 'y'}};
  // The flags come out in the order of the table, which is alphabetical, and not as they were
  // written: a `g` and `y` pair prints as `gy` even if the source had `yg`.
  for (const auto& flag : kFlags) {
    if ((literal.flags.bits & flag.bit) != 0) print_byte(flag.letter);
  }
  // Remembers where the literal ended. A later printer can compare this with the output length to
  // see that it writes directly behind a regular expression, whose flags would absorb a following
  // letter.
  prev_reg_exp_end_ = code_.len();
}

void Codegen::print_array_expression(const ArrayExpression& array) {
  add_source_mapping(array.span);
  print_byte('[');
  const std::uint32_t n = array.elements.size();
  // Three elements or more go on lines of their own, fewer stay on one line. Minified output never
  // counts as multi-line here, so the indentation is not touched for it.
  const bool multi_line = n >= 3 && !options_.minify;
  if (multi_line) ++indent_;
  bool covered = false;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (i > 0) print_byte(',');
    // After the comma, so that the separator stays on the covered line and the next element starts
    // below it.
    if (covered) end_suppressed_line();
    if (multi_line) {
      print_soft_newline();
      print_indent();
    } else if (i > 0) {
      print_soft_space();
    }
    const ArrayExpressionElement& element = array.elements[i];
    covered = !element.is_elision() && print_expression_suppression(element.span().start);
    if (element.is_spread_element()) {
      const SpreadElement* spread = element.as_spread_element();
      add_source_mapping(spread->span);
      print_str("...");
      print_expression(spread->argument, Precedence::Comma, 0);
    } else if (!element.is_elision()) {
      print_expression(element.as_expression(), Precedence::Comma, 0);
    }
  }
  // A comma at the very end of an array literal adds no element, so a final hole needs one more
  // than the separators. `[a,,]` has two elements: the loop writes `a,` and nothing for the hole,
  // and this comma completes it. Without it the array would come back one shorter.
  if (n > 0 && array.elements[n - 1].is_elision()) print_byte(',');
  if (covered) end_suppressed_line();
  if (multi_line) {
    print_soft_newline();
    --indent_;
    print_indent();
  }
  print_byte(']');
  add_source_mapping_end(array.span);
}

void Codegen::print_object_expression(const ObjectExpression& object) {
  // A `{` at the start of a statement or of an arrow body would be read as a block. It has to be
  // tested first, as every later line adds output. After `export default` the brace is an
  // expression anyway, so that mark is not consulted.
  bool wrap = code_.len() == start_of_stmt_ || code_.len() == start_of_arrow_expr_;
  if (wrap) print_byte('(');
  print_leading_comments_and_indent(object.span.start);
  add_source_mapping(object.span);
  print_byte('{');
  const std::uint32_t n = object.properties.size();
  // Objects break at two properties, arrays at three. In minified output the soft breaks print
  // nothing, and the indentation is left alone under the separate check.
  const bool multi_line = n >= 2;
  if (multi_line && !options_.minify) ++indent_;
  bool covered = false;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (i > 0) print_byte(',');
    if (covered) end_suppressed_line();
    if (multi_line) {
      print_soft_newline();
      print_indent();
    } else {
      print_soft_space();
    }
    const ObjectPropertyKind& property = object.properties[i];
    covered = print_element_suppression(property.span().start);
    if (property.is_spread_property()) {
      const SpreadElement* spread = property.as_spread_property();
      add_source_mapping(spread->span);
      print_str("...");
      print_expression(spread->argument, Precedence::Comma, 0);
    } else {
      print_object_property(*property.as_object_property());
    }
  }
  if (covered) end_suppressed_line();
  if (multi_line) {
    print_soft_newline();
    if (!options_.minify) {
      --indent_;
      print_indent();
    }
  } else if (n > 0) {
    print_soft_space();
  }
  print_byte('}');
  add_source_mapping_end(object.span);
  if (wrap) print_byte(')');
}

void Codegen::print_object_property(const ObjectProperty& property) {
  const bool accessor = property.kind == PropertyKind::Get || property.kind == PropertyKind::Set;
  // The method form needs a function as value. If a method's value is anything else, the code
  // falls through and prints it as an ordinary `key: value` pair.
  if (property.value.is_function_expression() && (accessor || property.method)) {
    const Function& function = *property.value.as_function_expression();
    add_source_mapping(property.span);
    if (accessor) {
      print_str(as_text(property.kind));
      print_soft_space();
    }
    if (function.async) {
      print_space_before_identifier();
      print_str("async");
      print_soft_space();
    }
    if (function.generator) print_byte('*');
    // Comes after `async` and `*`, in the order the grammar asks for: `async *a() {}`. For an
    // accessor the word `get` or `set` has been printed in the same place.
    print_property_key(property.key, property.computed);
    if (function.type_parameters != nullptr) print_ts_type_parameters(*function.type_parameters, 0);
    print_byte('(');
    if (function.this_param != nullptr) {
      print_this_parameter_prefix(*function.this_param, *function.params, 0);
    }
    print_formal_parameters(*function.params, 0);
    print_byte(')');
    if (function.return_type != nullptr) {
      print_byte(':');
      print_soft_space();
      print_type_annotation(*function.return_type, 0);
    }
    if (function.body != nullptr) {
      print_soft_space();
      print_function_body(*function.body, 0);
    }
    return;
  }
  bool shorthand = false;
  if (property.key.is_static_identifier()) {
    const IdentifierName* key = property.key.as_static_identifier();
    if (key->name == "__proto__") {
      // {__proto__: __proto__} sets the prototype; {__proto__} defines a property. A shorthand
      // whose value is no longer the name `__proto__` (a constant put in its place, a renamed
      // binding) keeps defining a property only with the key in brackets.
      if (property.shorthand) {
        Expression value = without_parentheses(property.value);
        // With the value still printed as `__proto__`, the shorthand is repeated as it stands. If
        // the binding now prints as `e`, writing `__proto__: e` would set the prototype, so the
        // output becomes `["__proto__"]: e`.
        if (value.is_identifier() &&
            printed_name_of_reference(*value.as_identifier()) == key->name.view()) {
          print_expression(property.value, Precedence::Comma, 0);
          return;
        }
        add_source_mapping(key->span);
        print_byte('[');
        print_quoted_string(key->name.view(), false, false);
        print_byte(']');
        print_byte(':');
        print_soft_space();
        print_expression(property.value, Precedence::Comma, 0);
        return;
      }
    } else if (options_.shorthand_properties || property.shorthand) {
      Expression value = without_parentheses(property.value);
      // The printed name counts, not the one in the source. `{a}` whose binding was renamed to `e`
      // must become `a: e`, and with shorthand enabled `{a: b}` becomes `{a}` if `b` now prints as
      // `a`.
      shorthand = value.is_identifier() &&
                  printed_name_of_reference(*value.as_identifier()) == key->name.view();
    }
  }
  if (shorthand) {
    print_expression(property.value, Precedence::Comma, 0);
    return;
  }
  bool bracketed = property.computed;
  if (!bracketed && property.key.is_expression() &&
      property.key.as_expression().is_numeric_literal()) {
    // A rewrite may leave a negative or NaN number as the key, which only an expression can write.
    double key = property.key.as_expression().as_numeric_literal()->value;
    // The sign bit also catches negative zero and minus infinity. Inside brackets the key is
    // printed as an expression, so `-1` gives `[-1]`, where a bare `-1:` would be a syntax error.
    bracketed = std::signbit(key) || std::isnan(key);
  }
  print_property_key(property.key, bracketed);
  print_byte(':');
  print_soft_space();
  print_expression(property.value, Precedence::Comma, 0);
}

void Codegen::print_property_key(const PropertyKey& key, bool computed) {
  // Names and private names are never computed.
  if (key.is_static_identifier()) {
    const IdentifierName* name = key.as_static_identifier();
    print_identifier_name(name->span, name->name);
    return;
  }
  if (key.is_private_identifier()) {
    print_private_identifier(*key.as_private_identifier());
    return;
  }
  // From here on the key is an expression, which covers strings and numbers as well as computed
  // keys. The infinite case applies only without brackets: within them `[1/0]` is a valid key and
  // names the same property.
  const Expression& expression = key.as_expression();
  if (!computed && expression.is_numeric_literal() &&
      std::isinf(expression.as_numeric_literal()->value)) {
    print_infinite_key(*expression.as_numeric_literal());
    return;
  }
  if (computed) print_byte('[');
  if (expression.is_string_literal()) {
    print_string_literal(*expression.as_string_literal(), false);
  } else {
    // At Comma, so a sequence inside the brackets is wrapped: a computed key takes a single
    // assignment expression.
    print_expression(expression, Precedence::Comma, 0);
  }
  if (computed) print_byte(']');
}

// A number too large for a double (1e400) names the property "Infinity"; as a number it would
// print as `1/0`, which is no key.
void Codegen::print_infinite_key(const NumericLiteral& number) {
  // The positive case fits in a plain name. The negative one contains a minus sign, so it has to
  // be a quoted string.
  if (number.value > 0) {
    print_space_before_identifier();
    add_source_mapping(number.span);
    print_str("Infinity");
    return;
  }
  add_source_mapping(number.span);
  print_quoted_string("-Infinity", false, false);
}

// ---- Calls, new, members ------------------------------------------------------------------------

// The engine reports a call at its callee when that is a name, else at the `(` of its arguments.
// A call printed with a name as callee that was written otherwise maps that name to where the
// engine reported the written call: its start when the name was moved in from elsewhere (an
// inlined value) or the call lost its `new`, its `(` when the name stood in parentheses or a
// sequence (`(0, f)()`).
// Called for a call whose callee is a name that does not start the call.
void Codegen::map_call_start(const CallExpression& call) {
  const Span callee = call.callee.span();
  std::uint32_t offset = call.span.start;
  // A callee outside the span of its call was put there from another place, and then the start of
  // the call is the right position. Otherwise, for `(0, f)()`, the name ends before the `)` and
  // the search from there finds the `(` of the arguments. If none is found, nothing is mapped here
  // and the name keeps its ordinary mapping.
  const bool moved = callee.start < call.span.start || callee.end > call.span.end;
  if (!moved && !is_new_keyword_at(source_text_, call.span.start)) {
    offset = find_call_paren(source_text_, callee.end, call.span.end);
    if (offset == kNoSourceOffset) return;
  }
  // The name's separating space first, so that the claimed position is the name's own.
  print_space_before_identifier();
  add_source_mapping_at(offset);
  claim_mapping_position();
}

// Where the `(` of a call whose callee is not a name maps: the `(` as written, or where the call
// was written when the callee came from elsewhere.
std::uint32_t Codegen::call_paren_source_offset(const CallExpression& call) const {
  const Expression callee = call.callee;
  // For a name, or a member access that ends in a name, the position of that name serves, so the
  // parenthesis gets no mapping of its own.
  if (callee.is_identifier() || callee.is_static_member_expression() ||
      callee.is_private_field_expression()) {
    return kNoSourceOffset;
  }
  const Span span = callee.span();
  if (span.start < call.span.start || span.end > call.span.end) return call.span.start;
  std::uint32_t from = span.end;
  // Starting behind the type arguments keeps the search from stopping at a parenthesis inside a
  // type, as in `f<(a: A) => B>(x)`. The end is used only if it lies further on, so the start
  // never moves backwards.
  if (call.type_arguments != nullptr && call.type_arguments->span.end > from) {
    from = call.type_arguments->span.end;
  }
  return find_call_paren(source_text_, from, call.span.end);
}

void Codegen::print_call_expression(const CallExpression& call, Precedence p, PrintContext ctx) {
  print_postfix_chain(Expression(const_cast<CallExpression*>(&call)), p, ctx);
}

// Calls, member accesses, tagged templates, non-null assertions, instantiation expressions, `as`
// and `satisfies` nest through one operand each, and chains of them run long (a.b().c().d()...,
// a million links in hostile input): the chain is printed with a loop and a heap stack, prefixes
// on the way down to the innermost operand and suffixes on the way back.
void Codegen::print_postfix_chain(Expression e, Precedence p, PrintContext ctx) {
  // Arguments and computed keys are printed while frames are still waiting, and they may contain
  // chains themselves. Everything below `bottom` belongs to an outer call and is left for it. For
  // `a.b().c` the frames of `.c` and of the call are pushed, `a.b` is printed, then `()` and `.c`
  // follow.
  const std::size_t bottom = postfix_stack_.size();
  bool head_printed = false;
  for (;;) {
    // Most chains begin with a name (f(x)): it ends the walk before any link is tried.
    if (e.is_identifier()) break;
    // Each frame is written in one go: building it field by field in memory and copying it
    // stalls on store forwarding, and this loop runs for most nodes of real code.
    if (e.is_call_expression()) {
      const CallExpression* call = e.as_call_expression();
      // Both marks are compared before the `(` or the annotation is written, as either would move
      // the output away from them.
      const bool at_statement = code_.len() == start_of_stmt_;
      const bool at_default_export = code_.len() == start_of_default_export_;
      const bool annotated = options_.annotation_comments && call->pure;
      // Three reasons for parentheses: the call is itself a `new` callee; it lies deeper within
      // one, as in `new (a()).b()`, where its list would be taken as the constructor's; or it
      // carries an annotation and something follows, where the pair keeps the mark on this call
      // alone.
      const bool wrap = p >= Precedence::New || (ctx & FORBID_CALL) != 0 ||
                        (p == Precedence::Postfix && annotated);
      if (wrap) print_byte('(');
      if (annotated) {
        add_source_mapping(call->span);
        print_str("/* @__PURE__ */ ");
      }
      // A function or class as callee still sees itself at the start of the statement.
      if (at_default_export) {
        start_of_default_export_ = code_.len();
      } else if (at_statement) {
        start_of_stmt_ = code_.len();
      }
      // A callee that begins together with its call needs no correction. This runs before the name
      // is printed, because the position has to be claimed ahead of the name's own mapping.
      if (recorder_ && call->callee.is_identifier() &&
          call->callee.span().start != call->span.start)
        map_call_start(*call);
      postfix_stack_.emplace_back(e, wrap, false, ctx);
      e = call->callee;
      // The callee starts with a clean context: where calls were forbidden, this one has just been
      // wrapped, and within the parentheses the ban no longer applies. The frame keeps the old
      // context for the type arguments.
      p = Precedence::Postfix;
      ctx = 0;
      continue;
    }
    Expression object;
    bool wrap_object = false;
    if (e.is_static_member_expression()) {
      const StaticMemberExpression* member = e.as_static_member_expression();
      object = member->object;
      // The innermost `a.b` or `this.b`, the most frequent link of all, needs no frame.
      if (is_name_head(object)) {
        // This ends the walk with the innermost link already written, so the general printer below
        // the loop has to be skipped; otherwise the object would appear twice.
        print_simple_member(*member);
        head_printed = true;
        break;
      }
    } else if (e.is_computed_member_expression()) {
      object = e.as_computed_member_expression()->object;
      const IdentifierReference* id = inner_identifier_reference(object);
      // `let[` would begin a declaration.
      wrap_object = id != nullptr && id->name == "let";
      if (wrap_object) print_byte('(');
    } else if (e.is_private_field_expression()) {
      object = e.as_private_field_expression()->object;
    } else if (!is_other_chain_link(e)) {
      break;
    } else {
      push_other_chain_link(e, p, ctx, bottom);
      continue;
    }
    // A member access passes on only the ban on calls, because a call further left would still
    // take over the argument list of an enclosing `new`. Other bits have no effect at Postfix,
    // where a looser operand is wrapped anyway.
    postfix_stack_.emplace_back(e, false, wrap_object, PrintContext{0});
    e = object;
    p = Precedence::Postfix;
    ctx &= FORBID_CALL;
  }
  // Whatever ended the walk is printed for the place its last link gave it. For `(a + b).c` that
  // is a sum at Postfix, so it gets its parentheses.
  if (!head_printed) print_expression(e, p, ctx);
  while (postfix_stack_.size() > bottom) {
    // Taken by value and popped first: printing arguments or a computed key can push onto the
    // stack and invalidate a reference into it.
    PostfixFrame frame = postfix_stack_.back();
    postfix_stack_.pop_back();
    const Expression& node = frame.node;
    switch (node.tag) {
      case Expression::Kind::CallExpression: {
        const CallExpression* call = node.as_call_expression();
        if (call->optional) print_str("?.");
        if (call->type_arguments != nullptr)
          print_ts_type_arguments(*call->type_arguments, frame.ctx);
        // Comes after the type arguments and right before the list, so that the mapping lands on
        // the `(` itself. A call without a usable position passes kNoSourceOffset.
        if (recorder_) add_source_mapping_at(call_paren_source_offset(*call));
        print_arguments(call->span, call->arguments);
        if (frame.wrap) print_byte(')');
        break;
      }
      case Expression::Kind::StaticMemberExpression:
        print_static_member_name(*node.as_static_member_expression());
        break;
      case Expression::Kind::ComputedMemberExpression: {
        const ComputedMemberExpression* member = node.as_computed_member_expression();
        // Closes the pair opened around `let` on the way down, before the bracket: `(let)[a]`.
        if (frame.wrap_object) print_byte(')');
        if (member->optional) print_str("?.");
        print_byte('[');
        print_expression(member->expression, Precedence::Lowest, 0);
        print_byte(']');
        break;
      }
      case Expression::Kind::PrivateFieldExpression: {
        const PrivateFieldExpression* member = node.as_private_field_expression();
        if (member->optional) {
          print_str("?.");
        } else {
          // A dot directly behind an integer such as `1` would be read as its decimal point, so a
          // space separates them: `1 .#a`. With `?.` this is not needed. print_static_member_name
          // follows the same rule.
          if (code_.len() == need_space_before_dot_) print_hard_space();
          print_byte('.');
        }
        print_private_identifier(member->field);
        break;
      }
      default:
        finish_other_chain_link(node, frame.wrap, frame.wrap_object, frame.ctx);
        break;
    }
  }
}

namespace {

bool is_as_or_satisfies(Expression e) {
  return e.is_ts_as_expression() || e.is_ts_satisfies_expression();
}

}  // namespace

// The way down for links that print_postfix_chain does not handle itself. It writes what comes
// before the operand, pushes one frame, and replaces `e`, `p` and `ctx` with the operand and its
// place, so that the caller's loop goes on from there. finish_other_chain_link has to close
// exactly what is opened here, which it learns from the flags in the frame.
void Codegen::push_other_chain_link(Expression& e, Precedence& p, PrintContext& ctx,
                                    std::size_t bottom) {
  // `a as T as U` reads as `(a as T) as U`: the operand of `as` or `satisfies` that is itself one
  // continues the chain without parentheses of its own, so a long chain does not nest.
  const bool continues_cast =
      postfix_stack_.size() > bottom && is_as_or_satisfies(postfix_stack_.back().node);
  switch (e.tag) {
    case Expression::Kind::TaggedTemplateExpression: {
      const TaggedTemplateExpression* t = e.as_tagged_template_expression();
      add_source_mapping(t->span);
      postfix_stack_.emplace_back(e, false, false, ctx);
      e = t->tag;
      p = Precedence::Postfix;
      // Inside a `new` callee the tag must keep a call parenthesized: new (a()`x`).
      ctx &= FORBID_CALL;
      return;
    }
    case Expression::Kind::TSNonNullExpression: {
      Expression operand = e.as_ts_non_null_expression()->expression;
      const bool wrap = operand.is_parenthesized_expression();
      if (wrap) print_byte('(');
      postfix_stack_.emplace_back(e, wrap, false, ctx);
      e = operand;
      // The `!` binds like a member access: an operand a rewrite left without its parentheses
      // keeps them (`(void 0)!`, not `void 0!`, which reads as `void (0!)`; `<a/>!` would end the
      // element's expression before the `!`).
      if (!wrap) p = Precedence::Postfix;
      return;
    }
    case Expression::Kind::TSInstantiationExpression: {
      // After `a<T>` a `(`, `<`, `>`, `+`, `-` or a unary operator would read the list as a
      // call's type arguments or the `<` as less-than, so as a callee, member object, tag or
      // operand of an operator at least as tight as equality, the expression keeps its
      // parentheses.
      bool wrap = p >= Precedence::Equals;
      if (wrap && postfix_stack_.size() > bottom) {
        // Before `.b` the parentheses are only what TypeScript asks for (see
        // kMaxWrappedInstantiations); every open pair counts, also those of kept parentheses, so
        // that printing the printed text again gives the same text.
        const Expression parent = postfix_stack_.back().node;
        if (parent.is_static_member_expression() || parent.is_private_field_expression()) {
          wrap = wrapped_instantiations_ < kMaxWrappedInstantiations;
        }
      }
      if (wrap) {
        // The counter holds the number of pairs open at this moment: it goes up here and down
        // again when finish_other_chain_link writes the `)`. Leaving out either step would shift
        // the limit for the rest of the output.
        print_byte('(');
        ctx = 0;
        ++wrapped_instantiations_;
      }
      postfix_stack_.emplace_back(e, wrap, false, ctx);
      // The list binds like a member access: `(a+b)<T>` and `(new a)<T>` keep their operand whole.
      e = e.as_ts_instantiation_expression()->expression;
      p = Precedence::Postfix;
      ctx &= FORBID_CALL;
      return;
    }
    case Expression::Kind::TSAsExpression: {
      // A type after `as` would absorb a following `<`, `|`, `&` or `?`: wrap as any operand.
      const bool wrap = !continues_cast && p >= Precedence::Conditional;
      if (wrap) print_byte('(');
      postfix_stack_.emplace_back(e, wrap, false, ctx);
      e = e.as_ts_as_expression()->expression;
      p = Precedence::Exponentiation;
      return;
    }
    case Expression::Kind::TSSatisfiesExpression: {
      // Parenthesized whole and around its operand wherever it stands.
      Expression operand = e.as_ts_satisfies_expression()->expression;
      Expression inner = without_parentheses(operand);
      const bool self_wrapping =
          inner.is_function_expression() && inner.as_function_expression()->parenthesized;
      // For `x satisfies T` both flags are set, giving `((x) satisfies T)`. With a cast as operand
      // the inner pair is left out, as in `(x as T satisfies U)`. A function that keeps its own
      // parentheses also goes without the inner pair, which would only double them.
      const bool wrap = !continues_cast;
      const bool wrap_operand = !self_wrapping && !is_as_or_satisfies(operand);
      if (wrap) print_byte('(');
      if (wrap_operand) print_byte('(');
      postfix_stack_.emplace_back(e, wrap, wrap_operand, ctx);
      if (wrap || wrap_operand) ctx = 0;
      e = operand;
      return;
    }
    default:
      fatal_error("postfix chain entry that cannot occur");
  }
}

// The way back: prints what follows the operand and closes what push_other_chain_link opened. The
// flags come from the same frame, so an inner pair is closed before the suffix and an outer one
// after it.
void Codegen::finish_other_chain_link(Expression node, bool wrap, bool wrap_operand,
                                      PrintContext ctx) {
  switch (node.tag) {
    case Expression::Kind::TaggedTemplateExpression: {
      const TaggedTemplateExpression* t = node.as_tagged_template_expression();
      if (t->type_arguments != nullptr) print_ts_type_arguments(*t->type_arguments, ctx);
      // The raw text is the tag's argument: escaping it would change what String.raw sees.
      print_template_literal(t->quasi, false);
      return;
    }
    case Expression::Kind::TSNonNullExpression:
      if (wrap) print_byte(')');
      print_byte('!');
      // `x! == y` must not print as `x!==y`.
      if (options_.minify) print_hard_space();
      return;
    case Expression::Kind::TSInstantiationExpression:
      print_ts_type_arguments(*node.as_ts_instantiation_expression()->type_arguments, ctx);
      if (wrap) {
        // When wrapped, the `)` separates the type list from what follows. Without it a space has
        // to do so in minified output, or the closing `>` could join the next token, as in
        // `a<b>=c`.
        --wrapped_instantiations_;
        print_byte(')');
      } else if (options_.minify) {
        print_hard_space();
      }
      return;
    case Expression::Kind::TSAsExpression:
      print_str(" as ");
      print_ts_type(node.as_ts_as_expression()->type_annotation, ctx);
      if (wrap) print_byte(')');
      return;
    case Expression::Kind::TSSatisfiesExpression:
      if (wrap_operand) print_byte(')');
      print_str(" satisfies ");
      print_ts_type(node.as_ts_satisfies_expression()->type_annotation, ctx);
      if (wrap) print_byte(')');
      return;
    default:
      fatal_error("postfix chain entry that cannot occur");
  }
}

// Takes only a name or `this` as object, which is what is_name_head lets through. Any other object
// would fail in the second branch.
void Codegen::print_simple_member(const StaticMemberExpression& member) {
  if (member.object.is_identifier()) {
    print_identifier_reference(*member.object.as_identifier());
  } else {
    print_this(*member.object.as_this_expression());
  }
  print_static_member_name(member);
}

void Codegen::print_static_member_name(const StaticMemberExpression& member) {
  if (member.optional) {
    print_str("?.");
  } else {
    if (code_.len() == need_space_before_dot_) print_hard_space();
    print_byte('.');
  }
  // The output now ends in '.', which never runs into the name: no space check needed.
  add_source_mapping(member.property.span);
  print_str(member.property.name);
}

void Codegen::print_new_expression(const NewExpression& expression, Precedence p) {
  if (expression.pure && options_.annotation_comments) print_str("/* @__PURE__ */ ");
  print_space_before_identifier();
  add_source_mapping(expression.span);
  print_str("new");
  print_soft_space();
  // The first `(` after `new` belongs to the constructor, so calls within the callee must be
  // wrapped. The level covers a call that is the callee itself, and the context bit one hidden
  // further left, since members pass the bit on.
  print_expression(expression.callee, Precedence::New, FORBID_CALL);
  if (expression.type_arguments != nullptr) print_ts_type_arguments(*expression.type_arguments, 0);
  // `new a` and `new a()` mean the same only if nothing after it can claim the place of the list.
  // As the object in `new a().b` the empty list stays, because `new a.b` would construct `a.b`. In
  // `new (new a())()` the inner list stays as well, or the outer one would become its own.
  if (options_.minify && expression.arguments.empty() && p <= Precedence::Prefix) return;
  print_arguments(expression.span, expression.arguments);
}

void Codegen::print_arguments(Span span, const ArenaVector<Argument>& arguments) {
  // The variant with comments first looks for any attached to an argument or to the closing
  // parenthesis and returns false without output if there are none. The table is tested before
  // that, so that code without comments pays nothing for the search.
  if (!comments_.empty() && print_arguments_with_comments(span, arguments)) return;
  print_byte('(');
  bool first = true;
  bool covered = false;
  for (const Argument& argument : arguments) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    if (covered) end_suppressed_line();
    first = false;
    covered = print_expression_suppression(argument.span().start);
    if (argument.is_spread_element()) {
      const SpreadElement* spread = argument.as_spread_element();
      add_source_mapping(spread->span);
      print_str("...");
      print_expression(spread->argument, Precedence::Comma, 0);
    } else {
      // Commas separate arguments, so each is printed at Comma, which wraps a sequence, and with
      // no context bits: within the parentheses neither ban applies.
      print_expression(argument.as_expression(), Precedence::Comma, 0);
    }
  }
  if (covered) end_suppressed_line();
  print_byte(')');
  add_source_mapping_end(span);
}

void Codegen::print_static_member_expression(const StaticMemberExpression& member,
                                             PrintContext ctx) {
  // The shared chain loop does the work here and in the two methods below. The cast only allows
  // the node to be held in an Expression; the loop reads it and changes nothing.
  print_postfix_chain(Expression(const_cast<StaticMemberExpression*>(&member)), Precedence::Lowest,
                      ctx);
}

void Codegen::print_computed_member_expression(const ComputedMemberExpression& member,
                                               PrintContext ctx) {
  print_postfix_chain(Expression(const_cast<ComputedMemberExpression*>(&member)),
                      Precedence::Lowest, ctx);
}

void Codegen::print_private_field_expression(const PrivateFieldExpression& member,
                                             PrintContext ctx) {
  print_postfix_chain(Expression(const_cast<PrivateFieldExpression*>(&member)), Precedence::Lowest,
                      ctx);
}

void Codegen::print_chain_expression(const ChainExpression& chain, Precedence p, PrintContext ctx) {
  // The dispatcher has already opened parentheses where the chain needed them. The level is passed
  // on for calls and non-null assertions, whose printers have wrapping rules of their own; the
  // member kinds have none and do not take it.
  const ChainElement& element = chain.expression;
  switch (element.tag) {
    case ChainElement::Kind::CallExpression:
      print_call_expression(*element.as_call_expression(), p, ctx);
      return;
    case ChainElement::Kind::TSNonNullExpression:
      print_postfix_chain(Expression(element.as_ts_non_null_expression()), p, ctx);
      return;
    case ChainElement::Kind::ComputedMemberExpression:
      print_computed_member_expression(*element.as_computed_member_expression(), ctx);
      return;
    case ChainElement::Kind::StaticMemberExpression:
      print_static_member_expression(*element.as_static_member_expression(), ctx);
      return;
    case ChainElement::Kind::PrivateFieldExpression:
      print_private_field_expression(*element.as_private_field_expression(), ctx);
      return;
  }
  fatal_error("chain element tag that cannot occur");
}

// ---- Operators ----------------------------------------------------------------------------------

void Codegen::print_unary_expression(const UnaryExpression& unary, PrintContext ctx) {
  const auto op = static_cast<std::uint8_t>(unary.op);
  switch (unary.op) {
    case UnaryOperator::Plus:
    case UnaryOperator::Minus:
    case UnaryOperator::LogicalNot:
    case UnaryOperator::BitwiseNot:
      // Keeps equal signs apart: `- -a` must not become `--a`, nor `+ ++a` become `+++a`.
      // Recording the operator after its text lets the next one make the same check.
      print_space_before_operator(OperatorKind::Unary, op);
      add_source_mapping(unary.span);
      print_str(operator_text(unary.op));
      record_operator(OperatorKind::Unary, op);
      break;
    default:
      // The remaining operators are words such as `typeof`. They need a space towards an earlier
      // word, while the one towards the operand is left to the operand's printer in minified
      // output: `typeof a`, but `typeof(a+b)`.
      print_space_before_identifier();
      add_source_mapping(unary.span);
      print_str(operator_text(unary.op));
      print_soft_space();
      break;
  }
  // One level below Prefix, so nested unary operators stay bare, as in `!!a`. A `**` meets its own
  // level and is wrapped: `-(a ** b)`, since `-a ** b` is a syntax error.
  print_expression(unary.argument, Precedence::Exponentiation, ctx);
}

void Codegen::print_update_expression(const UpdateExpression& update, PrintContext ctx) {
  const auto op = static_cast<std::uint8_t>(update.op);
  print_space_before_operator(OperatorKind::Update, op);
  add_source_mapping(update.span);
  if (update.prefix) {
    print_str(operator_text(update.op));
    record_operator(OperatorKind::Update, op);
    print_simple_assignment_target(update.argument, Precedence::Prefix, ctx);
  } else {
    // The target is printed at Postfix here and at Prefix above, which matters for the forms that
    // pass the level on, such as casts. The operator is recorded right after its text, so that a
    // following `+` or `-` is not glued to it.
    print_simple_assignment_target(update.argument, Precedence::Postfix, ctx);
    print_str(operator_text(update.op));
    record_operator(OperatorKind::Update, op);
  }
}

void Codegen::print_right_chain(Expression e, Precedence p, PrintContext ctx) {
  // Assignments and conditionals continue on their right side, and that part is handled by the
  // loop. Every parenthesis opened on the way closes at the far right end, so a count is enough
  // and no stack is needed.
  std::uint32_t open_parentheses = 0;
  auto open = [&](bool wrap) {
    if (!wrap) return;
    print_byte('(');
    ++open_parentheses;
  };
  for (;;) {
    if (e.is_assignment_expression()) {
      const AssignmentExpression& assignment = *e.as_assignment_expression();
      // A destructuring assignment that begins with `{` would be read as a block, so `({a} = b)`
      // is wrapped at the start of a statement or an arrow body. The length is compared before
      // `open` writes anything.
      bool at_start = code_.len() == start_of_stmt_ || code_.len() == start_of_arrow_expr_;
      open(p >= Precedence::Assign || (assignment.left.is_object_assignment_target() && at_start));
      add_source_mapping(assignment.span);
      print_assignment_target(assignment.left, ctx);
      print_soft_space();
      add_source_mapping_at(operator_source_offset(assignment.span, enum_node_span(assignment.left),
                                                   assignment.right.span(),
                                                   operator_text(assignment.op)));
      print_str(operator_text(assignment.op));
      print_soft_space();
      // The right side goes on in the loop at Comma: `a = b = c` needs no parentheses, while a
      // sequence does, as in `a = (b, c)`.
      e = assignment.right;
      p = Precedence::Comma;
    } else if (e.is_conditional_expression()) {
      const ConditionalExpression& conditional = *e.as_conditional_expression();
      const bool wrap = p >= Precedence::Conditional;
      open(wrap);
      // Within its own parentheses the conditional may contain a bare `in`, so that ban is
      // dropped, and the alternate further down no longer inherits it.
      if (wrap) ctx &= FORBID_CALL | TYPESCRIPT;
      // The condition gets the conditional's own level, so another conditional there is wrapped,
      // `(a ? b : c) ? d : e`, and so is an assignment.
      print_expression(conditional.test, Precedence::Conditional, ctx & FORBID_IN);
      print_soft_space();
      add_source_mapping_at(operator_source_offset(conditional.span, conditional.test.span(),
                                                   conditional.consequent.span(), "?"));
      print_byte('?');
      print_soft_space();
      // Between `?` and `:` the grammar allows `in` even in the head of a for statement, so no ban
      // is passed. The alternate has no closing token and keeps it.
      print_expression(conditional.consequent, Precedence::Yield, 0);
      print_soft_space();
      add_source_mapping_at(operator_source_offset(conditional.span, conditional.consequent.span(),
                                                   conditional.alternate.span(), ":"));
      print_byte(':');
      print_soft_space();
      e = conditional.alternate;
      p = Precedence::Yield;
      ctx &= FORBID_IN;
    } else {
      print_expression(e, p, ctx);
      break;
    }
  }
  // Closes all pairs together; for `(a = (b ? c : d))`-like nesting they would all end at this
  // same point.
  for (; open_parentheses > 0; --open_parentheses) print_byte(')');
}

void Codegen::print_sequence_expression(const SequenceExpression& sequence, PrintContext ctx) {
  bool first = true;
  for (const Expression& e : sequence.expressions) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    first = false;
    // At Comma, a nested sequence keeps its parentheses and reads back as the same tree.
    print_expression(e, Precedence::Comma, ctx & ~FORBID_CALL);
  }
}

void Codegen::print_arrow_function(const ArrowFunctionExpression& arrow, PrintContext ctx) {
  if (arrow.async) {
    print_space_before_identifier();
    add_source_mapping(arrow.span);
    print_str("async");
    print_soft_space();
  }
  if (arrow.type_parameters != nullptr) print_ts_type_parameters(*arrow.type_parameters, ctx);
  const FormalParameters& params = *arrow.params;
  bool bare = false;
  // Only minified output writes `a=>a`. Anything beyond one plain name needs the parentheses: a
  // rest or second parameter, a default, a pattern, a type, a modifier or a decorator. Type
  // parameters and a return type belong to a list in parentheses as well.
  if (options_.minify && params.items.size() == 1 && params.rest == nullptr &&
      arrow.type_parameters == nullptr && arrow.return_type == nullptr) {
    const FormalParameter& param = params.items[0];
    bare = param.decorators.empty() && param.accessibility == kTSAccessibilityAbsent &&
           !param.readonly && !param.override && param.pattern.kind.is_binding_identifier() &&
           param.pattern.type_annotation == nullptr && param.pattern.optional != 1;
    // A suppression comment before the parameter ends its line: without parentheses the line
    // break would stand before `=>`.
    if (bare) bare = !has_suppression(param.span.start);
  }
  if (bare) {
    print_formal_parameters(params, ctx);
  } else {
    add_source_mapping(params.span);
    print_byte('(');
    print_formal_parameters(params, ctx);
    print_byte(')');
  }
  if (arrow.return_type != nullptr) {
    print_byte(':');
    print_soft_space();
    print_type_annotation(*arrow.return_type, ctx);
  }
  print_soft_space();
  print_str("=>");
  print_soft_space();
  if (arrow.expression) {
    const FunctionBody& body = *arrow.body;
    // An expression body is held as a single expression statement, which is unpacked here so that
    // neither braces nor `return` are printed.
    if (!body.statements.empty() && body.statements[0].is_expression_statement()) {
      const Expression& expression = body.statements[0].as_expression_statement()->expression;
      // Before the object-literal check: the comment's line break comes first.
      const bool covered = print_expression_suppression(expression.span().start);
      // The mark has to be set directly before the body. An object literal compares it with the
      // output length and wraps itself, `() => ({})`; any byte written in between would hide the
      // match. The body is printed at Comma, so a sequence is wrapped as well.
      start_of_arrow_expr_ = code_.len();
      print_expression(expression, Precedence::Comma, ctx);
      if (covered) end_suppressed_line();
    } else {
      // A rewrite emptied the body: the arrow still has to return something.
      print_str("void 0");
    }
    return;
  }
  print_function_body(*arrow.body, ctx);
}

void Codegen::print_private_in_expression(const PrivateInExpression& expression) {
  add_source_mapping(expression.span);
  print_private_identifier(expression.left);
  print_hard_space();
  add_source_mapping_at(
      operator_source_offset(expression.span, expression.left.span, expression.right.span(), "in"));
  print_str("in ");
  // The right side of a relational operator: another relational or looser operator needs
  // parentheses (#x in (a < b)).
  print_expression(expression.right, Precedence::Compare, FORBID_IN);
}

void Codegen::print_ts_type_assertion(const TSTypeAssertion& expression, PrintContext ctx) {
  print_byte('<');
  // A function type can begin with type parameters, and the two `<` would join into a shift
  // operator: `<<T>(a: T) => T>b`. The space keeps them apart.
  if (expression.type_annotation.is_ts_function_type()) print_hard_space();
  print_ts_type(expression.type_annotation, ctx);
  print_byte('>');
  // The assertion binds like a unary operator, and the high level wraps whatever is looser than a
  // member access: `<T>(a + b)`.
  print_expression(expression.expression, Precedence::Member, ctx);
}

// ---- Assignment targets -------------------------------------------------------------------------

void Codegen::print_simple_assignment_target(const SimpleAssignmentTarget& target, Precedence p,
                                             PrintContext ctx) {
  switch (target.tag) {
    case SimpleAssignmentTarget::Kind::AssignmentTargetIdentifier:
      print_identifier_reference(*target.as_assignment_target_identifier());
      return;
    case SimpleAssignmentTarget::Kind::TSAsExpression:
      // `a as T = 1` reads as a type followed by a stray `=`: a target keeps its parentheses.
      print_postfix_chain(Expression(target.as_ts_as_expression()),
                          p < Precedence::Conditional ? Precedence::Conditional : p, ctx);
      return;
    case SimpleAssignmentTarget::Kind::TSSatisfiesExpression:
      print_postfix_chain(Expression(target.as_ts_satisfies_expression()), p, ctx);
      return;
    case SimpleAssignmentTarget::Kind::TSNonNullExpression:
      print_postfix_chain(Expression(target.as_ts_non_null_expression()), p, ctx);
      return;
    case SimpleAssignmentTarget::Kind::TSTypeAssertion:
      print_byte('(');
      print_ts_type_assertion(*target.as_ts_type_assertion(), ctx);
      print_byte(')');
      return;
    case SimpleAssignmentTarget::Kind::ComputedMemberExpression:
      print_computed_member_expression(*target.as_computed_member_expression(), ctx);
      return;
    case SimpleAssignmentTarget::Kind::StaticMemberExpression:
      print_static_member_expression(*target.as_static_member_expression(), ctx);
      return;
    case SimpleAssignmentTarget::Kind::PrivateFieldExpression:
      print_private_field_expression(*target.as_private_field_expression(), ctx);
      return;
  }
  fatal_error("assignment target tag that cannot occur");
}

void Codegen::print_assignment_target(const AssignmentTarget& target, PrintContext ctx) {
  if (target.is_array_assignment_target()) {
    print_array_assignment_target(*target.as_array_assignment_target(), ctx);
  } else if (target.is_object_assignment_target()) {
    print_object_assignment_target(*target.as_object_assignment_target(), ctx);
  } else {
    // Precedence and context start afresh here: a target stands alone before its `=`. A cast still
    // gets parentheses, because print_simple_assignment_target raises the level for it.
    print_simple_assignment_target(target.as_simple_assignment_target(), Precedence::Comma, 0);
  }
}

void Codegen::print_assignment_target_maybe_default(const AssignmentTargetMaybeDefault& target,
                                                    PrintContext ctx) {
  // A hole in an array pattern prints nothing; its comma comes from print_array_assignment_target.
  if (target.is_absent()) return;
  if (target.is_assignment_target_with_default()) {
    const AssignmentTargetWithDefault* d = target.as_assignment_target_with_default();
    print_assignment_target(d->binding, ctx);
    print_soft_space();
    print_byte('=');
    print_soft_space();
    print_expression(d->init, Precedence::Comma, 0);
    return;
  }
  print_assignment_target(target.as_assignment_target(), ctx);
}

void Codegen::print_assignment_target_rest(const AssignmentTargetRest& rest, PrintContext ctx) {
  add_source_mapping(rest.span);
  print_str("...");
  print_assignment_target(rest.target, ctx);
}

void Codegen::print_array_assignment_target(const ArrayAssignmentTarget& target, PrintContext ctx) {
  add_source_mapping(target.span);
  print_byte('[');
  const std::uint32_t n = target.elements.size();
  for (std::uint32_t i = 0; i < n; ++i) {
    if (i > 0) {
      print_byte(',');
      print_soft_space();
    }
    print_assignment_target_maybe_default(target.elements[i], ctx);
  }
  // The loop writes commas only between elements. One more is needed behind a final hole, which
  // would otherwise be lost, and one before a rest element. A single comma serves both: for `[a, ,
  // ...b]` the loop gives `a,` and the hole, then this comma, then `...b`.
  if (n > 0 && (target.elements[n - 1].is_absent() || target.rest != nullptr)) print_byte(',');
  if (target.rest != nullptr) {
    if (n > 0) print_soft_space();
    print_assignment_target_rest(*target.rest, ctx);
  }
  print_byte(']');
}

void Codegen::print_object_assignment_target(const ObjectAssignmentTarget& target,
                                             PrintContext ctx) {
  add_source_mapping(target.span);
  print_byte('{');
  bool first = true;
  for (const AssignmentTargetProperty& property : target.properties) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    first = false;
    print_assignment_target_property(property, ctx);
  }
  // `first` is still true if there were no properties, so `{...a}` gets no leading comma.
  if (target.rest != nullptr) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    print_assignment_target_rest(*target.rest, ctx);
  }
  print_byte('}');
}

void Codegen::print_assignment_target_property(const AssignmentTargetProperty& property,
                                               PrintContext ctx) {
  if (property.is_assignment_target_property_identifier()) {
    const AssignmentTargetPropertyIdentifier* p =
        property.as_assignment_target_property_identifier();
    // The shorthand names both the property and the variable. If the variable was renamed, the
    // property has to be spelled out: `{a} = x` with `a` printed as `e` becomes `{a: e} = x`. A
    // default follows in either form, as in `{a: e = 1}`.
    std::string_view printed = printed_name_of_reference(p->binding);
    if (printed == p->binding.name.view()) {
      print_identifier_reference(p->binding);
    } else {
      print_str(p->binding.name);
      print_byte(':');
      print_soft_space();
      print_str(printed);
    }
    if (!p->init.is_absent()) {
      print_soft_space();
      print_byte('=');
      print_soft_space();
      print_expression(p->init, Precedence::Comma, 0);
    }
    return;
  }
  const AssignmentTargetPropertyProperty* p = property.as_assignment_target_property_property();
  // The opposite direction: a written pair is shortened if the variable now prints under the
  // property's name, so `{a: b}` becomes `{a}` and `{a: b = 1}` becomes `{a = 1}`. The default is
  // looked through to find the variable, and printing the whole binding then writes it. Only a
  // plain name as key can be left out this way.
  if (options_.minify && options_.shorthand_properties && p->name.is_static_identifier()) {
    const AssignmentTargetMaybeDefault& binding = p->binding;
    const IdentifierReference* id = nullptr;
    if (binding.is_assignment_target_identifier()) {
      id = binding.as_assignment_target_identifier();
    } else if (binding.is_assignment_target_with_default()) {
      const AssignmentTarget& inner = binding.as_assignment_target_with_default()->binding;
      if (inner.is_assignment_target_identifier()) id = inner.as_assignment_target_identifier();
    }
    if (id != nullptr &&
        printed_name_of_reference(*id) == p->name.as_static_identifier()->name.view()) {
      print_assignment_target_maybe_default(binding, ctx);
      return;
    }
  }
  print_property_key(p->name, p->computed);
  print_byte(':');
  print_soft_space();
  print_assignment_target_maybe_default(p->binding, ctx);
}

// ---- await, yield, runtime calls, meta properties -----------------------------------------------

void Codegen::print_await_expression(const AwaitExpression& expression, PrintContext ctx) {
  print_space_before_identifier();
  add_source_mapping(expression.span);
  print_str("await");
  print_soft_space();
  // The same level as for unary operators: `await (a ** b)` keeps its parentheses, and `await -a`
  // needs none.
  print_expression(expression.argument, Precedence::Exponentiation, ctx);
}

void Codegen::print_yield_expression(const YieldExpression& expression, PrintContext ctx) {
  print_space_before_identifier();
  add_source_mapping(expression.span);
  print_str("yield");
  if (expression.delegate) print_byte('*');
  // A yield may stand without an operand. With one, the level lets another yield or an assignment
  // follow bare, while a sequence is wrapped.
  if (!expression.argument.is_absent()) {
    print_soft_space();
    // `in` inside a for-statement head stays forbidden below a yield.
    print_expression(expression.argument, Precedence::Yield, ctx & FORBID_IN);
  }
}

void Codegen::print_v8_intrinsic_expression(const V8IntrinsicExpression& expression) {
  // The marks were checked before any parenthesis was written by the dispatcher.
  if (code_.len() == start_of_default_export_ + 1 || code_.len() == start_of_default_export_) {
    start_of_default_export_ = code_.len();
  } else if (code_.len() == start_of_stmt_ + 1 || code_.len() == start_of_stmt_) {
    start_of_stmt_ = code_.len();
  }
  add_source_mapping(expression.span);
  print_byte('%');
  print_identifier_name(expression.name.span, expression.name.name);
  print_arguments(expression.span, expression.arguments);
}

void Codegen::print_meta_property(const MetaProperty& meta) {
  print_space_before_identifier();
  add_source_mapping(meta.span);
  print_identifier_name(meta.meta.span, meta.meta.name);
  print_byte('.');
  print_identifier_name(meta.property.span, meta.property.name);
}

}  // namespace velk
