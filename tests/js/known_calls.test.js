'use strict';
// Differential tests of the known calls (string methods, numeric built-ins, URI functions)
// against Node itself: cases are generated here from a seeded random source, the C++ oracle
// (tests/known_calls/oracle) answers them, and every answer it gives must equal what this engine
// computes. The oracle may decline ("none") only where the engine's result is not fixed; for the
// URI functions it must decline exactly where the engine throws. Set VELK_SEED to replay a run.
const test = require('node:test');
const assert = require('node:assert');
const { seed, makeRandom, runOracle: runBinary } = require('./support/differential.js');

console.log(`known-call differential tests: VELK_SEED=${seed}`);

const f64 = new Float64Array(1);
const u64 = new BigUint64Array(f64.buffer);
const bits = (x) => {
  f64[0] = x;
  return u64[0].toString(16).padStart(16, '0');
};
const hasLoneSurrogate = (s) => /\p{Surrogate}/u.test(s);

// Arguments and answers in the oracle's line protocol.
const encodeArgument = (v) => (v === undefined ? 'u' : typeof v === 'number' ? `n${bits(v)}` : `s${Buffer.from(v, 'utf8').toString('hex')}`);
function encodeAnswer(v) {
  if (typeof v === 'string') return hasLoneSurrogate(v) ? 'none' : `s${Buffer.from(v, 'utf8').toString('hex')}`;
  if (typeof v === 'boolean') return v ? 'b1' : 'b0';
  return Number.isNaN(v) ? 'nnan' : `n${bits(v)}`;
}

const specialNumbers = [NaN, 0, -0, Infinity, -Infinity, 1, -1, 0.5, -0.5, 1.5, 2.5, -2.5, 0.49999999999999994,
  -0.5000000000000001, 4503599627370495.5, 2 ** 31, -(2 ** 31), 2 ** 32, 2 ** 32 - 1, 2 ** 53, 2 ** 53 + 2, 1e21, 1e300,
  5e-324, -5e-324, Number.MAX_VALUE, 9007199254740991, 0xd800, 0xdfff, 0xffff, 65601, 16, 27, -8, 1e-7];
function randomNumber(random) {
  switch (random.int(5)) {
    case 0: return random.pick(specialNumbers);
    case 1: return random.int(12) - 3;
    case 2: return (random() - 0.5) * 2 ** random.int(70);
    case 3: return random.int(40) + random.pick([0, 0.5, 0.25, 0.9999999999999999]);
    default: return random.int(2 ** 32) * random.pick([1, -1]);
  }
}

const alphabet = ['a', 'b', 'c', 'A', 'Z', 'x', '0', '9', ' ', '\t', '\n', '\u00a0', '\ufeff', '\u0085', '\u2028', '\u3000',
  'é', 'ß', 'İ', 'ı', 'Σ', 'σ', 'ς', 'ǅ', 'ŉ', 'ΐ', 'ﬀ', '😀', '𐐀', '%', '$', '&', '/', '#', '?', '-', '.', 'e', 'E', '+',
  'Infinity', 'x', 'X', '_', '\u0000'];
function randomString(random, pieces = alphabet, most = 6) {
  let s = '';
  const n = random.int(most + 1);
  for (let i = 0; i < n; i++) s += random.pick(pieces);
  return s;
}
function randomEscapes(random) {
  const pieces = ['%41', '%2f', '%2F', '%C3', '%A9', '%E2%82%AC', '%F0%9F%98%80', '%ED%A0%80', '%C0%AF', '%', '%4', '%zz',
    '%25', '%23', '%3B', 'a', 'é', '😀', '%80', '%F4%90%80%80', '%EF%BB%BF'];
  return randomString(random, pieces);
}

// Each generator returns [name, args, expected]; `exact` names must be answered every time.
const exact = new Set(['encodeURI', 'encodeURIComponent', 'decodeURI', 'decodeURIComponent', 'charCodeAt', 'indexOf',
  'lastIndexOf', 'startsWith', 'trim', 'trimStart', 'trimEnd', 'parseFloat', 'isInteger', 'isSafeInteger', 'round', 'sign',
  'clz32', 'imul', 'min', 'max']);
const optionalNumber = (random) => (random.int(4) === 0 ? undefined : randomNumber(random));
const generators = [
  (r) => {
    const name = r.pick(['encodeURI', 'encodeURIComponent', 'decodeURI', 'decodeURIComponent']);
    const text = name.startsWith('decode') ? randomEscapes(r) : randomString(r);
    let expected;
    try { expected = globalThis[name](text); } catch { expected = undefined; }
    return [name, [text], expected];
  },
  (r) => {
    const name = r.pick(['charAt', 'charCodeAt', 'slice', 'substring']);
    const text = randomString(r);
    const args = name === 'charAt' || name === 'charCodeAt' ? [optionalNumber(r)] : [optionalNumber(r), optionalNumber(r)];
    return [name, [text, ...args], text[name](...args)];
  },
  (r) => {
    const name = r.pick(['indexOf', 'lastIndexOf']);
    const text = randomString(r, ['a', 'b', 'ab', '😀', 'é']);
    const search = randomString(r, ['a', 'b', '😀', 'é'], 2);
    const position = optionalNumber(r);
    return [name, [text, search, position], text[name](search, position)];
  },
  (r) => {
    const text = randomString(r, ['a', 'b', 'ab', '😀']);
    const search = randomString(r, ['a', 'b', '😀'], 2);
    return ['startsWith', [text, search], text.startsWith(search)];
  },
  (r) => {
    const name = r.pick(['replace', 'replaceAll']);
    const text = randomString(r, ['a', 'b', 'X', '😀']);
    const pattern = randomString(r, ['a', 'X', ''], 2);
    const replacement = randomString(r, ['-', 'é', '']);
    return [name, [text, pattern, replacement], text[name](pattern, replacement)];
  },
  (r) => {
    const name = r.pick(['trim', 'trimStart', 'trimEnd', 'toLowerCase', 'toUpperCase']);
    const text = randomString(r);
    return [name, [text], text[name]()];
  },
  (r) => {
    const value = r.int(3) === 0 ? randomNumber(r) : Math.abs(Math.trunc(randomNumber(r)));
    const radix = r.int(3) === 0 ? randomNumber(r) : 2 + r.int(35);
    let expected;
    try { expected = value.toString(radix); } catch { expected = undefined; }
    return ['toString', [value, radix], expected];
  },
  (r) => {
    const text = randomString(r, ['0', '1', '7', '9', 'f', 'z', 'x', '0x', '-', '+', ' ', '\ufeff', '\u0085', '.', 'e']) +
      (r.int(4) === 0 ? '123456789012345678901' : '');
    const radix = r.int(3) === 0 ? undefined : r.pick([0, 1, 2, 8, 10, 16, 32, 36, 37, 3, 7, -1, NaN, 4294967312]);
    return ['parseInt', [text, radix], parseInt(text, radix)];
  },
  (r) => {
    const text = randomString(r, ['0', '1', '9', '.', 'e', 'E', '-', '+', 'Infinity', ' ', '\ufeff', '\u0085', '_', 'x']);
    return ['parseFloat', [text], parseFloat(text)];
  },
  (r) => {
    const name = r.pick(['isInteger', 'isSafeInteger']);
    const x = randomNumber(r);
    return [name, [x], Number[name](x)];
  },
  (r) => {
    const name = r.pick(['round', 'sign', 'clz32', 'sqrt', 'cbrt']);
    let x = randomNumber(r);
    if (name === 'sqrt' && r.int(2)) x = r.int(100000) ** 2;
    if (name === 'cbrt' && r.int(2)) x = (r.int(4000) - 2000) ** 3;
    return [name, [x], Math[name](x)];
  },
  (r) => {
    const name = r.pick(['imul', 'min', 'max', 'fromCharCode']);
    const args = Array.from({ length: r.int(4) }, () => (name === 'fromCharCode' && r.int(2) ? r.int(0x10000) : randomNumber(r)));
    if (name === 'fromCharCode' && r.int(4) === 0) args.splice(0, args.length, 0xd83d, 0xde00);
    const expected = name === 'fromCharCode' ? String.fromCharCode(...args) : Math[name](...args);
    return [name, args, expected];
  },
];

const runOracle = (lines) => runBinary('known_calls/oracle/known_calls_oracle', lines);

function check(cases) {
  const answers = runOracle(cases.map(([name, args]) => [name, ...args.map(encodeArgument)].join(' ')));
  const failures = [];
  const answered = new Map();
  cases.forEach(([name, args, expected], i) => {
    const want = expected === undefined ? 'none' : encodeAnswer(expected);
    const got = answers[i];
    if (got !== 'none') answered.set(name, (answered.get(name) || 0) + 1);
    const wrong = got === 'none' ? exact.has(name) && want !== 'none' : got !== want;
    if (wrong && failures.length < 10) failures.push(`${name}(${args.map((a) => JSON.stringify(a)).join(', ')}): velk ${got}, node ${want}`);
  });
  assert.deepStrictEqual(failures, [], `known calls differ (VELK_SEED=${seed})`);
  return answered;
}

test('known calls with generated constant arguments give Node\'s answers', () => {
  const random = makeRandom(seed);
  const cases = [];
  for (let i = 0; i < 60000; i++) cases.push(random.pick(generators)(random));
  const answered = check(cases);
  // Each function must actually be answered, or the comparison above would prove nothing.
  for (const name of ['charAt', 'slice', 'substring', 'replace', 'replaceAll', 'toLowerCase', 'toUpperCase', 'toString',
    'parseInt', 'sqrt', 'cbrt', 'fromCharCode']) {
    assert.ok((answered.get(name) || 0) > 50, `${name} was hardly ever answered`);
  }
});

test('case mapping agrees with Node on every character the folding accepts, alone and in context', () => {
  const cases = [];
  const ranges = [[0, 0x17f], [0x386, 0x3ff], [0x400, 0x4ff], [0x1e00, 0x1eff]];
  for (const [from, to] of ranges) {
    for (let cp = from; cp <= to; cp++) {
      const c = String.fromCodePoint(cp);
      for (const text of [c, `A${c}`, `${c}Σ`, `ΑΣ${c}`, `Σ${c}b`]) {
        cases.push(['toLowerCase', [text], text.toLowerCase()]);
        cases.push(['toUpperCase', [text], text.toUpperCase()]);
      }
    }
  }
  const answered = check(cases);
  assert.strictEqual(answered.get('toLowerCase'), cases.length / 2);
});

// The same calls written as source and answered by constant evaluation over the syntax tree
// (tests/ecmascript/oracle): the callee must be the real global, the arguments are literals and
// constant expressions of every kind, and some arguments run code (an update, a `toString` that
// counts its calls). Every value the evaluator gives must be Node's, for a call Node runs without
// throwing and without reaching user code.
const numberSource = (x) => {
  if (Number.isNaN(x)) return 'NaN';
  if (Object.is(x, -0)) return '-0';
  if (x === Infinity) return 'Infinity';
  if (x === -Infinity) return '-Infinity';
  return x < 0 ? `-${String(-x)}` : String(x);
};
const stringSource = (s) => JSON.stringify(s);
const userCode = ['(globalThis.velkHits++, 1)', '({ toString() { globalThis.velkHits++; return "1" } })',
  '({ valueOf() { globalThis.velkHits++; return 1 } })', '[{ toString() { globalThis.velkHits++; return "a" } }]',
  '`${{ toString() { globalThis.velkHits++; return "b" } }}`'];
const otherArguments = ['undefined', 'void 0', 'null', 'true', 'false', '[]', '[1]', '[1, 2]', '{}', '({})', '"1e3"',
  '"0x1f"', '" 12 "', '1n', '/a/g', '() => 1', '"\\uD800"', '"a\\uDC00"', '`a${1}`', '1 + 1', '"a" + "b"', '-"3"',
  '...[1]', 'NaN - 1'];
function randomArgumentSource(random, kind) {
  switch (random.int(kind === 'string' ? 3 : 6)) {
    case 0: return random.pick(otherArguments);
    case 1: return random.int(20) === 0 ? random.pick(userCode) : stringSource(randomString(random));
    case 2: return stringSource(kind === 'escapes' ? randomEscapes(random) : randomString(random));
    default: return numberSource(randomNumber(random));
  }
}
const globalFunctions = ['isNaN', 'isFinite', 'parseInt', 'parseFloat', 'encodeURI', 'encodeURIComponent', 'decodeURI',
  'decodeURIComponent'];
const memberCallees = [
  ...['abs', 'ceil', 'sign', 'floor', 'round', 'trunc', 'clz32', 'fround', 'sqrt', 'cbrt', 'min', 'max', 'imul']
    .map((m) => `Math.${m}`),
  ...['isNaN', 'isFinite', 'isInteger', 'isSafeInteger'].map((m) => `Number.${m}`),
  'String.fromCharCode', 'Math["max"]', '(Math).round'];
const stringMethods = ['charAt', 'charCodeAt', 'startsWith', 'indexOf', 'lastIndexOf', 'replace', 'replaceAll', 'slice',
  'substring', 'trim', 'trimStart', 'trimEnd', 'toLowerCase', 'toUpperCase', 'toString'];
function randomCallSource(random) {
  const args = (kind) => Array.from({ length: random.int(4) }, () => randomArgumentSource(random, kind)).join(', ');
  switch (random.int(4)) {
    case 0: {
      const name = random.pick(globalFunctions);
      return `${name}(${args(name.startsWith('decode') ? 'escapes' : 'any')})`;
    }
    case 1:
      return `${random.pick(memberCallees)}(${args('any')})`;
    case 2: {
      const receiver = random.int(2) ? numberSource(randomNumber(random)) : random.pick(['/a/ig', 'true', '1n', 'null']);
      const radix = random.int(3) ? numberSource(2 + random.int(35)) : randomArgumentSource(random, 'any');
      return `(${receiver}).toString(${random.int(3) ? radix : ''})`;
    }
    default:
      return `${stringSource(randomString(random))}.${random.pick(stringMethods)}(${args('string')})`;
  }
}

test('known calls in source, evaluated over the tree, give Node\'s answers and never hide a throw or user code', () => {
  const random = makeRandom(seed ^ 0x9e3779b9);
  const sources = [];
  for (let i = 0; i < 60000; i++) sources.push(randomCallSource(random));
  const hex = (text) => Buffer.from(text, 'utf8').toString('hex');
  const answers = runBinary('ecmascript/oracle/ecmascript_oracle', sources.map((s) => `e ${hex(s)}`));
  const failures = [];
  let answered = 0;
  sources.forEach((source, i) => {
    const [answer] = answers[i].split(' ');
    if (answer === 'none') return;
    answered++;
    globalThis.velkHits = 0;
    let want;
    try {
      const value = (0, eval)(`(${source})`);
      want = typeof value === 'string' ? (hasLoneSurrogate(value) ? 'lone surrogate' : `str:${hex(value)}`)
        : typeof value === 'number' ? `num:${Number.isNaN(value) ? 'nan' : bits(value)}`
          : typeof value === 'boolean' ? `bool:${value}` : typeof value;
      if (globalThis.velkHits !== 0) want = 'user code ran';
    } catch (error) {
      want = `throws ${error.name}`;
    }
    if (answer !== want && failures.length < 10) failures.push(`${source}: velk ${answer}, node ${want}`);
  });
  delete globalThis.velkHits;
  assert.deepStrictEqual(failures, [], `known calls in source differ (VELK_SEED=${seed})`);
  assert.ok(answered > sources.length / 5, `only ${answered} answers`);
});
