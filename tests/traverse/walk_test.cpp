// The generated walk: order, ancestry, current scope, hook replacement and long chains.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/traverse_run.h"
#include "traverse/slots.h"
#include "traverse/tree_audit.h"

namespace velk::testing {
namespace {

// A record the walk skips, repeats or takes out of order shows up as a difference between the
// recorded names and the dump. The sources are spread over scripts, modules, TypeScript and JSX,
// so a new kind of syntax needs a place in one of them to be covered here.
TEST(Walk, VisitsEveryRecordInFieldOrderAndRestoresTheContext) {
  const struct {
    const char* source;
    SourceType type;
  } cases[] = {
      {"#!/usr/bin/env node\n'use strict'; 'b'; var a = [1, , ...b], {c, d: [e = 1]} = f;"
       " for (let i = 0; i < 3; i++) for (const k in o) for (x.y of z) ;",
       SourceType::js_script()},
      {"label: { if (a) b(); else c?.d[e](...f); } switch (g) { case 1: h; default: }"
       " try { throw i } catch ({j}) {} finally { debugger }",
       SourceType::js_module()},
      {"import x, {y as z} from 'm' with {type: 'json'}; export * as n from 'm';"
       " export default class extends B { static #p = 1; accessor q; static { r } m() { #p in this "
       "} }"
       " export { z as 'w' }; ({a, b: [c], ...d} = e); `t${u}v${w}`; tag`x`; new.target;",
       SourceType::js_module()},
      {"async function* f(a = 1, ...b) { yield* await c; } (x => y, async (z) => { return z; });"
       " a = b ? c : d, e ||= f ?? g, (-h) ** 2, typeof i, void j, delete k.l, ++m, n--;",
       SourceType::js_module()},
      {"@dec class C<T extends U = V> extends D<W> implements E, F.G { declare p?: number;"
       " constructor(private readonly q: string) { super(); } m<T>(this: X, a?: Y): a is Z {"
       " return a as any satisfies unknown; } [k: string]: any; }",
       kTypeScript},
      {"namespace A.B.C { export const x = 1; } declare module 'm' { export = y; }"
       " enum E { a = 1, b } type T<K> = K extends infer U ? U[] : [a: 1, b?: 2, ...c: 3[]];"
       " type M = { readonly [P in keyof Q as `k${P}`]-?: Q[P] }; interface I extends J<K> {"
       " (a: number): void; new (): I; m?(): void; p: typeof import('x', {with: {}}).y; }"
       " import R = S.T; export import U = require('u'); let v = <W>w!, f = g<H>;"
       " abstract class L { abstract m(): void; } function o(this: void): asserts this {}",
       kTypeScript},
      {"const e = <div a='1' {...b} c={d}><A.B.C x:y=''/>text{e}{...f}<>g</></div>;", kTsx},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Analysed run(c.source, c.type);
    // The message is built on failure alone, so errors[0] is not read when the list is empty.
    // ASSERT also leaves the test before a tree with errors is walked.
    ASSERT_TRUE(run.output.errors.empty()) << run.output.errors[0].message();
    RecordingPass pass;
    walk_program(pass, run.program(), *run.state);
    EXPECT_EQ(pass.names, dump_tree(run.program()));
    // A push without its pop would leave an entry above the sentinel here.
    EXPECT_TRUE(run.state->ancestry.only_sentinel());
    // Leaving a scope has to bring back the one around it, so the walk ends at index 0, the
    // outermost scope.
    EXPECT_EQ(run.state->scoping.current_scope_id, ScopeId::from_index(0));
  }
}

// Which record's scope is current where each identifier is walked.
struct ScopeRecorder {
  // Must be the Analysed whose state is being walked, because the walk's scope ids are looked up
  // in that run's tables.
  Analysed* run = nullptr;
  std::string seen;
  // Appends `name:owner ` with its trailing space, so `with (o) x;` builds `o:Program
  // x:WithStatement `. The parts stand in the order the walk meets the identifiers.
  void note(std::string_view name, WalkState& state) {
    seen += std::string(name) + ":" +
            std::string(run->scope_owner(state.scoping.current_scope_id)) + " ";
  }
  // References and bindings arrive through separate hooks and both are needed: in `function f(p) {
  // q }`, f and p are bindings and q is a reference.
  void enter_identifier_reference(IdentifierReference& node, WalkState& state) {
    note(node.name.view(), state);
  }
  void enter_binding_identifier(BindingIdentifier& node, WalkState& state) {
    note(node.name.view(), state);
  }
};

// Scopes are told apart by the kind of record that opened them. In `switch (a) { case b: c; }` the
// discriminant `a` is still in the program's scope, while the case test and body are in the
// switch's. A function's own name reads as Function, whereas the decorated class's name reads as
// Program.
TEST(Walk, ScopesAreCurrentOverTheFieldsTheyCover) {
  const struct {
    const char* source;
    SourceType type;
    const char* expected;
  } cases[] = {
      // Decorators and the name outside the class scope, the heritage and body inside it.
      {"@d class C extends S { m() { t } }", kTypeScript,
       "d:Program C:Program S:Class t:Function "},
      {"with (o) x;", SourceType::js_script(), "o:Program x:WithStatement "},
      {"switch (a) { case b: c; }", SourceType::js_module(),
       "a:Program b:SwitchStatement c:SwitchStatement "},
      {"function f(p) { q }", SourceType::js_module(), "f:Function p:Function q:Function "},
      // The check and false types outside the conditional type's scope.
      {"type T<U> = A extends B ? C : D;", kTypeScript,
       "T:Program U:TSTypeAliasDeclaration A:TSTypeAliasDeclaration B:TSConditionalType "
       "C:TSConditionalType D:TSTypeAliasDeclaration "},
      {"try {} catch (e) { y } z", SourceType::js_module(),
       "e:CatchClause y:BlockStatement z:Program "},
      {"for (let i of xs) z;", SourceType::js_module(),
       "i:ForOfStatement xs:ForOfStatement z:ForOfStatement "},
      {"namespace N.M { x }", kTypeScript,
       "N:Program M:TSModuleDeclaration x:TSModuleDeclaration "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Analysed run(c.source, c.type);
    ASSERT_TRUE(run.output.errors.empty()) << run.output.errors[0].message();
    ScopeRecorder pass{&run, {}};
    walk_program(pass, run.program(), *run.state);
    EXPECT_EQ(pass.seen, c.expected);
  }
}

// The ancestry seen at the numeric literal 7, innermost first.
struct AncestryAtSeven {
  std::string seen;
  // Reads the stack as the walk enters the slot, so the top entry is the field that holds the 7.
  void enter_expression(Expression* slot, WalkState& state) {
    if (!slot->is_numeric_literal() || slot->as_numeric_literal()->value != 7) return;
    auto entries = state.ancestry.ancestors();
    // Counts down from the top and stops after three entries or at the bottom. With 5 entries it
    // takes indexes 4, 3 and 2, since 5 - 1 = 4 is over the limit; with 2 it takes 1 and 0.
    // Testing `i-- > 0` first keeps the unsigned index from being used after it wraps.
    for (std::size_t i = entries.size(); i-- > 0 && entries.size() - i <= 3;) {
      seen += std::to_string(static_cast<int>(entries[i].tag)) + " ";
    }
  }
};

// The numbers are AncestorTag values, innermost first. `7;` gives `61 3 `, where 3 is ProgramBody,
// and has just two because the sentinel is not among the ancestors. `(7).a;` and `a.b[7];` differ
// in the first number alone, 15 against 14, as the literal sits in a field of a different record.
TEST(Walk, AncestryNamesTheFieldsOnThePath) {
  const struct {
    const char* source;
    SourceType type;
    const char* expected;
  } cases[] = {
      {"7;", SourceType::js_module(), "61 3 "},
      {"(7).a;", SourceType::js_module(), "15 61 3 "},
      {"a.b[7];", SourceType::js_module(), "14 61 3 "},
      {"for (var a = 7 in o);", SourceType::js_script(), "60 58 73 "},
      {"() => { 7 }", SourceType::js_module(), "61 120 124 "},
      {"[a = 7] = b;", SourceType::js_module(), "47 41 39 "},
      {"let x: T = 7 as U;", kTypeScript, "279 60 58 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Analysed run(c.source, c.type);
    ASSERT_TRUE(run.output.errors.empty()) << run.output.errors[0].message();
    AncestryAtSeven pass;
    walk_program(pass, run.program(), *run.state);
    EXPECT_EQ(pass.seen, c.expected);
  }
}

TEST(Walk, ParentOfAStatementInTheBodyIsTheProgramBody) {
  Analysed run("a; b;");
  struct Pass {
    int checked = 0;
    // Runs before any field of the statement itself is pushed, so the parent is still the list
    // that holds the statement.
    void enter_statement(Statement*, WalkState& state) {
      EXPECT_EQ(state.ancestry.parent().tag, AncestorTag::ProgramBody);
      ++checked;
    }
    // A debugger statement pushes no entry of its own.
  } pass;
  walk_program(pass, run.program(), *run.state);
  // The check inside the hook proves nothing if the hook does not run, so the count makes sure
  // both statements reached it.
  EXPECT_EQ(pass.checked, 2);
}

// Each statement list: its length, the field on top and the scope current when its hook runs.
struct ListRecorder {
  Analysed* run = nullptr;
  std::string seen;
  // Directives are kept apart from statements and have a field of their own: 2 in a program and
  // 119 in a function body, against 3 and 120 for the statements.
  void enter_directive(Directive&, WalkState& state) {
    seen += "directive@" + std::to_string(static_cast<int>(state.ancestry.parent().tag)) + " ";
  }
  // Runs before the walk leaves the list's field and scope, so both can still be read from the
  // state. Each entry has the form `length@tag:owner `.
  void exit_statements(ArenaVector<Statement>& list, WalkState& state) {
    seen += std::to_string(list.size()) + "@" +
            std::to_string(static_cast<int>(state.ancestry.parent().tag)) + ":" +
            std::string(run->scope_owner(state.scoping.current_scope_id)) + " ";
  }
};

// Inner lists come first because the hook runs on exit. In `'a'; 'b'; 'c'; {}` the three
// directives are reported, then the empty block as `0@57:BlockStatement`, then the program as
// `1@3:Program`: an empty list still gets its hook, and directives are not part of the length. The
// statements under a `case` form a list in the switch's scope, as cases have no scope of their
// own.
TEST(Walk, StatementListsGetTheirHookUnderTheirOwnField) {
  const struct {
    const char* source;
    SourceType type;
    const char* expected;
  } cases[] = {
      {"'a'; 'b'; 'c'; {}", SourceType::js_module(),
       "directive@2 directive@2 directive@2 0@57:BlockStatement 1@3:Program "},
      {"function f() { 'use strict'; g(); }", SourceType::js_module(),
       "directive@119 1@120:Function 1@3:Program "},
      {"class C { static { x } }", SourceType::js_module(), "1@141:StaticBlock 1@3:Program "},
      {"switch (a) { case 1: b; c; }", SourceType::js_module(),
       "2@87:SwitchStatement 1@3:Program "},
      {"namespace N { x }", kTypeScript, "1@256:TSModuleDeclaration 1@3:Program "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Analysed run(c.source, c.type);
    ASSERT_TRUE(run.output.errors.empty()) << run.output.errors[0].message();
    ListRecorder pass{&run, {}};
    walk_program(pass, run.program(), *run.state);
    EXPECT_EQ(pass.seen, c.expected);
  }
}

// An enter hook's replacement is walked; an exit hook's is not.
struct Replacer {
  // New nodes are linked into the walked tree, so they have to come from the arena that holds it.
  Allocator* arena;
  std::string walked;
  // Builds `left + right` from fresh records that have been through neither the parser nor the
  // analysis.
  Expression pair(const char* left, const char* right) {
    auto identifier = [&](const char* name) {
      IdentifierReference* node = arena->make<IdentifierReference>();
      node->name = arena->alloc_string(name);
      return Expression(node);
    };
    BinaryExpression* sum = arena->make<BinaryExpression>();
    sum->left = identifier(left);
    sum->right = identifier(right);
    sum->op = BinaryOperator::Add;
    return Expression(sum);
  }
  // Writes through the slot, so the walk goes on into `b + c` instead of `a`. The new names match
  // neither hook's test, so the replacement is not replaced again.
  void enter_expression(Expression* slot, WalkState&) {
    if (slot->is_identifier() && slot->as_identifier()->name.view() == "a") *slot = pair("b", "c");
  }
  // By the time this runs, `d` has already been walked, so `e` and `f` enter the tree behind the
  // walk.
  void exit_expression(Expression* slot, WalkState&) {
    if (slot->is_identifier() && slot->as_identifier()->name.view() == "d") *slot = pair("e", "f");
  }
  void enter_identifier_reference(IdentifierReference& node, WalkState&) {
    walked += node.name.view();
  }
};

TEST(Walk, EnterReplacementsAreWalkedExitReplacementsAreNot) {
  Analysed run("a; d;");
  Replacer pass{&run.arena, {}};
  walk_program(pass, run.program(), *run.state);
  // `a` is swapped out before its identifier hook could run, so `b` and `c` are noted in its
  // place. `d` is noted first and swapped afterwards, which is why `e` and `f` are missing.
  EXPECT_EQ(pass.walked, "bcd");
  // The dump shows two sums, so the exit replacement did reach the tree even though the walk did
  // not enter it.
  EXPECT_EQ(dump_tree(run.program()),
            "Program\nExpressionStatement\nBinaryExpression\nIdentifierReference\n"
            "IdentifierReference\nExpressionStatement\nBinaryExpression\nIdentifierReference\n"
            "IdentifierReference\n");
}

// Hooks on every link of a long chain, counted; the walk must not recurse per link.
struct ChainCounter {
  long enters = 0;
  long exits = 0;
  // Counts records of every kind, including the leaves and the statements around the chain, so the
  // test holds it to a lower bound and not to an exact number.
  void enter_node(std::string_view, void*, WalkState&) { ++enters; }
  void exit_binary_expression(BinaryExpression&, WalkState&) { ++exits; }
  void exit_static_member_expression(StaticMemberExpression&, WalkState&) { ++exits; }
  void exit_call_expression(CallExpression&, WalkState&) { ++exits; }
  void exit_ts_qualified_name(TSQualifiedName&, WalkState&) { ++exits; }
  void exit_ts_array_type(TSArrayType&, WalkState&) { ++exits; }
  void exit_ts_module_declaration(TSModuleDeclaration&, WalkState&) { ++exits; }
  void exit_jsx_member_expression(JSXMemberExpression&, WalkState&) { ++exits; }
  // Takes the slot of the member enumeration and runs in addition to the hook of the static member
  // record, so one `.b` adds two exits.
  void exit_member_expression(MemberExpression*, WalkState&) { ++exits; }
  void enter_member_expression(MemberExpression*, WalkState&) { ++member_enters; }
  long member_enters = 0;
};

std::string repeat(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// One source for each kind of chain that nests to the left, plus dotted namespace names. The exact
// exit counts show that looping over the links does not drop any link's hooks.
TEST(Walk, MillionLinkChainsAreWalkedWithALoop) {
  // Recursion per link would need 300000 nested calls, which on an 8 MB stack leaves about 28
  // bytes for each frame.
  constexpr int kLinks = 300000;
  const struct {
    std::string source;
    SourceType type;
    // One exit per link, except where the member enumeration doubles it. The namespace case
    // expects 901 because the first name `A` is a declaration too, on top of the 900 `.B` links.
    long exits;
    // Stays 0 for sources without member expressions, so the test also checks that type names,
    // calls and JSX names do not run the member expression hook.
    long member_links = 0;
  } cases[] = {
      {"a" + repeat(" + a", kLinks) + ";", SourceType::js_module(), kLinks},
      // Each member link counts twice: its record and its enumeration.
      {"a" + repeat(".b", kLinks) + ";", SourceType::js_module(), 2L * kLinks, kLinks},
      {"a" + repeat("()", kLinks) + ";", SourceType::js_module(), kLinks},
      {"let x: A" + repeat(".B", kLinks) + ";", kTypeScript, kLinks},
      {"let x: A" + repeat("[]", kLinks) + ";", kTypeScript, kLinks},
      // The parser bounds dotted namespace names by its nesting limit.
      {"namespace A" + repeat(".B", 900) + " {}", kTypeScript, 901},
      {"<a" + repeat(".b", kLinks) + " />;", kTsx, kLinks},
  };
  for (const auto& c : cases) {
    // Cut short because a failure prints the trace, and the first source alone is over 1.2 million
    // characters.
    SCOPED_TRACE(c.source.substr(0, 20));
    Analysed run(c.source, c.type);
    ASSERT_TRUE(run.output.errors.empty()) << run.output.errors[0].message();
    ChainCounter pass;
    walk_program(pass, run.program(), *run.state);
    EXPECT_EQ(pass.exits, c.exits);
    EXPECT_EQ(pass.member_enters, c.member_links);
    // Half is the bound that suits all the cases: the member chain makes 600000 exits from just
    // over 300000 records.
    EXPECT_GT(pass.enters, c.exits / 2);
    EXPECT_TRUE(run.state->ancestry.only_sentinel());
    // The dump has to get through the same chain. The size is in characters, so this is a loose
    // bound that a dump cut off early would miss.
    EXPECT_GT(dump_tree(run.program()).size(), static_cast<std::size_t>(c.exits / 2));
  }
}

// Chains that nest to the right, built in place of the statement of `x;`: the walk follows the
// last field of each link in a loop too, and runs every link's hooks in the order a recursive walk
// would (each link's exit after everything under it).
struct RightChainCounter {
  long conditionals = 0;
  long assignments = 0;
  long ifs = 0;
  long powers = 0;
  // Once false it stays false, so one exit out of order anywhere in the chain fails the test.
  bool exits_in_order = true;
  // Starts at the largest value, 4294967295, so the first exit passes whatever its span.
  std::uint32_t last_exit_start = ~std::uint32_t(0);
  void note_exit(Span span) {
    // The links are numbered from the top, so each exit comes from the link above the last.
    if (span.start >= last_exit_start) exits_in_order = false;
    // Link i has a span starting at i, with 0 at the top, so the starts must fall strictly:
    // 299999, 299998 and on down to 0. A second exit from the same link is caught as well, because
    // equal starts fail the comparison.
    last_exit_start = span.start;
  }
  void exit_conditional_expression(ConditionalExpression& node, WalkState&) {
    ++conditionals;
    note_exit(node.span);
  }
  void exit_assignment_expression(AssignmentExpression& node, WalkState&) {
    ++assignments;
    note_exit(node.span);
  }
  void exit_if_statement(IfStatement& node, WalkState&) {
    ++ifs;
    note_exit(node.span);
  }
  void exit_binary_expression(BinaryExpression& node, WalkState&) {
    ++powers;
    note_exit(node.span);
  }
};

TEST(Walk, RightNestedChainsAreWalkedWithALoop) {
  constexpr std::uint32_t kLinks = 300000;
  // Shape 0 nests conditionals through their alternate, 1 assignments through their right side, 2
  // `if` statements through `else`, and 3 `**` through its right operand.
  for (int shape = 0; shape < 4; ++shape) {
    SCOPED_TRACE(shape);
    Analysed run("x;");
    Allocator& arena = run.arena;
    auto name = [&](std::uint32_t i) {
      IdentifierReference* node = arena.make<IdentifierReference>();
      node->span = Span{i, i + 1};
      node->name = arena.alloc_string("x");
      return node;
    };
    // Shape 2 uses this statement as the innermost `else`; the other shapes use it as the one
    // statement that holds the finished expression.
    Statement chain = Statement(arena.make<ExpressionStatement>());
    chain.as_expression_statement()->expression = Expression(name(kLinks));
    Expression value = Expression(name(kLinks));
    // Builds from the inside out. i runs from 299999 down to 0 and each new link wraps what was
    // built before, so link 0 ends up on top and no recursion is needed to make the tree.
    for (std::uint32_t i = kLinks; i-- > 0;) {
      if (shape == 0) {
        value = Expression(arena.make<ConditionalExpression>(Span{i, i + 1}, Expression(name(i)),
                                                             Expression(name(i)), value));
      } else if (shape == 1) {
        auto* node = arena.make<AssignmentExpression>();
        node->span = Span{i, i + 1};
        node->left = AssignmentTarget(name(i));
        node->op = AssignmentOperator::Assign;
        node->right = value;
        value = Expression(node);
      } else if (shape == 3) {
        auto* node = arena.make<BinaryExpression>();
        node->span = Span{i, i + 1};
        node->left = Expression(name(i));
        node->op = BinaryOperator::Exponent;
        node->right = value;
        value = Expression(node);
      } else if (shape == 2) {
        auto* node = arena.make<IfStatement>();
        node->span = Span{i, i + 1};
        node->test = Expression(name(i));
        // An empty consequent leaves `else` as the one branch that nests.
        node->consequent = Statement(arena.make<EmptyStatement>());
        node->alternate = chain;
        chain = Statement(node);
      }
    }
    // For shape 2 the chain is by now an `if` statement and already complete, so it has no
    // expression to set. For the others this replaces the placeholder name given to the statement
    // above.
    if (shape != 2) chain.as_expression_statement()->expression = value;
    // The analysis ran on `x;` when the run was constructed, so the links put in here have not
    // been through it.
    run.program().body[0] = chain;
    RightChainCounter pass;
    walk_program(pass, run.program(), *run.state);
    // The counts of the other three shapes must be 0, which shows that the intended kind of link
    // was built and walked.
    EXPECT_EQ(pass.conditionals, shape == 0 ? kLinks : 0);
    EXPECT_EQ(pass.assignments, shape == 1 ? kLinks : 0);
    EXPECT_EQ(pass.ifs, shape == 2 ? kLinks : 0);
    EXPECT_EQ(pass.powers, shape == 3 ? kLinks : 0);
    EXPECT_TRUE(pass.exits_in_order);
    EXPECT_TRUE(run.state->ancestry.only_sentinel());
  }
}

TEST(Ancestry, GrowsByDoublingAndKeepsItsEntries) {
  AncestryStack stack = AncestryStack::create();
  EXPECT_TRUE(stack.ancestors().empty());
  EXPECT_EQ(stack.capacity(), 64u);
  // The stack is given just the addresses of these, so plain ints can stand for tree records.
  int records[200];
  stack.push(AncestorTag::ProgramBody, &records[0]);
  ASSERT_EQ(stack.ancestors().size(), 1u);
  EXPECT_EQ(stack.ancestors()[0].parent, &records[0]);
  // For i from 1 to 199 the tag is i + 1. The remainder keeps it between 1 and 294, inside the
  // range of real tags, if the loop is ever made longer.
  for (int i = 1; i < 200; ++i) stack.push(static_cast<AncestorTag>(i % 294 + 1), &records[i]);
  // 200 entries do not fit in 64 or 128, so the capacity has doubled twice. The checks that follow
  // make sure the entries came through both growths.
  EXPECT_EQ(stack.capacity(), 256u);
  auto entries = stack.ancestors();
  ASSERT_EQ(entries.size(), 200u);
  EXPECT_EQ(entries[0].tag, AncestorTag::ProgramBody);
  for (int i = 1; i < 200; ++i) {
    EXPECT_EQ(entries[i].parent, &records[i]);
    EXPECT_EQ(static_cast<int>(entries[i].tag), i % 294 + 1);
  }
  // Retagging changes the field and keeps the record, as when a walk moves on to the next field of
  // the same node.
  stack.retag(AncestorTag::BlockStatementBody);
  EXPECT_EQ(stack.parent().tag, AncestorTag::BlockStatementBody);
  EXPECT_EQ(stack.parent().parent, &records[199]);
  // 200 pops for 200 pushes must leave the sentinel in place.
  for (int i = 0; i < 200; ++i) stack.pop();
  EXPECT_TRUE(stack.only_sentinel());
}

// The landmark index answers what a scan of every entry would, through any mix of pushes,
// retags (on to a landmark field, off one, between two) and pops.
TEST(Ancestry, LandmarksFollowPushesRetagsAndPops) {
  AncestryStack stack = AncestryStack::create();
  const AncestorTag tags[] = {
      AncestorTag::FunctionParams,        AncestorTag::FunctionBody,
      AncestorTag::ProgramBody,           AncestorTag::SwitchStatementCases,
      AncestorTag::BinaryExpressionLeft,  AncestorTag::ArrowFunctionExpressionBody,
      AncestorTag::FormalParametersItems, AncestorTag::AssignmentExpressionRight,
  };
  int records[8];
  // The seed is fixed, so each run takes the same steps and a reported step number can be reached
  // again.
  std::uint32_t random = 12345;
  // A linear congruential generator that relies on unsigned wrap-around. It uses the upper 16 bits
  // because the low bits of such a generator repeat after short periods. The first draw is 54236,
  // and 54236 % 8 = 4.
  auto next = [&](std::uint32_t bound) {
    random = random * 1103515245u + 12345u;
    return (random >> 16) % bound;
  };
  for (int step = 0; step < 20000; ++step) {
    const std::uint32_t choice = next(8);
    const std::size_t depth = stack.ancestors().size();
    // Of the eight choices four push, two retag and two pop, so the stack tends to grow. An empty
    // stack pushes whatever was drawn, since retag and pop need an entry to work on; the first
    // step draws 4 and is such a case.
    if (choice < 4 || depth == 0) {
      const std::uint32_t k = next(8);
      stack.push(tags[k], &records[k]);
    } else if (choice < 6) {
      stack.retag(tags[next(8)]);
    } else {
      stack.pop();
    }
    // Holds addresses of entries inside the stack, so the lists are compared by identity and
    // order. They are valid for this step alone, as the next push may move the entries.
    std::vector<const AncestryEntry*> scanned;
    for (const AncestryEntry& entry : stack.ancestors()) {
      if (is_ancestry_landmark(entry.tag)) scanned.push_back(&entry);
    }
    std::vector<const AncestryEntry*> outward_in;
    // The callback returns false so that the visit carries on through all landmarks.
    stack.landmarks_outward_in([&](const AncestryEntry& entry) {
      outward_in.push_back(&entry);
      return false;
    });
    std::vector<const AncestryEntry*> inward_out;
    stack.landmarks_inward_out([&](const AncestryEntry& entry) {
      // Inserting at the front turns the inward-out order round, so both lists can be compared
      // with the same scan.
      inward_out.insert(inward_out.begin(), &entry);
      return false;
    });
    ASSERT_EQ(outward_in, scanned) << "step " << step;
    ASSERT_EQ(inward_out, scanned) << "step " << step;
  }
  while (!stack.only_sentinel()) stack.pop();
  bool visited = false;
  // With just the sentinel left there is no landmark to report, so the callback must not run. Its
  // assignment both records a call and yields true.
  stack.landmarks_inward_out([&](const AncestryEntry&) { return visited = true; });
  EXPECT_FALSE(visited);
}

// Other tests here spell tags as bare numbers, such as 3 for ProgramBody. Tags are numbered record
// by record, so a field added to an early record shifts the later ones, and those expected strings
// have to change along with this table.
TEST(AncestorTags, NumberEachNodeFieldRecordByRecord) {
  const struct {
    AncestorTag tag;
    int number;
    std::string_view name;
  } cases[] = {
      {AncestorTag::ProgramHashbang, 1, "ProgramHashbang"},
      {AncestorTag::ProgramBody, 3, "ProgramBody"},
      {AncestorTag::DirectiveExpression, 56, "DirectiveExpression"},
      {AncestorTag::BindingPatternKind, 97, "BindingPatternKind"},
      {AncestorTag::AssignmentPatternRight, 100, "AssignmentPatternRight"},
      {AncestorTag::ClassBody, 132, "ClassBody"},
      {AncestorTag::JSXElementChildren, 171, "JSXElementChildren"},
      {AncestorTag::TSTypeAnnotationTypeAnnotation, 195, "TSTypeAnnotationTypeAnnotation"},
      {AncestorTag::JSDocNonNullableTypeTypeAnnotation, 295, "JSDocNonNullableTypeTypeAnnotation"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.tag), c.number) << c.name;
    EXPECT_EQ(ancestor_tag_name(c.tag), c.name);
  }
  // The last tag in the table is 295, so the count of 296 includes number 0.
  EXPECT_EQ(kAncestorTagCount, 296);
}

TEST(Slots, TakingAChildLeavesAPlaceholder) {
  Analysed run("a + b;");
  Statement statement = run.program().body[0];
  BinaryExpression& sum = *statement.as_expression_statement()->expression.as_binary_expression();
  // Hands back the old child and puts a null literal in its slot, so the sum is never left without
  // a left operand.
  Expression left = take_expression(sum.left, run.arena);
  EXPECT_TRUE(left.is_identifier());
  EXPECT_TRUE(sum.left.is_null_literal());
  // Moving it elsewhere keeps every record reachable once.
  sum.right = left;
  audit_tree(run.program());
  EXPECT_EQ(dump_tree(run.program()),
            "Program\nExpressionStatement\nBinaryExpression\nNullLiteral\nIdentifierReference\n");
}

TEST(TreeAuditDeathTest, ARecordReachableTwiceEndsTheProcess) {
  Analysed run("a + b;");
  BinaryExpression& sum =
      *run.program().body[0].as_expression_statement()->expression.as_binary_expression();
  // Copies the handle without taking the child out first, so both operands now lead to the same
  // identifier record. This is the state that take_expression avoids by leaving a placeholder.
  sum.right = sum.left;
  EXPECT_DEATH(audit_tree(run.program()), "IdentifierReference is reachable from two places");
}

}  // namespace
}  // namespace velk::testing
