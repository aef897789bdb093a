'use strict';
// What a caller observes through `minify`: argument and option errors, the result, error and
// source-map objects, and calls from worker threads.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const vm = require('node:vm');
const { Worker } = require('node:worker_threads');

const root = path.join(__dirname, '..', '..');
// VELK_MODULE points the tests at another build of the module (e.g. build/asan/velk.node).
const velk = require(process.env.VELK_MODULE || root);
const { minify } = velk;

const NONE = { compress: false, mangle: false };

test('non-string arguments throw before anything is read', () => {
  const cases = [
    { args: [], code: 'StringExpected' },
    { args: [5, 'a'], code: 'StringExpected' },
    { args: [null, 'a'], code: 'StringExpected' },
    { args: ['a.js'], code: 'StringExpected' },
    { args: ['a.js', {}], code: 'StringExpected' },
    { args: ['a.js', Buffer.from('a')], code: 'StringExpected' },
  ];
  for (const { args, code } of cases) {
    assert.throws(() => minify(...args), (error) => {
      assert.ok(error instanceof Error);
      assert.strictEqual(error.code, code, `${args.length} arguments`);
      assert.strictEqual(error.message, 'Failed to convert a JavaScript value to a string');
      return true;
    });
  }
});

test('the file name is converted before the source text is looked at', () => {
  let touched = false;
  const source = {
    toString() {
      touched = true;
      return '';
    },
  };
  assert.throws(() => minify(1, source), { code: 'StringExpected' });
  assert.strictEqual(touched, false);
});

test('options that are absent or hold none of the keys give the default result', () => {
  const source = 'let a = 1; if (a) { console.log(a) }';
  const expected = minify('x.js', source, {});
  for (const options of [undefined, null, 5, 'string', true, [], () => {}, { unknownKey: 1 }]) {
    assert.deepStrictEqual(minify('x.js', source, options), expected, String(options));
  }
  assert.deepStrictEqual(minify('x.js', source), expected);
});

// Every key, in a value of the wrong kind: the exact message and code of the thrown error.
const wrongKinds = [
  [{ module: null }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on MinifyOptions.module'],
  [{ module: 1 }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on MinifyOptions.module'],
  [{ compress: null }, 'InvalidArg', 'Value is non of these types `bool`, `CompressOptions`,  on MinifyOptions.compress'],
  [{ compress: 'yes' }, 'InvalidArg', 'Value is non of these types `bool`, `CompressOptions`,  on MinifyOptions.compress'],
  [{ compress: () => {} }, 'InvalidArg', 'Value is non of these types `bool`, `CompressOptions`,  on MinifyOptions.compress'],
  [{ mangle: 0 }, 'InvalidArg', 'Value is non of these types `bool`, `MangleOptions`,  on MinifyOptions.mangle'],
  [{ codegen: 'x' }, 'InvalidArg', 'Value is non of these types `bool`, `CodegenOptions`,  on MinifyOptions.codegen'],
  [{ sourcemap: 'true' }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on MinifyOptions.sourcemap'],
  [{ compress: { target: 5 } }, 'InvalidArg', 'Value is non of these types `String`, `Array<T>`,  on CompressOptions.target on MinifyOptions.compress'],
  [{ compress: { target: 5, dropConsole: 5 } }, 'InvalidArg', 'Value is non of these types `String`, `Array<T>`,  on CompressOptions.target on MinifyOptions.compress'],
  [{ compress: { target: ['es2020', 5] } }, 'StringExpected', 'Failed to convert a JavaScript value to a string on CompressOptions.target on MinifyOptions.compress'],
  [{ compress: { dropConsole: 1 } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on CompressOptions.dropConsole on MinifyOptions.compress'],
  [{ compress: { dropDebugger: null } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on CompressOptions.dropDebugger on MinifyOptions.compress'],
  [{ compress: { unused: 1 } }, 'InvalidArg', 'Value is non of these types `bool`, `String`,  on CompressOptions.unused on MinifyOptions.compress'],
  [{ compress: { keepNames: true } }, 'InvalidArg', 'Missing field `function` on CompressOptions.keepNames on MinifyOptions.compress'],
  [{ compress: { keepNames: { function: true } } }, 'InvalidArg', 'Missing field `class` on CompressOptions.keepNames on MinifyOptions.compress'],
  [{ compress: { keepNames: { function: 1, class: true } } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on CompressOptionsKeepNames.function on CompressOptions.keepNames on MinifyOptions.compress'],
  [{ compress: { keepNames: { function: true, class: 'no' } } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on CompressOptionsKeepNames.class on CompressOptions.keepNames on MinifyOptions.compress'],
  [{ compress: { joinVars: 'no' } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on CompressOptions.joinVars on MinifyOptions.compress'],
  [{ compress: { sequences: 0 } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on CompressOptions.sequences on MinifyOptions.compress'],
  [{ compress: { dropLabels: 'a' } }, 'InvalidArg', 'Given napi value is not an array on CompressOptions.dropLabels on MinifyOptions.compress'],
  [{ compress: { dropLabels: ['a', 1] } }, 'StringExpected', 'Failed to convert a JavaScript value to a string on CompressOptions.dropLabels on MinifyOptions.compress'],
  [{ compress: { maxIterations: '3' } }, 'NumberExpected', 'Failed to convert a JavaScript value to a number on CompressOptions.maxIterations on MinifyOptions.compress'],
  [{ compress: { maxIterations: 256 } }, 'GenericFailure', 'Number 256 is out of range: expected an integer from 0 to 255 on CompressOptions.maxIterations on MinifyOptions.compress'],
  [{ compress: { maxIterations: -1 } }, 'GenericFailure', 'Number 4294967295 is out of range: expected an integer from 0 to 255 on CompressOptions.maxIterations on MinifyOptions.compress'],
  [{ compress: { treeshake: { annotations: 1 } } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on TreeShakeOptions.annotations on CompressOptions.treeshake on MinifyOptions.compress'],
  [{ compress: { treeshake: { manualPureFunctions: 'f' } } }, 'InvalidArg', 'Given napi value is not an array on TreeShakeOptions.manualPureFunctions on CompressOptions.treeshake on MinifyOptions.compress'],
  [{ compress: { treeshake: { propertyReadSideEffects: 1 } } }, 'InvalidArg', 'Value is non of these types `bool`, `String`,  on TreeShakeOptions.propertyReadSideEffects on CompressOptions.treeshake on MinifyOptions.compress'],
  [{ compress: { treeshake: { unknownGlobalSideEffects: null } } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on TreeShakeOptions.unknownGlobalSideEffects on CompressOptions.treeshake on MinifyOptions.compress'],
  [{ mangle: { toplevel: 1 } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on MangleOptions.toplevel on MinifyOptions.mangle'],
  [{ mangle: { keepNames: 'yes' } }, 'InvalidArg', 'Value is non of these types `bool`, `MangleOptionsKeepNames`,  on MangleOptions.keepNames on MinifyOptions.mangle'],
  [{ mangle: { keepNames: { function: true } } }, 'InvalidArg', 'Missing field `class` on MangleOptions.keepNames on MinifyOptions.mangle'],
  [{ mangle: { keepNames: { class: true } } }, 'InvalidArg', 'Missing field `function` on MangleOptions.keepNames on MinifyOptions.mangle'],
  [{ mangle: { keepNames: { function: null, class: true } } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on MangleOptionsKeepNames.function on MangleOptions.keepNames on MinifyOptions.mangle'],
  [{ mangle: { debug: 'x' } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on MangleOptions.debug on MinifyOptions.mangle'],
  [{ codegen: { removeWhitespace: 1 } }, 'BooleanExpected', 'Failed to convert a JavaScript value to a boolean on CodegenOptions.removeWhitespace on MinifyOptions.codegen'],
];

test('an option of the wrong kind throws its message and status code', () => {
  for (const [options, code, message] of wrongKinds) {
    assert.throws(
      () => minify('x.js', 'a', options),
      (error) => {
        assert.ok(error instanceof Error);
        assert.strictEqual(error.message, message);
        assert.strictEqual(error.code, code);
        return true;
      },
      JSON.stringify(options),
    );
  }
});

test('reading the options stops at the first key of the wrong kind', () => {
  const read = [];
  const options = {
    get module() {
      read.push('module');
      return true;
    },
    get compress() {
      read.push('compress');
      return null;
    },
    get mangle() {
      read.push('mangle');
      return false;
    },
  };
  assert.throws(() => minify('x.js', 'a', options), { code: 'InvalidArg' });
  assert.deepStrictEqual(read, ['module', 'compress']);
});

test('an exception thrown while reading an option propagates unchanged', () => {
  const boom = new RangeError('boom');
  const cases = [
    {
      get module() {
        throw boom;
      },
    },
    {
      compress: {
        get unused() {
          throw boom;
        },
      },
    },
  ];
  for (const options of cases) {
    assert.throws(() => minify('x.js', 'a', options), (error) => error === boom);
  }
  // A record read from null fails in the host, whose TypeError is what the caller gets.
  assert.throws(() => minify('x.js', 'a', { compress: { treeshake: null } }), TypeError);
});

test('values of the right kind that are accepted', () => {
  const accepted = [
    { compress: [] },
    { compress: { treeshake: true } },
    { compress: { maxIterations: 255, unused: 'keep_assign', dropLabels: ['a', 'a'] } },
    { compress: { keepNames: { function: true, class: false } } },
    { compress: { treeshake: { propertyReadSideEffects: 'always', manualPureFunctions: ['f'] } } },
    { compress: false, unused: 'never-read' },
    { compress: false, mangle: { keepNames: true, toplevel: true, debug: true } },
    { module: true, sourcemap: false, codegen: { removeWhitespace: true } },
  ];
  for (const options of accepted) {
    const result = minify('x.js', 'a;', options);
    assert.deepStrictEqual(result.errors, [], JSON.stringify(options));
    assert.strictEqual(result.code, 'a;');
  }
});

// Right kind, invalid value: no exception; empty code, no map and exactly one error.
const invalidValues = [
  [{ compress: { unused: 'keep' } }, 'Invalid unused option: `keep`.'],
  [{ compress: { unused: 'Keep_Assign' } }, 'Invalid unused option: `Keep_Assign`.'],
  [
    { compress: { treeshake: { propertyReadSideEffects: 'never' } } },
    "Invalid propertyReadSideEffects value: 'never'. Expected 'always'.",
  ],
  [
    { compress: { unused: 'x', treeshake: { propertyReadSideEffects: 'never' } } },
    'Invalid unused option: `x`.',
  ],
];

test('an invalid option value gives empty code and its one error', () => {
  for (const [options, message] of invalidValues) {
    for (const sourcemap of [false, true]) {
      const result = minify('x.js', 'let a = 1;', { ...options, sourcemap });
      assert.deepStrictEqual(Object.keys(result), ['code', 'errors']);
      assert.strictEqual(result.code, '');
      assert.strictEqual(result.errors.length, 1);
      const [error] = result.errors;
      assert.deepStrictEqual(Object.keys(error), ['severity', 'message', 'labels', 'helpMessage', 'codeframe']);
      assert.strictEqual(error.severity, 'Error');
      assert.strictEqual(error.severity, velk.Severity.Error);
      assert.strictEqual(error.message, message);
      assert.deepStrictEqual(error.labels, []);
      assert.strictEqual(error.helpMessage, null);
      assert.strictEqual(typeof error.codeframe, 'string');
      assert.ok(error.codeframe.includes(message));
      assert.ok(!error.codeframe.includes('let a'), 'no source snippet');
    }
  }
});

test('codegen decides whether optional whitespace is kept', () => {
  const source = 'let a = 1;\nfunction f(x) { return x + a; }';
  const compact = 'let a=1;function f(x){return x+a}';
  const cases = [
    [undefined, compact],
    [true, compact],
    [{ removeWhitespace: true }, compact],
    [false, 'let a = 1;\nfunction f(x) {\n\treturn x + a;\n}\n'],
    [{}, 'let a = 1;\nfunction f(x) {\n\treturn x + a;\n}\n'],
    [{ removeWhitespace: false }, 'let a = 1;\nfunction f(x) {\n\treturn x + a;\n}\n'],
  ];
  for (const [codegen, code] of cases) {
    const result = minify('x.js', source, { ...NONE, codegen });
    assert.strictEqual(result.code, code, JSON.stringify(codegen));
  }
});

test('without compression and mangling the program prints as written', () => {
  const source = 'function longName(parameterName) { const localValue = parameterName * 2; return localValue; }\n' +
    'class Box { #secret = 1; get secret() { return this.#secret; } }';
  const result = minify('x.js', source, NONE);
  assert.deepStrictEqual(result.errors, []);
  assert.strictEqual(
    result.code,
    'function longName(parameterName){const localValue=parameterName*2;return localValue}' +
      'class Box{#secret=1;get secret(){return this.#secret}}',
  );
  // Comments, legal comments included, never reach the output.
  assert.strictEqual(minify('x.js', '/*! keep me */ a; // b\n/** doc */ c;', NONE).code, 'a;c;');
});

test('long results reach JavaScript unchanged, whatever characters they hold', () => {
  // Long texts are handed over as ASCII or decoded to UTF-16 by the module, short ones by Node.
  const pieces = ['a', 'é', 'ÿ', 'Ā', '中', '\u{1F600}', '\u{10FFFF}', '\u0080'];
  for (const length of [10, 4095, 4096, 5000, 40000]) {
    let text = '';
    for (let i = 0; text.length < length; i++) text += i % 23 === 0 ? pieces[(i / 23) % pieces.length] : 'x';
    const ascii = 'q'.repeat(length);
    for (const body of [text, ascii, `${ascii}é`, `é${ascii}`]) {
      const result = minify('x.js', `s = "${body}";`, NONE);
      assert.deepStrictEqual(result.errors, []);
      // The printer picks the quotes; the characters between them must be the source's.
      assert.strictEqual(result.code.slice(3, -2), body);
      assert.strictEqual(result.code.length, body.length + 5);
    }
  }
});

test('a name read as a whole operand gives the tree it gives with a space after it', () => {
  // A name directly followed by `,` `)` `;` `]` `}` or `:` is read without the descent through the
  // operator levels; a space (or a comment) after the name takes the descent. Both readings must
  // build the same tree, whatever the grammar around the name makes of it.
  const sources = [
    ['a.js', 'f(a,b);g(a);h([a,b]);k({c:a});x=y?a:b;z=y?(a):b;'],
    ['a.js', 'l:for(;;){if(a)break l;x=a;}'],
    ['a.js', 'w=a.b;v=a(b);u=a[b];t=a++;s=a?.b;r=a=b;q=a+b;p=a?b:c;o=a`b`;n=a\n;m=a/**/;'],
    ['a.js', 'x=a=>a;y=(a)=>a;z=async(a)=>a;w=(a,b)=>b;v=(a,b);'],
    ['a.js', '[a]=b;[a,...c]=d;({a}=b);({c:a}=d);[a,[b]]=[c,[d]];'],
    ['a.js', 'x=`${a}`;y=`${a}${b}`;switch(a){case b:c;default:d}'],
    ['a.js', 'for(a in b);for(a of b);for(a;b;c);for(const a of b)c;'],
    ['a.js', 'class C{x=a;[a]=b;static y=a;m(a){return a}}'],
    ['a.js', 'function*g(){yield a;yield;}async function h(){await a;return a}'],
    ['a.js', 'x={a,b:c,[d]:e};var a=b,c=d;let[e]=[f];const{g}={g:h};'],
    ['a.ts', 'let f=(a:T):U=>a;g(a!,b);h(a as T);function k(a?:T){return a;}'],
    ['a.ts', 'enum E{A=a,B=b}type T=[a,b];x=<T>a;'],
    ['a.jsx', 'x=<A b={a}>{a}</A>;'],
  ];
  for (const [file, source] of sources) {
    // A space before every one of those bytes that follows a name character.
    const spaced = source.replace(/([\w$])([,);\]}:])/g, '$1 $2');
    assert.notStrictEqual(spaced, source);
    for (const options of [NONE, {}]) {
      const direct = minify(file, source, options);
      const descended = minify(file, spaced, options);
      assert.deepStrictEqual(direct.errors, [], `${file}: ${source}`);
      assert.deepStrictEqual(
        { code: direct.code, errors: direct.errors.map((e) => e.message) },
        { code: descended.code, errors: descended.errors.map((e) => e.message) },
        `${file}: ${source}`,
      );
    }
  }
});

test('the result has code and errors, and map only with sourcemap', () => {
  const plain = minify('x.js', 'a;');
  assert.deepStrictEqual(Object.keys(plain), ['code', 'errors']);
  assert.ok(!('map' in plain));
  assert.deepStrictEqual(plain.errors, []);
  const mapped = minify('x.js', 'a;', { sourcemap: true });
  assert.deepStrictEqual(Object.keys(mapped), ['code', 'map', 'errors']);
});

test('the source map object', () => {
  const source = 'let answer = 42;\nconsole.log(answer);\n';
  for (const fileName of ['src/app.js', 'dir\\file.ts', 'ünïcödé.mjs', '']) {
    const { map } = minify(fileName, source, { ...NONE, sourcemap: true });
    assert.deepStrictEqual(Object.keys(map), ['mappings', 'names', 'sources', 'sourcesContent', 'version']);
    assert.strictEqual(map.version, 3);
    assert.deepStrictEqual(map.sources, [fileName]);
    assert.deepStrictEqual(map.sourcesContent, [source]);
    assert.strictEqual(typeof map.mappings, 'string');
    assert.ok(map.mappings.length > 0);
    assert.ok(Array.isArray(map.names));
  }
  const empty = minify('empty.js', '', { sourcemap: true });
  assert.strictEqual(empty.code, '');
  assert.deepStrictEqual(empty.map, { mappings: '', names: [], sources: ['empty.js'], sourcesContent: [''], version: 3 });
});

test('a source with syntax errors still gives code, a map and ordered errors', () => {
  const result = minify('bad.js', 'let a = 1;\nlet b = ;\n', { ...NONE, sourcemap: true });
  assert.ok(result.errors.length >= 1);
  assert.ok('map' in result);
  assert.strictEqual(typeof result.code, 'string');
  for (const error of result.errors) {
    assert.deepStrictEqual(Object.keys(error), ['severity', 'message', 'labels', 'helpMessage', 'codeframe']);
    assert.strictEqual(error.severity, 'Error');
    assert.strictEqual(typeof error.codeframe, 'string');
    for (const label of error.labels) {
      assert.deepStrictEqual(Object.keys(label), ['message', 'start', 'end']);
      assert.ok(label.start <= label.end);
    }
  }
});

test('worker threads minify at the same time and agree with the main thread', async () => {
  const sources = [
    ['a.js', 'function f(a, b) { return a + b; }\nf(1, 2);'],
    ['b.ts', 'let x: number = 1;\nexport const y = x as number;'],
    ['c.jsx', 'const el = <div className="x">{value}</div>;'],
    ['d.js', 'let = ;'],
  ];
  const options = { ...NONE, sourcemap: true };
  const expected = sources.map(([name, text]) => minify(name, text, options));
  const workerSource = `
    const { parentPort, workerData } = require('worker_threads');
    const { minify } = require(workerData.module);
    const results = [];
    for (let round = 0; round < 50; round++) {
      results.length = 0;
      for (const [name, text] of workerData.sources) results.push(minify(name, text, workerData.options));
    }
    parentPort.postMessage(results);`;
  const workers = Array.from({ length: 4 }, () =>
    new Worker(workerSource, {
      eval: true,
      workerData: { module: process.env.VELK_MODULE || root, sources, options },
    }));
  const results = await Promise.all(workers.map((worker) => new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  })));
  for (const result of results) assert.deepStrictEqual(result, expected);
  await Promise.all(workers.map((worker) => worker.terminate()));
});

test('a lone surrogate that would print as written is reported, never replaced silently', () => {
  // A pattern, the raw text a tag reads, and a hashbang print as written, and UTF-8 cannot.
  for (const [source, unit, offset] of [
    ["let s = /\uD800/;", 'D800', 9],
    ['// \uDC00 in a comment\nt`\u00e9${x}\uDBFF`', 'DBFF', 28],
    ['#!/bin/\uDC00\nx();', 'DC00', 7],
  ]) {
    const result = minify('x.js', source, { sourcemap: true });
    assert.strictEqual(result.code, '');
    assert.ok(!('map' in result));
    assert.strictEqual(result.errors.length, 1);
    const [error] = result.errors;
    assert.strictEqual(
      error.message,
      `The source text holds the lone surrogate U+${unit}, which UTF-8 cannot represent`,
    );
    assert.deepStrictEqual(error.labels, [{ message: null, start: offset, end: offset + 3 }]);
    assert.strictEqual(
      error.helpMessage,
      `Write it as the escape sequence \\u${unit} so that its value survives minification`,
    );
  }
  // Paired surrogates and a genuine U+FFFD are ordinary characters.
  for (const source of ['"\uD83D\uDE00";', '"\uFFFD";']) {
    const result = minify('x.js', source, NONE);
    assert.deepStrictEqual(result.errors, []);
    assert.strictEqual(result.code, source);
  }
});

test('a lone surrogate in a comment, a string or a template prints as an escape, or not at all', () => {
  const cases = [
    // file, source, code
    ['x.js', '// \uD800\nlet a = 1;', 'let a=1;'],
    ['x.js', '/* \uDC00 */ f(); <!-- \uD800\n', 'f();'],
    ['x.js', 'let s = "\uD800"; f(s, \'\uDBFF\\n\uDFFFx\');', 'let s=`\\ud800`;f(s,`\\udbff\n\\udfffx`);'],
    // A real U+FFFD beside one that stands for a lone surrogate.
    ['x.js', 'f("\uFFFD\uD800");', 'f(`\uFFFD\\ud800`);'],
    ['x.js', 'f(`a\uD800${b}c\uDC00`);', 'f(`a\\ud800${b}c\\udc00`);'],
    // Escaped by a backslash that starts no escape, the character stands for itself.
    ['x.js', 'f(`\\\uD800`, "\\\uDC00", `\\\\\uD800`);', 'f(`\\ud800`,`\\udc00`,`\\\\\\ud800`);'],
    ['x.js', 'f({ "\uD800": 1 });', 'f({"\\ud800":1});'],
    // Dropped code never reaches the output.
    ['x.js', 'if (0) f("\uD800");', ''],
    ['x.mjs', 'const unused = `\uD800`;', ''],
    ['x.ts', 'const a = "\uD800"; f(a);', 'f(`\\ud800`);'],
  ];
  for (const [fileName, source, code] of cases) {
    assert.deepStrictEqual(minify(fileName, source, { mangle: false }), { code, errors: [] }, source);
  }
  // Printed escapes hold the same values: the two programs agree.
  const source = 'globalThis.out = ["\uD800", `x\uDC00${1}`, "\uD83D" + "\uDE00", "\uDBFF".length, `\\\uD800`, "\\\uDC00"];';
  const run = (code) => {
    const context = {};
    vm.runInNewContext(code, context);
    return JSON.stringify(context.out);
  };
  assert.deepStrictEqual(run(minify('x.js', source).code), run(source));
});

test('letters and marks of Unicode 15.1 to 17 are identifiers, and print as ones', () => {
  // U+30FB (15.1) and U+11DE0 (17.0) continue a name; U+1C89 (16.0) and U+088F (17.0) start one.
  const cases = [
    // After a name that ends in a continuing mark the space before `in` must stay.
    ['var a\u30FB = 1; a\u30FB in b;', 'var a\u30FB=1;a\u30FB in b;'],
    ['let \u1C89\u{11DE0} = 2;', 'let \u1C89\u{11DE0}=2;'],
    ['var \\u{88F}x = 3;', 'var \u088Fx=3;'],
  ];
  for (const [source, code] of cases) {
    const result = minify('x.js', source, NONE);
    assert.deepStrictEqual(result.errors, [], source);
    assert.strictEqual(result.code, code, source);
  }
  // Unassigned in Unicode 17.0 (just past CJK extension J): still no identifier.
  const unassigned = minify('x.js', 'var \u{3347A} = 1;', NONE);
  assert.deepStrictEqual(unassigned.errors.map((e) => e.message), ['Invalid Character `\u{3347A}`']);
});

test('hostile sources give a result, never a crash', () => {
  const nul = minify('x.js', 'a;\0b;', NONE);
  assert.strictEqual(typeof nul.code, 'string');
  assert.ok(Array.isArray(nul.errors));

  const bigLine = 'a+'.repeat(2_000_000) + 'a;';
  const line = minify('x.js', bigLine, NONE);
  assert.deepStrictEqual(line.errors, []);
  assert.strictEqual(line.code, bigLine);

  const brokenLine = 'let x = [' + '1,'.repeat(1_000_000) + ';';
  const broken = minify('x.js', brokenLine, NONE);
  assert.ok(broken.errors.length >= 1);
  assert.strictEqual(typeof broken.errors[0].codeframe, 'string');

  const statement = 'var value = compute(1, 2) + other.property;\n';
  const big = statement.repeat(Math.ceil((50 * 1024 * 1024) / statement.length));
  const large = minify('big.js', big, NONE);
  assert.deepStrictEqual(large.errors, []);
  assert.strictEqual(large.code.length, big.length - (big.length / statement.length) * 6);
});

// AddressSanitizer keeps freed memory in quarantine, so RSS says nothing under it.
const underAsan = /libasan/.test(process.env.LD_PRELOAD || '');
test('memory stays flat over many calls', { skip: underAsan && 'RSS is meaningless under ASan' }, () => {
  const source = 'function f(a, b) { return a * b + g(a, b); }\nlet = ;\n'.repeat(200);
  const options = { sourcemap: true };
  for (let i = 0; i < 300; i++) minify('x.js', source, options);
  global.gc?.();
  const before = process.memoryUsage().rss;
  for (let i = 0; i < 3000; i++) minify('x.js', source, options);
  global.gc?.();
  const grown = process.memoryUsage().rss - before;
  assert.ok(grown < 40 * 1024 * 1024, `RSS grew by ${grown} bytes`);
});

test('parse errors become error objects with labels, help and a code frame', () => {
  const result = minify('src/x.js', 'let a = 1;\nconst b;\n', NONE);
  assert.strictEqual(result.code, 'let a=1;const b;');
  assert.deepStrictEqual(result.errors, [
    {
      severity: 'Error',
      message: 'Missing initializer in const declaration',
      labels: [{ message: null, start: 17, end: 18 }],
      helpMessage: 'Add an initializer (e.g. ` = undefined`) here',
      codeframe:
        '\n' +
        '  x Missing initializer in const declaration\n' +
        '   ,-[src/x.js:2:7]\n' +
        ' 1 | let a = 1;\n' +
        ' 2 | const b;\n' +
        '   :       ^\n' +
        '   `----\n' +
        '  help: Add an initializer (e.g. ` = undefined`) here\n',
    },
  ]);
  const [unexpected] = minify('x.js', 'let a = ;', NONE).errors;
  assert.deepStrictEqual(unexpected, {
    severity: 'Error',
    message: 'Unexpected token',
    labels: [{ message: null, start: 8, end: 9 }],
    helpMessage: null,
    codeframe: '\n  x Unexpected token\n   ,-[x.js:1:9]\n 1 | let a = ;\n   :         ^\n   `----\n',
  });
});

test('NO_GRAPHICS switches code frames to narrated text', () => {
  const script = `
    const { minify } = require(${JSON.stringify(process.env.VELK_MODULE || root)});
    const frames = [
      minify('x.js', 'let a = ;', { compress: false, mangle: false }).errors[0].codeframe,
      minify('x.js', 'a', { compress: { unused: 'x' } }).errors[0].codeframe,
    ];
    process.stdout.write(JSON.stringify(frames));`;
  const run = (value) => {
    const env = { ...process.env };
    if (value === undefined) delete env.NO_GRAPHICS;
    else env.NO_GRAPHICS = value;
    return JSON.parse(execFileSync(process.execPath, ['-e', script], { env, encoding: 'utf8' }));
  };
  const narrated = [
    'Unexpected token\n    Diagnostic severity: error\n' +
      'Begin snippet for x.js starting at line 1, column 1\n\n' +
      'snippet line 1: let a = ;\n    label at line 1, column 9\n',
    'Invalid unused option: `x`.\n    Diagnostic severity: error\n',
  ];
  const graphical = [
    '\n  x Unexpected token\n   ,-[x.js:1:9]\n 1 | let a = ;\n   :         ^\n   `----\n',
    '\n  x Invalid unused option: `x`.\n',
  ];
  assert.deepStrictEqual(run('1'), narrated);
  assert.deepStrictEqual(run('yes'), narrated);
  assert.deepStrictEqual(run('0'), graphical);
  assert.deepStrictEqual(run(undefined), graphical);
  // Neither colours nor Unicode box characters, whatever the terminal says.
  const env = { ...process.env, FORCE_COLOR: '3', TERM: 'xterm-256color' };
  delete env.NO_GRAPHICS;
  const forced = JSON.parse(execFileSync(process.execPath, ['-e', script], { env, encoding: 'utf8' }));
  assert.deepStrictEqual(forced, graphical);
});

// What a file name selects, observed through sources that only one kind of text accepts:
// HTML-like comments exist in scripts only, `: number` in TypeScript only, `<div/>` in JSX only,
// and a const without initializer is fine only in a declaration file.
const probes = {
  script: '<!-- c\nx;',
  typescript: 'let a: number = 1;',
  jsx: 'x = <div/>;',
  declaration: 'const a: number;',
};
function accepts(fileName, probe, options = NONE) {
  return minify(fileName, probes[probe], options).errors.length === 0;
}

test('the file extension selects script or module', () => {
  const cases = [
    ['x.js', true],
    ['x.cjs', true],
    ['x.mjs', false],
    ['x', false],
    ['', false],
    ['.js', false],
    ['x.JS', false],
    ['x.css', false],
    ['dir.js/', true],
    ['dir/x.js/..', false],
    ['a\\b.js', true],
  ];
  for (const [fileName, script] of cases) {
    assert.strictEqual(accepts(fileName, 'script'), script, fileName);
  }
  // `module` true reads JavaScript as a module whatever the name says.
  assert.strictEqual(accepts('x.js', 'script', { ...NONE, module: true }), false);
  assert.strictEqual(accepts('x.js', 'script', { ...NONE, module: false }), true);
});

test('the file extension selects TypeScript, JSX and declaration files', () => {
  const cases = [
    // name, script, typescript, jsx, declaration
    ['x.js', true, false, false, false],
    ['x.jsx', false, false, true, false],
    ['x.ts', false, true, false, false],
    ['x.mts', false, true, false, false],
    ['x.cts', true, true, false, false],
    ['x.tsx', false, true, true, false],
    ['x.d.ts', false, true, false, true],
    ['d.ts', false, true, false, true],
    ['x.d.css.ts', false, true, false, true],
    ['x.D.ts', false, true, false, false],
    ['x.d.mts', false, true, false, true],
    ['.d.cts', true, true, false, true],
    ['d.mts', false, true, false, false],
    ['x.TS', false, false, false, false],
    ['src/x.ts/', false, true, false, false],
    ['lib\\x.ts', false, true, false, false],
  ];
  for (const [fileName, script, typescript, jsx, declaration] of cases) {
    assert.deepStrictEqual(
      ['script', 'typescript', 'jsx', 'declaration'].map((probe) => accepts(fileName, probe)),
      [script, typescript, jsx, declaration],
      fileName,
    );
  }
  assert.strictEqual(accepts('x.ts', 'typescript', { ...NONE, module: true }), false);
});

test('the module exports minify and Severity, in that order', () => {
  assert.deepStrictEqual(Object.keys(velk), ['minify', 'Severity']);
  assert.strictEqual(minify.name, 'minify');
});

test('private class members keep their names whatever the mangle options', () => {
  const source = 'class A { #count = 0; #bump() { return ++this.#count; } inc() { return this.#bump(); } static has(o) { return #count in o; } }';
  for (const mangle of [undefined, true, false, { toplevel: true }, { keepNames: true }, { debug: true }]) {
    const { code, errors } = minify('x.js', source, { mangle });
    assert.deepStrictEqual(errors, []);
    for (const name of ['#count=0', '#bump()', 'this.#count', '#count in ']) {
      assert.ok(code.includes(name), `${name} in ${code} (mangle ${JSON.stringify(mangle)})`);
    }
  }
});

test('module false reads a script whatever the name, in the language the name gives', () => {
  const source = 'var config={a:1};function init(){return config}';
  for (const fileName of ['bundle', '', 'x.JS', 'x.es6', 'app.min', 'x.mjs', 'x.jsx', 'x.ts', 'x.tsx']) {
    const { code, errors } = minify(fileName, source, { module: false });
    assert.deepStrictEqual(errors, [], fileName);
    // Top-level declarations of a script are globals that other scripts may use.
    assert.ok(code.includes('var config=') && code.includes('function init()'), `${fileName}: ${code}`);
  }
  const cases = [
    // name, source, code
    // TypeScript prints as TypeScript; as globals, unused declarations stay.
    ['x.ts', 'let total: number = 1;', 'let total:number=1;'],
    ['x.tsx', 'let v: number = <div/>;', 'let v:number=<div/>;'],
    ['x.d.ts', 'declare const a: number;', 'declare const a:number;'],
  ];
  for (const [fileName, source, code] of cases) {
    assert.deepStrictEqual(minify(fileName, source, { module: false }), { code, errors: [] }, fileName);
  }
  for (const fileName of ['bundle', 'x.JS', 'x.ts']) {
    assert.strictEqual(accepts(fileName, 'script', { ...NONE, module: false }), true, fileName);
  }
});
