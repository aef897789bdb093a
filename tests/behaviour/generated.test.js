'use strict';
// Generated programs behave the same before and after minify. The seed is fixed so that every run
// checks the same programs; VELK_BEHAVIOUR_SEED and VELK_BEHAVIOUR_PROGRAMS choose others, and a
// failure prints the seed that replays it.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { checkGenerated } = require('./generated');
const { NamesProgramGenerator } = require('./generator');
const harness = require('./harness');

const seed = Number(process.env.VELK_BEHAVIOUR_SEED || 1);
const count = Number(process.env.VELK_BEHAVIOUR_PROGRAMS || 400);

function report(failures) {
  assert.strictEqual(
    failures.length,
    0,
    `generated programs differ (replay with VELK_BEHAVIOUR_SEED=<seed> VELK_BEHAVIOUR_PROGRAMS=1):\n${failures.join('\n\n')}`,
  );
}

for (const [label, options] of [
  ['the default options', undefined],
  ['whitespace-only minify', { compress: false, mangle: false }],
]) {
  test(`generated scripts behave the same after minify with ${label}`, async () => {
    report(await checkGenerated({ seed, count, kind: 'script', options }));
  });
}

test('generated scripts that print function and class names print the same with keepNames', async () => {
  // The mangler keeps the bindings whose names an anonymous function or class takes.
  const keepNames = { compress: { keepNames: { function: true, class: true } }, mangle: { keepNames: true } };
  report(await checkGenerated({ seed, count, kind: 'script', options: keepNames, generator: NamesProgramGenerator }));
});

// Module runs need vm modules, which Node gives only behind a flag: a child process runs them.
// A module's run also compares its export names and values.
function checkModules(options) {
  const args = [path.join(__dirname, 'generated.js'), String(seed), String(Math.ceil(count / 2)), 'module'];
  if (options) args.push(JSON.stringify(options));
  const output = execFileSync(
    process.execPath,
    ['--experimental-vm-modules', '--no-warnings', ...args],
    { env: { ...process.env, VELK_MODULE: process.env.VELK_MODULE || harness.root }, encoding: 'utf8', maxBuffer: 64 << 20 },
  );
  report(JSON.parse(output));
}

test('generated modules behave the same after minify with the default options', () => {
  checkModules(undefined);
});

test('generated modules export the same names and values after minify with mangle.toplevel', () => {
  checkModules({ mangle: { toplevel: true } });
});
