'use strict';
// Source maps read by an independent consumer (the `source-map` package): for real inputs with
// non-ASCII text, CRLF and U+2028 line breaks, every identifier of the output has a mapping at
// its first character, and that mapping points at the same identifier in the source (or at the
// name the map records for it, when the output renamed it).
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { SourceMapConsumer } = require('source-map');
const ts = require('typescript');
const { lineStarts } = require('./support/line_starts');

const root = path.join(__dirname, '..', '..');
// VELK_MODULE points the tests at another build of the module (e.g. build/asan/velk.node).
const velk = require(process.env.VELK_MODULE || root);
const { minify } = velk;

function scriptKindOf(fileName) {
  if (fileName.endsWith('.tsx')) return ts.ScriptKind.TSX;
  if (fileName.endsWith('.jsx')) return ts.ScriptKind.JSX;
  if (fileName.endsWith('.ts')) return ts.ScriptKind.TS;
  return ts.ScriptKind.JS;
}

// Every identifier of `code` with its UTF-16 offset, found by TypeScript's own parser.
function identifiersOf(code, fileName) {
  const file = ts.createSourceFile(fileName, code, ts.ScriptTarget.Latest, true,
    scriptKindOf(fileName));
  const found = [];
  const visit = (node) => {
    if (ts.isIdentifier(node) || ts.isPrivateIdentifier(node)) {
      // Import-attribute keys and the names of `import.meta` / `new.target` are written without a
      // mapping of their own.
      const parent = node.parent;
      const exempt = (parent && ts.isImportAttribute && ts.isImportAttribute(parent) &&
        parent.name === node) || (parent && ts.isMetaProperty(parent));
      // A private name's mapping stands at the name behind its "#" (or at the "#" when the member
      // it names mapped that offset already) and points at the "#".
      const starts = ts.isPrivateIdentifier(node) ? [node.getStart(file) + 1, node.getStart(file)]
        : [node.getStart(file)];
      if (!exempt) found.push({ text: node.text, starts });
    }
    ts.forEachChild(node, visit);
  };
  visit(file);
  return { found, diagnostics: file.parseDiagnostics };
}

function checkIdentifiersMapBack(fileName, source, options) {
  const result = minify(fileName, source, { ...options, sourcemap: true });
  assert.deepStrictEqual(result.errors, [], `${fileName}: ${JSON.stringify(result.errors)}`);
  const { code, map } = result;
  const { found, diagnostics } = identifiersOf(code, fileName);
  assert.deepStrictEqual(diagnostics.map((d) => d.messageText), [], `output of ${fileName} parses`);
  assert.ok(found.length > 0);

  const consumer = new SourceMapConsumer(map);
  // source-map 0.7 returns a promise when WebAssembly is used; the plain constructor is enough in
  // Node for 0.7.4, but accept both.
  return Promise.resolve(consumer).then((c) => {
    const exact = new Map();
    c.eachMapping((m) => {
      exact.set(`${m.generatedLine}:${m.generatedColumn}`, m);
    });
    const outLines = lineStarts(code);
    const srcLines = lineStarts(source);
    const at = (start) => {
      let line = 0;
      while (line + 1 < outLines.length && outLines[line + 1] <= start) line++;
      return { line, column: start - outLines[line] };
    };
    for (const { text, starts } of found) {
      const { line, column } = at(starts[0]);
      const m = starts.map(at).map((p) => exact.get(`${p.line + 1}:${p.column}`)).find((x) => x);
      assert.ok(m, `${fileName}: no mapping at the identifier ${text} (${line + 1}:${column}) in ${code}`);
      assert.strictEqual(m.source, fileName);
      const offset = srcLines[m.originalLine - 1] + m.originalColumn;
      const expected = m.name != null ? m.name : text;
      assert.strictEqual(source.slice(offset, offset + expected.length), expected,
        `${fileName}: ${text} at ${line + 1}:${column} maps to ${m.originalLine}:${m.originalColumn}`);
    }
    if (typeof c.destroy === 'function') c.destroy();
  });
}

const NONE = { compress: false, mangle: false };

const inputs = [
  ['plain.js', 'const answer = 42;\nfunction greet(name) {\n  return `hi ${name}`;\n}\nconsole.log(greet("x"), answer);\n'],
  ['unicode.js', 'const café = "naïve ☕";\nlet 𝒳 = café + "𝒳";\r\nfunction résumé(été) { return été ?? 𝒳; }\r\nrésumé(café);\n'],
  ['breaks.js', 'var a = 1;\u2028var b = a + 1;\u2029var c = "é";\rvar d = c;\r\nlet e = { a, b, c, d };\nexport { e };\n'],
  ['labels.js', 'outer: for (const x of [1, 2]) { for (const y in {}) { if (x) continue outer; break; } }\nclass K { #p = 1; static s() { return new K().#p; } get g() { return this.#p; } }\n'],
  ['types.ts', 'interface Shape { kind: "é"; area(): number }\r\ntype Id<T> = { [K in keyof T]: T[K] };\nenum Color { Red = 1, Green }\nnamespace N.M { export const v: number = 1; }\nlet s: Shape = { kind: "é", area: () => 1 };\nfunction f<T extends Shape>(x: T, ...rest: Id<T>[]): x is T { return !!x; }\ndeclare module "m" { export type Z = string; }\nconst o = s as unknown as Shape;\n'],
  ['view.tsx', 'import * as React from "react";\nexport function View({ title }: { title: string }) {\n  return <div className="é">{title}<React.Fragment><b>ünï</b></React.Fragment><svg:rect x:y="1" /></div>;\n}\n'],
  ['app.jsx', 'export const App = () => (\r\n  <main id="m">\u2028{items.map((i) => <Item key={i} {...i} />)}</main>\r\n);\n'],
];

for (const [fileName, source] of inputs) {
  test(`identifiers map back: ${fileName}`, () => checkIdentifiersMapBack(fileName, source, NONE));
  test(`identifiers map back with the default options: ${fileName}`,
    () => checkIdentifiersMapBack(fileName, source, {}));
}
