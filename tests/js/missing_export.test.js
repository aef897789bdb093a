'use strict';
// A build whose module lost its `minify` export must turn the suite red: every test file that
// drives `minify` fails against such a module instead of skipping its tests.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const files = ['minify.test.js', 'sourcemap_consumer.test.js', 'typescript_output.test.js'];

test('the test files fail against a module that exports no minify', (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velk-no-minify-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const stub = path.join(dir, 'velk.js');
  fs.writeFileSync(stub, "module.exports = { Severity: { Error: 'Error', Warning: 'Warning', Advice: 'Advice' } };\n");
  // Without NODE_TEST_CONTEXT the child is a runner of its own and reports in plain TAP.
  const { NODE_TEST_CONTEXT, ...env } = process.env;
  for (const file of files) {
    const child = spawnSync(process.execPath, ['--test', path.join(__dirname, file)], {
      env: { ...env, VELK_MODULE: stub },
      encoding: 'utf8',
    });
    assert.strictEqual(child.status, 1, `${file} exited ${child.status}:\n${child.stdout}`);
    assert.doesNotMatch(child.stdout, /^# fail 0$/m, file);
  }
});
