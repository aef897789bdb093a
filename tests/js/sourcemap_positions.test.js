'use strict';
// Source maps as the reader of a stack trace uses them, decoded by an independent consumer (the
// `source-map` package): the map's names are identifiers written where their segments point,
// operators, calls and closing brackets map to their own tokens (also when the minifier moved
// their operands in from elsewhere), no segment points at white space, and a minified program run
// by node with its map reports every stack frame where the original program does.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { SourceMapConsumer } = require('source-map');
const ts = require('typescript');
const { lineStarts } = require('./support/line_starts');

const root = path.join(__dirname, '..', '..');
// VELK_MODULE points the tests at another build of the module (e.g. build/asan/velk.node).
const velk = require(process.env.VELK_MODULE || root);
const { minify } = velk;

const TOPLEVEL = { mangle: { toplevel: true } };
const IDENTIFIER = /^[\p{ID_Start}$_][\p{ID_Continue}$\u200C\u200D]*$/u;
const IDENTIFIER_PART = /[\p{ID_Continue}$\u200C\u200D\\]/u;

// Every segment with its generated and original offsets.
async function segmentsOf(code, source, map) {
  const consumer = await new SourceMapConsumer(map);
  const out = lineStarts(code);
  const src = lineStarts(source);
  const segments = [];
  consumer.eachMapping((m) => {
    if (m.originalLine == null) return;
    segments.push({
      generated: out[m.generatedLine - 1] + m.generatedColumn,
      original: src[m.originalLine - 1] + m.originalColumn,
      name: m.name,
    });
  });
  if (typeof consumer.destroy === 'function') consumer.destroy();
  return segments;
}

function minifyWithMap(fileName, source, options) {
  const result = minify(fileName, source, { ...options, sourcemap: true });
  assert.deepStrictEqual(result.errors, [], `${fileName}: ${JSON.stringify(result.errors)}`);
  return result;
}

// Every named segment names an identifier, and the source holds that identifier, whole, at the
// segment's original position.
function checkNames(label, source, map, segments) {
  for (const name of map.names) assert.match(name, IDENTIFIER, `${label}: name ${JSON.stringify(name)}`);
  for (const { original, name } of segments) {
    if (name == null) continue;
    const written = source.slice(original, original + name.length);
    const after = source.slice(original + name.length, original + name.length + 1);
    assert.ok(written === name && !IDENTIFIER_PART.test(after),
      `${label}: the name ${name} maps to ${JSON.stringify(source.slice(original, original + 20))}`);
  }
}

const namePrograms = [
  ['quoted keys', 'keys.js', 'var o = {"foo": 1, \'bar\': 2, baz: 3};\nconsole.log(o.foo, o["bar"]);\n'],
  ['enum members', 'enum.js',
    'var Cmp;\n(function (Cmp) {\n  Cmp[Cmp["LessThan"] = -1] = "LessThan";\n  Cmp[Cmp["EqualTo"] = 0] = "EqualTo";\n})(Cmp || (Cmp = {}));\nconsole.log(Cmp);\n'],
  ['an array of strings joined and split', 'split.js',
    `function props() {\n  var contextProps = [${Array.from({ length: 30 }, (_, i) => `"Name${i}"`).join(', ')}];\n  return contextProps;\n}\nconsole.log(props());\n`],
  ['names written with escapes', 'escapes.js',
    'function f(\\u0061bc, d\\u0065f) { return \\u0061bc + def; }\nconsole.log(f(1, 2));\n'],
];

for (const [label, fileName, source] of namePrograms) {
  for (const [optionsLabel, options] of [['defaults', {}], ['mangle.toplevel', TOPLEVEL]]) {
    test(`names are identifiers at their segments: ${label} (${optionsLabel})`, async () => {
      const { code, map } = minifyWithMap(fileName, source, options);
      checkNames(label, source, map, await segmentsOf(code, source, map));
    });
  }
}

// Without this row a map with no names at all would pass the ones above.
test('the names are exactly the renamed identifiers', async () => {
  const source = 'function total(count: number, price: number, \\u0061mount: number) {\n  var sum = 0;\n  while (count--) sum += price * amount;\n  return { "sum": sum, \'count\': count };\n}\nconsole.log(total(1, 2, 3));\n';
  const { code, map } = minifyWithMap('total.ts', source, {});
  // `amount` is named where it is written plainly, not at its escaped binding.
  assert.deepStrictEqual([...map.names].sort(), ['amount', 'count', 'price', 'sum'], code);
  checkNames('total', source, map, await segmentsOf(code, source, map));
});

// The offset of `needle` with its "@" removed, at the "@".
function offsetOf(text, needle, label) {
  const at = needle.indexOf('@');
  const plain = needle.slice(0, at) + needle.slice(at + 1);
  const index = text.indexOf(plain);
  assert.ok(index >= 0, `${label}: ${JSON.stringify(plain)} in ${text}`);
  assert.strictEqual(text.indexOf(plain, index + 1), -1, `${label}: ${JSON.stringify(plain)} is not unique`);
  return index + at;
}

// Each pair: a printed token (marked by "@" in unique context) and the written token it maps to.
const tokenRows = [
  ['an operator after a call', 'function stackOf(impl) {\n  var stack = "";\n  stack += impl() || "";\n  return stack;\n}\nconsole.log(stackOf(() => "x"));\n',
    [['e()@||', 'impl() @|| ""']]],
  ['`in` whose left side was inlined', 'function has(obj, key) {\n  var k = key;\n  return k in obj;\n}\nconsole.log(has({ a: 1 }, "a"));\n',
    [['return t @in e', 'k @in obj']]],
  ['constructors called without `new`', 'function top(b) {\n  if (b > 2) {\n    throw new Error("top " + b);\n  }\n  return new RegExp("x" + b);\n}\nconsole.log(top(1));\n',
    [['throw @Error', 'throw @new Error'], ['return @RegExp', 'return @new RegExp']]],
  ['a call whose callee was inlined', 'function pick(c) {\n  var func = Array.isArray(c) ? viaArray : viaOther;\n  return func(c);\n}\nconsole.log(pick([]));\n',
    [['viaOther)@(e)', 'return @func(c)']]],
  ['calls of computed members', 'function run(cases, i) {\n  return cases[i]() + cases[i + 1] ();\n}\nconsole.log(run([f, g], 0));\n',
    [['e[t]@()', 'cases[i]@()'], ['e[t+1]@()', 'cases[i + 1] @()'], ['()@+e', '() @+ cases']]],
  ['operators across comments and parentheses, loosened equality', 'function calc(a, b, c, x, p, q, n, Q) {\n  var t = (a + b) /* why */ * c;\n  var u = typeof x === "string" ? (p ?? q) ** 2 ** n : p instanceof Q;\n  return a.b() === c.d() && t !== u;\n}\nconsole.log(calc);\n',
    [['(e+t)@*', '/* why */ @* c'], ['r@==`', 'x @=== "string"'], ['i@??a', 'p @?? q'], [')@**2', ') @** 2'],
      ['2@**o', '2 @** n'], ['i @instanceof', 'p @instanceof'], ['b()@===n', 'b() @=== c'], ['d()@&&', 'd() @&&'], ['c@!==l', 't @!== u']]],
  ['closing brackets', 'function use(a, b) {\n  return f(a, b)  + g([1, 2] , {k: 3} ).length;\n}\nconsole.log(use);\n',
    [['f(e,t@)', 'f(a, b@)'], ['[1,2@]', '[1, 2@]'], ['{k:3@}', '{k: 3@}'], ['3}@).', '3} @).'], ['t)@+g', ')  @+ g']]],
];

for (const [label, source, pairs] of tokenRows) {
  test(`tokens map to their own written tokens: ${label}`, async () => {
    const { code, map } = minifyWithMap('row.js', source, {});
    const segments = await segmentsOf(code, source, map);
    const at = new Map(segments.map((s) => [s.generated, s]));
    for (const [printed, written] of pairs) {
      const generated = offsetOf(code, printed, label);
      const expected = offsetOf(source, written, label);
      const segment = at.get(generated);
      assert.ok(segment, `${label}: no segment at ${printed} in ${code}`);
      assert.strictEqual(source.slice(segment.original, segment.original + 12),
        source.slice(expected, expected + 12), `${label}: ${printed}`);
    }
  });
}

// ---- Stack traces ---------------------------------------------------------------------------

const traced = `function top(b) {
  var x = 1;
  if (b > 2) {
    throw new Error("top " + b);
  }
  return x;
}
function viaArray(c) { return top(c.length); }
function viaOther(c) { return top(c); }
function pick(c) {
  var func = Array.isArray(c) ? viaArray : viaOther;
  return func(c);
}
function has(obj, key) {
  var k = key;
  return k in obj;
}
function stackOf(impl) {
  var stack = "";
  stack += impl() || "";
  return stack;
}
function build(pattern) {
  return new RegExp(pattern, "u");
}
var cases = [
  function () { return pick(5); },
  function () { return pick([1, 2, 3, 4]); },
  function () { return stackOf(function () { return has(null, "a"); }); },
  function () { return build("("); },
  function () { var o = null; return o.p; },
  function () { var f = cases[0]; return (0, f)(); },
];
for (var i = 0; i < cases.length; i++) {
  try { cases[i](); } catch (e) { console.log(e.stack); }
}
`;

const tracedMore = `"use strict";
class Base { constructor(v) { if (v > 1) throw new TypeError("base " + v); } }
class Child extends Base { constructor(v) { super(v); } }
var obj = { deep: { fail() { throw new Error("deep"); } }, get bad() { return this.missing.x; } };
function tag(s) { throw new RangeError("tag " + s[0]); }
function thrower() { throw new Error("thrower"); }
var cases = [
  function () { return new Child(5); },
  function () { return obj.deep.fail(); },
  function () { return obj.bad; },
  function () { return tag\`x\${1}\`; },
  function () { return (function () { return thrower(); })(); },
  function () { var a = () => thrower(); return a(); },
  function () { var o = null; return o?.x.y; },
  function () { var n = undefined; return n.toString(); },
  function () { var s = "a"; return s.repeat(-1); },
  function () { var list = [1, 2]; return list.map(function (x) { return x.y.z; }); },
  function () { var x = 1; x = x + thrower(); return x; },
  function () { var f = thrower; return f(); },
  function () { var g = obj.deep; return g.fail(); },
  function () { var cond = cases.length > 2; return (cond ? thrower : null)(); },
  function () { var o = {}; return o.a.b; },
  function () { return JSON.parse("{"); },
  function () { return new Array(-1); },
  function () { return Object.defineProperty(1, "x", {}); },
];
for (var i = 0; i < cases.length; i++) {
  try { cases[i](); } catch (e) { console.log(e.stack); }
}
`;

// The error lines and the file positions of every frame node prints.
function framesOf(dir, file) {
  const out = execFileSync(process.execPath, ['--enable-source-maps', path.join(dir, file)],
    { encoding: 'utf8' });
  return out.split('\n').map((line) => {
    const frame = line.match(/traced\.js:\d+:\d+/);
    if (frame) return frame[0];
    return /^\S/.test(line) ? line : null;
  }).filter((line) => line != null);
}

const tracedPrograms = [
  ['the forms of dropped `new`, inlined callees and operands', traced],
  ['calls of members, classes, templates and closures', tracedMore],
];

for (const [label, program] of tracedPrograms) {
  for (const [optionsLabel, options] of [['defaults', {}], ['mangle.toplevel', TOPLEVEL]]) {
    test(`stack frames through the map are the original's: ${label} (${optionsLabel})`, () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velk-frames-'));
      try {
        const { code, map } = minifyWithMap('traced.js', program, options);
        fs.writeFileSync(path.join(dir, 'traced.js'), program);
        fs.writeFileSync(path.join(dir, 'traced.min.js'), `${code}\n//# sourceMappingURL=traced.min.js.map\n`);
        fs.writeFileSync(path.join(dir, 'traced.min.js.map'), JSON.stringify(map));
        const original = framesOf(dir, 'traced.js');
        assert.ok(original.filter((line) => line.startsWith('traced')).length >= 20, original.join('\n'));
        assert.deepStrictEqual(framesOf(dir, 'traced.min.js'), original, code);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }
}

// ---- Real bundles -----------------------------------------------------------------------------

// Offset ranges of literal text (strings, template parts, JSX text), where white space is code.
function literalRanges(source, fileName) {
  const file = ts.createSourceFile(fileName, source, ts.ScriptTarget.Latest, false, ts.ScriptKind.JS);
  const ranges = [];
  const visit = (node) => {
    if (ts.isStringLiteral(node) || ts.isTemplateLiteralToken(node) || ts.isJsxText(node)) {
      ranges.push([node.getStart(file), node.end]);
    }
    ts.forEachChild(node, visit);
  };
  visit(file);
  return ranges.sort((a, b) => a[0] - b[0]);
}

function inRanges(ranges, offset) {
  let lo = 0;
  let hi = ranges.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (ranges[mid][1] <= offset) lo = mid + 1;
    else if (ranges[mid][0] > offset) hi = mid - 1;
    else return true;
  }
  return false;
}

const bundles = [
  ['typescript.js', path.join(root, 'node_modules', 'typescript', 'lib', 'typescript.js')],
  ['lodash.js', path.join(root, 'node_modules', 'lodash', 'lodash.js')],
];

for (const [name, file] of bundles) {
  test(`${name}: names are identifiers and no segment points at white space`, { skip: !fs.existsSync(file) }, async () => {
    const source = fs.readFileSync(file, 'utf8');
    const { code, map } = minifyWithMap(name, source, {});
    const segments = await segmentsOf(code, source, map);
    checkNames(name, source, map, segments);
    const ranges = literalRanges(source, name);
    const onSpace = segments.filter(({ original }) => /\s/u.test(source[original]) && !inRanges(ranges, original));
    assert.deepStrictEqual(onSpace.slice(0, 5).map(({ original }) => source.slice(original - 20, original + 20)), []);
  });
}
