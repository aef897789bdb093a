'use strict';
// Assignment chains (`a = b = ... = z`), `**` chains and `?:` chains nest to the right and are
// read, analysed, compressed, mangled and printed link by link: 100,000 links minify in the main
// thread and in a Worker, whose native stack is smaller, and the result minifies again. Shorter
// chains, which Node itself can still parse, give the original's result when run.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const vm = require('node:vm');
const { Worker } = require('node:worker_threads');

const root = path.join(__dirname, '..', '..');
const modulePath = process.env.VELK_MODULE || root;
const { minify } = require(modulePath);

// [name, program of n links whose completion value is its result]
const chains = [
  ['=', (n) => {
    let text = 'var ';
    for (let i = 0; i < n; i++) text += `a${i}, `;
    text += 'z; ';
    for (let i = 0; i < n; i++) text += `a${i} = `;
    return `${text}7; a0 + a${n - 1}`;
  }],
  ['compound assignments', (n) => `var a = 1; ${'a += '.repeat(n)}2; a`],
  ['destructuring', (n) => `var a, b = [5]; ${'[a] = '.repeat(n)}b; a`],
  // `2 ** 1 ** ... ** 3` is 2 grouped to the right and 8 grouped to the left.
  ['** of constants', (n) => `this.r = 2 ** ${'1 ** '.repeat(n - 2)}3`],
  ['** of names', (n) => `var a = 1, b = 3; 2 ** ${'a ** '.repeat(n - 2)}b`],
  ['** of unary bases, negated', (n) => `var a = -1; -(2 ** ${'(-a) ** '.repeat(n - 2)}-a)`],
  ['** in a function', (n) => `function f(x, y) { return y ** ${'x ** '.repeat(n - 2)}y } f(1, 2)`],
  // `?:` chains: every link is read before the answer, so the result depends on all of them.
  ['?: in an if test, constant arms alternating', (n) =>
    `var a = 0, b = 1, b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, r = "no";
     if (${links(n, (i) => (i % 2 ? `b${i % 7} ? 1 : ` : 'a ? 0 : '))}b) r = "yes"; r`],
  ['?: in a while test and under !', (n) => {
    const chain = `${links(n, (i) => (i % 3 ? `b${i % 5} ? 1 : ` : `a${i % 4} ? 0 : `))}c`;
    return `var a0 = 0, a1 = 0, a2 = 0, a3 = 0, b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, c = 1;
     var r = !(${chain}); while (${chain}) { r = [r]; break; } r`;
  }],
  ['?: returned, negated tests moving the rest', (n) =>
    `function f(a, b) { return a ? b : ${links(n, (i) => (i % 2 ? '!a ? a : ' : 'b ? c : '))}d }
     var c = 2, d = 3; [f(0, 0), f(1, 0), f(1, 1)].join()`],
  ['?: of null checks and self tests', (n) =>
    `function f(a, b, c) { return ${links(n, (i) => `${'abc'[i % 3]} != null ? ${'abc'[i % 3]} : `)}9 }
     function g(a, b, c) { return ${links(n, (i) => `${'abc'[i % 3]} ? ${'abc'[i % 3]} : `)}9 }
     [f(null, undefined, 0), f(), g(0, "", 7), g()].join()`],
  ['?: with one arm shared and negated tests', (n) =>
    `var x = 4, y, c = 1, a0 = 1, a1 = 1, a2 = 1, b0 = 0, b1 = 0, b2 = 0;
     y = ${links(n, (i) => `b${i % 3} ? x : `)}c && x;
     [y, ${links(n, (i) => `!a${i % 3} ? x : `)}c, ${links(n, (i) => `a${i % 3} != 1 ? x : `)}c].join()`],
];

function links(n, link) {
  let text = '';
  for (let i = 0; i < n; i++) text += link(i);
  return text;
}

// Runs in the main thread and, as its source text, in a Worker.
function minifyEach(minify, texts) {
  return texts.map((text) => {
    const result = minify('a.js', text, {});
    const again = minify('a.js', result.code, {});
    return {
      errors: result.errors.concat(again.errors).map((e) => e.message),
      empty: result.code.length === 0,
    };
  });
}

const long = chains.map(([, make]) => make(100000));
const clean = { errors: [], empty: false };

test('100,000-link assignment and ?: chains minify in the main thread', () => {
  const results = minifyEach(minify, long);
  chains.forEach(([name], i) => assert.deepStrictEqual(results[i], clean, name));
});

test('100,000-link assignment and ?: chains minify in a Worker', async () => {
  const worker = new Worker(
    `const { parentPort, workerData } = require('node:worker_threads');
     const { minify } = require(workerData.modulePath);
     parentPort.postMessage((${minifyEach})(minify, workerData.texts));`,
    { eval: true, workerData: { modulePath, texts: long } },
  );
  const results = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
    worker.once('exit', (code) => reject(new Error(`the worker exited with ${code}`)));
  }).finally(() => worker.terminate());
  chains.forEach(([name], i) => assert.deepStrictEqual(results[i], clean, name));
});

test('chains past the old nesting limit that Node still parses keep their result', () => {
  for (const [name, make] of chains) {
    const text = make(1500);
    const expected = String(vm.runInNewContext(text));
    for (const options of [{}, { compress: false, mangle: false }]) {
      const result = minify('a.js', text, options);
      assert.deepStrictEqual(result.errors, [], name);
      assert.strictEqual(String(vm.runInNewContext(result.code)), expected, name);
    }
  }
});

// `else if` chains nest to the right too: the parser reads them in one level, and the compressor
// meets them as `if` statements, as `?:` chains and as `||` joins. Each program's completion value
// is its result.
const elseIfLinks = (n, make) => Array.from({ length: n }, (_, i) => (i ? 'else ' : '') + make(i)).join('');
const elseIfChains = [
  ['calls', (n) =>
    `var out = []; function g(v) { out.push(v); }
     function f(a) { ${elseIfLinks(n, (i) => `if (a === ${i}) g(${i});`)} }
     f(3); f(${n - 1}); f(-1); out.join()`],
  ['calls at the top level', (n) =>
    `var out = [], a = 4; function g(v) { out.push(v); }
     ${elseIfLinks(n, (i) => `if (a === ${i}) g(${i});`)} out.join()`],
  ['assignments', (n) =>
    `function f(a) { var r = -1; ${elseIfLinks(n, (i) => `if (a === ${i}) r = ${2 * i};`)} return r; }
     [f(3), f(${n - 1}), f(-1)].join()`],
  ['returns and a final else', (n) =>
    `function f(a) { ${elseIfLinks(n, (i) => `if (a === ${i}) return ${i};`)} else return -1; }
     [f(3), f(${n - 1}), f(-5)].join()`],
  ['throws', (n) =>
    `function f(a) { ${elseIfLinks(n, (i) => `if (a === ${i}) throw ${i};`)} return -1; }
     var r; try { f(4); } catch (e) { r = e; } [r, f(-1)].join()`],
  ['break and continue in a loop', (n) =>
    `var out = [];
     for (var j = 0; j < 5; j++) {
       ${elseIfLinks(n, (i) => `if (j === ${i + 1}) ${i % 2 ? 'break' : 'continue'};`)} out.push(j);
     }
     out.join()`],
  ['blocks that declare with let', (n) =>
    `var out = [];
     function f(a) { ${elseIfLinks(n, (i) => `if (a === ${i}) { let x = ${i} * 2; out.push(x); }`)} }
     f(5); f(0); out.join()`],
  ['empty branches', (n) =>
    `var out = []; function g(v) { out.push(v); return v === 4; }
     ${elseIfLinks(n, (i) => `if (g(${i})) {}`)} out.join()`],
  ['empty branches before a final block', (n) =>
    `var out = [];
     function f(a) { ${elseIfLinks(n, (i) => `if (a === ${i}) {}`)} else { out.push(a); out.push(-a); } }
     f(2); f(7 + ${n}); out.join()`],
  ['equal branches', (n) =>
    `var count = 0; function x() { count++; }
     function f(a) { ${elseIfLinks(n, (i) => `if (a === ${i}) x();`)} }
     f(3); f(${n - 1}); f(-1); String(count)`],
  ['negated tests', (n) =>
    `var out = [];
     function f(b) { ${elseIfLinks(n, (i) => `if (!b[${i % 7}]) out.push(${i});`)} }
     f([1, 1, 1, 0, 1, 1, 1]); f([1, 1, 1, 1, 1, 1, 1]); out.join()`],
  ['negated tests before blocks', (n) =>
    `var out = [];
     function f(b) { ${elseIfLinks(n, (i) => `if (!b[${i % 7}]) { out.push(${i}); out.push(0); }`)} }
     f([1, 1, 0, 1, 1, 1, 1]); out.join()`],
  ['inequalities', (n) =>
    `var out = [];
     function f(a) { ${elseIfLinks(n, (i) => `if (a !== ${i}) out.push(${i});`)} }
     f(0); f(1); out.join()`],
  ['a constant read in every test', (n) =>
    `const K = 1; var out = [];
     function f(a) { ${elseIfLinks(n, (i) => `if (a === K + ${i}) out.push(K + ${i});`)} }
     f(4); f(1); out.join()`],
  ['constant tests', (n) =>
    `var out = [];
     function f(a) {
       ${elseIfLinks(n, (i) => (i % 3 === 1 ? `if (0) out.push(-${i});` : `if (a === ${i}) out.push(${i});`))}
     }
     f(3); f(0); f(1); out.join()`],
];

const longElseIf = elseIfChains.map(([, make]) => make(100000));

test('100,000-link else-if chains minify in the main thread', () => {
  const results = minifyEach(minify, longElseIf);
  elseIfChains.forEach(([name], i) => assert.deepStrictEqual(results[i], clean, name));
});

test('100,000-link else-if chains minify in a Worker', async () => {
  const worker = new Worker(
    `const { parentPort, workerData } = require('node:worker_threads');
     const { minify } = require(workerData.modulePath);
     parentPort.postMessage((${minifyEach})(minify, workerData.texts));`,
    { eval: true, workerData: { modulePath, texts: longElseIf } },
  );
  const results = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
    worker.once('exit', (code) => reject(new Error(`the worker exited with ${code}`)));
  }).finally(() => worker.terminate());
  elseIfChains.forEach(([name], i) => assert.deepStrictEqual(results[i], clean, name));
});

test('else-if chains that Node runs keep their result', () => {
  for (const [name, make] of elseIfChains) {
    for (const n of [3, 70, 500]) {
      const text = make(n);
      const expected = String(vm.runInNewContext(text));
      const result = minify('a.js', text, {});
      assert.deepStrictEqual(result.errors, [], `${name} at ${n}`);
      assert.strictEqual(String(vm.runInNewContext(result.code)), expected, `${name} at ${n}`);
      const again = minify('a.js', result.code, {});
      assert.strictEqual(String(vm.runInNewContext(again.code)), expected, `${name} at ${n} again`);
    }
  }
});
