'use strict';
// TypeScript and TSX printed back by `minify` are accepted by TypeScript's own parser: the lib
// declaration files of the `typescript` package and the hand-written fixtures, minified or not.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const ts = require('typescript');

const root = path.join(__dirname, '..', '..');
// VELK_MODULE points the tests at another build of the module (e.g. build/asan/velk.node).
const velk = require(process.env.VELK_MODULE || root);
const { minify } = velk;

function scriptKindOf(fileName) {
  return fileName.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
}

function checkAccepted(file) {
  const fileName = path.basename(file);
  const source = fs.readFileSync(file, 'utf8');
  for (const removeWhitespace of [true, false]) {
    const result = minify(fileName, source, {
      compress: false, mangle: false, codegen: { removeWhitespace },
    });
    assert.deepStrictEqual(result.errors, [], fileName);
    const printed = ts.createSourceFile(fileName, result.code, ts.ScriptTarget.Latest, false,
      scriptKindOf(fileName));
    const messages = printed.parseDiagnostics.map((d) =>
      `${ts.flattenDiagnosticMessageText(d.messageText, '\n')} at ` +
      JSON.stringify(result.code.slice(Math.max(0, d.start - 40), d.start + 40)));
    assert.deepStrictEqual(messages, [], `${fileName} (removeWhitespace: ${removeWhitespace})`);
  }
}

const lib = path.join(root, 'node_modules', 'typescript', 'lib');
const fixtures = path.join(root, 'tests', 'codegen', 'fixtures');

test('the typescript lib declaration files print back as valid TypeScript', () => {
  const files = fs.readdirSync(lib).filter((name) => name.endsWith('.d.ts'));
  assert.ok(files.length > 0);
  for (const name of files) checkAccepted(path.join(lib, name));
});

test('the TypeScript and TSX fixtures print back as valid TypeScript', () => {
  const files = fs.readdirSync(fixtures).filter((name) => /\.tsx?$/.test(name));
  assert.ok(files.length > 0);
  for (const name of files) checkAccepted(path.join(fixtures, name));
});
