'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { Worker } = require('node:worker_threads');

const root = path.join(__dirname, '..', '..');
const modulePath = path.join(root, 'build', 'release', 'velk.node');

test('Severity is exported with its three names', () => {
  const velk = require(root);
  assert.deepStrictEqual({ ...velk.Severity }, { Error: 'Error', Warning: 'Warning', Advice: 'Advice' });
});

test('the module loads in a worker thread too', async () => {
  const worker = new Worker(
    `const { parentPort } = require('worker_threads');
     parentPort.postMessage(require(${JSON.stringify(root)}).Severity);`,
    { eval: true },
  );
  const message = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  assert.deepStrictEqual(message, { Error: 'Error', Warning: 'Warning', Advice: 'Advice' });
  await worker.terminate();
});

test('napi_register_module_v1 is the only exported symbol', () => {
  const out = execFileSync('nm', ['-D', '--defined-only', modulePath], { encoding: 'utf8' });
  const symbols = out.trim().split('\n').map((line) => line.trim().split(/\s+/).pop());
  assert.deepStrictEqual(symbols, ['napi_register_module_v1']);
});

// Node unloads an addon with the last environment that loaded it. When that is a Worker, the
// threads it ran on must still exit cleanly afterwards.
test('a process that loads the module only in Workers exits cleanly', () => {
  const child = `
    const { Worker } = require('node:worker_threads');
    const source = "const { parentPort } = require('node:worker_threads');" +
      'parentPort.postMessage(require(' + JSON.stringify(process.argv[1]) + ").minify('a.js', 'a;').code);";
    for (let i = 0; i < 4; i++) new Worker(source, { eval: true }).once('message', (code) => console.log(code));`;
  for (let round = 0; round < 3; round++) {
    const out = execFileSync(process.execPath, ['-e', child, root], { encoding: 'utf8' });
    assert.strictEqual(out, 'a;\n'.repeat(4));
  }
});
