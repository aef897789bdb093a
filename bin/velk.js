#!/usr/bin/env node
'use strict';
// velk <file> [--out FILE] [--sourcemap] [--no-compress] [--no-mangle] [--keep-whitespace]
const fs = require('fs');
const velk = require('..');

const usage = `usage: velk <file> [options]
  --out FILE          write the code to FILE instead of standard output
  --sourcemap         also build a source map (written to FILE.map with --out, else to stderr)
  --no-compress       pass compress: false
  --no-mangle         pass mangle: false
  --keep-whitespace   pass codegen: false (keep optional whitespace)`;

const args = process.argv.slice(2);
if (args.includes('--help') || args.includes('-h')) {
  console.log(usage);
  process.exit(0);
}
const outIndex = args.indexOf('--out');
const out = outIndex >= 0 ? args[outIndex + 1] : undefined;
const file = args.find((a, i) => !a.startsWith('--') && i !== outIndex + 1);
if (!file || (outIndex >= 0 && !out)) {
  console.error(usage);
  process.exit(2);
}
const options = {
  compress: !args.includes('--no-compress'),
  mangle: !args.includes('--no-mangle'),
  sourcemap: args.includes('--sourcemap'),
  codegen: !args.includes('--keep-whitespace'),
};
const result = velk.minify(file, fs.readFileSync(file, 'utf8'), options);
for (const error of result.errors) console.error(error.codeframe || error.message);
if (out) {
  fs.writeFileSync(out, result.code + '\n');
  if (result.map) fs.writeFileSync(out + '.map', JSON.stringify(result.map));
} else {
  process.stdout.write(result.code + '\n');
  if (result.map) console.error(JSON.stringify(result.map));
}
process.exitCode = result.errors.length ? 1 : 0;
