'use strict';
// Programs with known output: small programs from another minifier's test suite, each with what
// it prints (or the error it ends with) on Node 20. Each runs as the top level of a function body
// in a fresh context, after the function-name counter is installed.
const fs = require('node:fs');
const path = require('node:path');
const harness = require('./harness');

// The data lives beside the checkout; VELK_BEHAVIOUR_DATA names another copy.
const dataFile =
  process.env.VELK_BEHAVIOUR_DATA ||
  path.join(harness.root, '..', 'shared', 'behaviour', 'uglify-js-stdout.jsonl');

function loadPrograms() {
  if (!fs.existsSync(dataFile)) return null;
  return fs
    .readFileSync(dataFile, 'utf8')
    .split('\n')
    .filter((line) => line.length > 0)
    .map((line) => JSON.parse(line));
}

function wrap(program, code) {
  return `\n!function() {\n${program.prepend}${code}\n}();`;
}

// Runs a program's code (its input, or the input minified) as the corpus runs it.
function runProgram(program, code) {
  return harness.runScript(wrap(program, code), { collectGlobals: false });
}

// What a run must give: the printed text, or the error's name and message.
function matchesExpectation(program, run) {
  if (typeof program.expect === 'string') {
    return run.outcome === null && run.output === harness.normaliseFunctionNames(program.expect);
  }
  return (
    run.outcome !== null &&
    run.outcome.error === program.expect.error &&
    run.outcome.message === program.expect.message
  );
}

function describeRun(run) {
  return run.outcome ? `${run.output}<ends with ${run.outcome.error}: ${run.outcome.message}>` : run.output;
}

// Minifies one program with `options` and runs it; returns null when it prints what is expected,
// else a text that names the program and shows what differs.
function checkProgram(program, options) {
  let code;
  try {
    code = harness.minifyOrThrow('input.js', program.input, options);
  } catch (error) {
    return `${program.id}: ${error.message}`;
  }
  const run = runProgram(program, code);
  if (matchesExpectation(program, run)) return null;
  const expected =
    typeof program.expect === 'string'
      ? program.expect
      : `<ends with ${program.expect.error}: ${program.expect.message}>`;
  return `${program.id}: expected\n${expected}\n--- got\n${describeRun(run)}\n--- minified code\n${code}`;
}

module.exports = { dataFile, loadPrograms, run: runProgram, matchesExpectation, checkProgram };
