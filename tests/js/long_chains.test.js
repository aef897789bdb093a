'use strict';
// Postfix chains of a million links (calls, members, optional chains, tagged templates, and in
// TypeScript non-null assertions, instantiation expressions, `as` and `satisfies`) minify in the
// main thread and in a Worker, whose native stack is smaller: printed minified and readable, each
// text minifies back to itself.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { Worker } = require('node:worker_threads');

const root = path.join(__dirname, '..', '..');
const modulePath = process.env.VELK_MODULE || root;
const { minify } = require(modulePath);

const links = 1000000;

// [name, file, head, link, tail, links per repetition of `link`, minified head, link, tail]; the
// expected text is left out where it is not a plain repetition.
const chains = [
  ['calls', 'a.js', 'a', '()', '', 1, 'a', '()', ';'],
  ['optional members', 'a.js', 'a', '?.b', '', 1, 'a', '?.b', ';'],
  ['tagged templates', 'a.js', 'a', '``', '', 1, 'a', '``', ';'],
  ['String.raw', 'a.js', 'String.raw', '`x`', '', 1, 'String.raw', '`x`', ';'],
  ['mixed', 'a.js', 'a', '.b()[0]`x`', '?.c?.[1]?.()', 4, 'a', '.b()[0]`x`', '?.c?.[1]?.();'],
  ['as', 'a.ts', 'a', ' as T', '', 1, 'a', ' as T', ';'],
  ['satisfies', 'a.ts', 'a', ' satisfies T', '', 1, '((a)', ' satisfies T', ');'],
  ['non-null', 'a.ts', 'a', '!', '', 1, 'a', '! ', ';'],
  ['non-null members', 'a.ts', 'a', '!.b', '', 2, 'a', '! .b', ';'],
  ['instantiations', 'a.ts', 'a', '<T>.b', '', 2],
  ['mixed TypeScript', 'a.ts', 'a', '!.b<T>.c()`x`[0]!', '?.d as T satisfies U', 7],
];

// Runs in the main thread and, as its source text, in a Worker.
function minifyChains(minify, chains, links) {
  const results = [];
  for (const [name, file, head, link, tail, perRepeat, ...printed] of chains) {
    const times = Math.floor(links / perRepeat);
    for (const codegen of [true, false]) {
      const result = minify(file, head + link.repeat(times) + tail, { codegen });
      const again = minify(file, result.code, { codegen });
      results.push({
        name: `${name}, ${codegen ? 'minified' : 'readable'}`,
        errors: result.errors.length + again.errors.length,
        stable: again.code === result.code,
        expected: codegen && printed.length > 0
          ? result.code === printed[0] + printed[1].repeat(times) + printed[2]
          : null,
      });
    }
  }
  return results;
}

function check(results) {
  assert.strictEqual(results.length, chains.length * 2);
  for (const result of results) {
    assert.deepStrictEqual(
      result,
      { name: result.name, errors: 0, stable: true, expected: result.expected === null ? null : true },
      result.name,
    );
  }
}

test('million-link postfix chains minify in the main thread', () => {
  check(minifyChains(minify, chains, links));
});

test('million-link postfix chains minify in a Worker', async () => {
  const worker = new Worker(
    `const { parentPort, workerData } = require('node:worker_threads');
     const { minify } = require(workerData.modulePath);
     parentPort.postMessage((${minifyChains})(minify, workerData.chains, workerData.links));`,
    { eval: true, workerData: { modulePath, chains, links } },
  );
  const results = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
    worker.once('exit', (code) => reject(new Error(`the worker exited with ${code}`)));
  });
  check(results);
  await worker.terminate();
});
