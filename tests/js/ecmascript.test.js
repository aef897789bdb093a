'use strict';
// Differential tests of the number layer and the constant evaluator against Node itself: cases
// are generated here from a seeded random source, the C++ oracle (tests/ecmascript/oracle)
// answers them, and every answer must equal what this engine computes. Set VELK_SEED to replay a
// failing run; the seed is printed either way.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '..', '..');
const oracle = path.join(root, 'build', 'release', 'tests', 'ecmascript', 'oracle', 'ecmascript_oracle');
const seed = process.env.VELK_SEED ? Number(process.env.VELK_SEED) >>> 0 : (Math.random() * 2 ** 32) >>> 0;
console.log(`ecmascript differential tests: VELK_SEED=${seed}`);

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

const f64 = new Float64Array(1);
const u64 = new BigUint64Array(f64.buffer);
const u32 = new Uint32Array(f64.buffer);
function bitsOf(x) {
  f64[0] = x;
  return u64[0].toString(16).padStart(16, '0');
}
function fromWords(high, low) {
  u32[1] = high;
  u32[0] = low;
  return f64[0];
}
function neighbour(x, step) {
  f64[0] = x;
  u64[0] = BigInt.asUintN(64, u64[0] + BigInt(step));
  return f64[0];
}
const hex = (text) => Buffer.from(text, 'utf8').toString('hex');

function runOracle(lines) {
  const result = spawnSync(oracle, [], { input: lines.join('\n') + '\n', maxBuffer: 1 << 30 });
  assert.strictEqual(result.status, 0, `oracle failed: ${result.stderr}`);
  const answers = result.stdout.toString('utf8').split('\n');
  answers.pop();
  assert.strictEqual(answers.length, lines.length);
  return answers;
}

// Compares in chunks and reports the first few differences with their inputs.
function compareAll(kind, inputs, lines, expected) {
  const answers = runOracle(lines);
  const failures = [];
  for (let i = 0; i < answers.length && failures.length < 10; i++) {
    if (answers[i] !== expected[i]) failures.push(`${inputs[i]}: velk ${answers[i]}, node ${expected[i]}`);
  }
  assert.deepStrictEqual(failures, [], `${kind} differs (VELK_SEED=${seed})`);
}

function randomDouble(random) {
  switch (random.int(6)) {
    case 0:
    case 1: {
      // Any bit pattern that is a finite number.
      let x;
      do x = fromWords((random() * 2 ** 32) >>> 0, (random() * 2 ** 32) >>> 0);
      while (!Number.isFinite(x));
      return x;
    }
    case 2: {
      // Integers of every size up to and past 2^53.
      const magnitude = Math.floor(random() * 2 ** random.int(70));
      return random() < 0.5 ? -magnitude : magnitude;
    }
    case 3:
      // Powers of ten and their neighbours.
      return neighbour(Number(`1e${random.int(650) - 330}`), random.int(5) - 2);
    case 4: {
      // Boundaries of the layout, the integers and the double range.
      const edges = [1e21, 1e-6, 1e-7, 2 ** 53, 2 ** 64, 2 ** 31, 2 ** 32, Number.MAX_VALUE,
        Number.MIN_VALUE, 2.2250738585072014e-308, 5e-324, 1, 0.1, 123456789012345680000];
      const x = neighbour(random.pick(edges), random.int(9) - 4);
      return random() < 0.5 ? -x : x;
    }
    default: {
      // Short decimal numbers, as written in code.
      const digits = Math.floor(random() * 10 ** (1 + random.int(17)));
      return Number(`${digits}e${random.int(60) - 30}`);
    }
  }
}

test('write_shortest_number equals String(x) on a million doubles', () => {
  const random = makeRandom(seed);
  const inputs = [];
  const lines = [];
  const expected = [];
  for (let i = 0; i < 1_000_000; i++) {
    const x = randomDouble(random);
    if (!Number.isFinite(x)) continue;
    const bits = bitsOf(x);
    inputs.push(bits);
    lines.push(`n ${bits}`);
    expected.push(String(x));
  }
  compareAll('write_shortest_number', inputs, lines, expected);
});

const spaces = [' ', '\t', '\n', '\r', '\v', '\f', '\u00a0', '\u1680', '\u2000', '\u200a', '\u2028',
  '\u2029', '\u202f', '\u205f', '\u3000', '\ufeff', '\u0085', '\u180e'];
function randomDigits(random, alphabet, count) {
  let text = '';
  for (let i = 0; i < count; i++) text += random.pick(alphabet);
  return text;
}
function randomNumericText(random) {
  let text = '';
  if (random() < 0.15) text += random.pick(spaces);
  if (random() < 0.3) text += random.pick(['+', '-', '+', '-', '--', '+-']);
  switch (random.int(8)) {
    case 0:
      text += random.pick(['Infinity', 'infinity', 'INF', 'inf', 'Infinit', 'InfinityX', 'NaN']);
      break;
    case 1:
      text += random.pick(['0x', '0X', '0o', '0O', '0b', '0B']);
      text += randomDigits(random, '0123456789abcdefABCDEF_.g', random.int(30));
      break;
    case 2:
      // Overlong digit runs, with and without a point.
      text += randomDigits(random, '0123456789', 1 + random.int(800));
      if (random() < 0.5) text += '.' + randomDigits(random, '0123456789', random.int(400));
      break;
    case 3:
      // Power-of-two radixes long enough to round.
      text += random.pick(['0x', '0b', '0o']);
      text += randomDigits(random, '01', 1) + randomDigits(random, '0123456', 20 + random.int(300));
      break;
    default: {
      if (random() < 0.8) text += randomDigits(random, '0123456789', random.int(20));
      if (random() < 0.4) text += '.' + randomDigits(random, '0123456789', random.int(20));
      if (random() < 0.05) text += '_' + randomDigits(random, '0123456789', 3);
      if (random() < 0.4) {
        text += random.pick(['e', 'E']) + random.pick(['', '+', '-']);
        text += randomDigits(random, '0123456789', random.int(5));
      }
      if (random() < 0.05) text += random.pick(['n', 'x', ' 1', '.', 'e']);
    }
  }
  if (random() < 0.15) text += random.pick(spaces);
  return text;
}

test('string_to_number equals Number(s) on numeric-looking texts', () => {
  const random = makeRandom(seed ^ 0x5bd1e995);
  const inputs = [];
  const lines = [];
  const expected = [];
  for (let i = 0; i < 100_000; i++) {
    const text = randomNumericText(random);
    const value = Number(text);
    inputs.push(JSON.stringify(text));
    lines.push(`s ${hex(text)}`);
    expected.push(Number.isNaN(value) ? 'nan' : bitsOf(value));
  }
  compareAll('string_to_number', inputs, lines, expected);
});
