'use strict';
// Differential test of the side-effect analysis against Node: expressions are generated from a
// seeded random source over instrumented locals (objects whose toString/valueOf record a call,
// getters, proxies that record every trap, a revoked proxy), the C++ oracle
// (tests/side_effects/oracle) judges each, and every expression it calls free is run in Node: it
// must neither throw nor call user code. Set VELK_SEED to replay a run; the seed is printed.
const test = require('node:test');
const assert = require('node:assert');
const { seed, makeRandom, runOracle: runBinary } = require('./support/differential.js');

console.log(`side-effect differential test: VELK_SEED=${seed}`);

const locals = ['o', 'p', 'g', 'r', 'n', 'u', 's', 'b'];
function instruments(log) {
  const o = { toString() { log.push('toString'); return 'o'; }, valueOf() { log.push('valueOf'); return 1; } };
  const handler = new Proxy({}, { get(_, trap) { log.push(`trap ${String(trap)}`); return undefined; } });
  const p = new Proxy({}, handler);
  const g = Object.defineProperty({}, 'x', { get() { log.push('getter'); return 1; } });
  const { proxy: r, revoke } = Proxy.revocable({}, {});
  revoke();
  return [o, p, g, r, null, undefined, '%E0%A4%A', 1n];
}

const leaves = ['o', 'p', 'g', 'r', 'n', 'u', 's', 'b', '1', '-1', '1.5', 'NaN', 'Infinity', '-0', '1e400', '2 ** 53', '0n',
  '1n', '-1n', '"a"', '""', '"%"', '"%41"', '"%C3"', '"\\uD800"', '"(" ', '"gg"', '"g"', 'null', 'undefined', 'true',
  '[]', '[o]', '[1, "a"]', '[[1, 2]]', '[1]', '{}', '({valueOf() { return 1 }})', '({a: 1})', '/a/g', '`x${o}`',
  '`x${1}`', '(() => 1)', '(function () {})', '(async function () {})', 'Symbol.iterator'];
const calls = ['isNaN', 'isFinite', 'parseInt', 'parseFloat', 'escape', 'encodeURI', 'decodeURI', 'encodeURIComponent',
  'decodeURIComponent', 'Date', 'Error', 'Number', 'Object', 'String', 'Symbol', 'Boolean', 'TypeError', 'RegExp',
  'Math.max', 'Math.abs', 'Math.round', 'Math.random', 'Number.isNaN', 'Number.parseInt', 'Object.keys', 'Object.create',
  'Object.getPrototypeOf', 'Object.isFrozen', 'Object.hasOwn', 'Object.is', 'Object.getOwnPropertyDescriptor', 'Array.isArray',
  'Array.of', 'ArrayBuffer.isView', 'Date.parse', 'Date.UTC', 'String.fromCharCode', 'String.fromCodePoint', 'Symbol.for',
  'Symbol.keyFor', 'Int8Array.of', 'Float64Array.of'];
const constructors = ['Set', 'Map', 'Date', 'Error', 'Number', 'Object', 'String', 'Symbol', 'WeakSet', 'WeakMap', 'Boolean',
  'RangeError', 'ArrayBuffer', 'RegExp'];
const binary = ['+', '-', '*', '/', '%', '**', '<<', '>>', '>>>', '|', '&', '^', '==', '!=', '===', '<', '>=', 'instanceof',
  '&&', '||', '??', ','];
const ctorNames = ['Map', 'Object', 'Proxy', 'Error', 'Symbol', 'Function'];

function expression(r, depth) {
  if (depth <= 0) return r.pick(leaves);
  const sub = () => expression(r, depth - 1);
  const args = () => Array.from({ length: r.int(3) }, () => (r.int(8) === 0 ? `...${sub()}` : sub())).join(', ');
  switch (r.int(12)) {
    case 0: case 1: return `${r.pick(calls)}(${args()})`;
    case 2: return `new ${r.pick(constructors)}(${args()})`;
    case 3: {
      const op = r.pick(binary);
      return op === 'instanceof' ? `(${sub()} instanceof ${r.pick(ctorNames)})` : `(${sub()} ${op} ${sub()})`;
    }
    case 4: return `${r.pick(['-', '+', '~', '!', 'void ', 'typeof '])}${sub()}`;
    case 5: return `${sub()}${r.pick(['.length', '.x', '[0]', '[1]', '["length"]', '[0n]'])}`;
    case 6: return `[${args()}]`;
    case 7: return `({${r.pick(['a', '[' + sub() + ']', '...' + sub()])}: ${sub()}})`.replace('...' , '...').replace(/\{(\.\.\.[^:]*): [^}]*\}/, '{$1}');
    case 8: return `(class ${r.pick(['', `extends ${sub()} `])}{ ${r.pick(['', `static [${sub()}] = 1`, `[${sub()}]() {}`, `static x = ${sub()}`])} })`;
    case 9: return `\`${'${' + sub() + '}'}\``;
    case 10: return `(${sub()} ? ${sub()} : ${sub()})`;
    default: return sub();
  }
}

test('every expression the analysis calls free runs in Node without throwing or calling user code', () => {
  const random = makeRandom(seed);
  const programs = [];
  for (let i = 0; i < 20000; i++) programs.push(expression(random, 1 + random.int(3)));
  const answers = runBinary('side_effects/oracle/side_effects_oracle',
    programs.map((e) => Buffer.from(`let ${locals.join(', ')}; ${e}`, 'utf8').toString('hex')));
  const failures = [];
  let free = 0;
  programs.forEach((source, i) => {
    if (answers[i] !== '0' || failures.length >= 10) return;
    let run;
    try {
      run = new Function(...locals, `"use strict"; ${source};`);
    } catch {
      return; // Not a valid program in Node either (an early error the oracle does not check).
    }
    free++;
    const log = [];
    try {
      run(...instruments(log));
    } catch (error) {
      failures.push(`${source}: throws ${error}`);
      return;
    }
    if (log.length) failures.push(`${source}: calls ${log.join(', ')}`);
  });
  assert.deepStrictEqual(failures, [], `side effects missed (VELK_SEED=${seed})`);
  assert.ok(free > 1000, `only ${free} expressions were called free`);
});
