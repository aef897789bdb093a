'use strict';
// A real TypeScript library type-checks after minify as it did before: the .ts sources rxjs
// publishes (`src/`) are each minified, with the default options and with compression and
// mangling off, and the whole tree is type-checked with the library's own compiler options (its
// `src/tsconfig.esm.json`) before and after. The minified tree may have no error the original
// lacks, compared per error code and file, counting (mangled names change the messages and the
// positions).
//
// The minified texts replace the originals inside the compiler host, which amounts to minifying a
// copy of the tree in place: module resolution (the `paths`, `tslib` for `importHelpers`) stays
// exactly as it is for the original, and nothing under node_modules is written.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const ts = require('typescript');
const harness = require('./harness');

const library = {
  name: 'rxjs',
  root: path.join(harness.root, 'node_modules', 'rxjs', 'src'),
  config: 'tsconfig.esm.json',
};

// Outputs of a library run are not wanted here, only its diagnostics. `types: []`: the sources
// need no ambient package types, and the shared node_modules may hold @types packages the
// library never saw.
const overrides = {
  noEmit: true,
  incremental: false,
  composite: false,
  declaration: false,
  declarationMap: false,
  emitDeclarationOnly: false,
  sourceMap: false,
  types: [],
};

const variants = [
  ['the default options', {}],
  ['compression and mangling off', { compress: false, mangle: false }],
];

function loadConfig() {
  const host = {
    ...ts.sys,
    onUnRecoverableConfigFileDiagnostic(diagnostic) {
      throw new Error(ts.flattenDiagnosticMessageText(diagnostic.messageText, '\n'));
    },
  };
  const parsed = ts.getParsedCommandLineOfConfigFile(path.join(library.root, library.config), overrides, host);
  if (parsed.errors.length > 0) {
    throw new Error(ts.formatDiagnostics(parsed.errors, ts.createCompilerHost(parsed.options)));
  }
  return parsed;
}

const parsed = loadConfig();
const sources = new Map(parsed.fileNames.map((name) => [name, fs.readFileSync(name, 'utf8')]));

// Files that are not the library's own (the lib .d.ts files, tslib) are parsed once for every
// program.
const shared = new Map();
function diagnosticsOf(texts) {
  const host = ts.createCompilerHost(parsed.options);
  const getSourceFile = host.getSourceFile.bind(host);
  host.getSourceFile = (name, languageVersion, ...rest) => {
    if (texts.has(name)) return ts.createSourceFile(name, texts.get(name), languageVersion, true);
    if (!shared.has(name)) shared.set(name, getSourceFile(name, languageVersion, ...rest));
    return shared.get(name);
  };
  host.readFile = (name) => (texts.has(name) ? texts.get(name) : ts.sys.readFile(name));
  const program = ts.createProgram(parsed.fileNames, parsed.options, host);
  return ts.getPreEmitDiagnostics(program).filter((d) => d.category === ts.DiagnosticCategory.Error);
}

function keyOf(diagnostic) {
  const file = diagnostic.file ? path.relative(library.root, diagnostic.file.fileName) : '(options)';
  return `TS${diagnostic.code} ${file}`;
}

function describe(diagnostic) {
  let where = '';
  let context = '';
  if (diagnostic.file) {
    const { line, character } = diagnostic.file.getLineAndCharacterOfPosition(diagnostic.start);
    where = `:${line + 1}:${character + 1}`;
    const text = diagnostic.file.text;
    context = `\n    ...${text.slice(Math.max(0, diagnostic.start - 80), diagnostic.start + 80)}...`;
  }
  const message = ts.flattenDiagnosticMessageText(diagnostic.messageText, ' ');
  return `${keyOf(diagnostic)}${where} ${message}${context}`;
}

// Under noUnusedParameters the compiler lets a parameter named `_...` go unread; once mangled
// it has another name and is reported. As many of those per file as the file has such
// parameters are not counted.
function underscoreParameters(text, fileName) {
  if (!parsed.options.noUnusedParameters) return 0;
  let count = 0;
  const visit = (node) => {
    if (ts.isParameter(node) && ts.isIdentifier(node.name) && node.name.text.startsWith('_')) count++;
    ts.forEachChild(node, visit);
  };
  visit(ts.createSourceFile(fileName, text, ts.ScriptTarget.Latest, true));
  return count;
}

function isUnreadParameter(diagnostic) {
  if (diagnostic.code !== 6133 || !diagnostic.file) return false;
  let node = diagnostic.file;
  // The innermost node at the reported position.
  for (let found = true; found; ) {
    found = false;
    ts.forEachChild(node, (child) => {
      if (!found && child.pos <= diagnostic.start && diagnostic.start < child.end) {
        node = child;
        found = true;
      }
    });
  }
  return ts.isIdentifier(node) && ts.isParameter(node.parent);
}

let original;
function originalDiagnostics() {
  if (!original) original = diagnosticsOf(sources);
  return original;
}

test(`${library.name} type-checks with its own compiler options before minify`, () => {
  assert.ok(parsed.fileNames.length > 100, `only ${parsed.fileNames.length} source files found`);
  const errors = originalDiagnostics();
  assert.strictEqual(errors.length, 0, errors.slice(0, 10).map(describe).join('\n'));
});

for (const [what, options] of variants) {
  test(`${library.name} has no new type error after minify with ${what}`, () => {
    const minified = new Map();
    const failures = [];
    for (const [name, source] of sources) {
      const result = harness.velk.minify(path.basename(name), source, options);
      if (result.errors && result.errors.length > 0) {
        failures.push(`${path.relative(library.root, name)}: ${JSON.stringify(result.errors[0])}`);
      }
      minified.set(name, result.code);
    }
    assert.deepStrictEqual(failures, [], 'minify reports errors');

    const remaining = new Map();
    for (const diagnostic of originalDiagnostics()) {
      remaining.set(keyOf(diagnostic), (remaining.get(keyOf(diagnostic)) || 0) + 1);
    }
    const allowedUnread = new Map();
    const added = [];
    for (const diagnostic of diagnosticsOf(minified)) {
      const key = keyOf(diagnostic);
      if ((remaining.get(key) || 0) > 0) {
        remaining.set(key, remaining.get(key) - 1);
        continue;
      }
      if (isUnreadParameter(diagnostic)) {
        const fileName = diagnostic.file.fileName;
        if (!allowedUnread.has(fileName)) allowedUnread.set(fileName, underscoreParameters(sources.get(fileName), fileName));
        if (allowedUnread.get(fileName) > 0) {
          allowedUnread.set(fileName, allowedUnread.get(fileName) - 1);
          continue;
        }
      }
      added.push(diagnostic);
    }
    assert.strictEqual(added.length, 0, `${added.length} new type errors:\n${added.slice(0, 30).map(describe).join('\n')}`);
  });
}
