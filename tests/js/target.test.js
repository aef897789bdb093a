'use strict';
// The compress option `target` through `minify`: which texts and lists are accepted, the error
// each wrong one gives, and first use of the engine tables from many Workers at once.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const root = path.join(__dirname, '..', '..');
// VELK_MODULE points the tests at another build of the module (e.g. build/asan/velk.node).
const modulePath = process.env.VELK_MODULE || root;
const { minify } = require(modulePath);

const SOURCE = 'let a = 1;\nexport const b = a ** 2;';
const VERSION_FORMAT =
  'All version numbers must be in the format "X", "X.Y", or "X.Y.Z" where X, Y, and Z are non-negative integers.';

const withTarget = (target, extra = {}) => ({ compress: { target, ...extra }, mangle: false });

test('targets that are accepted leave the call as it was', () => {
  const expected = minify('x.js', SOURCE, { mangle: false });
  assert.deepStrictEqual(expected.errors, []);
  const accepted = [
    'chrome80', 'Chrome80.1', 'node14.17.0.5', 'safari15-beta', 'firefox+90', 'es2020', 'ES6',
    'esnext,node18', 'es2020,chrome80', 'opera_mobile64,opera80', 'ie11,hermes0.12,android4.4',
    ['es2020', 'chrome80'], ['ES2020', 'Chrome80'], [], ['esnext'],
  ];
  for (const target of accepted) {
    assert.deepStrictEqual(minify('x.js', SOURCE, withTarget(target)), expected, JSON.stringify(target));
  }
});

const rejected = [
  ['es2020,es2021', "'es2020' is already specified."],
  ['es6,es2017', "'es2015' is already specified."],
  [['es2020', 'es2017'], "'es2020' is already specified."],
  ['chrome80,Chrome90', "'Chrome90' is already specified."],
  [['chrome80', 'chrome90'], "'chrome90' is already specified."],
  ['es5', "Invalid target 'es5'."],
  ['Netscape4', "Invalid target 'netscape4'."],
  ['chrome80, firefox90', "Invalid target ' firefox90'."],
  ['chrome80,', "Invalid target ''."],
  ['', "Invalid target ''."],
  [[''], "Invalid target ''."],
  // List entries are never split at commas.
  [['es2020,chrome80'], "Invalid target 'es2020,chrome80'."],
  [['es2020', 'chrome80,node14'], VERSION_FORMAT],
  ['IE', VERSION_FORMAT],
  ['chrome', VERSION_FORMAT],
  ['chrome65536', VERSION_FORMAT],
  ['chrome1.x', VERSION_FORMAT],
];

test('a wrong target ends the call with its one error and empty code', () => {
  for (const [target, message] of rejected) {
    for (const sourcemap of [false, true]) {
      const result = minify('x.js', SOURCE, { ...withTarget(target), sourcemap });
      const label = JSON.stringify(target);
      assert.deepStrictEqual(Object.keys(result), ['code', 'errors'], label);
      assert.strictEqual(result.code, '', label);
      assert.strictEqual(result.errors.length, 1, label);
      const [error] = result.errors;
      assert.strictEqual(error.severity, 'Error', label);
      assert.strictEqual(error.message, message, label);
      assert.deepStrictEqual(error.labels, [], label);
      assert.strictEqual(error.helpMessage, null, label);
    }
  }
});

test('the target is judged before the other compress values, and not at all without compression', () => {
  const both = minify('x.js', SOURCE, withTarget('es5', { unused: 'nope' }));
  assert.deepStrictEqual(both.errors.map((e) => e.message), ["Invalid target 'es5'."]);
  const valid = minify('x.js', SOURCE, withTarget('es2020', { unused: 'nope' }));
  assert.deepStrictEqual(valid.errors.map((e) => e.message), ['Invalid unused option: `nope`.']);
  const off = minify('x.js', SOURCE, { compress: false, mangle: false });
  assert.deepStrictEqual(off.errors, []);
  assert.notStrictEqual(off.code, '');
});

// The module must not be loaded in the process before the Workers start, so that the first use
// of its tables really happens in eight threads at once: a child process runs the Workers.
test('strings print without backticks for engines that lack template literals', () => {
  // Each string would print in backticks with its fewest escapes, and `.concat` of literals folds
  // to a string; the output must still run where template literals are a syntax error.
  const source = 'console.log("it\'s \\"x\\"", "a\\nb", "".concat(1, "\\n"), `t`);';
  const modern = minify('x.js', source, withTarget('chrome80')).code;
  assert.match(modern, /`/);
  for (const target of ['chrome40', 'chrome61,firefox90', ['es2020', 'safari12']]) {
    const { code, errors } = minify('x.js', source, withTarget(target));
    assert.deepStrictEqual(errors, []);
    assert.doesNotMatch(code, /`/, `${JSON.stringify(target)}: ${code}`);
    const printed = [];
    new Function('console', code)({ log: (...args) => printed.push(...args) });
    assert.deepStrictEqual(printed, ['it\'s "x"', 'a\nb', '1\n', 't'], JSON.stringify(target));
  }
});

test('eight Workers parse targets at the same moment on first use', () => {
  const child = `
    const { Worker } = require('node:worker_threads');
    const workerSource = \`
      const { parentPort, workerData } = require('node:worker_threads');
      const gate = new Int32Array(workerData.gate);
      Atomics.add(gate, 0, 1);
      Atomics.notify(gate, 0);
      while (Atomics.load(gate, 1) === 0) Atomics.wait(gate, 1, 0);
      const { minify } = require(workerData.module);
      const results = workerData.targets.map((target) =>
        minify('x.js', workerData.source, { compress: { target }, mangle: false }));
      parentPort.postMessage(results);\`;
    const count = 8;
    const gate = new SharedArrayBuffer(8);
    const view = new Int32Array(gate);
    const workerData = { gate, module: process.argv[1], source: process.argv[2],
                         targets: JSON.parse(process.argv[3]) };
    const workers = Array.from({ length: count }, () =>
      new Worker(workerSource, { eval: true, workerData }));
    const done = workers.map((worker) => new Promise((resolve, reject) => {
      worker.once('message', resolve);
      worker.once('error', reject);
    }));
    (async () => {
      while (Atomics.load(view, 0) < count) await new Promise((r) => setTimeout(r, 1));
      Atomics.store(view, 1, 1);
      Atomics.notify(view, 1);
      const results = await Promise.all(done);
      process.stdout.write(JSON.stringify(results));
    })().catch((error) => { console.error(error); process.exit(1); });`;
  const targets = ['opera_mobile64,es2020', ['Safari15-beta', 'node14'], 'chrome80,chrome90', 'es5'];
  const out = execFileSync(process.execPath, ['-e', child, modulePath, SOURCE, JSON.stringify(targets)],
    { encoding: 'utf8' });
  const results = JSON.parse(out);
  const expected = targets.map((target) => minify('x.js', SOURCE, { compress: { target }, mangle: false }));
  assert.strictEqual(results.length, 8);
  for (const result of results) assert.deepStrictEqual(result, expected);
  assert.deepStrictEqual(expected.map((r) => r.errors.map((e) => e.message)),
    [[], [], ["'chrome90' is already specified."], ["Invalid target 'es5'."]]);
});
