// Deep copy and structural equality over small trees of every family of the syntax tree.
//
// Each family builder makes one tree; `change` selects one small difference (0 builds the base
// tree). Building the base twice gives trees that differ in every span; copying it gives a tree
// in another arena. All of these must compare equal, and every changed tree unequal to the base.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ast/ast.h"
#include "tree_builder.h"

namespace velk {
namespace {

using test::TreeBuilder;

// --- Expressions --------------------------------------------------------------------------------

Statement expressions(TreeBuilder& b, int change) {
  // f(a + 1, ...rest)?.b.c
  auto* spread = b.node<SpreadElement>();
  // The name sits below the spread, the argument list, the call and two member accesses, so the
  // difference has to travel up through all of them.
  spread->argument = b.id(change == 1 ? "rest2" : "rest");
  Expression sum = b.binary(b.id("a"), change == 2 ? BinaryOperator::Subtract : BinaryOperator::Add,
                            b.num(1, change == 20 ? "0x1" : "1"));
  // Change 3 sets the call's pure mark, which isn't part of the call's own syntax but still has to
  // count.
  Expression call = b.call(b.id("f"), {Argument(sum), Argument(spread)}, change == 3);
  // The base has `?.` at this link and change 4 a plain dot. The surrounding chain node stays in
  // both trees, so the flag on the member itself must be compared.
  Expression chain_inner = b.member(call, "b", /*optional=*/change != 4);
  auto* chain = b.node<ChainExpression>();
  // The result is dereferenced without a check, which relies on the argument being a member
  // expression, a kind that can stand in a chain.
  chain->expression = *expression_to_chain_element(b.member(chain_inner, "c"));

  // [x, , `t${y}u`]
  auto* quasi0 = b.node<TemplateElement>();
  // `\x74` is the letter t, so the cooked text stays the same and only the raw text differs.
  // Unlike in string literals, raw template text can be seen at run time, for instance through
  // String.raw, so this change must make the trees unequal.
  quasi0->raw = b.text(change == 5 ? "\\x74" : "t");
  quasi0->cooked = b.text("t");
  auto* quasi1 = b.node<TemplateElement>();
  quasi1->raw = b.text("u");
  // An absent cooked text is what a tagged template has for an invalid escape, where the program
  // sees undefined. It must differ from a text that is present.
  quasi1->cooked = change == 6 ? ArenaStringView::absent() : b.text("u");
  quasi1->tail = true;
  auto* tpl = b.node<TemplateLiteral>();
  // Two quasis surround the one expression `y`, and only the second is marked as the tail.
  tpl->quasis = b.vec<TemplateElement>({*quasi0, *quasi1});
  tpl->expressions = b.vec<Expression>({b.id("y")});
  auto* array = b.node<ArrayExpression>();
  array->elements = b.vec<ArrayExpressionElement>(
      {ArrayExpressionElement(b.id("x")), ArrayExpressionElement::make_elision(b.next_span()),
       ArrayExpressionElement(Expression(tpl))});
  // Leaves two elements that match the first two of the base, so a comparison that stopped at the
  // end of the shorter list would call the arrays equal.
  if (change == 7) array->elements.pop();

  // {k: 1n, [m]: /re/g, get g() {}}
  auto* big = b.node<BigIntLiteral>();
  // Change 8 alters the value from 10 to 16 and leaves `raw` at `10n`, so the value has to decide.
  // Change 21 is the reverse: the value stays 10 and only the notation becomes hexadecimal.
  big->value = b.text(change == 8 ? "16" : "10");
  big->raw = b.text(change == 21 ? "0xan" : "10n");
  big->base = change == 21 ? BigIntBase::Hex : BigIntBase::Decimal;
  // The three properties are first filled in as local values, so their spans are set by hand; they
  // move into the arena when the object's list is made below.
  ObjectProperty p1;
  p1.span = b.next_span();
  p1.key = PropertyKey(b.node<IdentifierName>());
  p1.key.as_static_identifier()->name = b.text("k");
  p1.value = Expression(big);
  auto* regex = b.node<RegExpLiteral>();
  regex->pattern = b.text("re");
  // Change 9 swaps the flags while `raw` stays `/re/g`, so a comparison that used the raw text in
  // place of the flags would miss it.
  regex->flags = RegExpFlags(change == 9 ? 0x02 : 0x01);
  regex->raw = b.text("/re/g");
  ObjectProperty p2;
  p2.span = b.next_span();
  p2.key = PropertyKey(b.id("m"));
  p2.value = Expression(regex);
  // Marks the key as `[m]`, evaluated at run time, as opposed to the fixed name `m`.
  p2.computed = true;
  auto* getter = b.node<Function>();
  getter->params = b.params({});
  getter->body = b.body({});
  getter->type = FunctionType::FunctionExpression;
  // The parentheses are a flag on the function here, not a node around it as with the arrow
  // further down.
  getter->parenthesized = change == 10;
  ObjectProperty p3;
  p3.span = b.next_span();
  p3.key = PropertyKey(b.node<IdentifierName>());
  p3.key.as_static_identifier()->name = b.text("g");
  p3.value = Expression(getter);
  // Change 11 touches the kind alone. The setter keeps the getter's empty parameter list, so no
  // other difference can hide a kind that is not compared.
  p3.kind = change == 11 ? PropertyKind::Set : PropertyKind::Get;
  auto* object = b.node<ObjectExpression>();
  object->properties =
      b.vec<ObjectPropertyKind>({ObjectPropertyKind(b.arena().make<ObjectProperty>(p1)),
                                 ObjectPropertyKind(b.arena().make<ObjectProperty>(p2)),
                                 ObjectPropertyKind(b.arena().make<ObjectProperty>(p3))});

  // [p, , q] = (x => x) ? "s" : 'other'
  auto* arrow = b.node<ArrowFunctionExpression>();
  // The concise body `x` is stored as an expression statement in an ordinary function body; the
  // `expression` flag records that there were no braces.
  arrow->params = b.params({"x"});
  arrow->params->kind = FormalParameterKind::ArrowFormalParameters;
  arrow->body = b.body({b.expr_stmt(b.id("x"))});
  arrow->expression = true;
  auto* conditional = b.node<ConditionalExpression>();
  // Here the parentheses are a node of their own, and change 12 removes it, so the test has a
  // different node kind at its top.
  conditional->test = change == 12 ? Expression(arrow) : b.paren(Expression(arrow));
  // Change 22 swaps the quotes in the raw source and leaves the value `s` as it is, so it belongs
  // to the differences that must be ignored.
  conditional->consequent = b.str("s", change == 22 ? "'s'" : "\"s\"");
  // `othex` and `other` have the same length and differ in the last letter, so neither the length
  // nor a prefix is enough.
  conditional->alternate = b.str(change == 13 ? "othex" : "other");
  auto* target = b.node<ArrayAssignmentTarget>();
  target->elements = b.vec<AssignmentTargetMaybeDefault>(
      {AssignmentTargetMaybeDefault(
           SimpleAssignmentTarget(b.arena().make<IdentifierReference>(b.reference("p")))),
       AssignmentTargetMaybeDefault::absent(),
       AssignmentTargetMaybeDefault(
           SimpleAssignmentTarget(b.arena().make<IdentifierReference>(b.reference("q"))))});
  // Fills the hole in place, so both lists still have three elements and only the middle slot can
  // show the difference.
  if (change == 14) {
    target->elements[1] = AssignmentTargetMaybeDefault(
        SimpleAssignmentTarget(b.arena().make<IdentifierReference>(b.reference("h"))));
  }
  auto* assign = b.node<AssignmentExpression>();
  assign->left = AssignmentTarget(target);
  assign->right = Expression(conditional);
  assign->op = change == 15 ? AssignmentOperator::AddAssign : AssignmentOperator::Assign;

  // x as T, -y, ++z, new.target, yield* w
  auto* as = b.node<TSAsExpression>();
  as->expression = b.id("x");
  as->type_annotation = b.type_ref(change == 16 ? "U" : "T");
  auto* unary = b.node<UnaryExpression>();
  unary->argument = b.id("y");
  unary->op = UnaryOperator::Minus;
  auto* update = b.node<UpdateExpression>();
  update->argument = SimpleAssignmentTarget(b.arena().make<IdentifierReference>(b.reference("z")));
  update->op = UpdateOperator::Increment;
  // Separates `++z` from `z++`, whose results differ: the first gives the new value, the second
  // the old one.
  update->prefix = change != 17;
  auto* meta = b.node<MetaProperty>();
  meta->meta = b.name("new");
  meta->property = b.name("target");
  auto* yield = b.node<YieldExpression>();
  // Change 18 takes the operand away but keeps `delegate` set, so the absent child is the only
  // difference.
  yield->argument = change == 18 ? Expression::absent() : b.id("w");
  yield->delegate = true;
  // Change 19 gives the import a phase where the base has the absent marker, so an optional enum
  // is tested as set against unset.
  auto* import = b.node<ImportExpression>();
  import->source = b.str("m");
  import->phase = change == 19 ? ImportPhase::Defer : kImportPhaseAbsent;

  // One sequence ties the separate pieces into a single tree, so one comparison visits them all
  // and a difference in any piece has to reach the root.
  auto* sequence = b.node<SequenceExpression>();
  sequence->expressions = b.vec<Expression>(
      {Expression(chain), Expression(array), Expression(object), Expression(assign), Expression(as),
       Expression(unary), Expression(update), Expression(meta), Expression(yield),
       Expression(import), b.logical(b.null(), LogicalOperator::Coalesce, b.this_expr())});
  // The statement around the sequence gives this family the same return type as the others, which
  // the table of families needs.
  return b.expr_stmt(Expression(sequence));
}
// The builder also knows changes 20 to 22, but these alter only the source form and must compare
// equal. Raising this bound to include them would make the test of unequal trees fail.
constexpr int kExpressionChanges = 19;

// --- Statements and patterns --------------------------------------------------------------------

Statement statements(TreeBuilder& b, int change) {
  Allocator& arena = b.arena();
  // var {a, b: [c, , d = 1], ...e} = o;
  BindingProperty shorthand;
  // `{a}` in a pattern is stored as a full pair, with key `a` and binding `a`; the `shorthand`
  // flag alone keeps it apart from `{a: a}`.
  shorthand.span = b.next_span();
  shorthand.key = PropertyKey(arena.make<IdentifierName>(b.name("a")));
  shorthand.value = b.binding("a");
  shorthand.shorthand = true;
  auto* default_d = b.node<AssignmentPattern>();
  default_d->left = b.binding("d");
  default_d->right = b.num(change == 1 ? 2 : 1);
  auto* inner_array = b.node<ArrayPattern>();
  // Change 2 puts a binding into the hole of `[c, , d = 1]`. The list keeps its three elements, so
  // an absent pattern is compared with a present one.
  inner_array->elements = b.vec<BindingPattern>(
      {b.binding("c"), change == 2 ? b.binding("h") : BindingPattern::absent(),
       b.pattern(BindingPatternKind(default_d))});
  BindingProperty nested;
  nested.span = b.next_span();
  nested.key = PropertyKey(arena.make<IdentifierName>(b.name("b")));
  nested.value = b.pattern(BindingPatternKind(inner_array));
  auto* rest = b.node<BindingRestElement>();
  rest->argument = b.binding(change == 3 ? "f" : "e");
  auto* object_pattern = b.node<ObjectPattern>();
  object_pattern->properties = b.vec<BindingProperty>({shorthand, nested});
  // The rest element is held outside the property list, so removing it leaves the list as it was
  // and the pointer itself has to be compared.
  object_pattern->rest = change == 4 ? nullptr : rest;
  VariableDeclarator declarator;
  declarator.span = b.next_span();
  declarator.id = b.pattern(BindingPatternKind(object_pattern));
  declarator.init = b.id("o");
  declarator.kind = VariableDeclarationKind::Var;
  auto* declaration = b.node<VariableDeclaration>();
  declaration->declarations = b.vec<VariableDeclarator>({declarator});
  // Change 5 alters the kind on the declaration only; the declarator inside keeps `Var`. A
  // comparison that looked at the declarators alone would treat `let` and `var` as the same.
  declaration->kind = change == 5 ? VariableDeclarationKind::Let : VariableDeclarationKind::Var;

  // if (a) b; else c;
  auto* if_stmt = b.node<IfStatement>();
  if_stmt->test = b.id("a");
  if_stmt->consequent = b.expr_stmt(b.id("b"));
  // An `if` without `else` has an absent alternate, not an empty statement.
  if_stmt->alternate = change == 6 ? Statement::absent() : b.expr_stmt(b.id("c"));

  // outer: for (;;) { break outer; }
  auto* brk = b.node<BreakStatement>();
  // The label is a plain value used twice, in the `break` and in the labeled statement, so both
  // uses carry the same span.
  LabelIdentifier label;
  label.span = b.next_span();
  label.name = b.text("outer");
  // Change 7 turns `break outer;` into `break;` while the loop keeps its label, so the difference
  // is in the jump alone.
  brk->label = change == 7 ? LabelIdentifier::absent() : label;
  auto* for_stmt = b.node<ForStatement>();
  for_stmt->init = ForStatementInit::absent();
  for_stmt->test = Expression::absent();
  // The three parts of `for (;;)` are absent in the base; change 8 supplies the last one, as in
  // `for (;; i)`.
  for_stmt->update = change == 8 ? b.id("i") : Expression::absent();
  for_stmt->body = b.block({Statement(brk)});
  auto* labeled = b.node<LabeledStatement>();
  labeled->label = label;
  labeled->body = Statement(for_stmt);

  // for (const x of y) ;  /  for await
  VariableDeclarator of_declarator;
  // The declarator gets no initializer, because the loop supplies the value of `x` on each turn.
  of_declarator.span = b.next_span();
  of_declarator.id = b.binding("x");
  of_declarator.kind = VariableDeclarationKind::Const;
  auto* of_declaration = b.node<VariableDeclaration>();
  of_declaration->declarations = b.vec<VariableDeclarator>({of_declarator});
  of_declaration->kind = VariableDeclarationKind::Const;
  auto* for_of = b.node<ForOfStatement>();
  for_of->left = ForStatementLeft(of_declaration);
  for_of->right = b.id("y");
  for_of->body = Statement(b.node<EmptyStatement>());
  // Separates `for await` from the plain loop. The two wait differently, yet their children are
  // the same.
  for_of->await = change == 9;

  // switch (x) { case 1: a(); default: }
  SwitchCase case1;
  case1.span = b.next_span();
  case1.test = b.num(1);
  case1.consequent = b.vec<Statement>({b.expr_stmt(b.call(b.id("a"), {}))});
  SwitchCase case2;
  case2.span = b.next_span();
  // `default:` is a case whose test is absent. Change 10 makes it `case 2:` and leaves its empty
  // body alone.
  case2.test = change == 10 ? b.num(2) : Expression::absent();
  case2.consequent = ArenaVector<Statement>(arena);
  auto* switch_stmt = b.node<SwitchStatement>();
  switch_stmt->discriminant = b.id("x");
  switch_stmt->cases = b.vec<SwitchCase>({case1, case2});

  // try {} catch {} finally { return; }
  auto* handler = b.node<CatchClause>();
  handler->param = CatchParameter::absent();
  // Starts from an absent parameter and fills in its span and pattern, which turns `catch {}` into
  // `catch (err) {}`.
  if (change == 11) {
    handler->param.span = b.next_span();
    handler->param.pattern = b.binding("err");
  }
  // `block` returns a statement handle, while the handler needs the block record itself, so the
  // handle is unwrapped. The try block and the finalizer do the same.
  handler->body = b.block({}).as_block_statement();
  auto* try_stmt = b.node<TryStatement>();
  try_stmt->block = b.block({}).as_block_statement();
  try_stmt->handler = handler;
  // The handler is there in both trees, so the statement stays a valid `try` when change 12 drops
  // the finalizer.
  try_stmt->finalizer = change == 12 ? nullptr : b.block({b.return_stmt()}).as_block_statement();

  // while (t) do ; while (u)   and  function f(a, ...r) { "use strict"; return a; }
  auto* do_while = b.node<DoWhileStatement>();
  do_while->body = Statement(b.node<DebuggerStatement>());
  do_while->test = b.id("u");
  auto* while_stmt = b.node<WhileStatement>();
  while_stmt->test = b.id("t");
  // The do-while is the body of the while loop, so its test `u` is compared one level further down
  // than `t`.
  while_stmt->body = Statement(do_while);
  auto* function = b.node<Function>();
  function->id = b.binding_identifier("f");
  function->params = b.params({"a"});
  auto* rest_param = b.node<BindingRestElement>();
  rest_param->argument = b.binding("r");
  // As in the object pattern, the rest parameter is held apart from the list, so the list `a` is
  // the same with and without it.
  function->params->rest = change == 13 ? nullptr : rest_param;
  function->body = b.body({b.return_stmt(b.id("a"))});
  Directive directive;
  directive.span = b.next_span();
  directive.expression = b.string_value("use strict", "\"use strict\"");
  // Change 14 alters the source text of the directive and not the string's value, since `\x20` is
  // a space. The text must count: JavaScript turns strict mode on only for a directive written
  // without escapes.
  directive.directive = b.text(change == 14 ? "use\\x20strict" : "use strict");
  function->body->directives.push(directive);
  // A flag with no child node of its own: `function f` and `function* f` have equal names,
  // parameters and bodies here.
  function->generator = change == 15;
  auto* throw_stmt = b.node<ThrowStatement>();
  throw_stmt->argument = b.id("e");
  auto* with_stmt = b.node<WithStatement>();
  with_stmt->object = b.id("w");
  with_stmt->body = Statement(throw_stmt);

  return b.block({Statement(declaration), Statement(if_stmt), Statement(labeled), Statement(for_of),
                  Statement(switch_stmt), Statement(try_stmt), Statement(while_stmt),
                  Statement(function), Statement(with_stmt)});
}
constexpr int kStatementChanges = 15;

// --- Classes ------------------------------------------------------------------------------------

Statement classes(TreeBuilder& b, int change) {
  Allocator& arena = b.arena();
  auto* decorator = b.node<Decorator>();
  // The decorator is put on the property and on the class below, so change 1 shows up in two
  // places of the tree.
  decorator->expression = b.id(change == 1 ? "other" : "sealed");
  auto* method_fn = b.node<Function>();
  method_fn->params = b.params({"v"});
  method_fn->params->kind = FormalParameterKind::UniqueFormalParameters;
  method_fn->body = b.body({});
  method_fn->type = FunctionType::FunctionExpression;
  // Sets `async` on the function that is the method's value, so the comparison has to go through
  // the method into it.
  method_fn->async = change == 2;
  auto* method = b.node<MethodDefinition>();
  method->decorators = ArenaVector<Decorator>(arena);
  // A private name has its own key kind, and its text is stored without the `#`. The kind must
  // therefore take part, or `#m` and `m` would be the same.
  method->key = PropertyKey(arena.make<PrivateIdentifier>());
  method->key.as_private_identifier()->name = b.text("m");
  method->value = method_fn;
  method->kind = MethodDefinitionKind::Method;
  method->is_static = change == 3;
  // TypeScript members are public by default, so writing `public` doesn't alter the meaning. The
  // trees still have to be unequal: the absent marker is not the same as an explicit value.
  method->accessibility = change == 4 ? TSAccessibility::Public : kTSAccessibilityAbsent;
  auto* property = b.node<PropertyDefinition>();
  property->decorators = b.vec<Decorator>({*decorator});
  property->key = PropertyKey(b.str("p"));
  // Separates a property declared without an initializer from one set to 0.
  property->value = change == 5 ? Expression::absent() : b.num(0);
  property->type_annotation = b.annotation(b.keyword_any());
  property->readonly = change == 6;
  auto* accessor = b.node<AccessorProperty>();
  accessor->decorators = ArenaVector<Decorator>(arena);
  accessor->key = PropertyKey(arena.make<IdentifierName>(b.name("acc")));
  accessor->value = Expression::absent();
  // An abstract accessor has the same node type as a plain one; this enum field holds the
  // difference.
  accessor->type = change == 7 ? AccessorPropertyType::TSAbstractAccessorProperty
                               : AccessorPropertyType::AccessorProperty;
  auto* static_block = b.node<StaticBlock>();
  static_block->body = b.vec<Statement>({b.expr_stmt(b.id("init"))});
  auto* index = b.node<TSIndexSignature>();
  TSIndexSignatureName index_name;
  index_name.span = b.next_span();
  // The parameter name of an index signature doesn't affect the type it describes, but it is part
  // of the tree and counts.
  index_name.name = b.text(change == 8 ? "j" : "k");
  index_name.type_annotation = b.annotation(TSType(b.node<TSStringKeyword>()));
  index->parameters = b.vec<TSIndexSignatureName>({index_name});
  index->type_annotation = b.annotation(b.keyword_any());
  auto* class_body = b.node<ClassBody>();
  class_body->body =
      b.vec<ClassElement>({ClassElement(method), ClassElement(property), ClassElement(accessor),
                           ClassElement(static_block), ClassElement(index)});
  TSClassImplements implements;
  implements.span = b.next_span();
  implements.expression = TSTypeName(arena.make<IdentifierReference>(b.reference("I")));
  auto* klass = b.node<Class>();
  klass->decorators = b.vec<Decorator>({*decorator});
  // Without a name this is an anonymous class, which is valid because the class is used as an
  // expression. An absent name has to differ from `C`.
  klass->id = change == 9 ? BindingIdentifier::absent() : b.binding_identifier("C");
  klass->super_class = b.id("Base");
  klass->implements = b.vec<TSClassImplements>({implements});
  // Clears the list after it is built, so one entry is compared with none.
  if (change == 10) klass->implements.clear();
  klass->body = class_body;
  // Only this flag tells an abstract class from a plain one; the members are the same in both
  // trees.
  klass->abstract = change == 11;
  return b.expr_stmt(Expression(klass));
}
constexpr int kClassChanges = 11;

// --- Modules ------------------------------------------------------------------------------------

Statement modules(TreeBuilder& b, int change) {
  Allocator& arena = b.arena();
  // import x, * as ns from "m" with { type: "json" };
  auto* default_specifier = b.node<ImportDefaultSpecifier>();
  default_specifier->local = b.binding_identifier("x");
  auto* namespace_specifier = b.node<ImportNamespaceSpecifier>();
  namespace_specifier->local = b.binding_identifier(change == 1 ? "nz" : "ns");
  ImportAttribute attribute;
  attribute.span = b.next_span();
  attribute.key = ImportAttributeKey(b.name("type"));
  // `type` and `'type'` name the same attribute, but one key is an identifier and the other a
  // string literal. The kind of node counts here, unlike the style of quotes around a string.
  if (change == 2) attribute.key = ImportAttributeKey(b.string_value("type", "'type'"));
  attribute.value = b.string_value("json", "\"json\"");
  auto* with_clause = b.node<WithClause>();
  with_clause->with_entries = b.vec<ImportAttribute>({attribute});
  // The older `assert` and the newer `with` differ only in this field, and the entries below it
  // are the same.
  with_clause->keyword = change == 3 ? WithClauseKeyword::Assert : WithClauseKeyword::With;
  auto* import = b.node<ImportDeclaration>();
  import->specifiers =
      b.vec<ImportDeclarationSpecifier>({ImportDeclarationSpecifier(default_specifier),
                                         ImportDeclarationSpecifier(namespace_specifier)});
  import->source = b.string_value("m", "\"m\"");
  import->with_clause = with_clause;

  // import "side";  /  import {} from "side";
  auto* bare = b.node<ImportDeclaration>();
  // The base has no specifier list at all, and change 4 gives it an empty one, the same
  // distinction between absent and empty that the equality tests check on its own.
  bare->specifiers = change == 4 ? ArenaVector<ImportDeclarationSpecifier>(arena)
                                 : ArenaVector<ImportDeclarationSpecifier>::absent();
  bare->source = b.string_value("side", "'side'");

  // export {a as b};
  ExportSpecifier specifier;
  specifier.span = b.next_span();
  specifier.local = ModuleExportName(b.reference("a"));
  // Both forms export the name `b`, once as an identifier and once as a string, so the kind of
  // name decides.
  specifier.exported =
      change == 5 ? ModuleExportName(b.string_value("b", "'b'")) : ModuleExportName(b.name("b"));
  auto* named = b.node<ExportNamedDeclaration>();
  named->declaration = Declaration::absent();
  named->specifiers = b.vec<ExportSpecifier>({specifier});
  // Change 6 makes this a re-export from another module. The specifiers stay the same, so the
  // source has to be read.
  named->source = change == 6 ? b.string_value("n", "'n'") : StringLiteral::absent();
  named->export_kind = ImportOrExportKind::Value;

  // export * from "all";  /  export * as ns from "all";
  auto* all = b.node<ExportAllDeclaration>();
  // With a name, the statement exports one namespace object; without it, it passes on the
  // individual exports.
  all->exported = change == 7 ? ModuleExportName(b.name("ns")) : ModuleExportName::absent();
  all->source = b.string_value("all", "'all'");

  // export default function () {}
  auto* function = b.node<Function>();
  function->params = b.params({});
  function->body = b.body({});
  auto* export_default = b.node<ExportDefaultDeclaration>();
  // The function goes through a named factory because the node type alone doesn't say what it is:
  // the getter in `expressions` uses the same type as an expression. Change 8 leaves the built
  // function out of the tree and exports the number 1.
  export_default->declaration =
      change == 8 ? ExportDefaultDeclarationKind(b.num(1))
                  : ExportDefaultDeclarationKind::make_function_declaration(function);

  // export var v;
  VariableDeclarator declarator;
  declarator.span = b.next_span();
  declarator.id = b.binding("v");
  declarator.kind = VariableDeclarationKind::Var;
  auto* var = b.node<VariableDeclaration>();
  var->declarations = b.vec<VariableDeclarator>({declarator});
  auto* export_var = b.node<ExportNamedDeclaration>();
  export_var->declaration = Declaration(var);
  export_var->specifiers = ArenaVector<ExportSpecifier>(arena);
  export_var->source = StringLiteral::absent();
  // Separates `export type` from `export`. The declaration inside is untouched.
  export_var->export_kind = change == 9 ? ImportOrExportKind::Type : ImportOrExportKind::Value;

  return b.block({Statement(ModuleDeclaration(import)), Statement(ModuleDeclaration(bare)),
                  Statement(ModuleDeclaration(named)), Statement(ModuleDeclaration(all)),
                  Statement(ModuleDeclaration(export_default)),
                  Statement(ModuleDeclaration(export_var))});
}
constexpr int kModuleChanges = 9;

// --- JSX ----------------------------------------------------------------------------------------

JSXIdentifier jsx_identifier(TreeBuilder& b, std::string_view name) {
  // The identifier is returned as a value. A member expression stores it directly, while names
  // held through a handle are first placed in the arena by the caller.
  JSXIdentifier id;
  id.span = b.next_span();
  id.name = b.text(name);
  return id;
}

// Member names nest to the left: `a.b` is the object of the outer node and `c` its property, so
// change 1 alters the outermost name.
Statement jsx(TreeBuilder& b, int change) {
  Allocator& arena = b.arena();
  // <a.b.c disabled value="x" {...rest}>text{}<>{y}</></a.b.c>
  auto* ab = b.node<JSXMemberExpression>();
  ab->object = JSXMemberExpressionObject(arena.make<IdentifierReference>(b.reference("a")));
  ab->property = jsx_identifier(b, "b");
  auto* abc = b.node<JSXMemberExpression>();
  abc->object = JSXMemberExpressionObject(ab);
  abc->property = jsx_identifier(b, change == 1 ? "d" : "c");
  auto* disabled = b.node<JSXAttribute>();
  disabled->name = JSXAttributeName(arena.make<JSXIdentifier>(jsx_identifier(b, "disabled")));
  // `disabled` has no value, which JSX takes as true.
  disabled->value = JSXAttributeValue::absent();
  auto* value = b.node<JSXAttribute>();
  value->name = JSXAttributeName(arena.make<JSXIdentifier>(jsx_identifier(b, "value")));
  // Change 2 leaves a bare `value`, so a present string is compared with an absent one while the
  // name is the same.
  value->value = change == 2
                     ? JSXAttributeValue::absent()
                     : JSXAttributeValue(arena.make<StringLiteral>(b.string_value("x", "\"x\"")));
  auto* spread = b.node<JSXSpreadAttribute>();
  spread->argument = b.id("rest");
  auto* opening = b.node<JSXOpeningElement>();
  opening->name = JSXElementName(abc);
  opening->attributes = b.vec<JSXAttributeItem>(
      {JSXAttributeItem(disabled), JSXAttributeItem(value), JSXAttributeItem(spread)});
  auto* closing = b.node<JSXClosingElement>();
  closing->name = JSXElementName(arena.make<JSXIdentifier>(jsx_identifier(b, "a")));
  auto* text = b.node<JSXText>();
  // Change 3 alters the value in the case of one letter. Change 7 alters only `raw`, where
  // `&#116;` is another way to write the final `t`, so that one must be ignored.
  text->value = b.text(change == 3 ? "texT" : "text");
  text->raw = b.text(change == 7 ? "tex&#116;" : "text");
  auto* empty = b.node<JSXExpressionContainer>();
  // `{}` holds no expression, so the container gets the empty form, which carries only a span.
  empty->expression = JSXExpression::make_empty_expression(b.next_span());
  auto* inner = b.node<JSXExpressionContainer>();
  // Change 4 empties the container inside the fragment, so the two kinds of contents, expression
  // and empty, are compared with each other.
  inner->expression =
      change == 4 ? JSXExpression::make_empty_expression(b.next_span()) : JSXExpression(b.id("y"));
  auto* fragment = b.node<JSXFragment>();
  fragment->opening_fragment.span = b.next_span();
  fragment->children = b.vec<JSXChild>({JSXChild(inner)});
  fragment->closing_fragment.span = b.next_span();
  auto* element = b.node<JSXElement>();
  element->opening_element = opening;
  element->children = b.vec<JSXChild>({JSXChild(text), JSXChild(empty), JSXChild(fragment)});
  // Removes the fragment, the last of three children, and leaves the text and the empty container
  // matching the base.
  if (change == 5) element->children.truncate(2);
  // An element without a closing tag is a self-closing one, so null is a meaningful value here.
  element->closing_element = change == 6 ? nullptr : closing;
  return b.expr_stmt(Expression(element));
}
constexpr int kJsxChanges = 6;  // change 7 touches only the raw text

// --- TypeScript types ---------------------------------------------------------------------------

Statement ts_types(TreeBuilder& b, int change) {
  Allocator& arena = b.arena();
  // type T<const K extends U = V> = [a: string, b?: number, ...X[]] | ((this: W, p) => asserts
  // this)
  auto* named_a = b.node<TSNamedTupleMember>();
  named_a->label = b.name("a");
  named_a->element_type = TSTupleElement(TSType(b.node<TSStringKeyword>()));
  auto* named_b = b.node<TSNamedTupleMember>();
  named_b->label = b.name("b");
  named_b->element_type = TSTupleElement(TSType(b.node<TSNumberKeyword>()));
  // The base has `b?`, so change 1 clears a flag where most changes set one.
  named_b->optional = change != 1;
  auto* array_type = b.node<TSArrayType>();
  array_type->element_type = b.type_ref("X");
  auto* rest = b.node<TSRestType>();
  rest->type_annotation = TSType(array_type);
  auto* tuple = b.node<TSTupleType>();
  // The named members enter the tuple as types, while the rest element is a tuple element
  // directly, so both ways of holding an element are compared and copied.
  tuple->element_types = b.vec<TSTupleElement>(
      {TSTupleElement(TSType(named_a)), TSTupleElement(TSType(named_b)), TSTupleElement(rest)});
  // Takes off the rest element and leaves two named members that match the base.
  if (change == 2) tuple->element_types.pop();

  auto* predicate = b.node<TSTypePredicate>();
  // `this` has no identifier record and is made from a span alone, while `p` is a reference in the
  // arena. Change 3 compares these two forms.
  predicate->parameter_name =
      change == 3 ? TSTypePredicateName(arena.make<IdentifierReference>(b.reference("p")))
                  : TSTypePredicateName::make_this(b.next_span());
  predicate->asserts = true;
  auto* this_param = b.node<TSThisParameter>();
  // The `this` parameter is kept apart from the ordinary ones, so the list below holds only `p`.
  this_param->this_span = b.next_span();
  this_param->type_annotation = b.annotation(b.type_ref("W"));
  auto* function_type = b.node<TSFunctionType>();
  function_type->this_param = this_param;
  function_type->params = b.params({"p"});
  function_type->params->kind = FormalParameterKind::Signature;
  function_type->return_type = b.annotation(TSType(predicate));
  // Without parentheses, a union that followed the function type would be read as part of its
  // return type. The parentheses are kept as a node.
  auto* parenthesized = b.node<TSParenthesizedType>();
  parenthesized->type_annotation = TSType(function_type);

  // { readonly [K in keyof T as N]-?: T[K] }
  auto* keyof = b.node<TSTypeOperator>();
  keyof->type_annotation = b.type_ref("T");
  keyof->op = TSTypeOperatorOperator::Keyof;
  auto* mapped_parameter = b.node<TSTypeParameter>();
  mapped_parameter->name = b.binding_identifier("K");
  // In a mapped type `K` ranges over the keys given by its constraint, here `keyof T`.
  mapped_parameter->constraint = TSType(keyof);
  mapped_parameter->default_type = TSType::absent();
  auto* indexed = b.node<TSIndexedAccessType>();
  indexed->object_type = b.type_ref("T");
  indexed->index_type = b.type_ref("K");
  auto* mapped = b.node<TSMappedType>();
  mapped->type_parameter = mapped_parameter;
  // Removes the `as N` clause, which renames the keys, and leaves an absent type in its place.
  mapped->name_type = change == 4 ? TSType::absent() : b.type_ref("N");
  mapped->type_annotation = TSType(indexed);
  mapped->optional = TSMappedTypeModifierOperator::Minus;
  // `readonly` and `+readonly` mean the same in TypeScript, but they have separate enum values and
  // count as different, as `public` does among the class members.
  mapped->readonly =
      change == 5 ? TSMappedTypeModifierOperator::Plus : TSMappedTypeModifierOperator::True;

  // import("m")  /  -1  /  `a${string}`
  auto* import_type = b.node<TSImportType>();
  import_type->argument = b.type_ref("m");
  import_type->qualifier = change == 6
                               ? TSImportTypeQualifier(arena.make<IdentifierName>(b.name("A")))
                               : TSImportTypeQualifier::absent();
  auto* minus_one = b.node<UnaryExpression>();
  minus_one->op = UnaryOperator::Minus;
  // A negative literal type is a unary minus over a positive number, so -1 against -2 differs only
  // in the operand.
  minus_one->argument = b.num(change == 7 ? 2 : 1);
  auto* literal = b.node<TSLiteralType>();
  literal->literal = TSLiteral(minus_one);

  auto* union_type = b.node<TSUnionType>();
  // The union has five members of different kinds, so one comparison covers the tuple, function,
  // mapped, import and literal types.
  union_type->types = b.vec<TSType>(
      {TSType(tuple), TSType(parenthesized), TSType(mapped), TSType(import_type), TSType(literal)});

  TSTypeParameter parameter;
  parameter.span = b.next_span();
  parameter.name = b.binding_identifier("K");
  parameter.constraint = b.type_ref("U");
  // Drops the default `V` and keeps the constraint `U`, so the two optional types of a parameter
  // are seen to be compared apart.
  parameter.default_type = change == 8 ? TSType::absent() : b.type_ref("V");
  parameter.is_const = true;
  auto* parameters = b.node<TSTypeParameterDeclaration>();
  parameters->params = b.vec<TSTypeParameter>({parameter});
  auto* alias = b.node<TSTypeAliasDeclaration>();
  alias->id = b.binding_identifier("T");
  alias->type_parameters = parameters;
  alias->type_annotation = TSType(union_type);
  // `declare` leaves the type itself as it was, so this flag is the only sign of change 9.
  alias->declare = change == 9;
  return Statement(Declaration(alias));
}
constexpr int kTsTypeChanges = 9;

// --- TypeScript declarations --------------------------------------------------------------------

Statement ts_declarations(TreeBuilder& b, int change) {
  Allocator& arena = b.arena();
  // interface I extends A<T> { get x(): T; m?(): void; (): void; new (): I; p: T }
  TSInterfaceHeritage heritage;
  heritage.span = b.next_span();
  heritage.expression = b.id("A");
  auto* heritage_args = b.node<TSTypeParameterInstantiation>();
  heritage_args->params = b.vec<TSType>({b.type_ref("T")});
  // Null means that no type arguments were written: `extends A` against `extends A<T>`.
  heritage.type_arguments = change == 1 ? nullptr : heritage_args;
  auto* getter = b.node<TSMethodSignature>();
  getter->key = PropertyKey(arena.make<IdentifierName>(b.name("x")));
  getter->params = b.params({});
  getter->return_type = b.annotation(b.type_ref("T"));
  // Only the kind goes from getter to setter. The empty parameter list and the return type stay,
  // so they can't give the change away.
  getter->kind = change == 2 ? TSMethodSignatureKind::Set : TSMethodSignatureKind::Get;
  auto* method = b.node<TSMethodSignature>();
  method->key = PropertyKey(arena.make<IdentifierName>(b.name("m")));
  method->params = b.params({});
  method->optional = true;
  auto* call = b.node<TSCallSignatureDeclaration>();
  call->params = b.params({});
  call->return_type = b.annotation(TSType(b.node<TSVoidKeyword>()));
  auto* construct = b.node<TSConstructSignatureDeclaration>();
  // One parameter against none in the construct signature; its neighbours in the interface are
  // unchanged.
  construct->params = change == 3 ? b.params({"q"}) : b.params({});
  auto* property = b.node<TSPropertySignature>();
  property->key = PropertyKey(arena.make<IdentifierName>(b.name("p")));
  property->type_annotation = b.annotation(b.type_ref("T"));
  property->readonly = change == 4;
  auto* body = b.node<TSInterfaceBody>();
  body->body = b.vec<TSSignature>({TSSignature(getter), TSSignature(method), TSSignature(call),
                                   TSSignature(construct), TSSignature(property)});
  auto* interface = b.node<TSInterfaceDeclaration>();
  interface->id = b.binding_identifier("I");
  interface->extends = b.vec<TSInterfaceHeritage>({heritage});
  interface->body = body;

  // const enum E { A, "b" = 1, ["c"], [`d`] }
  auto* template_name = b.node<TemplateLiteral>();
  TemplateElement quasi;
  quasi.span = b.next_span();
  quasi.raw = b.text("d");
  quasi.cooked = b.text("d");
  quasi.tail = true;
  template_name->quasis = b.vec<TemplateElement>({quasi});
  template_name->expressions = ArenaVector<Expression>(arena);
  // The four members have the four forms of name: identifier, string, computed string and computed
  // template.
  TSEnumMember m1, m2, m3, m4;
  m1.span = b.next_span();
  m1.id = TSEnumMemberName(arena.make<IdentifierName>(b.name("A")));
  m2.span = b.next_span();
  m2.id = TSEnumMemberName::make_string(arena.make<StringLiteral>(b.string_value("b", "\"b\"")));
  m2.initializer = b.num(change == 5 ? 2 : 1);
  m3.span = b.next_span();
  // `"c"` and `["c"]` both hold a string literal, so the constructor's argument type couldn't tell
  // them apart and a named factory picks the form. Change 6 keeps the text and alters the form
  // only, so the comparison has to look at the tag as well as the literal.
  m3.id =
      change == 6
          ? TSEnumMemberName::make_string(arena.make<StringLiteral>(b.string_value("c", "\"c\"")))
          : TSEnumMemberName::make_computed_string(
                arena.make<StringLiteral>(b.string_value("c", "\"c\"")));
  m4.span = b.next_span();
  m4.id = TSEnumMemberName::make_template_string(template_name);
  auto* enum_decl = b.node<TSEnumDeclaration>();
  enum_decl->id = b.binding_identifier("E");
  enum_decl->body.span = b.next_span();
  enum_decl->body.members = b.vec<TSEnumMember>({m1, m2, m3, m4});
  // The base is a `const enum`, and change 7 makes it a plain one, which TypeScript compiles
  // differently.
  enum_decl->is_const = change != 7;

  // namespace A.B { x; }  /  declare module "m";
  auto* block = b.node<TSModuleBlock>();
  block->directives = ArenaVector<Directive>(arena);
  block->body = b.vec<Statement>({b.expr_stmt(b.id("x"))});
  auto* inner = b.node<TSModuleDeclaration>();
  inner->id = TSModuleDeclarationName(b.binding_identifier("B"));
  inner->body = TSModuleDeclarationBody(block);
  inner->kind = TSModuleDeclarationKind::Namespace;
  auto* outer = b.node<TSModuleDeclaration>();
  outer->id = TSModuleDeclarationName(b.binding_identifier("A"));
  // `A.B` is two declarations: the body of `A` is the declaration of `B`, and only `B` has a
  // block.
  outer->body = TSModuleDeclarationBody(inner);
  outer->kind = TSModuleDeclarationKind::Namespace;
  auto* ambient = b.node<TSModuleDeclaration>();
  ambient->id = TSModuleDeclarationName(b.string_value("m", "\"m\""));
  // A module without a body is not the same as one with empty braces, so change 8 compares absent
  // with present.
  ambient->body = change == 8 ? TSModuleDeclarationBody(b.node<TSModuleBlock>())
                              : TSModuleDeclarationBody::absent();
  // The block made above has no lists yet. Both are set to empty ones, so the body is present with
  // nothing in it.
  if (change == 8) {
    ambient->body.as_ts_module_block()->directives = ArenaVector<Directive>(arena);
    ambient->body.as_ts_module_block()->body = ArenaVector<Statement>(arena);
  }
  ambient->kind = TSModuleDeclarationKind::Module;
  ambient->declare = true;

  // import type R = require("r");  import Q = A.B;
  auto* external = b.node<TSExternalModuleReference>();
  external->expression = b.string_value("r", "\"r\"");
  auto* import_equals = b.node<TSImportEqualsDeclaration>();
  import_equals->id = b.binding_identifier("R");
  import_equals->module_reference = TSModuleReference(external);
  import_equals->import_kind = ImportOrExportKind::Type;
  auto* qualified = b.node<TSQualifiedName>();
  qualified->left = TSTypeName(arena.make<IdentifierReference>(b.reference("A")));
  // Change 9 gives `A.C` for `A.B`: the left part is equal, so the right one must be compared too.
  qualified->right = b.name(change == 9 ? "C" : "B");
  auto* import_qualified = b.node<TSImportEqualsDeclaration>();
  import_qualified->id = b.binding_identifier("Q");
  import_qualified->module_reference = TSModuleReference(qualified);

  // export = e;  export as namespace N;
  auto* export_assignment = b.node<TSExportAssignment>();
  export_assignment->expression = b.id("e");
  auto* namespace_export = b.node<TSNamespaceExportDeclaration>();
  namespace_export->id = b.name("N");

  // The module declarations go through a named factory, whereas the other declarations are wrapped
  // by the constructor.
  return b.block({Statement(Declaration(interface)), Statement(Declaration(enum_decl)),
                  Statement(Declaration::make_ts_module_declaration(outer)),
                  Statement(Declaration::make_ts_module_declaration(ambient)),
                  Statement(Declaration(import_equals)), Statement(Declaration(import_qualified)),
                  Statement(ModuleDeclaration(export_assignment)),
                  Statement(ModuleDeclaration(namespace_export))});
}
constexpr int kTsDeclarationChanges = 9;

// `changes` is the highest number whose tree must be unequal to the base, and the numbers from 1
// up to it are tried without gaps. A new change has to be added to its builder and to the count;
// changes that must compare equal are numbered above it.
struct Family {
  const char* name;
  std::function<Statement(TreeBuilder&, int)> build;
  int changes;
};

// The order matters: the test of source forms picks `expressions` and `jsx` by index 0 and 4. A
// family inserted before them would make it build the wrong trees.
const Family kFamilies[] = {
    {"expressions", expressions, kExpressionChanges},
    {"statements", statements, kStatementChanges},
    {"classes", classes, kClassChanges},
    {"modules", modules, kModuleChanges},
    {"jsx", jsx, kJsxChanges},
    {"ts_types", ts_types, kTsTypeChanges},
    {"ts_declarations", ts_declarations, kTsDeclarationChanges},
};

TEST(Families, CopyIsEqualAndLivesInTheDestination) {
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    // The arenas are made anew for each family, because the source one is released before the turn
    // ends.
    Allocator source_arena;
    Allocator other_arena;
    TreeBuilder builder(source_arena);
    TreeBuilder elsewhere(other_arena, 5000);
    Statement tree = family.build(builder, 0);
    Statement same_elsewhere = family.build(elsewhere, 0);
    EXPECT_TRUE(structurally_equal(tree, tree));
    EXPECT_TRUE(structurally_equal(tree, same_elsewhere));

    Allocator destination;
    // Taken before the copy, so that the growth checked below shows the nodes were allocated in
    // the destination.
    std::uint64_t before = destination.allocated_bytes();
    Statement copy = deep_copy_in(tree, destination);
    EXPECT_EQ(copy.tag, tree.tag);
    // The same tag with another pointer means the root was really copied and not just its handle.
    EXPECT_NE(copy.ptr, tree.ptr);
    EXPECT_GT(destination.allocated_bytes(), before);
    EXPECT_TRUE(structurally_equal(copy, tree));
    EXPECT_TRUE(structurally_equal(copy, same_elsewhere));
    // The copy keeps every position: the spans of the root agree.
    EXPECT_EQ(copy.span(), tree.span());
    // Releasing the source leaves the copy intact.
    source_arena.release();
    // The comparison is with the tree in the other arena, because `tree` went away with the
    // source. A copy that still pointed into the source would read released memory here.
    EXPECT_TRUE(structurally_equal(copy, same_elsewhere));
  }
}

TEST(Families, EveryChangeMakesTheTreesUnequal) {
  for (const Family& family : kFamilies) {
    // The base is built once per family and stays in this arena, while each changed tree is added
    // beside it.
    Allocator arena;
    TreeBuilder builder(arena);
    Statement base = family.build(builder, 0);
    // The bound is inclusive: a family with 9 changes runs 1 to 9, and 0 is left out because it is
    // the base itself.
    for (int change = 1; change <= family.changes; ++change) {
      SCOPED_TRACE(std::string(family.name) + " change " + std::to_string(change));
      TreeBuilder other(arena, 90000);
      Statement changed = family.build(other, change);
      // If this fails, the trace names the family and the change, which leads to the field that
      // the comparison skips.
      EXPECT_FALSE(structurally_equal(base, changed));
      EXPECT_FALSE(structurally_equal(changed, base));
      // A copy of the changed tree keeps the difference.
      Allocator destination;
      // This also tests the copy: if it lost a changed field and fell back to the value of the
      // base, the trees would compare equal.
      EXPECT_FALSE(structurally_equal(base, deep_copy_in(changed, destination)));
    }
  }
}

// Differences of source form only: a raw text, a number base, quotes around a string.
TEST(Families, SourceFormsAreIgnored) {
  // Holds a pointer into the table of families, so the name and the builder come from the same
  // place as in the other tests.
  struct Case {
    const Family* family;
    int change;
  };
  // These numbers lie above the `changes` bound of their family, so the test of unequal trees
  // doesn't reach them: 20 to 22 against 19, and 7 against 6.
  const Case cases[] = {
      {&kFamilies[0], 20},  // 1 written as 0x1
      {&kFamilies[0], 21},  // 10n written as 0xan
      {&kFamilies[0], 22},  // "s" written as 's'
      {&kFamilies[4], 7},   // JSX text with another raw form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family->name) + " change " + std::to_string(c.change));
    Allocator arena;
    TreeBuilder builder(arena);
    Statement base = c.family->build(builder, 0);
    // One builder makes both trees, one after the other, so the second is a separate set of nodes
    // in the same arena.
    Statement other = c.family->build(builder, c.change);
    EXPECT_TRUE(structurally_equal(base, other));
  }
}

}  // namespace
}  // namespace velk
