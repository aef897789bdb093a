'use strict';

// The deepest trees the parser accepts go through the whole pipeline with compression on (the
// semantic walk, the pass walkers, the reference collector, the printer) without exhausting the
// native stack, in the main thread and in a Worker, whose stack is smaller.

const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { Worker } = require('node:worker_threads');

const root = path.join(__dirname, '..', '..');
const velk = require(process.env.VELK_MODULE || root);
const { minify } = velk;
const skip = typeof minify === 'function' ? false : 'minify is not exported by this build yet';

// [file name, text at nesting depth n]
const shapes = {
  functions: ['a.js', (n) => 'function f(){'.repeat(n) + '}'.repeat(n)],
  arrows: ['a.js', (n) => 'x=' + '()=>('.repeat(n) + 'a' + ')'.repeat(n)],
  arrays: ['a.js', (n) => 'x=' + '['.repeat(n) + ']'.repeat(n)],
  objects: ['a.js', (n) => 'x=' + '{a:'.repeat(n) + '1' + '}'.repeat(n)],
  blocks: ['a.js', (n) => '{'.repeat(n) + 'x;' + '}'.repeat(n)],
  ifs: ['a.js', (n) => 'if(a){'.repeat(n) + '}'.repeat(n)],
  calls: ['a.js', (n) => 'f('.repeat(n) + ')'.repeat(n)],
  unary: ['a.js', (n) => '!'.repeat(n) + 'a'],
  assignments: ['a.js', (n) => 'a='.repeat(n) + 'b'],
  conditionals: ['a.js', (n) => 'a?b:'.repeat(n) + 'c'],
  patterns: ['a.js', (n) => 'let ' + '['.repeat(n) + 'a' + ']'.repeat(n) + '=x'],
  targets: ['a.js', (n) => '['.repeat(n) + 'a' + ']'.repeat(n) + '=x'],
  templates: ['a.js', (n) => '`${'.repeat(n) + 'a' + '}`'.repeat(n)],
  classes: ['a.js', (n) => 'class A{m(){'.repeat(n) + '}}'.repeat(n)],
  labels: ['a.js', (n) => Array.from({ length: n }, (_, i) => `l${i}:`).join('') + 'x;'],
  elseIfs: ['a.js', (n) => 'if(a)b;' + 'else if(a)b;'.repeat(n)],
  jsx: ['a.jsx', (n) => 'x=' + '<a>'.repeat(n) + '</a>'.repeat(n)],
  types: ['a.ts', (n) => 'let x:' + 'A<'.repeat(n) + 'B' + '>'.repeat(n) + ';f(x)'],
  typeLiterals: ['a.ts', (n) => 'let x:' + '{a:'.repeat(n) + 'B' + '}'.repeat(n) + ';f(x)'],
  namespaces: ['a.ts', (n) => 'namespace A{'.repeat(n) + '}'.repeat(n)],
  conditionalTypes: ['a.ts', (n) => 'type T=' + 'A extends B?'.repeat(n) + 'C' + ':D'.repeat(n)],
};

const accepted = (file, text) => minify(file, text, { compress: false, mangle: false }).errors.length === 0;

// The largest depth up to 4000 at which the parser accepts the shape.
function deepestAccepted(file, make) {
  let low = 1;
  let high = 4000;
  if (!accepted(file, make(low))) return 0;
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    if (accepted(file, make(mid))) low = mid;
    else high = mid - 1;
  }
  return low;
}

function deepestSources() {
  const sources = {};
  for (const [name, [file, make]] of Object.entries(shapes)) {
    const depth = deepestAccepted(file, make);
    sources[name] = { file, text: make(depth), depth };
  }
  return sources;
}

function minifyAll(sources) {
  const results = {};
  for (const [name, { file, text }] of Object.entries(sources)) {
    const result = minify(file, text, {});
    results[name] = { errors: result.errors.map((e) => e.message), empty: result.code.length === 0 };
  }
  return results;
}

test('the deepest accepted trees minify in the main thread and in a Worker', { skip }, async () => {
  const sources = deepestSources();
  for (const [name, { depth }] of Object.entries(sources)) assert.ok(depth >= 300, `${name} at ${depth}`);
  const main = minifyAll(sources);
  for (const [name, result] of Object.entries(main)) {
    assert.deepStrictEqual(result, { errors: [], empty: false }, name);
  }
  const worker = new Worker(
    `const { parentPort, workerData } = require('node:worker_threads');
     const { minify } = require(workerData.module);
     const results = {};
     for (const [name, { file, text }] of Object.entries(workerData.sources)) {
       const result = minify(file, text, {});
       results[name] = { errors: result.errors.map((e) => e.message), empty: result.code.length === 0 };
     }
     parentPort.postMessage(results);`,
    { eval: true, workerData: { module: process.env.VELK_MODULE || root, sources } },
  );
  const fromWorker = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  assert.deepStrictEqual(fromWorker, main);
  await worker.terminate();
});

test('million-operand chains minify with compression on', { skip }, () => {
  const n = 300000;
  for (const text of ['a' + '+a'.repeat(n), 'a' + '.b'.repeat(n), 'a' + '()'.repeat(n), 'a' + '?.b'.repeat(n)]) {
    const result = minify('a.js', text, {});
    assert.deepStrictEqual(result.errors, []);
    assert.ok(result.code.length >= text.length - 2);
  }
});
