'use strict';
// TypeScript programs run side by side: each program P under tests/behaviour/typescript/ is
// minified to M, the TypeScript compiler strips the types of both, and the two results run in
// fresh contexts as CommonJS modules; what they print, the error that ends them and their
// exports must agree. A program may also ask that M type-checks without new errors.
//
// A program's first lines may hold settings, one per line comment:
//   // compilerOptions: {"experimentalDecorators": true}   options for stripping (both P and M)
//   // minify: {"mangle": false}  because ...              options merged into every run
//   // check: types                                          M has no type error P lacks
const fs = require('node:fs');
const path = require('node:path');
const ts = require('typescript');
const harness = require('./harness');

const folder = path.join(__dirname, 'typescript');

// The options every program is minified with, each a run of its own.
const optionSets = [
  ['the default options', {}],
  ['mangle.toplevel', { mangle: { toplevel: true } }],
  ['compression off', { compress: false }],
];

const baseCompilerOptions = {
  target: ts.ScriptTarget.ES2022,
  module: ts.ModuleKind.CommonJS,
  alwaysStrict: true,
  useDefineForClassFields: false,
};

function settingsOf(source) {
  const settings = { compilerOptions: {}, minify: {}, checkTypes: false };
  for (const line of source.split('\n')) {
    const match = /^\/\/ (compilerOptions|minify|check): (.*)$/.exec(line.trim());
    if (!match) break;
    if (match[1] === 'check') {
      settings.checkTypes = match[2].trim() === 'types';
    } else {
      settings[match[1]] = JSON.parse(/^\{.*\}/.exec(match[2])[0]);
    }
  }
  return settings;
}

function loadPrograms() {
  return fs
    .readdirSync(folder)
    .filter((name) => /\.tsx?$/.test(name))
    .sort()
    .map((name) => {
      const source = fs.readFileSync(path.join(folder, name), 'utf8');
      return { name, source, ...settingsOf(source) };
    });
}

function strip(program, code) {
  const compilerOptions = { ...baseCompilerOptions, ...program.compilerOptions };
  const result = ts.transpileModule(code, { compilerOptions, fileName: program.name, reportDiagnostics: true });
  const errors = (result.diagnostics || []).filter((d) => d.category === ts.DiagnosticCategory.Error);
  if (errors.length > 0) {
    throw new Error(`the compiler rejects the code: ${ts.flattenDiagnosticMessageText(errors[0].messageText, '\n')}`);
  }
  return result.outputText;
}

// The stripped code runs as a CommonJS module; `require` gives a small stand-in module and says
// which module it runs, so that an import the compiler dropped shows.
const PRELUDE = `var module = { exports: {} };
function require(name) { console.log("require " + name); return { name: name, answer: 42, greet: function (who) { return name + " greets " + who; } }; }
`;

function runStripped(js) {
  return harness.runScript(`${PRELUDE}(function (exports, module, require) {\n${js}\n})(module.exports, module, require);`);
}

// The library files are parsed once for every type check.
const libFiles = new Map();
function typeErrors(program, code) {
  const fileName = `/virtual/${program.name}`;
  const options = { ...baseCompilerOptions, ...program.compilerOptions, noEmit: true, strict: true, types: [] };
  const host = ts.createCompilerHost(options);
  const getSourceFile = host.getSourceFile.bind(host);
  host.getSourceFile = (name, languageVersion, ...rest) => {
    if (name === fileName) return ts.createSourceFile(name, code, languageVersion, true);
    if (!libFiles.has(name)) libFiles.set(name, getSourceFile(name, languageVersion, ...rest));
    return libFiles.get(name);
  };
  host.fileExists = (name) => name === fileName || ts.sys.fileExists(name);
  host.readFile = (name) => (name === fileName ? code : ts.sys.readFile(name));
  const checked = ts.createProgram([fileName], options, host);
  return ts
    .getPreEmitDiagnostics(checked)
    .filter((d) => d.category === ts.DiagnosticCategory.Error)
    .map((d) => `TS${d.code}: ${ts.flattenDiagnosticMessageText(d.messageText, ' ')}`);
}

// Type errors of M that P does not have, counted per error code (mangled names change the texts).
function newTypeErrors(program, minified) {
  const before = new Map();
  for (const error of typeErrors(program, program.source)) {
    const code = error.slice(0, error.indexOf(':'));
    before.set(code, (before.get(code) || 0) + 1);
  }
  const added = [];
  for (const error of typeErrors(program, minified)) {
    const code = error.slice(0, error.indexOf(':'));
    if ((before.get(code) || 0) > 0) before.set(code, before.get(code) - 1);
    else added.push(error);
  }
  return added;
}

// Null when P and M agree under the options, else what differs.
function checkProgram(program, options) {
  const merged = { ...options, ...program.minify };
  let minified;
  try {
    minified = harness.minifyOrThrow(program.name, program.source, merged);
  } catch (error) {
    return `${program.name}: ${error.message}`;
  }
  if (minified.trim() === '') return `${program.name}: minified to nothing`;
  let diff;
  try {
    diff = harness.difference(runStripped(strip(program, program.source)), runStripped(strip(program, minified)));
  } catch (error) {
    diff = error.message;
  }
  if (diff === null && program.checkTypes) {
    const added = newTypeErrors(program, minified);
    if (added.length > 0) diff = `new type errors:\n${added.join('\n')}`;
  }
  return diff && `${program.name} (${JSON.stringify(merged)}): ${diff}\n--- minified\n${minified}`;
}

module.exports = { loadPrograms, checkProgram, optionSets, strip, runStripped, typeErrors, folder };
