#!/usr/bin/env node
'use strict';
// How the cost of one `minify` grows with the input, on the generated shapes that once grew faster
// than their size: each shape at three sizes, ten times apart, with the time and the peak memory
// of one call, the ratio to the size before, and esbuild's time on the same source.
// Linear means a ratio near 10; the bound kept here is about 12 for time and memory alike.
//
//   node bench/minify_scaling.js              # every shape
//   node bench/minify_scaling.js bitwise or   # the shapes whose names contain a word
//   VELK_MODULE=build/other/velk.node node bench/minify_scaling.js
//
// Each measure runs in a fresh process: the source is built, the garbage collected, the kernel's
// peak resident size reset, and then one call is timed; the memory is the peak above the resident
// size right before the call. A second section shows what a long-lived process keeps resident
// after calls, and what that costs small calls.
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.join(__dirname, '..');

function repeat(n, item, separator = '') {
  const parts = new Array(n);
  for (let i = 0; i < n; ++i) parts[i] = item(i);
  return parts.join(separator);
}

// name, sizes, source of one size, and the file name when the source is not a module. Shapes nested to the right come last: they may be refused as
// too deep by builds that nest them on the native stack.
const shapes = [
  ['string terms "a"+"b"+...', [1e3, 1e4, 1e5], (n) => `x = "a"${repeat(n - 1, () => '+"b"')};`],
  ['text asset "line\\n"+...', [80, 800, 8000],
    (n) => `export const text = ${repeat(n, (i) => `"line ${i} of the asset text\\n"`, ' +\n')};`],
  ['HTML "<li>"+v+"</li>"+...', [20, 200, 2000],
    (n) => `export function list(v){ return "<ul>"${repeat(n, (i) => `+"<li class=\\"i${i % 7}\\">"+v[${i}]+"</li>"`)}+"</ul>"; }`],
  ['bitwise a|b|b|...', [1e2, 1e3, 1e4], (n) => `x = a${repeat(n - 1, () => '|b')};`],
  ['bitwise a&b&b&...', [1e2, 1e3, 1e4], (n) => `x = a${repeat(n - 1, () => '&b')};`],
  ['bitwise a^b^b^...', [1e2, 1e3, 1e4], (n) => `x = a${repeat(n - 1, () => '^b')};`],
  ['bitwise 20 operands per statement', [10, 100, 1000],
    (n) => repeat(n, (i) => `x${i} = a${repeat(19, () => '|b')};\n`)],
  ['parameters function f(p0,...){}', [400, 4000, 40000],
    (n) => `export function f(${repeat(n, (i) => `p${i}`, ',')}){}`],
  ['parameters in a script, function f(p0,...){}', [400, 4000, 40000],
    (n) => `function f(${repeat(n, (i) => `p${i}`, ',')}){}`, 'input.js'],
  ['parameters, all read', [400, 4000, 40000],
    (n) => `export function f(${repeat(n, (i) => `p${i}`, ',')}){ return [${repeat(n, (i) => `p${i}`, ',')}]; }`],
  ['single-use var v_i = g(i), read at the end', [400, 4000, 40000],
    (n) => `export function f(){\n${repeat(n, (i) => `var v_${i} = g(${i});\n`)}return [${repeat(n, (i) => `v_${i}`, ',')}]; }`],
  ['single-use var v_i = g(i) at the top level', [400, 4000, 40000],
    (n) => `${repeat(n, (i) => `var v_${i} = g(${i});\n`)}h(${repeat(n, (i) => `v_${i}`, ',')});`],
  ['single-use var v_i = g(i); h(v_i)', [400, 4000, 40000],
    (n) => `export function f(){\n${repeat(n, (i) => `var v_${i} = g(${i}); h(v_${i});\n`)}}`],
  ['statements a=a+1;', [1e3, 1e4, 1e5], (n) => `export function f(a){\n${repeat(n, () => 'a=a+1;\n')}return a; }`],
  ['top-level statements a=a+1;', [1e3, 1e4, 1e5], (n) => `var a = 0;\n${repeat(n, () => 'a=a+1;\n')}`],
  ['a||b||...', [1e3, 1e4, 1e5], (n) => `x = ${repeat(n, (i) => `v${i % 50}`, '||')};`],
  ['a&&b&&...', [1e3, 1e4, 1e5], (n) => `x = ${repeat(n, (i) => `v${i % 50}`, '&&')};`],
  ['a+b+... (names)', [1e3, 1e4, 1e5], (n) => `x = ${repeat(n, (i) => `v${i % 50}`, '+')};`],
  ['a-b-... (names, for comparison)', [1e3, 1e4, 1e5], (n) => `x = ${repeat(n, (i) => `v${i % 50}`, '-')};`],
  ['duplicated exports (code frames)', [300, 3000, 30000],
    (n) => `let a;\n${repeat(n, () => 'export {a};\n')}`],
  ['else if chain', [1e3, 1e4, 1e5],
    (n) => `export function f(a){ ${repeat(n, (i) => `if (a === ${i}) return ${i};`, ' else ')} return -1; }`],
  ['?: chain', [1e3, 1e4, 1e5], (n) => `export const f = (a) => ${repeat(n, (i) => `a === ${i} ? ${i} : `)}-1;`],
  ['?: test a?0:b?1:... (operators alternate)', [1e3, 1e4, 1e5],
    (n) => `export function f(a, b){ if (${repeat(n, (i) => (i % 2 ? `b${i % 7} ? 1 : ` : 'a ? 0 : '))}b) g(); }`],
  ['?: negated tests !a?a:b?c:...', [1e3, 1e4, 1e5],
    (n) => `export function f(a, b){ return ${repeat(n, (i) => (i % 2 ? '!a ? a : ' : 'b ? c : '))}d; }`],
  ['?: null checks a!=null?a:...', [1e3, 1e4, 1e5],
    (n) => `export function f(a, b, c){ return ${repeat(n, (i) => `${'abc'[i % 3]} != null ? ${'abc'[i % 3]} : `)}0; }`],
  ['?: self tests a?a:b?b:...', [1e3, 1e4, 1e5],
    (n) => `export function f(a, b, c){ return ${repeat(n, (i) => `${'abc'[i % 3]} ? ${'abc'[i % 3]} : `)}0; }`],
  ['?: shared arm a?x:b?x:...:c&&x', [1e3, 1e4, 1e5],
    (n) => `export function f(x){ return ${repeat(n, (i) => `b${i % 5} ? x : `)}c && x; }`],
  ['a=b=...', [1e3, 1e4, 1e5], (n) => `export function f(v){ let ${repeat(100, (i) => `a${i}`, ',')}; ${repeat(n, (i) => `a${i % 100}`, '=')}=v; return a0; }`],
  ['var redeclared, var a=a+1', [1e3, 1e4, 1e5], (n) => `export function f(){ ${repeat(n, () => 'var a = a + 1;')} return a; }`],
  ['a**a**...', [1e3, 1e4, 1e5], (n) => `x = ${repeat(n, () => 'a', '**')};`],
];

function megabytes(kib) { return (kib / 1024).toFixed(1); }
function ms(s) { return (s * 1e3).toFixed(s < 0.01 ? 2 : 1); }

// One measure, in this process (run as a child with the collector exposed).
function measureChild(shapeIndex, size) {
  const velk = require(process.env.VELK_MODULE ? path.resolve(process.env.VELK_MODULE) : root);
  const [, , make, fileName = 'input.mjs'] = shapes[shapeIndex];
  const source = make(size);
  const statusKb = (field) => Number(fs.readFileSync('/proc/self/status', 'utf8').split('\n')
    .find((l) => l.startsWith(field)).split(/\s+/)[1]);
  global.gc();
  fs.writeFileSync('/proc/self/clear_refs', '5');
  const before = statusKb('VmRSS:');
  const start = process.hrtime.bigint();
  let outcome;
  try {
    const result = velk.minify(fileName, source, {});
    const deep = result.errors.find((e) => /Nesting is too deep/.test(String(e.message ?? e)));
    outcome = deep ? 'Nesting is too deep' : `${result.errors.length} errors, ${result.code.length} B out`;
  } catch (e) {
    outcome = `threw: ${String(e.message ?? e).split('\n')[0]}`;
  }
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const peak = statusKb('VmHWM:') - before;
  process.stdout.write(JSON.stringify({ bytes: source.length, seconds, peak, outcome }));
}

// esbuild's time on the same source, in a process of its own: it is slow on some of these shapes.
function esbuildChild(shapeIndex, size) {
  const esbuild = require(path.join(root, 'node_modules', 'esbuild'));
  const [, , make, fileName] = shapes[shapeIndex];
  const source = make(size);
  const format = fileName ? {} : { format: 'esm' };
  // The first call starts esbuild's service process: that is not the cost of the source.
  esbuild.transformSync('x', { minify: true });
  const start = process.hrtime.bigint();
  try { esbuild.transformSync(source, { minify: true, ...format }); } catch { /* refused */ }
  process.stdout.write(String(Number(process.hrtime.bigint() - start) / 1e9));
}

function esbuildTime(shapeIndex, size) {
  if (!fs.existsSync(path.join(root, 'node_modules', 'esbuild'))) return '';
  const run = spawnSync(process.execPath, [__filename, '--esbuild-child', String(shapeIndex), String(size)],
    { encoding: 'utf8', timeout: 60e3 });
  if (run.error?.code === 'ETIMEDOUT') return 'over 60 s';
  return run.status === 0 ? ms(Number(run.stdout)) : 'failed';
}

function measure(shapeIndex, size) {
  const run = spawnSync(process.execPath, ['--expose-gc', __filename, '--child',
    String(shapeIndex), String(size)], { encoding: 'utf8', maxBuffer: 1 << 26, timeout: 120e3 });
  if (run.status !== 0) {
    const why = run.error?.code === 'ETIMEDOUT' ? 'over 120 s' : run.signal ? `killed by ${run.signal}` : `exit ${run.status}: ${(run.stderr || '').split('\n')[0]}`;
    return { failed: why };
  }
  return JSON.parse(run.stdout);
}

function scaling(filter) {
  console.log('| shape | size | source | time ms | ratio | peak MiB | ratio | esbuild ms | outcome |');
  console.log('|---|---|---|---|---|---|---|---|---|');
  shapes.forEach(([name, sizes], index) => {
    if (filter.length && !filter.some((word) => name.includes(word))) return;
    let previous = null;
    for (const size of sizes) {
      const m = measure(index, size);
      if (m.failed) {
        console.log(`| ${name} | ${size} | | | | | | | ${m.failed} |`);
        previous = null;
        continue;
      }
      const timeRatio = previous ? (m.seconds / previous.seconds).toFixed(1) : '';
      const memoryRatio = previous && previous.peak > 0 ? (m.peak / previous.peak).toFixed(1) : '';
      const esbuild = esbuildTime(index, size);
      console.log(`| ${name} | ${size} | ${(m.bytes / 1024).toFixed(0)} KiB | ${ms(m.seconds)} | ${timeRatio} | ` +
        `${megabytes(m.peak)} | ${memoryRatio} | ${esbuild} | ${m.outcome} |`);
      previous = m;
    }
  });
}

// Resident memory of a long-lived process after calls: one large call, then many small ones.
function residentChild() {
  const velk = require(process.env.VELK_MODULE ? path.resolve(process.env.VELK_MODULE) : root);
  const statusKb = (field) => Number(fs.readFileSync('/proc/self/status', 'utf8').split('\n')
    .find((l) => l.startsWith(field)).split(/\s+/)[1]);
  const small = 'export function add(a, b) { const sum = a + b; return sum * 2; }\n';
  for (let i = 0; i < 100; ++i) velk.minify('small.js', small, {});
  global.gc();
  const baseline = statusKb('VmRSS:');
  const unit = repeat(2000, (i) => `function f${i}(a, b) { var c = a + b * ${i}; if (c > 3) return [c, "s${i}"]; return { c, d: a - b }; }\n`);
  const large = unit.repeat(Math.ceil(50e6 / unit.length));
  const t = process.hrtime.bigint();
  velk.minify('large.js', large, {});
  const largeSeconds = Number(process.hrtime.bigint() - t) / 1e9;
  const afterLarge = statusKb('VmRSS:');
  const calls = 20000;
  const s = process.hrtime.bigint();
  for (let i = 0; i < calls; ++i) velk.minify('small.js', small, {});
  const smallMicros = Number(process.hrtime.bigint() - s) / 1e3 / calls;
  const afterSmall = statusKb('VmRSS:');
  process.stdout.write(`resident before ${megabytes(baseline)} MiB; after one ${(large.length / 1e6).toFixed(0)} MB call ` +
    `(${largeSeconds.toFixed(2)} s) ${megabytes(afterLarge)} MiB; after ${calls} small calls ` +
    `${megabytes(afterSmall)} MiB; one small call ${smallMicros.toFixed(1)} us\n`);
}

const args = process.argv.slice(2);
if (args[0] === '--child') {
  measureChild(Number(args[1]), Number(args[2]));
} else if (args[0] === '--esbuild-child') {
  esbuildChild(Number(args[1]), Number(args[2]));
} else if (args[0] === '--resident-child') {
  residentChild();
} else {
  scaling(args);
  if (!args.length || args.includes('resident')) {
    const run = spawnSync(process.execPath, ['--expose-gc', __filename, '--resident-child'], { encoding: 'utf8' });
    process.stdout.write(`\n${run.status === 0 ? run.stdout : `resident measure failed: ${run.stderr}`}`);
  }
}
