'use strict';
// Code frames of calls with many errors, or with errors on very long lines: every error gets its
// frame, and the frames stay small.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');
// VELK_MODULE points the tests at another build of the module (e.g. build/asan/velk.node).
const { minify } = require(process.env.VELK_MODULE || root);

const NONE = { compress: false, mangle: false };

test('a hundred thousand errors each get a frame of their own line', () => {
  const { errors } = minify('many.js', 'const a;\n'.repeat(1e5), NONE);
  assert.strictEqual(errors.length, 1e5);
  let total = 0;
  for (let i = 0; i < errors.length; i++) {
    const frame = errors[i].codeframe;
    if (!frame.includes(`,-[many.js:${i + 1}:7]\n`)) assert.fail(`frame ${i}: ${frame}`);
    total += frame.length;
  }
  assert.ok(total < errors.length * 300, `${total} bytes of frames`);
});

test('errors on one long line get frames of a few columns around their labels', () => {
  // A minified file is one line: a megabyte string, then ten thousand errors.
  const source = 'x="' + 'a'.repeat(1e6) + '";' + 'const a;'.repeat(1e4);
  const { errors } = minify('bundle.js', source, NONE);
  assert.strictEqual(errors.length, 1e4);
  let total = 0;
  for (const error of errors) total += error.codeframe.length;
  assert.ok(total < errors.length * 1024, `${total} bytes of frames`);
  const last = errors[errors.length - 1];
  assert.strictEqual(last.labels[0].start, source.length - 2);
  assert.strictEqual(
    last.codeframe,
    '\n  x Missing initializer in const declaration\n' +
      `   ,-[bundle.js:1:${source.length - 1}]\n` +
      ` 1 | ...a;${'const a;'.repeat(8)}\n` +
      `   : ${' '.repeat(67)}^\n` +
      '   `----\n' +
      '  help: Add an initializer (e.g. ` = undefined`) here\n',
  );
});

test('labels far apart get a frame each, of the lines around them', () => {
  // The duplicates are reported against the last export, hundreds of lines below some of them.
  const { errors } = minify('far.mjs', 'let a;\n' + 'export {a};\n'.repeat(1000), {});
  const lineOf = (label) => 2 + Math.floor((label.start - 7) / 12);
  const error = errors.find((e) => lineOf(e.labels[1]) - lineOf(e.labels[0]) === 200);
  assert.ok(error, JSON.stringify(errors.slice(0, 3)));
  const frame = error.codeframe;
  const lines = frame.split('\n');
  assert.strictEqual(frame.split(',-[').length, 3, frame);
  assert.ok(lines.length < 20, frame);
  for (const line of error.labels.map(lineOf).flatMap((l) => [l - 1, l, l + 1]).filter((l) => l <= 1001)) {
    assert.ok(lines.some((l) => new RegExp(`^ +${line} \\| export \\{a\\};$`).test(l)),
      `line ${line} missing from\n${frame}`);
  }
});

test('three thousand duplicated exports get frames of a few lines each', () => {
  const { errors } = minify('exports.mjs', 'let a;\n' + 'export {a};\n'.repeat(3000), {});
  assert.strictEqual(errors.length, 2999);
  let total = 0;
  for (const error of errors) total += error.codeframe.length;
  assert.ok(total < errors.length * 1024, `${total} bytes of frames`);
});

test('thirty thousand duplicated exports: every error is whole, its frame draws both labels', () => {
  // The errors are built while the collector runs many times over: each must keep its fields.
  const { errors } = minify('exports.mjs', 'let a;\n' + 'export {a};\n'.repeat(30000), {});
  assert.strictEqual(errors.length, 29999);
  const lineOf = (offset) => 2 + Math.floor((offset - 7) / 12);
  for (let i = 0; i < errors.length; i++) {
    const { severity, message, labels, helpMessage, codeframe } = errors[i];
    if (severity !== 'Error' || message !== "Duplicated export 'a'" || helpMessage !== null ||
        labels.length !== 2 || labels.some((l) => l.end !== l.start + 1)) {
      assert.fail(`error ${i}: ${JSON.stringify(errors[i])}`);
    }
    for (const label of labels) {
      const line = lineOf(label.start);
      if (!codeframe.includes(` ${line} | export {a};\n`) || !codeframe.includes(label.message)) {
        assert.fail(`error ${i}: line ${line} missing from\n${codeframe}`);
      }
    }
  }
});
