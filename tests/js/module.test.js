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
