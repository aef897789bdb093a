#!/usr/bin/env node
'use strict';
// Fingerprints of velk's output on the benchmark bundles, to show that a change meant only for
// speed leaves every output byte as it was: record the fingerprints with the old build, then
// compare with the new one.
//
//   node bench/minify_outputs.js record /tmp/before.json
//   node bench/minify_outputs.js compare /tmp/before.json    # exits 1 on any difference
//   VELK_MODULE=build/other/velk.node node bench/minify_outputs.js ...
//
// Each bundle is minified with the default options, with compression alone, with mangling alone,
// with `toplevel` mangling and whitespace-only, and once more on the default output (the second
// round meets the shapes the first one made).
const crypto = require('crypto');
const fs = require('fs');
const { bundles, loadVelk } = require('./minify_corpus');

const variants = [
  ['defaults', {}],
  ['compress only', { mangle: false }],
  ['mangle only', { compress: false }],
  ['toplevel', { mangle: { toplevel: true } }],
  ['whitespace only', { compress: false, mangle: false }],
];

function fingerprints(velk) {
  const out = {};
  for (const { name, text } of bundles()) {
    for (const [label, options] of variants) {
      const result = velk.minify(name, text, options);
      out[`${name} ${label}`] = digest(result);
      if (label === 'defaults') out[`${name} twice`] = digest(velk.minify(name, result.code, {}));
    }
  }
  return out;
}

function digest(result) {
  const hash = crypto.createHash('sha256').update(result.code);
  return `${hash.digest('hex').slice(0, 16)} ${Buffer.byteLength(result.code)} ${result.errors.length}`;
}

const [mode, file] = process.argv.slice(2);
if (!['record', 'compare'].includes(mode) || !file) {
  console.error('usage: node bench/minify_outputs.js record|compare FILE');
  process.exit(2);
}
const now = fingerprints(loadVelk());
if (mode === 'record') {
  fs.writeFileSync(file, JSON.stringify(now, null, 1) + '\n');
  console.log(`${Object.keys(now).length} outputs recorded in ${file}`);
} else {
  const before = JSON.parse(fs.readFileSync(file, 'utf8'));
  let differences = 0;
  for (const key of new Set([...Object.keys(before), ...Object.keys(now)])) {
    if (before[key] === now[key]) continue;
    ++differences;
    console.log(`differs: ${key}: ${before[key] ?? 'missing'} -> ${now[key] ?? 'missing'}`);
  }
  console.log(`${Object.keys(now).length} outputs compared, ${differences} differ`);
  process.exit(differences ? 1 : 0);
}
