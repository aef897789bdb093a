'use strict';
// Processes in which only Worker threads load the module, as build pools and test runners do.
// Each case runs in a fresh child process, because a module the main thread has loaded once stays
// loaded and would hide a fault that only shows when the last Worker holding it goes away.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '..', '..');
// VELK_MODULE points the tests at another build of the module (e.g. build/asan/velk.node).
const modulePath = path.resolve(process.env.VELK_MODULE || root);

// Runs `body` as the main script of a child process. The main thread never requires the module;
// `spawnWorker(source)` starts a Worker whose script is `source`, with `velk` already required.
function runChild(body) {
  const script = `'use strict';
const { Worker } = require('node:worker_threads');
const modulePath = ${JSON.stringify(modulePath)};
function spawnWorker(source) {
  return new Worker(
    "const velk = require(" + JSON.stringify(modulePath) + ");\\n" +
    "const { parentPort } = require('node:worker_threads');\\n" + source,
    { eval: true },
  );
}
function exited(worker) {
  return new Promise((resolve, reject) => {
    worker.once('error', reject);
    worker.once('exit', resolve);
  });
}
function minifyOnce() {
  const worker = spawnWorker("parentPort.postMessage(velk.minify('a.js', 'let a = 1').code);");
  const message = new Promise((resolve) => worker.once('message', resolve));
  return exited(worker).then(async (code) => {
    const text = await message;
    if (code !== 0 || text !== 'let a=1;') throw new Error('worker gave ' + code + ' ' + text);
  });
}
(async () => {
${body}
})().catch((error) => {
  console.error(error);
  process.exit(3);
});
`;
  return spawnSync(process.execPath, ['-e', script], { cwd: root, encoding: 'utf8' });
}

const cases = [
  {
    name: '50 workers one after another, each minifying and exiting',
    body: 'for (let i = 0; i < 50; i++) await minifyOnce();',
  },
  {
    name: '8 workers at once, each minifying and exiting',
    body: 'await Promise.all(Array.from({ length: 8 }, minifyOnce));',
  },
  {
    name: 'a worker that only loads the module',
    body: `const worker = spawnWorker('');
const code = await exited(worker);
if (code !== 0) throw new Error('worker exit code ' + code);`,
  },
  {
    name: 'a worker terminated while it calls minify in a loop',
    body: `const worker = spawnWorker(
  "parentPort.postMessage('looping');\\n" +
  "for (;;) velk.minify('a.ts', 'const a: number = 1; function f(x) { return x * 2 }');",
);
await new Promise((resolve, reject) => {
  worker.once('error', reject);
  worker.once('message', resolve);
});
await worker.terminate();`,
  },
];

for (const { name, body } of cases) {
  test(`the process exits cleanly: ${name}`, () => {
    const child = runChild(body);
    assert.deepStrictEqual(
      { status: child.status, signal: child.signal, stderr: child.stderr },
      { status: 0, signal: null, stderr: '' },
    );
  });
}
