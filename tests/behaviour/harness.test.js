'use strict';
// The side-by-side runner itself: pairs of programs that must be told apart, and pairs that differ
// only in what minifying may change.
const test = require('node:test');
const assert = require('node:assert');
const { runScript, difference } = require('./harness');

const mustDiffer = [
  ['printed output', 'console.log(1)', 'console.log(2)'],
  ['a printed object', 'console.log({ a: 1 })', 'console.log({ a: 1, b: 2 })'],
  ['the error kind', 'null.x', 'throw new RangeError("x")'],
  ['the error message', 'throw new TypeError("a")', 'throw new TypeError("b")'],
  ['an error against none', 'undefined.x', 'void 0'],
  ['the order of calls', 'probe("a"), probe("b")', 'probe("b"), probe("a")'],
  ['a getter read twice against once', 'var o = getters("o", { x: 1 }); o.x; o.x;', 'var o = getters("o", { x: 1 }); o.x;'],
  ['a setter', 'var o = getters("o", { x: 1 }); o.x = 2;', 'var o = getters("o", { x: 1 });'],
  ['a proxy trap', 'var p = traced("p"); "k" in p;', 'var p = traced("p"); p.k;'],
  ['a proxied call', 'var f = traced("f", function () {}); f();', 'var f = traced("f", function () {}); new f();'],
  ['a global value', 'var a = 1;', 'var a = 2;'],
  ['a missing global', 'var a = 1;', ''],
  ['a global object', 'var a = { b: [1, 2] };', 'var a = { b: [1, 3] };'],
  ['printing before a throw', 'console.log("x"); throw 1;', 'throw 1;'],
];

const mustAgree = [
  ['a folded constant', 'var a = 1 + 2; console.log(a);', 'var a=3;console.log(a)'],
  ['a function printed with its source changed', 'console.log(function f() { return 1 + 1; });', 'console.log(function f(){return 2})'],
  ['a global function with its body changed', 'function g(x) { return x * 2; }', 'function g(n){return n*2}'],
  ['the same error from shorter code', 'throw new TypeError("t");', 'throw new TypeError("t")'],
];

test('the runner tells apart programs that behave differently', () => {
  for (const [what, a, b] of mustDiffer) {
    assert.notStrictEqual(difference(runScript(a), runScript(b)), null, what);
  }
});

test('the runner does not tell apart programs that behave the same', () => {
  for (const [what, a, b] of mustAgree) {
    assert.strictEqual(difference(runScript(a), runScript(b)), null, what);
  }
});

test('each run has a fresh context', () => {
  runScript('globalThis.leaked = 1; Array.prototype.extra = 1;');
  const run = runScript('console.log(typeof leaked, [].extra);');
  assert.strictEqual(run.output, 'undefined undefined\n');
});
