'use strict';
// Folds that put one expression inside another, repeated on their own result, must not turn a long
// flat list of statements into one deeply nested expression: a ladder of `if (a === i) return i;`
// (the trailing-jump folds build `?:`) and chains of single-use declarations (`let v1 = !v0;
// let v2 = !v1; ...`, `let v1 = [v0]; ...`). At 100,000 statements they minify in the main thread
// and in a Worker; at 3,000 the minified program still runs in Node, gives the original's result
// and minifies again.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const vm = require('node:vm');
const { Worker } = require('node:worker_threads');

const root = path.join(__dirname, '..', '..');
const modulePath = process.env.VELK_MODULE || root;
const { minify } = require(modulePath);

// [name, program of n statements whose completion value is its result]
const shapes = [
  ['if/return ladder', (n) => {
    let text = 'function f(a){';
    for (let i = 0; i < n; i++) text += `if(a===${i})return ${i};`;
    return `${text}return -1}[f(${n - 1}),f(${n >> 1}),f(${n})].join()`;
  }],
  ['single-use `!` chain', (n) => {
    let text = 'function f(v0){';
    for (let i = 1; i <= n; i++) text += `let v${i}=!v${i - 1};`;
    return `${text}return v${n}}[f(0),f(1)].join()`;
  }],
  ['single-use array chain', (n) => {
    let text = 'function f(v0){';
    for (let i = 1; i <= n; i++) text += `let v${i}=[v${i - 1}];`;
    return `${text}let d=0,x=v${n};while(Array.isArray(x)){x=x[0];d++}return d+":"+x}f(7)`;
  }],
];

function run(code) {
  try {
    return String(vm.runInNewContext(code));
  } catch (error) {
    return `${error.name}: ${error.message}`;
  }
}

// Runs in the main thread and, as its source text, in a Worker.
function minifyEach(minify, texts) {
  return texts.map((text) => {
    const result = minify('a.js', text, {});
    return { errors: result.errors.map((e) => e.message), empty: result.code.length === 0 };
  });
}

function minifyInWorker(texts) {
  const worker = new Worker(
    `const { parentPort, workerData } = require('node:worker_threads');
     const { minify } = require(workerData.modulePath);
     parentPort.postMessage((${minifyEach})(minify, workerData.texts));`,
    { eval: true, workerData: { modulePath, texts } },
  );
  return new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
    worker.once('exit', (code) => reject(new Error(`the worker exited with ${code}`)));
  }).finally(() => worker.terminate());
}

const large = shapes.map(([, make]) => make(100000));
const clean = { errors: [], empty: false };

test('100,000 statements of each shape minify in the main thread', () => {
  const results = minifyEach(minify, large);
  shapes.forEach(([name], i) => assert.deepStrictEqual(results[i], clean, name));
});

test('100,000 statements of each shape minify in a Worker', async () => {
  const results = await minifyInWorker(large);
  shapes.forEach(([name], i) => assert.deepStrictEqual(results[i], clean, name));
});

test('at 3,000 statements the minified program runs, gives the same result and minifies again', () => {
  for (const [name, make] of shapes) {
    const text = make(3000);
    const expected = run(text);
    assert.doesNotMatch(expected, /Error/, name);
    const result = minify('a.js', text, {});
    assert.deepStrictEqual(result.errors, [], name);
    assert.strictEqual(run(result.code), expected, name);
    const again = minify('a.js', result.code, {});
    assert.deepStrictEqual(again.errors.map((e) => e.message), [], name);
    assert.strictEqual(run(again.code), expected, name);
  }
});
