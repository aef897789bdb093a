// TypeScript sources: types, type lists, members, declarations and the disambiguation of `<` in
// expressions.

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "parse_run.h"

namespace velk {
namespace {

using testing::ParseRun;

// The parse mode comes from the file name: a `.ts` source takes `<T>x` as a type assertion, a
// `.tsx` source takes JSX, and a `.d.ts` source is ambient throughout. The `*` unwraps the lookup
// result without a check, so a name put here must have an extension that `from_file_name` knows.
// The constants are initialised before `main`, while the tests read them later, when they run.
const SourceType kTs = *SourceType::from_file_name("a.ts");
const SourceType kTsx = *SourceType::from_file_name("a.tsx");
const SourceType kDts = *SourceType::from_file_name("a.d.ts");

// Wraps one source string in a type of its own, so that `PrintTo` can be overloaded for it without
// touching how plain C strings print.
struct ValidCase {
  const char* source;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// `ValidCase`. Without it a failing parameter would be printed as the raw bytes of the struct,
// which is a pointer and tells nothing about the source.
void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.source; }

class ValidTypeScript : public ::testing::TestWithParam<ValidCase> {};

// Runs once for each case of the suites instantiated below. It compares the collected messages and
// does not look at the tree, so a case that parses cleanly into the wrong shape still passes.
// Where the shape matters, the tests further down inspect the nodes for the same or a similar
// source.
TEST_P(ValidTypeScript, ParsesWithoutErrors) {
  ParseRun run(GetParam().source, kTs);
  // Comparing text rather than a flag makes a failure show the messages that were reported, and
  // the streamed source tells which case it was.
  EXPECT_EQ(run.messages(), "") << GetParam().source;
}

// Several cases turn on how tokens are cut or which reading wins. In `Foo<<T>(x: T) => void>` the
// `<<` has to serve as two opening brackets, and in `A<B<C<D>>>` the `>>>` as three closing ones.
// `abstract` is a type name unless `new` follows. Inside the brackets of `[infer U extends string
// ? 1 : 2]` a conditional type is allowed again, so `extends` starts one there instead of
// constraining `U`.
INSTANTIATE_TEST_SUITE_P(
    Types, ValidTypeScript,
    ::testing::Values(
        ValidCase{"let a: (a: string, b?: number) => void;"}, ValidCase{"let a: (string)[];"},
        ValidCase{"let a: () => void;"}, ValidCase{"let a: (...args) => void;"},
        ValidCase{"let a: (this: Window) => void;"}, ValidCase{"let a: abstract new () => T;"},
        ValidCase{"let a: abstract;"}, ValidCase{"let a: A | B & C;"}, ValidCase{"let a: | A;"},
        ValidCase{"let a: & A;"}, ValidCase{"type A<T> = T extends U ? X : Y;"},
        ValidCase{"type A<T> = T extends infer U extends string ? X : Y;"},
        ValidCase{"type A<T> = T extends [infer U extends string ? 1 : 2] ? U : never;"},
        ValidCase{"let a: keyof T[];"}, ValidCase{"let a: readonly string[];"},
        ValidCase{"let a: T[K];"}, ValidCase{"let a: T[][];"}, ValidCase{"let a: -1;"},
        ValidCase{"let a: -1n;"}, ValidCase{"let a: number.foo;"}, ValidCase{"let a: number[];"},
        ValidCase{"let a: unique symbol;"}, ValidCase{"function f(x): x is string {}"},
        ValidCase{"function f(x): asserts x {}"}, ValidCase{"function f(x): asserts x is T {}"},
        ValidCase{"class C { f(): asserts this {} g(): this is T {} }"},
        ValidCase{"let a: A.B.C<T>;"}, ValidCase{"let a: typeof a.b<T>;"},
        ValidCase{"let a: import('./m').A.B<T>;"},
        ValidCase{"let a: import('./m', { with: { 'resolution-mode': 'import' } });"},
        ValidCase{"let a: `a${string}b`;"}, ValidCase{"let a: `plain`;"},
        ValidCase{"let a: `${A}${B}-${C}`;"},
        ValidCase{"let a: [a: string, b?: number, ...rest: boolean[]];"},
        ValidCase{"let a: [string?];"}, ValidCase{"let a: [A, B,];"}, ValidCase{"let a: [];"},
        ValidCase{"let a: { readonly [K in T]?: X };"},
        ValidCase{"let a: { +readonly [K in T]+?: X };"},
        ValidCase{"let a: { -readonly [K in T]-?: X };"}, ValidCase{"let a: { [K in T as N]: X };"},
        ValidCase{"let a: { [K in T] };"}, ValidCase{"let a: Foo<<T>(x: T) => void>;"},
        ValidCase{"let a: Map<string, Array<number>>;"}, ValidCase{"let a: A<B<C<D>>>;"},
        ValidCase{"let a: new (x: number) => Foo;"}, ValidCase{"let a: <T>(x: T) => T;"},
        ValidCase{"let a: typeof import('m');"},
        ValidCase{"let a: 'a' | \"b\" | 1 | true | null | undefined | void;"},
        ValidCase{"let a: object & {};"}, ValidCase{"let a: (A);"},
        ValidCase{"let a: ((a: string) => void) | null;"}, ValidCase{"function f(a: ?) {}"},
        ValidCase{"let a: T extends string ? 'a' : T extends number ? 'b' : 'c';"},
        ValidCase{"type A = T extends new (x: B extends C ? D : E) => 0 ? F : G;"}));

// Members may follow each other with no separator at all, as in `{ a: string b: number }`. Words
// such as `new`, `get` and `set` are modifiers or keywords only by what comes next: `get: number`
// is a property, `get(): number` a method called `get`, and `get a(): string` an accessor.
// Likewise `[key: string]` opens an index signature while `[x]` is a computed name.
INSTANTIATE_TEST_SUITE_P(
    Members, ValidTypeScript,
    ::testing::Values(
        ValidCase{"let a: { a: string b: number };"},
        ValidCase{"let a: { a: string, b: number; };"},
        ValidCase{"let a: { (x: number): string; new (x: number): Foo; <T>(x: T): T };"},
        ValidCase{"let a: { new: number };"}, ValidCase{"let a: { get: number; set(): void };"},
        ValidCase{"let a: { get(): number };"}, ValidCase{"let a: { readonly a: string };"},
        ValidCase{"let a: { [key: string]: number };"},
        ValidCase{"let a: { readonly [k: string]: T };"}, ValidCase{"let a: { [x]: T };"},
        ValidCase{"let a: { [Symbol.iterator](): void };"},
        ValidCase{"let a: { get a(): string; set a(v: string) };"},
        ValidCase{"let a: { a?: string; b?(): void };"},
        ValidCase{"class C { [key: string]: number; static [k: string]: any }"}));

// Line breaks and contextual keywords are the delicate part here. `type A = B\nC` is two
// statements because the break ends the alias, while `type A = B C` on one line is an error in the
// table further down. `declare` and `type` followed by a break can be plain identifiers under
// TypeScript's rules. In `import type = require('m')` the word `type` is the name being bound.
INSTANTIATE_TEST_SUITE_P(
    Declarations, ValidTypeScript,
    ::testing::Values(
        ValidCase{"declare const x: number;"}, ValidCase{"declare function f(): void;"},
        ValidCase{"const enum E { A = 1, B, }"}, ValidCase{"enum E { ['a'] = 1 }"},
        ValidCase{"enum E { [`a`] = 1 }"}, ValidCase{"enum E { 'a', b = a + 1 }"},
        ValidCase{"interface I extends A.B<T>, C {}"}, ValidCase{"interface I<T> extends A<T> {}"},
        ValidCase{"type A = intrinsic"}, ValidCase{"type A = intrinsic.B"},
        ValidCase{"type A = B\nC"}, ValidCase{"import x = require('m')"},
        ValidCase{"import type x = require('m')"}, ValidCase{"import type = require('m')"},
        ValidCase{"import x = a.b.c;"}, ValidCase{"export import x = a.b;"},
        ValidCase{"namespace a.b.c {}"}, ValidCase{"declare module 'm';"},
        ValidCase{"declare global {}"}, ValidCase{"declare module 'm' { export const a: 1; }"},
        ValidCase{"declare module 'm'\nx"}, ValidCase{"module M { export type T = 1 }"},
        ValidCase{"export declare class C<T> implements A<B>, D { x: T; }"},
        ValidCase{"abstract class C { abstract f(): void; }"},
        ValidCase{"export default interface I {}"}, ValidCase{"export type { A } from 'a';"},
        ValidCase{"declare namespace N { function f(): void; let x: number; }"},
        ValidCase{"export abstract class A {}"}, ValidCase{"export const enum E {}"},
        ValidCase{"export declare function f<T>(x: T): T;"}, ValidCase{"declare\nconst x = 1"},
        ValidCase{"type\nA = 1"}, ValidCase{"for (using of: Reader = reader();;);"}));

// What follows the closing `>` decides between type arguments and comparison: `f<T>(x)` is a
// generic call, `a<b>c` two comparisons, and in `a<b>>c` the `>>` stays a shift. In `x = a ? (b):
// c => d : e` the parser has to see `(b): c => d` as an arrow function with a return type, so that
// the last colon is the one left for the conditional.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ValidTypeScript,
    ::testing::Values(
        ValidCase{"f<T>(x);"}, ValidCase{"f<T>\nx;"}, ValidCase{"f<T>`t`;"},
        ValidCase{"a < b > (c);"}, ValidCase{"f<T> == g;"}, ValidCase{"a<b>c;"},
        ValidCase{"a<b> + c;"}, ValidCase{"a < b >= c;"}, ValidCase{"const f = <T>(x: T) => x;"},
        ValidCase{"const f = <T,>(x: T): T => x;"}, ValidCase{"const f = async <T>(x: T) => x;"},
        ValidCase{"x = <T>y;"}, ValidCase{"x = y as unknown as T;"},
        ValidCase{"x = y satisfies T;"}, ValidCase{"x = y!;"}, ValidCase{"x = a?.b!.c;"},
        ValidCase{"new Map<string, number>();"}, ValidCase{"const a = f<string>;"},
        ValidCase{"class C<in out T, const U> extends B<T> {}"},
        ValidCase{"function f<const T extends readonly unknown[]>(x: T) {}"},
        ValidCase{"a < (b >> c);"}, ValidCase{"f<A<B>>(x);"}, ValidCase{"f<A<B<C>>>(x);"},
        ValidCase{"if (a < b || c > d) {}"}, ValidCase{"f?.<T>();"}, ValidCase{"new Foo<T>;"},
        ValidCase{"x! = 1;"}, ValidCase{"(x as any) = 1;"}, ValidCase{"x!++;"},
        ValidCase{"class A<T> { m = <U>(x: U) => x; }"}, ValidCase{"f<T>;"}, ValidCase{"a<b>>c;"},
        ValidCase{"a<b>>>c;"}, ValidCase{"x = a ? (b): c => d : e;"},
        ValidCase{"const x = y satisfies Z as W;"}, ValidCase{"let v = <T,>(x: T) => x;"}));

// These run through the same fixture and are therefore parsed as an ordinary `.ts` file, not as a
// declaration file. `let a: A<B>=c;` needs the `>=` split into a closing bracket and an
// initialiser's `=`. The last two cases pack several statements into one source, so a failure
// there names the whole group and the message has to tell which statement broke.
INSTANTIATE_TEST_SUITE_P(
    DeclarationFileForms, ValidTypeScript,
    ::testing::Values(
        ValidCase{"declare module 'fs' { import * as s from 'stream'; export function f(): void; "
                  "export { x as y }; }"},
        ValidCase{"export as namespace MyLib;"},
        ValidCase{"declare function f(this: void, ...args: any[]): void;"},
        ValidCase{"type A = typeof globalThis;"},
        ValidCase{"interface A { <T>(x: T): T; readonly [index: number]: string; m?<T>(): void }"},
        ValidCase{"declare let x: { new <T>(): T };"}, ValidCase{"let x: Array<{ a: 1 }>[number];"},
        ValidCase{
            "abstract class A { private constructor(); protected abstract readonly x: number; }"},
        ValidCase{"let a = <const>['a'];"}, ValidCase{"let a = b as const;"},
        ValidCase{"enum E { A = 1 << 0, B = A | 2 }"},
        ValidCase{"let f: (cb: (err: Error | null, data?: Buffer) => void) => void;"},
        ValidCase{"let x: A extends B ? C extends D ? 1 : 2 : 3;"},
        ValidCase{"function f<T>(val: T): asserts val is NonNullable<T> {}"},
        ValidCase{"let o = { m<T>(x: T) { return x; } };"},
        ValidCase{"class C { m?(): void; p!: number; }"},
        ValidCase{"for (const x of <any[]>xs) {}"}, ValidCase{"type K = keyof typeof obj;"},
        ValidCase{"type X = A<typeof import('x')>;"}, ValidCase{"type F = new () => void;"},
        ValidCase{"declare const enum X {}"}, ValidCase{"let a: A<B>=c;"},
        ValidCase{"let a: { [k: string]: number }[] = [];"},
        ValidCase{"type A = { a(): void, b: string, }"},
        ValidCase{"function f({ a, b }: { a: string; b: number }, [c]: [string]) {}"},
        ValidCase{"let f = function <T>(this: Window, x: T): void {};"},
        ValidCase{"type A = (typeof x)[number];"},
        ValidCase{"type A = readonly [a: 1] | readonly string[];"},
        ValidCase{"type A<in out T> = T;"}, ValidCase{"type A = `${'a' | 'b'}-${number}`;"},
        ValidCase{"(a as T) = 1; [(a as T) = 1] = b; (<T>a) += 1; ++(<T>a); (a satisfies T) = 1;"},
        ValidCase{"a! = 1; ({ x: a as T } = b); [...a as T] = b; ++a as T; <T>a++;"}));

// Shared by the cases whose target is an assertion without parentheses. It ends in a line break
// because `messages()` puts one after each error; a text compared with the `message()` of a single
// error has none.
constexpr const char* kBareAssertionTarget =
    "The left-hand side of an assignment expression must be a variable or a property access.\n";

// Pairs a source with the exact text expected from `messages()`. When a source gives several
// errors, their lines follow one another in the order of reporting, as for `declare export
// function f(): void;`, which expects the ordering error first and the misplaced modifier second.
struct ErrorCase {
  const char* source;
  const char* messages;
};

// The counterpart for this parameter type. It prints the source alone, since the expected messages
// already appear in the comparison that failed.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source; }

// A second fixture is needed because `TestWithParam` fixes the parameter type, and these cases
// carry the expected text as well as the source.
class TypeScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

// The whole text has to match, so an extra follow-up error fails a case just as a missing one
// does. This pins the recovery after the first error along with its wording.
TEST_P(TypeScriptErrors, ReportsTheExpectedMessages) {
  ParseRun run(GetParam().source, kTs);
  EXPECT_EQ(run.messages(), GetParam().messages) << GetParam().source;
}

// Many rows are the near neighbours of valid sources above. In `a<b>>=c;` the token `>>=` is an
// assignment whose left side is the comparison `a < b`, which cannot be a target. In `function
// f(x): x\nis string {}` the line break ends the return type at `x`, so `is` begins a new
// statement and the error is the missing semicolon between `is` and `string`. Changing the wording
// of a message in the parser means changing it here too.
INSTANTIATE_TEST_SUITE_P(
    All, TypeScriptErrors,
    ::testing::Values(
        ErrorCase{"a<b>>=c;", "Cannot assign to this expression\n"},
        // An assertion is a target only inside parentheses.
        ErrorCase{"a as T = 1;", kBareAssertionTarget},
        ErrorCase{"a satisfies T ||= 1;", kBareAssertionTarget},
        ErrorCase{"[a as T = 1] = b;", kBareAssertionTarget},
        ErrorCase{"({ x: a as T = 1 } = b);", kBareAssertionTarget},
        ErrorCase{"<T>a += 1;", kBareAssertionTarget}, ErrorCase{"++<T>a;", kBareAssertionTarget},
        ErrorCase{"class C { public private x; }", "Accessibility modifier already seen.\n"},
        ErrorCase{"class C { public public x; }", "Accessibility modifier already seen.\n"},
        ErrorCase{"class C { static {} static static; }", ""},
        ErrorCase{"class C { get\n x() { return 1; } }", ""},
        ErrorCase{"let a: new (this: Window) => X;",
                  "A constructor cannot have a `this` parameter.\n"},
        ErrorCase{"let a: readonly string;",
                  "'readonly' type modifier is only permitted on array and tuple literal types.\n"},
        ErrorCase{"let a: -x;", "Unexpected token\n"},
        ErrorCase{"type A<T> = T extends U ? X;", "Expected `:` but found `;`\n"},
        ErrorCase{"function f(x): x\nis string {}",
                  "Expected a semicolon or an implicit semicolon after a statement, but found "
                  "none\n"},
        ErrorCase{"let a: [a: string?];",
                  "A labeled tuple element is declared as optional with a question mark after the "
                  "name and before the colon, rather than after the type.\n"},
        ErrorCase{"let a: [...a?: T[]];", "A tuple member cannot be both optional and rest.\n"},
        ErrorCase{"let a: [a: ...T[]];",
                  "A labeled tuple element is declared as rest with a '...' before the name, "
                  "rather than before the type.\n"},
        ErrorCase{"let a: [A B];", "Expected `,` or `]` but found `Identifier`\n"},
        ErrorCase{"let a: { [1 in T]: X };", "Unexpected token\n"},
        ErrorCase{"function f<>() {}", "Type parameter list cannot be empty.\n"},
        ErrorCase{"f<>();", "Type argument list cannot be empty.\n"},
        ErrorCase{"function f<public T>() {}",
                  "'public' modifier cannot be used on a type parameter.\n"},
        ErrorCase{"let a: A<B C>;", "Expected `,` or `>` but found `Identifier`\n"},
        ErrorCase{"let a: { get a(): string; set a(v: string): void };",
                  "A 'set' accessor cannot have a return type annotation.\n"},
        ErrorCase{"let a: { readonly f(): void };",
                  "'readonly' modifier can only appear on a property declaration or index "
                  "signature.\n"},
        ErrorCase{"let a: { public a: string };",
                  "'public' modifier cannot appear on a type member.\n"},
        ErrorCase{"let a: { static [k: string]: T };",
                  "'static' modifier cannot appear on an index signature.\n"},
        ErrorCase{"let a: { [a: string, b: string]: T };",
                  "An index signature must have exactly one parameter.\n"},
        ErrorCase{"let a: { [k?: string]: T };",
                  "An index signature parameter cannot have a question mark.\n"},
        ErrorCase{"let a: { [k: string,]: T };",
                  "Index signature declarations may not have a trailing comma.\n"},
        ErrorCase{"let a: { [k: string] };", "An index signature must have a type annotation.\n"},
        ErrorCase{"let a: { a: string", "Expected `}` but found `EOF`\n"},
        ErrorCase{"enum E { A B }", "Expected `,` or `}` but found `Identifier`\n"},
        ErrorCase{"enum E { 1 = 2 }", "An enum member cannot have a numeric name.\n"},
        ErrorCase{"enum E { [x] }", "Computed property names are not allowed in enums.\n"},
        ErrorCase{"interface I extends f() {}",
                  "An interface can only extend an identifier/qualified-name with optional type "
                  "arguments.\n"},
        ErrorCase{"interface I implements J {}",
                  "Interface declaration cannot have 'implements' clause.\n"},
        ErrorCase{"type A = B C",
                  "Expected a semicolon or an implicit semicolon after a statement, but found "
                  "none\n"},
        ErrorCase{"declare module 'm' x",
                  "Expected a semicolon or an implicit semicolon after a statement, but found "
                  "none\n"},
        ErrorCase{"abstract enum E {}", "'abstract' modifier cannot be used here.\n"},
        ErrorCase{"declare export function f(): void;",
                  "'export' modifier must precede 'declare' modifier.\n"
                  "'export' modifier cannot be used here.\n"},
        ErrorCase{"let a: { readonly readonly x: T };", "'readonly' modifier already seen.\n"}));

// The help text is held apart from the message: the table above expects only `'abstract' modifier
// cannot be used here.` for this same source, so `messages()` leaves help out and it needs its own
// test.
TEST(TypeScriptTree, AbstractEnumHelpNamesTheAllowedModifiers) {
  ParseRun run("abstract enum E {}", kTs);
  // A fatal check, because the next line indexes the first error and would read past the end of an
  // empty list.
  ASSERT_EQ(run.output.errors.size(), 1u);
  EXPECT_EQ(std::string_view(*run.output.errors[0].help()),
            "Allowed modifiers are: declare, const");
}

// Uses an interface body, where the table above uses a type literal for the same modifier. The
// help names `readonly` as the one modifier a type member may take.
TEST(TypeScriptTree, TypeMemberModifierHelp) {
  ParseRun run("interface I { public x: T }", kTs);
  ASSERT_EQ(run.output.errors.size(), 1u);
  EXPECT_EQ(std::string_view(*run.output.errors[0].help()),
            "Only 'readonly' modifier is allowed here.");
}

// Checks which reading was chosen, since both would parse without messages. The token after `>`
// decides: `(` makes `a < b > (c)` a call with type arguments whatever the spacing, while a name
// on the same line makes `a<b>c` mean `(a < b) > c`. With `>=` there is no lone closing bracket in
// expression position, so the third source is `(a < b) >= c`.
TEST(TypeScriptTree, TypeArgumentsOrComparison) {
  {
    ParseRun run("a < b > (c);", kTs);
    ASSERT_EQ(run.messages(), "");
    ASSERT_TRUE(run.first_expression().is_call_expression());
    // A call without type arguments leaves this pointer null, so the check shows that `b` was kept
    // as a type argument and not dropped on the way.
    EXPECT_NE(run.first_expression().as_call_expression()->type_arguments, nullptr);
  }
  {
    ParseRun run("a<b>c;", kTs);
    ASSERT_EQ(run.messages(), "");
    EXPECT_TRUE(run.first_expression().is_binary_expression());
  }
  {
    ParseRun run("a < b >= c;", kTs);
    ASSERT_EQ(run.messages(), "");
    EXPECT_TRUE(run.first_expression().is_binary_expression());
  }
}

// `in` can follow a finished instantiation expression when it is an operator, so `f<T> in o` is a
// binary expression with `f<T>` on its left. The same tokens in a `for` initialiser give a
// different result.
TEST(TypeScriptTree, InstantiationBeforeInDependsOnTheInFlag) {
  ParseRun run("f<T> in o;", kTs);
  ASSERT_EQ(run.messages(), "");
  ASSERT_TRUE(run.first_expression().is_binary_expression());
  EXPECT_TRUE(run.first_expression().as_binary_expression()->left.is_ts_instantiation_expression());
  // In a `for` head `in` is no operator, so `<` there compares.
  ParseRun head("for (var x = f<T> in o;;) {}", kTs);
  // With `<` and `>` as comparisons, the second one finds `in` where its right operand should be,
  // which is an error. The wording is left open on purpose of the check: any message will do.
  EXPECT_NE(head.messages(), "");
}

// Starts with the same `<T>` as a type assertion, so the parser has to look past the type
// parameters and the parenthesis to the `=>` before it can settle on an arrow function. The
// non-null `type_parameters` shows that `T` went to the arrow.
TEST(TypeScriptTree, GenericArrowInTsIsAnArrow) {
  ParseRun run("<T>(x) => x;", kTs);
  ASSERT_EQ(run.messages(), "");
  ASSERT_TRUE(run.first_expression().is_arrow_function_expression());
  EXPECT_NE(run.first_expression().as_arrow_function_expression()->type_parameters, nullptr);
}

// The other outcome for a leading `<T>`: no parameter list and arrow follow, so it is an assertion
// applied to `x`. This form exists in `.ts` sources; in `.tsx` the same start opens a JSX element.
TEST(TypeScriptTree, TypeAssertionInTs) {
  ParseRun run("<T>x;", kTs);
  ASSERT_EQ(run.messages(), "");
  EXPECT_TRUE(run.first_expression().is_ts_type_assertion());
}

// A line break before `extends` ends the alias at `type A = T`. What remains, `extends U ? X : Y`,
// cannot begin a statement, hence the error. The second source differs by the break alone and
// gives a conditional type.
TEST(TypeScriptTree, ConditionalNeedsExtendsOnTheSameLine) {
  ParseRun run("type A = T\nextends U ? X : Y", kTs);
  EXPECT_NE(run.messages(), "");
  ParseRun same_line("type A = T extends U ? X : Y", kTs);
  ASSERT_EQ(same_line.messages(), "");
  const Statement statement = same_line.program().body[0];
  ASSERT_TRUE(statement.is_ts_type_alias_declaration());
  EXPECT_TRUE(statement.as_ts_type_alias_declaration()->type_annotation.is_ts_conditional_type());
}

// The conditional type that the first statement, a type alias, names.
const TSConditionalType* aliased_conditional(const ParseRun& run) {
  // Makes no check of its own: the program must have a first statement, and it must be an alias of
  // a conditional type, so callers assert a parse without messages beforehand. The pointer leads
  // into the tree held by `run`, which has to outlive it; do not pass a temporary.
  return run.program()
      .body[0]
      .as_ts_type_alias_declaration()
      ->type_annotation.as_ts_conditional_type();
}

// Two readings compete for `infer U extends string ? X : Y`. Taken as a nested conditional it
// would use up the `?` and leave the outer one without branches. So `extends string` has to become
// the constraint of `U`, and `? X : Y` belongs to the outer type.
TEST(TypeScriptTree, InferConstraintStaysOnTheInferType) {
  ParseRun run("type A<T> = T extends infer U extends string ? X : Y", kTs);
  ASSERT_EQ(run.messages(), "");
  const TSConditionalType* conditional = aliased_conditional(run);
  ASSERT_TRUE(conditional->extends_type.is_ts_infer_type());
  EXPECT_FALSE(
      conditional->extends_type.as_ts_infer_type()->type_parameter->constraint.is_absent());
}

// An unparenthesised conditional type is barred directly in an `extends` clause, but the parameter
// list lifts that bar for what stands inside it. Here `B extends C ? D : E` is the type of `x`.
// After the list the bar holds again, so the return type is just `0`, and the `?` after it starts
// the outer branches `F` and `G`.
TEST(TypeScriptTree, ConditionalTypeInAFunctionTypeParameterOfAnExtendsClause) {
  ParseRun run("type Equals = A extends (x: B extends C ? D : E) => 0 ? F : G;", kTs);
  ASSERT_EQ(run.messages(), "");
  const TSConditionalType* outer = aliased_conditional(run);
  const TSFunctionType* function = outer->extends_type.as_ts_function_type();
  EXPECT_TRUE(
      function->params->items[0].pattern.type_annotation->type_annotation.is_ts_conditional_type());
  // Were the bar not restored after the parameters, the return type would try to take in more than
  // the literal `0`, and the outer conditional would lose its `?`.
  EXPECT_TRUE(function->return_type->type_annotation.is_ts_literal_type());
  EXPECT_TRUE(outer->true_type.is_ts_type_reference());
}

// `a.b.c` becomes three declarations, one inside the other: the body of `a` is the declaration of
// `b`, whose body is that of `c`, and the innermost one holds the block. The `declare` flag is set
// on the outermost alone, so code that asks whether `b` is ambient has to look at its parents.
TEST(TypeScriptTree, NamespaceNestsOnePerName) {
  ParseRun run("declare namespace a.b.c {}", kTs);
  ASSERT_EQ(run.messages(), "");
  const TSModuleDeclaration* outer = run.program().body[0].as_ts_module_declaration();
  EXPECT_TRUE(outer->declare);
  const TSModuleDeclaration* middle = outer->body.as_ts_module_declaration();
  EXPECT_FALSE(middle->declare);
  EXPECT_TRUE(middle->body.as_ts_module_declaration()->body.is_ts_module_block());
}

// By default the parentheses vanish from the tree and `(A)` gives the reference to `A` directly.
// With the option they remain as a node around it, so code that walks types has to handle both
// shapes.
TEST(TypeScriptTree, ParenthesesKeptOnlyOnRequest) {
  ParseRun plain("let a: (A);", kTs);
  ParseRun kept("let a: (A);", kTs, testing::keep_parentheses());
  auto annotation = [](const ParseRun& run) {
    return run.program()
        .body[0]
        .as_variable_declaration()
        ->declarations[0]
        .id.type_annotation->type_annotation;
  };
  EXPECT_TRUE(annotation(plain).is_ts_type_reference());
  EXPECT_TRUE(annotation(kept).is_ts_parenthesized_type());
}

// In JavaScript the parser takes no type annotation after a binding name. The `: number` is left
// over and then fails as a statement ending.
TEST(TypeScriptTree, JavaScriptLeavesColonUnconsumed) {
  ParseRun run("let a: number", SourceType::js_module());
  EXPECT_NE(run.messages(), "");
}

// The parser recognises this TypeScript form in JavaScript and still reads it to the end. The
// exact comparison shows that one specific error comes out, with no further ones about `=` or
// `require`.
TEST(TypeScriptTree, ImportEqualsInJavaScriptIsReported) {
  ParseRun run("import x = require('m')", SourceType::js_module());
  EXPECT_EQ(run.messages(), "'import ... =' can only be used in TypeScript files.\n");
}

// In a declaration file a `const` needs no initialiser and a method no body, even without
// `declare` in front. The source has an exported constant with a type only and a class method that
// ends after its return type.
TEST(TypeScriptTree, DeclarationFilesAreAmbient) {
  ParseRun run("export const a: number; declare function f(): void; export class C { m(): void }",
               kDts);
  EXPECT_EQ(run.messages(), "");
}

// Each of the four sources drives a different recursive path: type arguments, parentheses, object
// type members and prefix operators. A parser that recursed 100000 levels would exhaust the stack,
// so returning with an error at all is the main point. The sources are never closed, and the
// checks ask for some message, not for a certain text.
TEST(TypeScriptNesting, DeepTypesStopWithTheNestingError) {
  String deep = "let a: ";
  for (int i = 0; i < 100000; ++i) deep += "Array<";
  ParseRun run(deep, kTs);
  EXPECT_NE(run.messages(), "");
  String parens = "let a: ";
  for (int i = 0; i < 100000; ++i) parens += "(";
  ParseRun run_parens(parens, kTs);
  EXPECT_NE(run_parens.messages(), "");
  String members = "let a: ";
  for (int i = 0; i < 100000; ++i) members += "{a:";
  ParseRun run_members(members, kTs);
  EXPECT_NE(run_members.messages(), "");
  String keys = "let a: ";
  // Prefix operators nest without any bracket, so a bound counted only where brackets open would
  // miss this one.
  for (int i = 0; i < 100000; ++i) keys += "keyof ";
  ParseRun run_keys(keys, kTs);
  EXPECT_NE(run_keys.messages(), "");
}

// Dotted names nest one declaration per name, so depth grows here without nested braces. The
// source is complete and well formed, which leaves the nesting bound as the reason for the error.
TEST(TypeScriptNesting, DeepNamespaceNamesStopWithTheNestingError) {
  String names = "namespace a";
  for (int i = 0; i < 100000; ++i) names += ".a";
  names += " {}";
  ParseRun run(names, kTs);
  // Exactly one error: once the bound is hit, parsing has to stop without reporting the rest of
  // the name and the block as further mistakes.
  EXPECT_EQ(run.output.errors.size(), 1u);
}

// Every `<` of a comparison chain is first tried as type arguments; each failed attempt is rolled
// back without a trace, and ends at the nesting bound at the latest.
TEST(TypeScriptNesting, LongComparisonChainParses) {
  String chain = "x = a";
  // An attempt at an early `<` can read far ahead, taking the later ones as nested type arguments,
  // before it is given up. A link of this chain therefore costs far more than a member of a flat
  // list.
  for (int i = 0; i < 1000; ++i) chain += " < a";
  chain += ";";
  ParseRun run(chain, kTs);
  // Covers the rollback as well: an error raised inside an abandoned attempt, the nesting error
  // included, must not remain in the output of the final parse.
  EXPECT_EQ(run.messages(), "");
}

// The counterpart to the nesting tests: length alone must not trip the bound. Unions, `[]`
// suffixes and dotted type names with 100000 parts have to be read in a loop, not by one recursive
// call per part. Note the contrast with `namespace a.a.a`, where the same dots do count as
// nesting.
TEST(TypeScriptNesting, LongFlatTypesParse) {
  String unions = "let a: A";
  for (int i = 0; i < 100000; ++i) unions += " | A";
  unions += ";";
  ParseRun run(unions, kTs);
  EXPECT_EQ(run.messages(), "");
  String arrays = "let a: A";
  for (int i = 0; i < 100000; ++i) arrays += "[]";
  arrays += ";";
  ParseRun run_arrays(arrays, kTs);
  EXPECT_EQ(run_arrays.messages(), "");
  String names = "let a: A";
  for (int i = 0; i < 100000; ++i) names += ".A";
  names += ";";
  ParseRun run_names(names, kTs);
  EXPECT_EQ(run_names.messages(), "");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Hand-written sources that mix the forms the way application code does.
constexpr std::string_view kApplicationSource = R"ts(
import type { A, B } from './types';
import { type C, D } from './d';
export type Maybe<T> = T | null | undefined;
export interface Repository<T extends { id: string }, K = keyof T> extends Base<T> {
  readonly items: ReadonlyArray<T>;
  find(id: string): Promise<T | undefined>;
  find<U extends T>(predicate: (item: T, index: number) => item is U): U[];
  [Symbol.iterator](): Iterator<T>;
  new (seed: T[]): Repository<T>;
  (id: string): T;
  get size(): number;
  set size(value: number);
}
export abstract class Store<T> implements Repository<T> {
  private readonly map = new Map<string, T>();
  protected static instances: number = 0;
  declare readonly brand: unique symbol;
  public abstract validate(item: T): asserts item is T & { valid: true };
  constructor(private readonly name: string, public override size?: number) { super(); }
  @logged() async find(id: string): Promise<T | undefined> { return this.map.get(id)!; }
  override toString(this: Store<T>): string { return `${this.name}` as const; }
  static #count = 0;
  accessor value: T | undefined;
}
export enum Color { Red = 'red', Green = 'green', Blue = Red.length << 2 }
export declare namespace Utils {
  export function pick<T, K extends keyof T>(o: T, ...keys: K[]): Pick<T, K>;
  export const version: `${number}.${number}`;
}
declare module 'lib' {
  export = something;
}
declare global {
  interface Window { store: Store<unknown> }
}
type DeepPartial<T> = { [P in keyof T]?: T[P] extends object ? DeepPartial<T[P]> : T[P] };
type Fn = <const T extends readonly unknown[]>(...args: T) => T[number];
type Ctor = abstract new (...args: any[]) => object;
type Getters<T> = { [K in keyof T as `get${Capitalize<string & K>}`]: () => T[K] };
type ElementType<T> = T extends (infer U)[] ? U : never;
type Tail<T extends any[]> = T extends [any, ...infer R] ? R : [];
function overload(x: string): string;
function overload(x: number): number;
function overload(x: any) { return x; }
const assertion = <HTMLElement>document.getElementById('x');
const value = (input as unknown as Record<string, number>)['key']!;
let fn: typeof overload = overload;
let tuple: readonly [x: number, y?: string, ...rest: boolean[]] = [1];
export default class {}
)ts";

// Covers the forms in combination, where one construct's lookahead or state could disturb its
// neighbour. The small cases above are the place to find out which form is at fault when this one
// fails.
TEST(TypeScriptSources, ApplicationCodeParses) {
  ParseRun run(kApplicationSource, kTs);
  EXPECT_EQ(run.messages(), "");
  // Guards against a parse that ends early without a message. The source holds 23 top-level
  // statements, so the bound leaves a little room for edits to it.
  EXPECT_GT(run.statement_count(), 20u);
}

// Type parameters of an arrow need a hint in TSX, since a bare `<T>` would open a JSX element:
// `Generic` uses `<T extends object>` for that. `cast` uses `as`, because the angle-bracket
// assertion is not available here. The markup mixes a fragment, a member name with type arguments,
// a namespaced name, an entity in an attribute, and text in which quotes are ordinary characters.
constexpr std::string_view kComponentSource = R"tsx(
import React from 'react';
type Props<T> = { items: T[]; render: (item: T) => React.ReactNode };
export function List<T,>({ items, render }: Props<T>) {
  return (
    <ul className="list" data-count={items.length}>
      {items.map((item, i) => <li key={i}>{render(item)}</li>)}
      {items.length === 0 && <Empty message="none &amp; nothing" />}
      <>
        <Foo.Bar<string> value="x" {...rest} />
        <svg:rect width={1} />
      </>
      text with 'quotes' and "doubles"
    </ul>
  );
}
const Generic = <T extends object>(props: T) => <div {...props} />;
const cast = value as unknown as JSX.Element;
)tsx";

TEST(TypeScriptSources, ComponentCodeParses) {
  ParseRun run(kComponentSource, kTsx);
  EXPECT_EQ(run.messages(), "");
  // The five are the import, `Props`, `List`, `Generic` and `cast`. An exact count would notice
  // JSX that swallowed the statements after it.
  EXPECT_EQ(run.statement_count(), 5u);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The type of `type A = ...;` in a TypeScript file.
struct AliasRun {
  // The parse happens in the constructor, and errors do not stop it; a test that cares reads
  // `run.messages()` itself.
  explicit AliasRun(std::string_view source) : run(source, kTs) {}
  // Requires the first statement to be a type alias and does not check it. The result refers to
  // nodes held by `run`, so the `AliasRun` must stay alive while the type is in use; the tests
  // keep it in a named local for that reason.
  TSType type() const {
    return run.program().body[0].as_ts_type_alias_declaration()->type_annotation;
  }
  ParseRun run;
};

// Checks the node chosen for short forms that are easy to confuse, mostly by the kind of the
// outermost type.
TEST(TypeScriptForms, PostfixAndPrefixForms) {
  AliasRun nullable("type A = T?");
  ASSERT_EQ(nullable.run.messages(), "");
  ASSERT_TRUE(nullable.type().is_jsdoc_nullable_type());
  EXPECT_TRUE(nullable.type().as_jsdoc_nullable_type()->postfix);

  // The parentheses are dropped by default, so the lone `?` is itself the aliased type.
  AliasRun unknown("type A = (?)");
  ASSERT_EQ(unknown.run.messages(), "");
  EXPECT_TRUE(unknown.type().is_jsdoc_unknown_type());

  AliasRun indexed("type A = T[K]");
  EXPECT_TRUE(indexed.type().is_ts_indexed_access_type());
  AliasRun array("type A = T[]");
  EXPECT_TRUE(array.type().is_ts_array_type());
  // A line break stops the postfix loop. The alias ends at `T`, and the `[]` on the next line is a
  // statement of its own, an empty array.
  AliasRun stops("type A = T\n[]");
  EXPECT_TRUE(stops.type().is_ts_type_reference());

  // A leading `|` makes a union even with a single member, so a union node may have just one type
  // and code must not count on two.
  AliasRun single_union("type A = | A");
  ASSERT_TRUE(single_union.type().is_ts_union_type());
  EXPECT_EQ(single_union.type().as_ts_union_type()->types.size(), 1u);
  // `&` binds tighter than `|`, so the union has two members, `A` and `B & C`, with the
  // intersection at index 1.
  AliasRun mixed("type A = A | B & C");
  ASSERT_TRUE(mixed.type().is_ts_union_type());
  EXPECT_TRUE(mixed.type().as_ts_union_type()->types[1].is_ts_intersection_type());

  // The postfix `[]` binds before the prefix operator: this is `keyof (T[])`, not an array of
  // `keyof T`.
  AliasRun keyof_array("type A = keyof T[]");
  ASSERT_TRUE(keyof_array.type().is_ts_type_operator());
  EXPECT_TRUE(keyof_array.type().as_ts_type_operator()->type_annotation.is_ts_array_type());

  // A dot after a keyword type turns the word into an ordinary name, so `number.foo` and
  // `intrinsic.B` become references, whereas `intrinsic` alone is the keyword.
  AliasRun qualified("type A = number.foo");
  EXPECT_TRUE(qualified.type().is_ts_type_reference());
  AliasRun intrinsic("type A = intrinsic");
  EXPECT_TRUE(intrinsic.type().is_ts_intrinsic_keyword());
  AliasRun intrinsic_member("type A = intrinsic.B");
  EXPECT_TRUE(intrinsic_member.type().is_ts_type_reference());
}

// A negative number is a literal type around a unary expression, so the sign is not folded into
// the literal. A template without a substitution is likewise a literal type; only with `${...}`
// does it become a template literal type.
TEST(TypeScriptForms, LiteralsAndTemplates) {
  AliasRun negative("type A = -1n");
  ASSERT_TRUE(negative.type().is_ts_literal_type());
  EXPECT_TRUE(negative.type().as_ts_literal_type()->literal.is_unary_expression());
  AliasRun plain("type A = `x`");
  ASSERT_TRUE(plain.type().is_ts_literal_type());
  EXPECT_TRUE(plain.type().as_ts_literal_type()->literal.is_template_literal());
  AliasRun template_type("type A = `a${B}c`");
  ASSERT_TRUE(template_type.type().is_ts_template_literal_type());
  const TSTemplateLiteralType* parts = template_type.type().as_ts_template_literal_type();
  // The text pieces outnumber the types by one: `a${B}c` has the pieces `a` and `c` around the
  // single type `B`.
  EXPECT_EQ(parts->quasis.size(), 2u);
  EXPECT_EQ(parts->types.size(), 1u);
}

// Optional and rest are stored differently for named and unnamed elements. `b?: number` sets a
// flag on the named member, while the unnamed `string?` gets an optional node around it. `...rest:
// boolean[]` is a rest node whose content is the named member, so the rest node has to be opened
// before the name can be read.
TEST(TypeScriptForms, TupleElements) {
  AliasRun tuple("type A = [a: string, b?: number, ...rest: boolean[], string?]");
  ASSERT_EQ(tuple.run.messages(), "");
  const ArenaVector<TSTupleElement>& elements = tuple.type().as_ts_tuple_type()->element_types;
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_TRUE(elements[0].as_ts_type().is_ts_named_tuple_member());
  EXPECT_TRUE(elements[1].as_ts_type().as_ts_named_tuple_member()->optional);
  ASSERT_TRUE(elements[2].is_ts_rest_type());
  EXPECT_TRUE(elements[2].as_ts_rest_type()->type_annotation.is_ts_named_tuple_member());
  EXPECT_TRUE(elements[3].is_ts_optional_type());
}

TEST(TypeScriptForms, MappedTypeModifiers) {
  // One row per source, with the expected operator for each modifier and whether the optional `as`
  // name and the value type are present.
  struct Case {
    const char* source;
    TSMappedTypeModifierOperator readonly;
    TSMappedTypeModifierOperator optional;
    bool has_name_type;
    bool has_annotation;
  };
  using Op = TSMappedTypeModifierOperator;
  // A bare modifier and one with `+` mean the same in TypeScript but are kept apart as `True` and
  // `Plus`, so the source can be told from the tree. `None` stands for no modifier.
  const Case cases[] = {
      {"type A = { readonly [K in T]?: X }", Op::True, Op::True, false, true},
      {"type A = { +readonly [K in T]+?: X }", Op::Plus, Op::Plus, false, true},
      {"type A = { -readonly [K in T]-?: X }", Op::Minus, Op::Minus, false, true},
      {"type A = { [K in T as N]: X }", Op::None, Op::None, true, true},
      {"type A = { [K in T] }", Op::None, Op::None, false, false},
  };
  for (const Case& c : cases) {
    AliasRun alias(c.source);
    // A failed `ASSERT` leaves the whole test, so the rows after it are not tried; the streamed
    // source tells where it stopped.
    ASSERT_EQ(alias.run.messages(), "") << c.source;
    ASSERT_TRUE(alias.type().is_ts_mapped_type()) << c.source;
    const TSMappedType* mapped = alias.type().as_ts_mapped_type();
    EXPECT_EQ(mapped->readonly, c.readonly) << c.source;
    EXPECT_EQ(mapped->optional, c.optional) << c.source;
    EXPECT_EQ(!mapped->name_type.is_absent(), c.has_name_type) << c.source;
    EXPECT_EQ(!mapped->type_annotation.is_absent(), c.has_annotation) << c.source;
  }
}

// Each row varies three independent parts: the word `asserts`, `this` in place of a parameter
// name, and an `is` type. `asserts x` has no type, which the tree shows as a null annotation, so
// users of a predicate have to test that pointer.
TEST(TypeScriptForms, Predicates) {
  struct Case {
    const char* source;
    bool asserts;
    bool this_name;
    bool has_annotation;
  };
  const Case cases[] = {
      {"function f(x): x is string {}", false, false, true},
      {"function f(x): asserts x {}", true, false, false},
      {"function f(x): asserts x is T {}", true, false, true},
      {"function f(): asserts this {}", true, true, false},
      {"function f(): this is T {}", false, true, true},
  };
  for (const Case& c : cases) {
    ParseRun run(c.source, kTs);
    ASSERT_EQ(run.messages(), "") << c.source;
    const Function* function = run.program().body[0].as_function_declaration();
    ASSERT_NE(function->return_type, nullptr) << c.source;
    TSType type = function->return_type->type_annotation;
    ASSERT_TRUE(type.is_ts_type_predicate()) << c.source;
    const TSTypePredicate* predicate = type.as_ts_type_predicate();
    EXPECT_EQ(predicate->asserts, c.asserts) << c.source;
    EXPECT_EQ(predicate->parameter_name.is_this(), c.this_name) << c.source;
    EXPECT_EQ(predicate->type_annotation != nullptr, c.has_annotation) << c.source;
  }
}

// `const`, `in` and `out` are separate flags on one parameter, so `in out W` sets both variance
// flags. In `in U` the word before the name is a modifier and not the parameter's name.
TEST(TypeScriptForms, TypeParameterModifiers) {
  ParseRun run("function f<const T, in U, out V, in out W>() {}", kTs);
  ASSERT_EQ(run.messages(), "");
  const ArenaVector<TSTypeParameter>& params =
      run.program().body[0].as_function_declaration()->type_parameters->params;
  ASSERT_EQ(params.size(), 4u);
  EXPECT_TRUE(params[0].is_const);
  EXPECT_TRUE(params[1].in);
  EXPECT_TRUE(params[2].out);
  EXPECT_TRUE(params[3].in && params[3].out);
}

// The word after `import` has two roles. In `import type x = ...` it marks the import as
// type-only; in `import type = ...` the `=` right after it makes it the bound name. The parser
// cannot decide before it has seen the next token.
TEST(TypeScriptDeclarations, ImportEqualsKinds) {
  ParseRun value("import x = require('m')", kTs);
  ParseRun type_only("import type x = require('m')", kTs);
  ParseRun named_type("import type = require('m')", kTs);
  ASSERT_EQ(value.messages(), "");
  ASSERT_EQ(type_only.messages(), "");
  ASSERT_EQ(named_type.messages(), "");
  const TSImportEqualsDeclaration* a = value.program().body[0].as_ts_import_equals_declaration();
  const TSImportEqualsDeclaration* b =
      type_only.program().body[0].as_ts_import_equals_declaration();
  const TSImportEqualsDeclaration* c =
      named_type.program().body[0].as_ts_import_equals_declaration();
  EXPECT_EQ(a->import_kind, ImportOrExportKind::Value);
  EXPECT_TRUE(a->module_reference.is_external_module_reference());
  EXPECT_EQ(b->import_kind, ImportOrExportKind::Type);
  EXPECT_EQ(c->id.name, std::string_view("type"));
}

// The four spellings of a name keep four tags, so a printer can restore the brackets and quotes.
// The trailing comma adds no member.
TEST(TypeScriptDeclarations, EnumMemberNames) {
  ParseRun run("const enum E { A = 1, 'b', ['c'], [`d`], }", kTs);
  ASSERT_EQ(run.messages(), "");
  const TSEnumDeclaration* declaration = run.program().body[0].as_ts_enum_declaration();
  EXPECT_TRUE(declaration->is_const);
  const ArenaVector<TSEnumMember>& members = declaration->body.members;
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[0].id.tag, TSEnumMemberNameKind::Identifier);
  EXPECT_EQ(members[1].id.tag, TSEnumMemberNameKind::String);
  EXPECT_EQ(members[2].id.tag, TSEnumMemberNameKind::ComputedString);
  EXPECT_EQ(members[3].id.tag, TSEnumMemberNameKind::TemplateString);
}

// An ambient function has a null body, and `declare module 'm';` an absent one, so neither may be
// followed without a test. `declare global {}` is a module declaration with its own kind, and its
// name is stored as an identifier, not as a string.
TEST(TypeScriptDeclarations, AmbientForms) {
  ParseRun run(
      "declare const x: number; declare function f(): void; declare module 'm';\n"
      "declare global {}",
      kTs);
  ASSERT_EQ(run.messages(), "");
  const Program& program = run.program();
  EXPECT_TRUE(program.body[0].as_variable_declaration()->declare);
  const Function* function = program.body[1].as_function_declaration();
  EXPECT_EQ(function->body, nullptr);
  EXPECT_TRUE(program.body[2].as_ts_module_declaration()->body.is_absent());
  const TSModuleDeclaration* global = program.body[3].as_ts_module_declaration();
  EXPECT_EQ(global->kind, TSModuleDeclarationKind::Global);
  EXPECT_EQ(global->id.as_identifier().name, std::string_view("global"));
}

// The heritage entries carry their type arguments separately: `A.B<T>` has them, and for `C` the
// pointer is null and not an empty list.
TEST(TypeScriptDeclarations, InterfaceHeritage) {
  ParseRun run("interface I extends A.B<T>, C {}", kTs);
  ASSERT_EQ(run.messages(), "");
  const TSInterfaceDeclaration* declaration = run.program().body[0].as_ts_interface_declaration();
  ASSERT_EQ(declaration->extends.size(), 2u);
  EXPECT_NE(declaration->extends[0].type_arguments, nullptr);
  EXPECT_EQ(declaration->extends[1].type_arguments, nullptr);
}

// The help is built from the declaration itself, since it names `x`; it can be written only once
// the binding after `using` has been read. A single error means that the declaration is otherwise
// accepted.
TEST(TypeScriptDeclarations, ExportedUsingIsRejectedWithHelp) {
  ParseRun run("export using x = y", kTs);
  ASSERT_EQ(run.output.errors.size(), 1u);
  EXPECT_EQ(run.output.errors[0].message(), "Using declarations cannot be exported directly.");
  EXPECT_EQ(std::string_view(*run.output.errors[0].help()),
            "Remove the `export` here and add `export { x }` as a separate statement to export "
            "the declaration");
}

// The decorator is reported once, and the `export` and the enum after it parse on without more
// errors.
TEST(TypeScriptDeclarations, DecoratorBeforeEnum) {
  ParseRun run("@d export enum E {}", kTs);
  EXPECT_EQ(run.messages(), "Decorators are not valid here.\n");
}

// A rest parameter of a method or constructor takes decorators as the other parameters do; a
// plain function's parameters take none.
TEST(TypeScriptDeclarations, DecoratorsOnARestParameter) {
  // The constructor is covered by the message check alone; the nodes below are those of the method
  // `m`.
  ParseRun method("class C { m(@d @e() ...rest: any[]) {} constructor(a, @f ...b) {} }", kTs);
  EXPECT_EQ(method.messages(), "");
  const Class& klass = *method.program().body[0].as_class_declaration();
  const FormalParameters& params = *klass.body->body[0].as_method_definition()->value->params;
  ASSERT_NE(params.rest, nullptr);
  // A rest parameter is kept outside `items`, so its decorators need a list of their own. `@d
  // @e()` gives two entries, and since `m` has no other parameter, `items` stays empty.
  EXPECT_EQ(params.rest_decorators.size(), 2u);
  EXPECT_TRUE(params.items.empty());
  ParseRun function("function f(@d ...rest) {}", kTs);
  EXPECT_EQ(function.messages(), "Decorators are not valid here.\n");
}

}  // namespace
}  // namespace velk
