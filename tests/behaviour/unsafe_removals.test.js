'use strict';
// Programs whose meaning hangs on something a fold could miss: a direct `eval` inside an arrow
// that is inlined, a private brand added twice to one object, an object that `concat` may
// spread, a constructor argument that throws, template texts joined into `${`, a shorthand
// `__proto__` whose value is inlined, `void` of a name in its dead zone, array literals whose
// elements convert with code of their own, and names exported through a pattern. Each runs
// before and after minify, and everything observable must agree.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const harness = require('./harness');

const scripts = [
  // An arrow's sloppy direct eval declares its `var` in the arrow, not in the function around it.
  ['eval in an arrow called at once', 'function f() { (() => eval("var q = 1"))(); return typeof q; } console.log(f());'],
  ['eval in an arrow statement body', 'function f() { (() => { eval("var q = 1"); })(); return typeof q; } console.log(f());'],
  ['eval in an arrow read once', 'function f() { const g = () => eval("var q = 1"); g(); return typeof q; } console.log(f());'],
  ['eval in a returning arrow', 'function f() { var r = (() => { return eval("var q = 1; q + 1"); })(); return [r, typeof q]; } console.log(f());'],
  // A function declaration may run before a `const` its parameter default reads is initialized.
  [
    'a constant read in a parameter default, called before its declaration',
    'try { h(); } catch (error) { console.log(error.name); } const K = 1; function h(p = K) { console.log(p); } h();',
  ],
  [
    'a constant read in a parameter default of a nested declaration',
    'function t() { try { h(); } catch (error) { console.log(error.name); } const K = 2; function h(p = [K]) { console.log(p[0]); } h(); } t();',
  ],
  // `super()` hands back the same object twice: the second construction adds the brand again.
  ...['#m() {}', '#m = 1', '#m', 'get #m() { return 1; }', 'set #m(v) {}', '#m = 1; #n() {}'].map((members) => [
    `derived class with unused ${members}`,
    `class B { constructor(o) { return o; } }
     class C extends B { ${members} }
     const o = {};
     new C(o);
     try { new C(o); console.log("constructed twice"); } catch (error) { console.log(error.name); }`,
  ]),
  [
    'derived class expressions with unused private members',
    `const B = class { constructor(o) { return o; } };
     const o = {};
     const make = () => new (class extends B { #m() {} })(o);
     const K = class extends B { #f = 2; };
     new K(o);
     try { new K(o); console.log("twice"); } catch (error) { console.log(error.name); }
     make(); make(); console.log("distinct classes");`,
  ],
  // A regular expression made spreadable is spread by concat; an object literal too.
  [
    'concat of a spreadable regular expression',
    'RegExp.prototype[Symbol.isConcatSpreadable] = true; RegExp.prototype.length = 1; RegExp.prototype[0] = "spread"; console.log(JSON.stringify([0].concat(/re/, 2)), JSON.stringify([].concat(/x/)));',
  ],
  ['concat of objects', 'console.log(JSON.stringify([1].concat({ length: 1, 0: "a", [Symbol.isConcatSpreadable]: true }, {})));'],
  // Constructions whose arguments make them throw, each in its own statement whose value is unused.
  ...[
    'new RegExp("(")', 'new RegExp("[")', 'new RegExp("a{2,1}")', 'RegExp("(")', 'new RegExp("a", "gg")',
    'new RegExp("a", "uv")', 'new RegExp("\\\\k<n>", "u")', 'new RegExp(new String("("))', 'new RegExp("(" + "")',
    'new ArrayBuffer(-1)', 'new ArrayBuffer("-1")', 'new ArrayBuffer(1e20)', 'new ArrayBuffer(-Infinity)',
    'new DataView(new ArrayBuffer(-1))', 'new DataView(new Set())', 'new Map("ab")', 'new WeakSet("a")',
    'new WeakMap("a")', 'new Set(new Date())', 'new Map(new Set([1]))', 'new Date(1n)', 'new Number(Symbol())',
    'new Date({ valueOf() { throw new RangeError("v"); } })', 'new Error({ toString() { throw new RangeError("s"); } })',
    'new String({ toString() { throw new RangeError("s"); } })', 'new Number({ valueOf() { throw new RangeError("n"); } })',
    'new AggregateError(1)', 'new Symbol()',
  ].map((construction) => [
    `unused ${construction}`,
    `try { ${construction}; console.log("no throw"); } catch (error) { console.log(error.name); }`,
  ]),
  // A `$` at the end of one part and a `{` at the start of the next are text, not a substitution.
  ...[
    '`${e}$` + `{`', '`${e}$` + "{"', '`${e}$` + "{" + e', '`${e}$` + `{${e}}`', '`a$${"{"}${e}`',
    '`a$${""}{b${e}`', '`${e}$${"{"}`', '`a$${1}{${e}$${"{"}`',
    // A `$` after an even run of backslashes is bare, after an odd one escaped.
    '[`${e}\\\\$` + "{", `${e}\\$` + "{", `${e}\\\\\\$` + "{"]',
  ].map((join) => [
    `joined template parts ${join}`,
    `function f(e) { return ${join}; } console.log(f("x"));`,
  ]),
  // `{ __proto__ }` defines an own property named `__proto__`, whatever its value.
  ...['"shadow"', '1', 'null', 'undefined'].map((value) => [
    `shorthand __proto__ of the constant ${value}`,
    `const __proto__ = ${value}; const o = { __proto__ };
     console.log(Object.keys(o), Object.getPrototypeOf(o) === Object.prototype, typeof o.__proto__);
     function f() { let __proto__ = ${value}; return { __proto__, k: 1 }; }
     console.log(Object.keys(f()), Object.getPrototypeOf(f()) === Object.prototype);`,
  ]),
  [
    'shorthand __proto__ of a renamed binding',
    `function f(g) { let __proto__ = g(); g(); return { __proto__ }; }
     const o = f(() => ({ p: 2 }));
     console.log(Object.keys(o), Object.getPrototypeOf(o) === Object.prototype, o.__proto__.p);`,
  ],
  // Reading a `let`, `const` or class binding before its declaration throws, under `void` too.
  ...[
    'void y; let y = 1;', 'void y; const y = 1;', 'void y; class y {}', 'console.log(void y); let y = 1;',
    'let x = void y; let y = 1;', 'const a = void a;', '(function g(a = void b, b) {})();',
    '((a = void b, b = 1) => a)();', '(function g(a = void a) {})();',
    '(function () { void y; let y = 1; return y; })();', 'if (console) void y; let y = 1;',
    'for (let k of [void k]);', 'for (const k in { a: void k });',
  ].map((statements) => [
    `dead-zone read under void: ${statements}`,
    `try { ${statements} console.log("no error"); } catch (e) { console.log(e.constructor.name); }`,
  ]),
  // Converting an array literal converts each element: the conversions that log or throw stay.
  ...[
    'Number([o, 2])', 'isNaN([o, 2])', 'isNaN([0, Symbol()])', 'isFinite([o, 2])', 'Math.abs([o, 2])',
    'Math.max(1, [o, 2])', 'String.fromCharCode([o, 2])', '"abc".slice([o, 2])', '"abc".charAt([2, o])',
    '"abc".charCodeAt([o, 2])', 'Number([[o], 2])', 'Number([o, , 2])',
  ].map((call) => [
    `known call over an array literal: ${call}`,
    `var o = { toString() { console.log("ts"); return "1"; } };
     try { console.log(${call}); } catch (e) { console.log(e.constructor.name); }`,
  ]),
];

for (const [name, source] of scripts) {
  test(`behaves the same after minify: ${name}`, () => {
    assert.strictEqual(harness.compareScript(source), null);
  });
}

// A module's export names are compared along with what it prints (module runs need vm modules,
// which Node gives only behind a flag: a child process runs them).
const modules = [
  ['object and array patterns', 'export const { d } = { d: 5 }; export let [g] = [1]; console.log(d, g);'],
  ['nested patterns with defaults and rests', 'export var { h: { i = 2 }, ...j } = { h: {} }, [k, [l] = [3], ...m] = [4]; console.log(i, j, k, l, m);'],
  ['a pattern next to an identifier', 'export let a = 1, { b, c: [e] } = { b: 2, c: [3] }; const f = () => a + b + e; console.log(f());'],
];

test('modules that export through patterns keep their export names under mangle.toplevel', () => {
  const program = `
    const harness = require(${JSON.stringify(path.join(__dirname, 'harness.js'))});
    (async () => {
      const out = [];
      for (const [name, source] of ${JSON.stringify(modules)}) {
        const code = harness.minifyOrThrow('input.mjs', source, { mangle: { toplevel: true } });
        const before = await harness.runModule(source);
        const after = await harness.runModule(code);
        out.push([name, Object.keys(before.globals), harness.difference(before, after), code]);
      }
      process.stdout.write(JSON.stringify(out));
    })();`;
  const results = JSON.parse(
    execFileSync(process.execPath, ['--experimental-vm-modules', '--no-warnings', '-e', program], {
      env: { ...process.env, VELK_MODULE: process.env.VELK_MODULE || harness.root },
      encoding: 'utf8',
    }),
  );
  for (const [name, exported, diff, code] of results) {
    // The runs did export something: a module that failed to load would agree with nothing.
    assert.ok(exported.length >= 2, `${name}: exports ${exported}`);
    assert.strictEqual(diff, null, `${name}\n--- minified code\n${code}`);
  }
});
