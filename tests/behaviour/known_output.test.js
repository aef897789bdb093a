'use strict';
// Every program with known output prints the same after `minify` with the default options.
const test = require('node:test');
const assert = require('node:assert');
const knownOutput = require('./known_output');

const programs = knownOutput.loadPrograms();
// The data sits beside the checkout, as CI lays it out; elsewhere it may be absent, and CI must
// not pass without it.
const skip =
  programs === null && !process.env.CI ? `no behaviour data at ${knownOutput.dataFile}` : false;

// Programs whose output shows a local name that mangling changes by design, with the options
// under which they are checked instead when mangling is on.
const observesNames = new Map([
  // Prints a function expression's `name`: kept with keepNames.
  ['functions/functions_keep_fnames', { compress: { keepNames: { function: true, class: false } }, mangle: { keepNames: true } }],
  // Ends with a TDZ error whose message names the local `const`.
  ['const/issue_4229', { mangle: false }],
]);

function checkAll(options) {
  assert.ok(programs !== null, `no behaviour data at ${knownOutput.dataFile}`);
  assert.ok(programs.length > 3000, `only ${programs.length} programs read`);
  const mangles = !options || options.mangle !== false;
  const failures = [];
  for (const program of programs) {
    const instead = mangles ? observesNames.get(program.id) : undefined;
    const failure = knownOutput.checkProgram(program, instead ? { ...options, ...instead } : options);
    if (failure !== null) failures.push(failure);
  }
  const shown = failures.slice(0, 5).join('\n\n');
  assert.strictEqual(failures.length, 0, `${failures.length} programs differ:\n${shown}`);
}

// The runner is right when each program, as it is, prints what it is known to print.
test('programs with known output print it before minify', { skip }, () => {
  assert.ok(programs !== null, `no behaviour data at ${knownOutput.dataFile}`);
  const failures = programs
    .filter((program) => !knownOutput.matchesExpectation(program, knownOutput.run(program, program.input)))
    .map((program) => program.id);
  assert.deepStrictEqual(failures, []);
});

test('programs with known output print it after minify with the default options', { skip }, () => {
  checkAll(undefined);
});

test('programs with known output print it after whitespace-only minify', { skip }, () => {
  checkAll({ compress: false, mangle: false });
});
