'use strict';
// Differential tests of the number layer and the constant evaluator against Node itself: cases
// are generated here from a seeded random source, the C++ oracle (tests/ecmascript/oracle)
// answers them, and every answer must equal what this engine computes. Set VELK_SEED to replay a
// failing run; the seed is printed either way.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const { seed, makeRandom, runOracle: runBinary } = require('./support/differential.js');

// VELK_ECMASCRIPT_ORACLE points at another build of the oracle (the ASan one, say).
const oracle = process.env.VELK_ECMASCRIPT_ORACLE
  ? path.resolve(process.env.VELK_ECMASCRIPT_ORACLE)
  : 'ecmascript/oracle/ecmascript_oracle';
console.log(`ecmascript differential tests: VELK_SEED=${seed}`);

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

const runOracle = (lines) => runBinary(oracle, lines);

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

test('write_shortest_number equals String(x) on a million doubles and every power of two', () => {
  const random = makeRandom(seed);
  const inputs = [];
  const lines = [];
  const expected = [];
  // Every power of two (the asymmetric rounding interval) and its neighbours, then random ones.
  const fixed = [];
  for (let e = -1074; e <= 1023; e++) {
    for (const step of [-1, 0, 1]) fixed.push(neighbour(2 ** e, step));
  }
  for (let i = 0; i < 1_000_000; i++) {
    const x = i < fixed.length ? fixed[i] : randomDouble(random);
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

// Random constant expressions over numbers, strings, booleans, null, undefined, BigInt, arrays,
// objects, templates and regular expressions. They hold no free identifier but the three globals
// and no call, so Node throws only where an operator does (a BigInt mixed with a Number, a
// conversion without methods): an evaluator answer there is as wrong as a different value.
const leaves = [
  '0', '1', '2', '-0', '0.1', '1.5', '-7', '255', '1e21', '1e-7', '4294967296', '2147483648',
  '9007199254740993', '0x10', '1_000', '.5', '5e-324', '1.7976931348623157e308',
  '""', '"0"', '" 12 "', '"0x1f"', '"abc"', '"1e3"', '"012"', '"Infinity"', '"-0"', '"\\uD800"',
  '"\\u{1F600}"', '"\\uFFFF"', '"\\u0085 1"', '"\\uFEFF 2"', '"\\v3"', '"a\\u00e9"', '"10n"', '"-12"',
  'true', 'false', 'null', 'undefined', 'NaN', 'Infinity',
  '0n', '1n', '12n', '-3n', '9007199254740993n', '0x10n', '1_0n',
  '[]', '[1]', '[1, 2]', '[null]', '[,]', '["a"]', '[[1, 2], 3]', '[undefined, 1]', '[1n]',
  '({})', '({a: 1})', '({__proto__: null})', '({valueOf() { return 1 }})', '({"__proto__": {}})',
  '({toString: 1})', '/a/g', '/a/ig', '`a`', '``',
];
const unaryOperators = ['+', '-', '!', '~', 'typeof ', 'void '];
const binaryOperators = ['==', '!=', '===', '!==', '<', '<=', '>', '>=', '+', '-', '*', '/', '%',
  '**', '<<', '>>', '>>>', '|', '^', '&', 'in'];

function randomExpression(random, depth) {
  if (depth === 0 || random() < 0.25) return random.pick(leaves);
  switch (random.int(10)) {
    case 0:
    case 1:
      return `${random.pick(unaryOperators)}(${randomExpression(random, depth - 1)})`;
    case 2:
      return `(${randomExpression(random, depth - 1)}) ${random.pick(['&&', '||', '??'])} (${randomExpression(random, depth - 1)})`;
    case 3:
      return `(${randomExpression(random, depth - 1)}) instanceof ${random.pick(['Object', 'Number', 'String', 'Boolean'])}`;
    case 4:
      return `(${randomExpression(random, depth - 1)})${random.pick(['.length', '["length"]'])}`;
    case 5:
      return `\`a${'${'}${randomExpression(random, depth - 1)}}b${'${'}${randomExpression(random, depth - 1)}}\``;
    case 6:
      return `(${random.pick(leaves)}, ${randomExpression(random, depth - 1)})`;
    default:
      return `(${randomExpression(random, depth - 1)}) ${random.pick(binaryOperators)} (${randomExpression(random, depth - 1)})`;
  }
}

function describeValue(value) {
  switch (typeof value) {
    case 'number':
      return `num:${Number.isNaN(value) ? 'nan' : bitsOf(value)}`;
    case 'string':
      return `str:${hex(value)}`;
    case 'bigint':
      return `big:${value}`;
    case 'boolean':
      return `bool:${value}`;
    case 'undefined':
      return 'undefined';
    default:
      return value === null ? 'null' : 'object';
  }
}

test('constant evaluation equals Node wherever it answers', () => {
  const random = makeRandom(seed ^ 0x2545f491);
  const inputs = [];
  const lines = [];
  const expected = [];
  for (let i = 0; i < 60_000; i++) {
    const source = randomExpression(random, 1 + random.int(4));
    // The value, then ToNumber, ToString and ToBoolean of it, each 'throw' where Node throws.
    const attempt = (compute) => {
      try {
        return compute();
      } catch {
        return 'throw';
      }
    };
    let raw;
    const value = attempt(() => describeValue((raw = (0, eval)(`(${source})`))));
    const converted = value === 'throw' ? ['throw', 'throw', 'throw'] : [
      attempt(() => { const n = +raw; return Number.isNaN(n) ? 'nan' : bitsOf(n); }),
      attempt(() => `s${hex(`${raw}`)}`),
      attempt(() => String(!!raw)),
    ];
    inputs.push(source);
    lines.push(`e ${hex(source)}`);
    expected.push([value, ...converted]);
  }
  const answers = runOracle(lines);
  const failures = [];
  let answered = 0;
  const names = ['value', 'ToNumber', 'ToString', 'ToBoolean'];
  for (let i = 0; i < answers.length && failures.length < 10; i++) {
    if (answers[i] === 'unparsed') {
      failures.push(`${inputs[i]}: not parsed`);
      continue;
    }
    const [answer, effects, ...typed] = answers[i].split(' ');
    const given = [answer, ...typed];
    if (answer !== 'none') answered++;
    for (let k = 0; k < given.length; k++) {
      if (given[k] === 'none') continue;
      // Evaluation ignores side effects (`f(), 1` is 1); a fold keeps an operand that may have
      // some. So a throw is acceptable only where the side-effect test says the expression may
      // throw; any value Node computes must be the one the evaluator gives.
      if (expected[i][k] === 'throw' && effects === 'effects') continue;
      if (given[k] !== expected[i][k]) {
        failures.push(`${inputs[i]}: ${names[k]} velk ${given[k]} (${effects}), node ${expected[i][k]}`);
      }
    }
  }
  assert.deepStrictEqual(failures, [], `evaluation differs (VELK_SEED=${seed})`);
  // The evaluator must answer a good part of the cases, or this test compares nothing.
  assert.ok(answered > answers.length / 10, `only ${answered} answers`);
});
