'use strict';
// Minified TypeScript and JSX stay what they were for the compilers that read them afterwards:
// the types stripped from a program P and from its minified form M by the `typescript` package
// run alike, M type-checks without an error that P does not have, and JSX compiled from P and
// from M calls the same element factory.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const ts = require('typescript');
const { velk, runScript, difference } = require('../behaviour/harness.js');

const { minify } = velk;

const OPTION_SETS = [
  ['defaults', {}],
  ['mangle.toplevel', { mangle: { toplevel: true } }],
  ['compression off', { compress: false }],
];

function minifyClean(fileName, source, options) {
  const result = minify(fileName, source, options);
  assert.deepStrictEqual(result.errors.map((e) => e.message), [], `minify ${fileName}:\n${source}`);
  return result.code;
}

// CommonJS output refers to `exports`; the exports are printed, so that they are compared too.
function asScript(javascript) {
  return `var exports = {}, module = { exports };\n${javascript}\n` +
    ';console.log("exports", Object.keys(exports).sort().join());';
}

function transpile(fileName, source, compilerOptions = {}) {
  return ts.transpileModule(source, {
    fileName,
    reportDiagnostics: false,
    compilerOptions: {
      target: ts.ScriptTarget.ES2022,
      module: ts.ModuleKind.CommonJS,
      jsx: ts.JsxEmit.React,
      ...compilerOptions,
    },
  }).outputText;
}

// Runs P and M, each through the compiler first; a text saying what differs, or null.
function compiledDifference(name, fileName, source, options, compilerOptions) {
  const minified = minifyClean(fileName, source, options);
  // A `.ts` file is a module, whose top-level names are not globals: the globals are not
  // compared, the exports are.
  const run = (code) =>
    runScript(asScript(transpile(fileName, code, compilerOptions)), { collectGlobals: false });
  const original = run(source);
  const after = run(minified);
  assert.strictEqual(original.outcome, null,
    `${name}: the original itself throws: ${JSON.stringify(original.outcome)}`);
  const diff = difference(original, after);
  return diff && `${diff}\n--- minified code\n${minified}`;
}

// Type checking: the lib files are read once and shared by every program.
const libCache = new Map();
const baseHost = ts.createCompilerHost({});
const CHECK_OPTIONS = {
  strict: true,
  noEmit: true,
  types: [],
  target: ts.ScriptTarget.ES2022,
  module: ts.ModuleKind.ESNext,
  jsx: ts.JsxEmit.Preserve,
};

function typeErrorCodes(fileName, source) {
  const host = {
    ...baseHost,
    fileExists: (name) => name === fileName || baseHost.fileExists(name),
    readFile: (name) => (name === fileName ? source : baseHost.readFile(name)),
    getSourceFile(name, languageVersion) {
      if (name === fileName) return ts.createSourceFile(name, source, languageVersion, true);
      if (!libCache.has(name)) libCache.set(name, baseHost.getSourceFile(name, languageVersion));
      return libCache.get(name);
    },
  };
  const program = ts.createProgram([fileName], CHECK_OPTIONS, host);
  return ts.getPreEmitDiagnostics(program).map((d) =>
    `${d.code} ${ts.flattenDiagnosticMessageText(d.messageText, ' ')}`);
}

// The errors of M whose codes P does not have as often.
function newTypeErrors(fileName, original, minified) {
  const before = new Map();
  for (const error of typeErrorCodes(fileName, original)) {
    const code = error.split(' ')[0];
    before.set(code, (before.get(code) || 0) + 1);
  }
  const added = [];
  for (const error of typeErrorCodes(fileName, minified)) {
    const code = error.split(' ')[0];
    if ((before.get(code) || 0) > 0) before.set(code, before.get(code) - 1);
    else added.push(error);
  }
  return added;
}

function checkTypes(rows) {
  for (const [name, source] of rows) {
    for (const [label, options] of OPTION_SETS) {
      const minified = minifyClean('x.ts', source, options);
      assert.deepStrictEqual(newTypeErrors('x.ts', source, minified), [],
        `${name} (${label}):\n${minified}`);
    }
  }
}

function checkCompiled(fileName, rows, compilerOptions) {
  for (const [name, source] of rows) {
    for (const [label, options] of OPTION_SETS) {
      const diff = compiledDifference(name, fileName, source, options, compilerOptions);
      assert.strictEqual(diff, null, `${name} (${label}): ${diff}`);
    }
  }
}

test('parameter properties keep the names of the properties they declare', () => {
  checkCompiled('x.ts', [
    ['at the top level', `
      class C { constructor(public a: number, private b = 2, protected c?: string, readonly d = 4) {}
        sum() { return this.a + this.b + this.d } }
      const c = new C(1);
      console.log(JSON.stringify(c), c.sum(), c.a);`],
    ['in a function, with a modifier of each kind', `
      function make() {
        class Base { e?: number }
        class P extends Base {
          constructor(public alpha: number, private readonly beta: number, protected gamma = 'g',
                      override e = 5) { super() }
          all() { return [this.alpha, this.beta, this.gamma, this.e] }
        }
        return new P(1, 2);
      }
      const p = make();
      console.log(Object.keys(p).join(), p.all(), p.alpha);`],
    ['named like short names, beside renamed bindings used in the constructor', `
      function g(longName: number, otherName: number) {
        class R {
          sum: number;
          constructor(public n: number, public e: number) { this.sum = longName * 10 + otherName }
        }
        const r = new R(longName + 2, otherName + 2);
        return [r.n, r.e, r.sum, Object.keys(r).join()];
      }
      console.log(g(1, 2));`],
    ['shadowing the parameter of the function around the class', `
      function f(value: number) {
        class Q { constructor(public value: number) {} }
        return new Q(value * 2).value + value;
      }
      console.log(f(3));`],
    ['in a class expression', `
      export const Point = (() => class { constructor(public x: number, public y: number) {} })();
      console.log(JSON.stringify(new Point(1, 2)));`],
  ]);
});

test('an assertion that is the target of an assignment keeps its parentheses', () => {
  checkTypes([
    ['plain and compound assignment', `
      export let a: unknown = 0;
      (a as number) = 42;
      (a as number) += 1;
      (<number>a) = 5;
      (a satisfies unknown) = 6;
      (a as any)++;`],
    ['defaults in patterns', `
      export let b: any;
      [(b as any) = 7] = [];
      ({ k: (b as number) = 3 } = {} as { k?: number });
      [...(b as any[])] = [1, 2];`],
    ['in a function', `
      export function f(x: unknown, list: unknown[]) {
        (x as number[]) = [1];
        for ((x as string) of ['a']);
        [(list as number[])[0] = 1] = [];
        return x;
      }`],
  ]);
});

test('the parser rejects an assertion as the target of an assignment without parentheses', () => {
  const rejected = [
    'a as number = 42;',
    'a as any += 1;',
    'a as any ??= 1;',
    'a satisfies any = 1;',
    '<any>a = 2;',
    '++<any>a;',
    '[b as any = 7] = [];',
    '({ x: a as any = 1 } = {});',
    'a as any as number = 3;',
  ];
  for (const source of rejected) {
    for (const options of [{}, { compress: false, mangle: false }]) {
      const { errors } = minify('x.ts', source, options);
      assert.ok(errors.some((e) => /left-hand side of an assignment/.test(e.message)),
        `${source}: ${JSON.stringify(errors.map((e) => e.message))}`);
    }
  }
  // TypeScript reads each of these; so does velk, and the output reads back.
  const accepted = [
    '(a as number) = 42;',
    '(a as any) ??= 1;',
    '(<any>a) = 2;',
    '++(<any>a);',
    '(a as any)++;',
    '++(a as any);',
    'a! = 1;',
    '[(b as any) = 7] = [];',
    '({ x: (a as any) = 1 } = {});',
    '({ x: a as any } = { x: 1 });',
    '[...a as any] = [];',
    'for (a as any of [1]);',
    '<any>a++;',
    '++a as any;',
  ];
  for (const source of accepted) {
    for (const options of [{}, { compress: false, mangle: false }]) {
      const code = minifyClean('x.ts', `let a: any, b: any; ${source}`, options);
      const reparsed = ts.createSourceFile('x.ts', code, ts.ScriptTarget.Latest, false, ts.ScriptKind.TS);
      assert.deepStrictEqual(reparsed.parseDiagnostics.map((d) => d.messageText), [], `${source}: ${code}`);
      assert.deepStrictEqual(minify('x.ts', code, { compress: false, mangle: false }).errors, [], code);
    }
  }
});

test('type predicates follow the parameter they name', () => {
  checkTypes([
    ['functions at the top level', `
      function isStr(value: unknown): value is string { return typeof value === 'string' }
      function check(condition: unknown, message?: string): asserts condition {
        if (!condition) throw new Error(message);
      }
      export function use(x: unknown) {
        if (isStr(x)) { check(x.length > 0, 'empty'); return x.toUpperCase() }
        return '';
      }`],
    ['arrows, function types, methods and signatures in a function', `
      export function f() {
        type Guard = (candidate: unknown) => candidate is number;
        const g: Guard = (candidate): candidate is number => typeof candidate === 'number';
        const o = { isArr(item: unknown): item is unknown[] { return Array.isArray(item) } };
        interface I { test(thing: unknown): thing is string; new (x: unknown): object; (y: unknown): asserts y }
        const n: unknown = 1;
        if (g(n) && !o.isArr(n)) return n + 1;
        return [g, o] as unknown as I;
      }`],
    ['a predicate on this, beside one on a parameter', `
      export class Box {
        value?: number;
        isFull(): this is { value: number } { return this.value !== undefined }
        static holds(candidate: unknown): candidate is Box { return candidate instanceof Box }
      }`],
  ]);
});

test('class expressions keep their type parameters', () => {
  checkTypes([
    ['assigned at the top level', `
      export const K = class<T> { x?: T; set(v: T) { this.x = v; return this } };
      export const k: number | undefined = new K<number>().set(1).x;`],
    ['a default export', `
      export default class<T, U extends T[] = T[]> { value?: T; list?: U }`],
    ['in a function', `
      export function mk() {
        const L = class<Item extends object> { item?: Item; keys(i: Item) { return Object.keys(i) } };
        return new L<{ a: number }>().keys({ a: 1 });
      }`],
  ]);
});

// An element factory whose elements can also be called, indexed, used as a tag and constructed.
const FACTORY = `
  function makeElement(kind, tag, props, children) {
    const el = function (...args) {
      return kind + ":" + (typeof tag === "string" ? tag : tag.name) +
        (args[0] && args[0].raw ? "[" + args[0].raw.join("|") + "]" : "(" + args.join() + ")");
    };
    el.tag = typeof tag === "string" ? tag : tag.name;
    el.props = props;
    el.children = children;
    el.toJSON = () => ({ kind, tag: el.tag, props, children });
    return el;
  }`;

test('JSX pragmas stay, and what they name stays for every element', () => {
  checkCompiled('x.tsx', [
    ['a factory at the top level', `
      /** @jsx myh */
      var myh = (t: any, p: any, ...c: any[]) => "custom " + t + c.join("");
      console.log(<div/>, <b>x</b>);`],
    ['a factory in a function, used by no other code', `
      /** @jsx h */
      ${FACTORY}
      function render() {
        const h = (t: any, p: any, ...c: any[]) => makeElement("local", t, p, c);
        return <p a="1">x{2}</p>;
      }
      console.log(JSON.stringify(render()));`],
    ['a factory also called directly once', `
      /** @jsx h */
      function go() {
        const h = (t: any) => "h:" + t;
        const direct = h("direct");
        return [direct, <b/>];
      }
      console.log(go());`],
    ['a dotted factory and a fragment', `
      /* @jsxRuntime classic */
      /**
       * @jsx lib.make
       * @jsxFrag Frag
       */
      function go() {
        const lib = { make: (t: any, p: any, ...c: any[]) => [typeof t === "string" ? t : t.name, c] };
        function Frag() {}
        return <><i>{1}</i><i/></>;
      }
      console.log(JSON.stringify(go()));`],
    ['a global factory that no binding may be renamed to', `
      /* @jsx h */
      (globalThis as any).h = (t: any) => "global " + t;
      function go(p0: number, p1: number, p2: number, p3: number, p4: number, p5: number, p6: number,
                  p7: number, p8: number, p9: number, p10: number, p11: number, p12: number,
                  p13: number, p14: number, p15: number, p16: number, p17: number, p18: number) {
        return [p0 + p1 + p2 + p3 + p4 + p5 + p6 + p7 + p8 + p9 + p10 + p11 + p12 + p13 + p14 + p15 +
                p16 + p17 + p18, <b/>];
      }
      console.log(go(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18));`],
    ['without a pragma, React', `
      function go() {
        const React = { createElement: (t: any, p: any, ...c: any[]) => "react " + t + c.length };
        return <a>{1}</a>;
      }
      console.log(go());`],
  ]);
});

test('an automatic-runtime pragma stays in the output', () => {
  const { code } = minify('x.jsx', '/** @jsxImportSource preact */\nexport const a = <div/>;', {});
  const emitted = transpile('x.jsx', code, { jsx: ts.JsxEmit.ReactJSX });
  assert.match(emitted, /require\("preact\/jsx-runtime"\)/, code);
});

test('a JSX element keeps the parentheses that a postfix operator or new needs', () => {
  const source = `
    ${FACTORY}
    (globalThis as any).h = (t: any, p: any, ...c: any[]) => makeElement("el", t, p, c);
    const member = (<b a="1"/>).props.a;
    const index = (<b a="2"/>)["tag"];
    const optional = (<b/>)?.tag;
    const call = (<b/>)(1, 2);
    const tagged = (<b/>)\`t\${1}x\`;
    const nonNull = (<b>x</b>)!.children;
    const constructed = typeof new (<b/>);
    const constructedWithArguments = new (<b/>)(1) instanceof Object;
    const fragment = (<>y</>).props;
    console.log(member, index, optional, call, tagged, nonNull, constructed, constructedWithArguments, fragment);`;
  checkCompiled('x.tsx', [['every postfix form', source]], { jsxFactory: 'h', jsxFragmentFactory: 'h' });
  for (const [, options] of OPTION_SETS) {
    const code = minifyClean('x.tsx', source, options);
    assert.deepStrictEqual(minify('x.tsx', code, { compress: false, mangle: false }).errors, [], code);
    const reparsed = ts.createSourceFile('x.tsx', code, ts.ScriptTarget.Latest, false, ts.ScriptKind.TSX);
    assert.deepStrictEqual(reparsed.parseDiagnostics.map((d) => d.messageText), [], code);
  }
});
