#!/usr/bin/env node
'use strict';
// Peak memory of one full `minify` (default options) of a file in this fresh process, above what
// the process holds once the module is loaded and the file is read. The kernel's peak resident
// size is reset right before the call, so the figure is the call's own high-water mark.
//
//   node bench/minify_memory.js [file]    # default: node_modules/typescript/lib/typescript.js
//   VELK_OPTIONS='{"compress":false}' node bench/minify_memory.js   # other minify options
const fs = require('fs');
const path = require('path');

// The garbage of loading and reading is collected before the measure: run again with the collector
// exposed when it is not.
if (typeof global.gc !== 'function') {
  const { spawnSync } = require('child_process');
  const run = spawnSync(process.execPath, ['--expose-gc', __filename, ...process.argv.slice(2)], { stdio: 'inherit' });
  process.exit(run.status ?? 1);
}

const root = path.join(__dirname, '..');
const file = process.argv[2] || path.join(root, 'node_modules', 'typescript', 'lib', 'typescript.js');
const velk = require(process.env.VELK_MODULE ? path.resolve(process.env.VELK_MODULE) : root);
const text = fs.readFileSync(file, 'utf8');

function statusKb(field) {
  const line = fs.readFileSync('/proc/self/status', 'utf8').split('\n').find((l) => l.startsWith(field));
  return Number(line.split(/\s+/)[1]);
}

global.gc();
// Writing 5 resets the peak resident size (VmHWM) to the current one.
fs.writeFileSync('/proc/self/clear_refs', '5');
const before = statusKb('VmRSS:');
const options = process.env.VELK_OPTIONS ? JSON.parse(process.env.VELK_OPTIONS) : {};
const result = velk.minify(path.basename(file), text, options);
const peak = statusKb('VmHWM:');
const sourceBytes = Buffer.byteLength(text);
const aboveBytes = (peak - before) * 1024;
console.log(`${path.basename(file)}: ${sourceBytes} source bytes, ${result.code.length} output bytes, ` +
  `${result.errors.length} errors`);
console.log(`resident before the call ${before} KiB, peak during it ${peak} KiB: ` +
  `${(aboveBytes / 1048576).toFixed(1)} MiB above, ${(aboveBytes / sourceBytes).toFixed(2)} bytes per source byte ` +
  `(target: at most 12)`);
