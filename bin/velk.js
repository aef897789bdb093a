#!/usr/bin/env node
'use strict';
// velk <file> [--no-compress] [--no-mangle] [--sourcemap]: minifies a file and prints the code.
const fs = require('fs');
const velk = require('..');

const args = process.argv.slice(2);
const file = args.find((a) => !a.startsWith('--'));
if (!file) {
  console.error('usage: velk <file> [--no-compress] [--no-mangle] [--sourcemap]');
  process.exit(2);
}
if (typeof velk.minify !== 'function') {
  console.error('velk: the native module is built, but this build has no minify yet.');
  console.error('velk: exports: ' + Object.keys(velk).join(', '));
  process.exit(1);
}
const options = {
  compress: !args.includes('--no-compress'),
  mangle: !args.includes('--no-mangle'),
  sourcemap: args.includes('--sourcemap'),
};
const result = velk.minify(file, fs.readFileSync(file, 'utf8'), options);
for (const error of result.errors) console.error(error.codeframe || error.message);
process.stdout.write(result.code + '\n');
process.exitCode = result.errors.length ? 1 : 0;
