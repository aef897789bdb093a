'use strict';
// What the differential tests share: the seed (VELK_SEED replays a run), a seeded random source,
// and a run of a C++ oracle binary over cases given one per line.
const assert = require('node:assert');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '..', '..', '..');
const seed = process.env.VELK_SEED ? Number(process.env.VELK_SEED) >>> 0 : (Math.random() * 2 ** 32) >>> 0;

// mulberry32: small, fast and good enough to spread cases.
function makeRandom(s) {
  let a = s >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.int = (n) => Math.floor(next() * n);
  next.pick = (list) => list[next.int(list.length)];
  return next;
}

// The oracle under build/release/tests/<relative> (or at an absolute path); one answer line per
// input line.
function runOracle(relative, lines) {
  const binary = path.isAbsolute(relative) ? relative : path.join(root, 'build', 'release', 'tests', relative);
  const result = spawnSync(binary, [], { input: lines.join('\n') + '\n', maxBuffer: 1 << 30 });
  assert.strictEqual(result.status, 0, `oracle failed: ${result.stderr}`);
  const answers = result.stdout.toString('utf8').split('\n');
  answers.pop();
  assert.strictEqual(answers.length, lines.length);
  return answers;
}

module.exports = { seed, makeRandom, runOracle };
