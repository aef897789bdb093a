// The small node queries: strictness, jumps, names of keys, binding identifiers, number texts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ast/ast.h"
#include "tree_builder.h"

namespace velk {
namespace {

using test::TreeBuilder;

// Hand-builds small syntax trees and checks the free functions that answer questions about a node:
// whether it is strict, what its key is called, which names it binds. Each test creates its own
// arena and a builder on top of it, so the nodes are reachable by raw pointer until the test ends.
// A node is often changed in place and queried again, so the order of statements inside a test
// matters. The helper here fixes a directive's decoded value at "use strict" and varies just the
// raw text, which lets the strictness test tell the two apart.
Directive directive_of(TreeBuilder& b, std::string_view raw_between_quotes) {
  Directive d;
  d.span = b.next_span();
  d.expression = b.string_value("use strict", "'use strict'");
  d.directive = b.text(raw_between_quotes);
  return d;
}

// Both directives decode to the same value, since \x20 is an escaped space. The language accepts
// the directive only when it is spelled exactly, without escapes, so a query that compared decoded
// values would wrongly accept the second program.
TEST(NodeMethods, UseStrictComparesTheRawDirectiveText) {
  Allocator arena;
  TreeBuilder b(arena);
  Program program;
  program.directives = b.vec<Directive>({directive_of(b, "use strict")});
  EXPECT_TRUE(program_has_use_strict(program));
  program.directives = b.vec<Directive>({directive_of(b, "use\\x20strict")});
  EXPECT_FALSE(program_has_use_strict(program));

  Function function = placeholder_function(arena);
  EXPECT_FALSE(function_has_use_strict(function));  // no body
  // The body starts with an empty directive list and the directive is pushed afterwards, so the
  // switch to true comes from the directive and not from having a body.
  function.body = b.body({});
  function.body->directives.push(directive_of(b, "use strict"));
  EXPECT_TRUE(function_has_use_strict(function));

  auto* block = b.node<TSModuleBlock>();
  block->directives = b.vec<Directive>({directive_of(b, "use strict")});
  block->body = ArenaVector<Statement>(arena);
  EXPECT_TRUE(module_body_has_use_strict(TSModuleDeclarationBody(block)));
  EXPECT_FALSE(module_body_has_use_strict(TSModuleDeclarationBody::absent()));
  // In a nested declaration the body is another declaration, not a block. The query does not
  // descend to the inner block, so the answer is false even though that block carries the
  // directive.
  auto* nested = b.node<TSModuleDeclaration>();
  nested->body = TSModuleDeclarationBody(block);
  EXPECT_FALSE(module_body_has_use_strict(TSModuleDeclarationBody(nested)));
}

TEST(NodeMethods, JumpsAndSingleStatements) {
  Allocator arena;
  TreeBuilder b(arena);
  Statement ret = b.return_stmt();
  EXPECT_TRUE(is_jump_statement(ret));
  EXPECT_TRUE(is_jump_statement(b.block({ret})));
  // A block counts as a jump when the jump is its sole statement. Here the return comes first, but
  // a second statement follows it, so the block is refused.
  EXPECT_FALSE(is_jump_statement(b.block({ret, b.expr_stmt(b.id("x"))})));
  // One level of braces is looked through, not two: { return } passes and { { return } } does not.
  EXPECT_FALSE(is_jump_statement(b.block({b.block({ret})})));
  EXPECT_FALSE(is_jump_statement(b.expr_stmt(b.id("x"))));

  Statement x = b.expr_stmt(b.id("x"));
  // Comparing pointers shows that the original node is handed back rather than a copy. A bare
  // statement is its own single statement.
  EXPECT_EQ(single_statement_of(x)->ptr, x.ptr);
  EXPECT_EQ(single_statement_of(b.block({x}))->ptr, x.ptr);
  // Zero statements and two statements both give an empty result, so callers must test the
  // optional before they use it.
  EXPECT_FALSE(single_statement_of(b.block({})).has_value());
  EXPECT_FALSE(single_statement_of(b.block({x, x})).has_value());
}

TEST(NodeMethods, ArrowBodiesAndDeclarators) {
  Allocator arena;
  TreeBuilder b(arena);
  auto* arrow = b.node<ArrowFunctionExpression>();
  arrow->params = b.params({"x"});
  Expression x = b.id("x");
  arrow->body = b.body({b.expr_stmt(x)});
  // The flag, not the shape of the body, marks a concise arrow. The tree stores x => x as a body
  // with one expression statement, and with the flag cleared the same body means { x; }, which
  // yields no expression.
  arrow->expression = true;
  EXPECT_EQ(arrow_function_body_expression(*arrow)->ptr, x.ptr);
  arrow->expression = false;
  EXPECT_FALSE(arrow_function_body_expression(*arrow).has_value());

  VariableDeclaration declaration;
  VariableDeclarator declarator;
  declarator.id = b.binding("a");
  declaration.declarations = b.vec<VariableDeclarator>({declarator});
  EXPECT_FALSE(has_initialized_declarator(declaration));
  // Writing through the list changes the stored declarator. The local one was copied in earlier,
  // so setting its init at this point would not reach the declaration.
  declaration.declarations[0].init = b.num(1);
  EXPECT_TRUE(has_initialized_declarator(declaration));
}

TEST(NodeMethods, ExportDefaultTypeScriptOnlyForms) {
  Allocator arena;
  TreeBuilder b(arena);
  auto* interface = b.node<TSInterfaceDeclaration>();
  EXPECT_TRUE(export_default_is_typescript_only(ExportDefaultDeclarationKind(interface)));
  auto* klass = b.node<Class>();
  EXPECT_FALSE(export_default_is_typescript_only(
      ExportDefaultDeclarationKind::make_class_declaration(klass)));
  // An ordinary class exists at run time and the abstract flag alone turns the answer to true. The
  // same node is wrapped again, so nothing else differs between the two checks.
  klass->abstract = true;
  EXPECT_TRUE(export_default_is_typescript_only(
      ExportDefaultDeclarationKind::make_class_declaration(klass)));
  Function* function = arena.make<Function>(placeholder_function(arena));
  EXPECT_TRUE(export_default_is_typescript_only(  // an overload without a body
      ExportDefaultDeclarationKind::make_function_declaration(function)));
  // Adding even an empty body makes the function a real one, so the answer depends on whether a
  // body is present and not on what it contains.
  function->body = b.body({});
  EXPECT_FALSE(export_default_is_typescript_only(
      ExportDefaultDeclarationKind::make_function_declaration(function)));
  EXPECT_FALSE(export_default_is_typescript_only(ExportDefaultDeclarationKind(b.num(1))));
}

TEST(NodeMethods, ModuleExportNamesAreWrittenUnescaped) {
  Allocator arena;
  TreeBuilder b(arena);
  String out;
  write_module_export_name(ModuleExportName(b.name("a")), out);
  out += ' ';
  // The decoded value is written between double quotes whatever quotes the source used, and the
  // inner quotes get no backslash. A plain name is written bare, which gives a, a space, then "say
  // "hi"".
  write_module_export_name(ModuleExportName(b.string_value("say \"hi\"", "'say \"hi\"'")), out);
  EXPECT_EQ(out, "a \"say \"hi\"\"");
}

TEST(NodeMethods, IdentifiersThroughWrappers) {
  Allocator arena;
  TreeBuilder b(arena);
  // Builds ((x) as any)! from the inside out, so a query has to pass a non-null assertion, a type
  // assertion and parentheses before it reaches x.
  auto* as = b.node<TSAsExpression>();
  as->expression = b.paren(b.id("x"));
  as->type_annotation = b.keyword_any();
  auto* non_null = b.node<TSNonNullExpression>();
  non_null->expression = Expression(as);
  Expression wrapped(non_null);
  EXPECT_TRUE(is_identifier_named(wrapped, "x"));
  EXPECT_FALSE(is_identifier_named(wrapped, "y"));
  // The assertion ends the test on null, which keeps the dereference on the next line from
  // crashing the whole run.
  ASSERT_NE(inner_identifier_reference(wrapped), nullptr);
  EXPECT_EQ(inner_identifier_reference(wrapped)->name, "x");
  EXPECT_EQ(inner_identifier_reference(b.num(1)), nullptr);
  EXPECT_TRUE(is_nan_identifier(b.id("NaN")));
  // Unlike the two queries above, this one does not look through parentheses, so a caller that
  // wants (NaN) accepted has to unwrap it first.
  EXPECT_FALSE(is_nan_identifier(b.paren(b.id("NaN"))));
}

TEST(NodeMethods, DottedNamesAndMemberAccess) {
  Allocator arena;
  TreeBuilder b(arena);
  EXPECT_TRUE(is_dotted_name_expression(b.member(b.member(b.id("a"), "b"), "c")));
  EXPECT_TRUE(is_dotted_name_expression(b.member(b.this_expr(), "x")));
  // Parentheses are accepted around the root identifier but not around a member: (a).b is a dotted
  // name, while (a.b).c is not.
  EXPECT_TRUE(is_dotted_name_expression(b.member(b.paren(b.id("a")), "b")));
  EXPECT_FALSE(is_dotted_name_expression(b.member(b.paren(b.member(b.id("a"), "b")), "c")));
  // Stands for a[b]. The node is kept and refilled below for the member access checks, so the
  // assignments have to stay in this order.
  auto* computed = b.node<ComputedMemberExpression>();
  computed->object = b.id("a");
  computed->expression = b.id("b");
  EXPECT_FALSE(is_dotted_name_expression(Expression(computed)));

  EXPECT_TRUE(is_member_access_of(b.member(b.id("window"), "Object"), "window", "Object"));
  // Now the node reads (window)["Object"]. Parentheses around the object are ignored, and a string
  // key counts the same as .Object.
  computed->object = b.paren(b.id("window"));
  computed->expression = b.str("Object");
  EXPECT_TRUE(is_member_access_of(Expression(computed), "window", "Object"));
  auto* quasi = b.node<TemplateElement>();
  quasi->raw = b.text("Object");
  quasi->cooked = b.text("Object");
  auto* tpl = b.node<TemplateLiteral>();
  // One text piece and no expressions make a template whose value is fixed, so it serves as a key
  // just like a string.
  tpl->quasis = b.vec<TemplateElement>({*quasi});
  tpl->expressions = ArenaVector<Expression>(arena);
  computed->expression = Expression(tpl);
  EXPECT_TRUE(is_member_access_of(Expression(computed), "window", "Object"));
  // In window[Object] the key is the value of a variable, unknown until run time. Matching its
  // name against "Object" would be wrong, so the answer is false.
  computed->expression = b.id("Object");
  EXPECT_FALSE(is_member_access_of(Expression(computed), "window", "Object"));
  EXPECT_FALSE(is_member_access_of(b.member(b.id("self"), "Object"), "window", "Object"));
}

TEST(NodeMethods, ChainAndTargetConversionsMapTags) {
  Allocator arena;
  TreeBuilder b(arena);
  Expression call = b.call(b.id("f"), {});
  std::optional<ChainElement> element = expression_to_chain_element(call);
  ASSERT_TRUE(element.has_value());
  // The tags are numbered per enumeration: a call is 0 as a chain element and 15 as an expression.
  // The conversion must translate the tag, because copying it would select a different node type.
  EXPECT_EQ(element->raw_tag(), 0);
  EXPECT_EQ(chain_element_to_expression(*element).raw_tag(), 15);
  Expression member = b.member(b.id("a"), "b");
  // A member expression has tag 49 here as well as among the assignment targets below, so for
  // these kinds the number survives the conversion unchanged.
  EXPECT_EQ(expression_to_chain_element(member)->raw_tag(), 49);
  EXPECT_FALSE(expression_to_chain_element(b.id("a")).has_value());

  std::optional<SimpleAssignmentTarget> target = expression_to_simple_assignment_target(b.id("x"));
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->raw_tag(), 0);
  EXPECT_EQ(expression_to_simple_assignment_target(member)->raw_tag(), 49);
  // A number cannot be assigned to, so the conversion reports an empty optional instead of
  // building a bogus target.
  EXPECT_FALSE(expression_to_simple_assignment_target(b.num(1)).has_value());

  // The enumerations that include Expression convert by a range test alone.
  ArrayExpressionElement as_element(member);
  EXPECT_TRUE(as_element.is_expression());
  EXPECT_EQ(as_element.as_expression().ptr, member.ptr);
  // A hole in an array is a variant of its own, outside the tags shared with expressions, and
  // carries a span instead of an expression.
  EXPECT_FALSE(ArrayExpressionElement::make_elision(Span()).is_expression());
  EXPECT_TRUE(Statement(placeholder_declaration(arena)).is_declaration());
  EXPECT_FALSE(placeholder_statement(arena).is_declaration());
}

TEST(NodeMethods, NumericLiteralTextIsRawOrPositional) {
  Allocator arena;
  TreeBuilder b(arena);
  // Source text wins when the literal has it: 0xFF is returned as written and not as 255. The
  // table below leaves the raw text out, so the text has to be made from the value.
  EXPECT_EQ(numeric_literal_text(*b.num(255, "0xFF").as_numeric_literal(), arena), "0xFF");
  struct Case {
    double value;
    const char* text;
  };
  // Without raw text the digits are written out with no exponent, so 1e21 becomes a 1 followed by
  // 21 zeros. Negative zero keeps its sign here, whereas the key name test expects "0" for it.
  const Case cases[] = {
      {1e21, "1000000000000000000000"},
      {1e-7, "0.0000001"},
      {5, "5"},
      {-0.0, "-0"},
      {2.5, "2.5"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {std::nan(""), "NaN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numeric_literal_text(*b.num(c.value).as_numeric_literal(), arena), c.text) << c.text;
  }
}

TEST(NodeMethods, StaticKeyNames) {
  Allocator arena;
  TreeBuilder b(arena);
  // Turns an absent name into a visible marker, so that it cannot be confused with a name that is
  // present but empty. Both cases occur below.
  auto name = [&](PropertyKey key) {
    std::optional<ArenaStringView> text = static_key_name(key, arena);
    return text.has_value() ? std::string(text->view()) : std::string("<absent>");
  };
  // A numeric key is named by the language's ToString, as property lookup names it.
  EXPECT_EQ(name(PropertyKey(b.num(1e21, "1e21"))), "1e+21");
  EXPECT_EQ(name(PropertyKey(b.num(0.5, ".5"))), "0.5");
  // The name comes from the value and not the spelling: 1.0 and 1 are the same property, and so
  // are .5 and 0.5.
  EXPECT_EQ(name(PropertyKey(b.num(1, "1.0"))), "1");
  EXPECT_EQ(name(PropertyKey(b.num(1e-7, "1e-7"))), "1e-7");
  EXPECT_EQ(name(PropertyKey(b.num(-0.0))), "0");
  EXPECT_EQ(name(PropertyKey(b.null())), "null");
  EXPECT_EQ(name(PropertyKey(b.str("k"))), "k");
  // An identifier expression as key means [a], whose value is unknown, so there is no static name.
  // A non-computed key is an IdentifierName, as on the next line, where the default one has an
  // empty name.
  EXPECT_EQ(name(PropertyKey(b.id("a"))), "<absent>");
  EXPECT_EQ(name(PropertyKey(b.node<IdentifierName>())), "");
  auto* regex = b.node<RegExpLiteral>();
  regex->pattern = b.text("a\\/b");
  regex->flags = RegExpFlags(0x01 | 0x02);
  EXPECT_EQ(name(PropertyKey(Expression(regex))), "/a\\/b/gi");
  auto* quasi = b.node<TemplateElement>();
  quasi->raw = b.text("a");
  quasi->cooked = b.text("a");
  auto* tpl = b.node<TemplateLiteral>();
  tpl->quasis = b.vec<TemplateElement>({*quasi});
  tpl->expressions = ArenaVector<Expression>(arena);
  EXPECT_EQ(name(PropertyKey(Expression(tpl))), "a");
  // A template has one more text piece than it has expressions, so both lists grow together. The
  // result is `a${x}a`, whose value depends on x and therefore has no static name.
  tpl->quasis.push(*quasi);
  tpl->expressions.push(b.id("x"));
  EXPECT_EQ(name(PropertyKey(Expression(tpl))), "<absent>");
  auto* private_name = b.node<PrivateIdentifier>();
  private_name->name = b.text("p");
  // A private name is a separate namespace: #p is not the property "p", so the static query
  // refuses it. The broader query beneath returns the bare text without the hash.
  EXPECT_EQ(name(PropertyKey(private_name)), "<absent>");
  EXPECT_EQ(property_key_name(PropertyKey(private_name), arena)->view(), "p");

  EXPECT_TRUE(static_key_name_equals(PropertyKey(b.num(1e21)), "1e+21"));
  EXPECT_TRUE(static_key_name_equals(PropertyKey(Expression(regex)), "/a\\/b/gi"));
  // The expected text is a proper prefix of the real name, which ends in gi. A comparison that
  // stopped at the end of the shorter text would accept it.
  EXPECT_FALSE(static_key_name_equals(PropertyKey(Expression(regex)), "/a\\/b/g"));
  EXPECT_TRUE(
      property_key_is_identifier_named(PropertyKey(arena.make<IdentifierName>(b.name("k"))), "k"));
  // Being called k is not enough here. The key must be written as an identifier, so the string key
  // "k" is refused.
  EXPECT_FALSE(property_key_is_identifier_named(PropertyKey(b.str("k")), "k"));
  EXPECT_TRUE(is_string_literal_equal_to(PropertyKey(b.str("constructor")), "constructor"));
}

TEST(NodeMethods, EnumMemberNames) {
  Allocator arena;
  TreeBuilder b(arena);
  EXPECT_EQ(enum_member_name_text(TSEnumMemberName(arena.make<IdentifierName>(b.name("A")))), "A");
  EXPECT_EQ(enum_member_name_text(TSEnumMemberName::make_computed_string(
                arena.make<StringLiteral>(b.string_value("c", "'c'")))),
            "c");
  // The raw text is the same malformed escape in both cases and just the cooked text changes, so
  // the two results show which of them is preferred.
  auto template_name = [&](bool cooked) {
    auto* quasi = b.node<TemplateElement>();
    quasi->raw = b.text("\\u{g}");
    quasi->cooked = cooked ? b.text("x") : ArenaStringView::absent();
    auto* tpl = b.node<TemplateLiteral>();
    tpl->quasis = b.vec<TemplateElement>({*quasi});
    tpl->expressions = ArenaVector<Expression>(arena);
    return TSEnumMemberName::make_template_string(tpl);
  };
  EXPECT_EQ(enum_member_name_text(template_name(true)), "x");
  // A bad escape leaves no cooked text; the name as written stands in, instead of an abort.
  EXPECT_EQ(enum_member_name_text(template_name(false)), "\\u{g}");
}

TEST(NodeMethods, BindingIdentifiersInSourceOrder) {
  Allocator arena;
  TreeBuilder b(arena);
  // {a, b: [c, , d = 1], ...e}
  BindingProperty pa;
  pa.key = PropertyKey(arena.make<IdentifierName>(b.name("a")));
  pa.value = b.binding("a");
  auto* d_default = b.node<AssignmentPattern>();
  d_default->left = b.binding("d");
  d_default->right = b.num(1);
  auto* array = b.node<ArrayPattern>();
  // The hole between c and d is an absent pattern. The walk has to skip it, because there is no
  // identifier behind it.
  array->elements = b.vec<BindingPattern>(
      {b.binding("c"), BindingPattern::absent(), b.pattern(BindingPatternKind(d_default))});
  BindingProperty pb;
  pb.key = PropertyKey(arena.make<IdentifierName>(b.name("b")));
  pb.value = b.pattern(BindingPatternKind(array));
  auto* rest = b.node<BindingRestElement>();
  rest->argument = b.binding("e");
  auto* object = b.node<ObjectPattern>();
  object->properties = b.vec<BindingProperty>({pa, pb});
  // The rest element lives in its own field, outside the property list, so the walk must visit it
  // separately and after the properties for e to come last.
  object->rest = rest;
  BindingPattern pattern = b.pattern(BindingPatternKind(object));

  std::string names;
  for (const BindingIdentifier* id : binding_pattern_identifiers(pattern)) {
    names += std::string(id->name.view());
  }
  // The key b is missing because it names a property and binds nothing; its array contributes c
  // and d. The default value 1 adds no name either.
  EXPECT_EQ(names, "acde");
  EXPECT_TRUE(binding_pattern_is_destructuring(pattern));
  EXPECT_EQ(binding_pattern_identifier(pattern), nullptr);
  BindingPattern with_default = b.pattern(BindingPatternKind(d_default));
  // A default around a plain name is not destructuring, and the lookup on the next line goes
  // through the default to reach d. The object pattern above has no single identifier and gives
  // null.
  EXPECT_FALSE(binding_pattern_is_destructuring(with_default));
  EXPECT_EQ(binding_pattern_identifier(with_default)->name, "d");
}

TEST(NodeMethods, ParameterLists) {
  Allocator arena;
  TreeBuilder b(arena);
  FormalParameters* params = b.params({"a", "b"});
  EXPECT_TRUE(is_simple_parameter_list(*params));
  EXPECT_EQ(formal_parameter_count(*params), 2u);
  EXPECT_TRUE(is_simple_parameter_list(*b.params({})));
  auto* rest = b.node<BindingRestElement>();
  rest->argument = b.binding("c");
  params->rest = rest;
  // The rest parameter is held apart from the items but counts as one: 2 items plus 1 rest gives
  // 3.
  EXPECT_EQ(formal_parameter_count(*params), 3u);
  EXPECT_FALSE(is_simple_parameter_list(*params));
  FormalParameters* with_default = b.params({"a"});
  auto* assignment = b.node<AssignmentPattern>();
  assignment->left = b.binding("a");
  assignment->right = b.num(1);
  with_default->items[0].pattern = b.pattern(BindingPatternKind(assignment));
  // A default value makes the list non-simple, as the rest element did above. A type annotation
  // does not, because it has no effect at run time.
  EXPECT_FALSE(is_simple_parameter_list(*with_default));
  FormalParameters* typed = b.params({"a"});
  typed->items[0].pattern.type_annotation = b.annotation(b.keyword_any());
  EXPECT_TRUE(is_simple_parameter_list(*typed));
}

TEST(NodeMethods, RegexpTextsAndLiterals) {
  Allocator arena;
  TreeBuilder b(arena);
  const std::uint8_t g = 0x01, y = 0x20, v = 0x80, d = 0x40;
  // The letters follow a fixed order, not the order in which the bits were combined: y | g is 0x21
  // and prints as gy, and v | d is 0xC0 and prints as dv.
  EXPECT_EQ(regexp_flags_text(RegExpFlags(y | g)).view(), "gy");
  EXPECT_EQ(regexp_flags_text(RegExpFlags(v | d)).view(), "dv");
  auto* literal = b.node<RegExpLiteral>();
  literal->pattern = b.text("a\\/b");
  literal->flags = RegExpFlags(0x02 | g);
  StringBuilder out(arena);
  write_regexp_literal(*literal, out);
  // The pattern is copied as written, so the escaped slash keeps its backslash. A bare slash there
  // would end the literal early.
  EXPECT_EQ(out.view(), "/a\\/b/gi");

  auto* big = b.node<BigIntLiteral>();
  big->value = b.text("0");
  EXPECT_TRUE(bigint_literal_is_zero(*big));
  EXPECT_FALSE(bigint_literal_is_negative(*big));
  // The sign is part of the stored text, so the same node becomes negative once its text starts
  // with a minus.
  big->value = b.text("-3");
  EXPECT_TRUE(bigint_literal_is_negative(*big));
  StringLiteral plain = b.string_value("a", "'a'");
  EXPECT_TRUE(has_no_lone_surrogate_escape(plain));
  // The text is still a plain "a". Setting the flag alone flips the answer, so the query relies on
  // the flag and does not scan the text.
  plain.lone_surrogates = true;
  EXPECT_FALSE(has_no_lone_surrogate_escape(plain));
}

}  // namespace
}  // namespace velk
