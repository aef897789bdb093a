#!/usr/bin/env node
'use strict';
// Minification of real npm bundles, in the same process and run: velk's `minify` with compression
// and mangling off next to esbuild's `minifyWhitespace`, and velk's full `minify` (its default
// options: compression, and mangling where built) next to esbuild's `minify: true`, with the
// output's size and its gzip size.
//
//   node bench/minify_bench.js            # packages from the project's node_modules
//   VELK_CORPUS=/some/dir node bench/...   # a folder whose node_modules holds the packages
//   VELK_MODULE=build/h-x/velk.node node bench/minify_bench.js
//
// Each file is minified by both tools by turns until at least twice `MIN_TIME_MS` have passed (and
// at least 5 times each); the figure is the median time of one call.
const zlib = require('zlib');
const { bundles, requireFrom, loadVelk } = require('./minify_corpus');

const MIN_TIME_MS = Number(process.env.VELK_BENCH_MS || 1000);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Times two tools on the same input by turns (a call of one, then a call of the other), so that
// the machine's speed, which drifts by up to half within a minute on a shared host, weighs on both
// alike; the figures are the median time of one call of each.
function timePair(first, second) {
  first();
  second();
  const a = [];
  const b = [];
  const start = process.hrtime.bigint();
  while (a.length < 5 || Number(process.hrtime.bigint() - start) / 1e6 < 2 * MIN_TIME_MS) {
    for (const [run, samples] of [[first, a], [second, b]]) {
      const t0 = process.hrtime.bigint();
      run();
      samples.push(Number(process.hrtime.bigint() - t0) / 1e6);
    }
  }
  return [median(a), median(b)];
}

const velk = loadVelk();
const esbuild = requireFrom('esbuild');
if (!esbuild) {
  console.error('esbuild is not installed (npm install esbuild, or set VELK_CORPUS)');
  process.exit(1);
}

const gzipBytes = (code) => zlib.gzipSync(code, { level: 9 }).length;

const rows = [];
const fullRows = [];
for (const { name, text } of bundles()) {
  let velkOut = '';
  let velkErrors = 0;
  let esbuildOut = '';
  const [velkMs, esbuildMs] = timePair(() => {
    const result = velk.minify(name, text, { compress: false, mangle: false });
    velkOut = result.code;
    velkErrors = result.errors.length;
  }, () => {
    esbuildOut = esbuild.transformSync(text, { minifyWhitespace: true, loader: 'js' }).code;
  });
  rows.push({ name, bytes: text.length, velkMs, velkBytes: Buffer.byteLength(velkOut), velkErrors, esbuildMs,
    esbuildBytes: Buffer.byteLength(esbuildOut) });

  let velkFull = '';
  let velkFullErrors = 0;
  let esbuildFull = '';
  const [velkFullMs, esbuildFullMs] = timePair(() => {
    const result = velk.minify(name, text, {});
    velkFull = result.code;
    velkFullErrors = result.errors.length;
  }, () => {
    esbuildFull = esbuild.transformSync(text, { minify: true, loader: 'js' }).code;
  });
  fullRows.push({ name, bytes: text.length, velkMs: velkFullMs, velkErrors: velkFullErrors, velkBytes: Buffer.byteLength(velkFull),
    velkGzip: gzipBytes(velkFull), esbuildMs: esbuildFullMs, esbuildBytes: Buffer.byteLength(esbuildFull),
    esbuildGzip: gzipBytes(esbuildFull) });
}

const pad = (s, n) => String(s).padStart(n);
// velk's time per megabyte of input, and that figure over the median of the other bundles', so
// that a bundle that costs more than its size says stands out.
function perMegabyte(list) {
  const costs = list.map((r) => r.velkMs / (r.bytes / 1e6));
  return costs.map((cost, i) => {
    const others = costs.filter((_, j) => j !== i);
    return { cost, relative: others.length ? cost / median(others) : 1 };
  });
}
const cells = (m) => `${m.cost.toFixed(1)} | ${m.relative.toFixed(2)}`;

console.log(`| file | input bytes | velk ms | velk ms/MB | vs median | velk bytes | esbuild ms | esbuild bytes | speed-up |`);
console.log(`|---|---:|---:|---:|---:|---:|---:|---:|---:|`);
let logSum = 0;
const rowCosts = perMegabyte(rows);
for (const [i, r] of rows.entries()) {
  const speedUp = r.esbuildMs / r.velkMs;
  logSum += Math.log(speedUp);
  const errors = r.velkErrors ? ` (${r.velkErrors} errors)` : '';
  console.log(`| ${r.name}${errors} | ${pad(r.bytes, 9)} | ${r.velkMs.toFixed(2)} | ${cells(rowCosts[i])} | ${r.velkBytes} | ` +
    `${r.esbuildMs.toFixed(2)} | ${r.esbuildBytes} | ${speedUp.toFixed(2)}x |`);
}
if (rows.length) {
  console.log(`\ngeometric mean speed-up over esbuild (minifyWhitespace): ${Math.exp(logSum / rows.length).toFixed(2)}x`);
}

if (fullRows.length) {
  console.log(`\n| file | velk ms | velk ms/MB | vs median | velk bytes | velk gzip | esbuild ms | esbuild bytes | esbuild gzip | speed-up | gzip ratio |`);
  console.log(`|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|`);
  const fullCosts = perMegabyte(fullRows);
  let speedSum = 0;
  let gzipSum = 0;
  for (const [i, r] of fullRows.entries()) {
    const speedUp = r.esbuildMs / r.velkMs;
    const gzipRatio = r.velkGzip / r.esbuildGzip;
    speedSum += Math.log(speedUp);
    gzipSum += Math.log(gzipRatio);
    const errors = r.velkErrors ? ` (${r.velkErrors} errors)` : '';
    console.log(`| ${r.name}${errors} | ${r.velkMs.toFixed(2)} | ${cells(fullCosts[i])} | ${r.velkBytes} | ${r.velkGzip} | ` +
      `${r.esbuildMs.toFixed(2)} | ${r.esbuildBytes} | ${r.esbuildGzip} | ${speedUp.toFixed(2)}x | ${gzipRatio.toFixed(3)} |`);
  }
  const n = fullRows.length;
  console.log(`\ngzip sizes: zlib level 9. Targets: at least 3x faster, gzip size at most esbuild's.`);
  console.log(`geometric mean speed-up over esbuild (minify): ${Math.exp(speedSum / n).toFixed(2)}x`);
  console.log(`geometric mean gzip size relative to esbuild (minify): ${Math.exp(gzipSum / n).toFixed(3)}`);
}
