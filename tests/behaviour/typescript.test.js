'use strict';
// The TypeScript programs behave the same after `minify` under each set of options (see
// typescript.js for how they run; add a program by adding a file to the typescript folder).
const test = require('node:test');
const assert = require('node:assert');
const typescript = require('./typescript');

const programs = typescript.loadPrograms();

// The runner is right when each program, as it is, runs to its end and prints something.
test('every TypeScript program runs before minify', () => {
  assert.ok(programs.length > 0);
  for (const program of programs) {
    const run = typescript.runStripped(typescript.strip(program, program.source));
    assert.strictEqual(run.outcome, null, `${program.name} throws`);
    assert.notStrictEqual(run.output, '', `${program.name} prints nothing`);
  }
});

for (const [what, options] of typescript.optionSets) {
  test(`TypeScript programs behave the same after minify with ${what}`, () => {
    const failures = programs.map((program) => typescript.checkProgram(program, options)).filter((f) => f !== null);
    assert.strictEqual(failures.length, 0, `${failures.length} programs differ:\n${failures.slice(0, 4).join('\n\n')}`);
  });
}
