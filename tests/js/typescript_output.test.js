'use strict';
// TypeScript and TSX printed back by `minify` are accepted by TypeScript's own parser: the lib
// declaration files of the `typescript` package and the hand-written fixtures, minified or not.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const ts = require('typescript');

const root = path.join(__dirname, '..', '..');
// VELK_MODULE points the tests at another build of the module (e.g. build/asan/velk.node).
const velk = require(process.env.VELK_MODULE || root);
const { minify } = velk;

function scriptKindOf(fileName) {
  return fileName.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
}

function checkAccepted(file) {
  const fileName = path.basename(file);
  const source = fs.readFileSync(file, 'utf8');
  for (const removeWhitespace of [true, false]) {
    const result = minify(fileName, source, {
      compress: false, mangle: false, codegen: { removeWhitespace },
    });
    assert.deepStrictEqual(result.errors, [], fileName);
    const printed = ts.createSourceFile(fileName, result.code, ts.ScriptTarget.Latest, false,
      scriptKindOf(fileName));
    const messages = printed.parseDiagnostics.map((d) =>
      `${ts.flattenDiagnosticMessageText(d.messageText, '\n')} at ` +
      JSON.stringify(result.code.slice(Math.max(0, d.start - 40), d.start + 40)));
    assert.deepStrictEqual(messages, [], `${fileName} (removeWhitespace: ${removeWhitespace})`);
  }
}

const lib = path.join(root, 'node_modules', 'typescript', 'lib');
const fixtures = path.join(root, 'tests', 'codegen', 'fixtures');

test('the typescript lib declaration files print back as valid TypeScript', () => {
  const files = fs.readdirSync(lib).filter((name) => name.endsWith('.d.ts'));
  assert.ok(files.length > 0);
  for (const name of files) checkAccepted(path.join(lib, name));
});

test('the TypeScript and TSX fixtures print back as valid TypeScript', () => {
  const files = fs.readdirSync(fixtures).filter((name) => /\.tsx?$/.test(name));
  assert.ok(files.length > 0);
  for (const name of files) checkAccepted(path.join(fixtures, name));
});

// The compiler that checks the output reads directive comments: the file directives before the
// first token print at the top (after a hashbang), a suppression comment prints on its own line
// before the statement, class or interface member, list element, arrow expression body or
// operand after a binary or logical operator it covers, whose line ends after it (and after its separator). Compression keeps a covered
// `return` a statement and a covered member's code in its class. Only `// @ts-nocheck` of a
// JavaScript file is kept. Directives that do not stand before the first token, and a block comment followed
// by code on its own line, direct nothing and stay dropped.
const directiveCases = [
  ['x.ts', '/// <reference types="node" />\n/// <amd-module name="m"/>\n// @ts-nocheck\nlet a = 1; export { a };',
    '/// <reference types="node" />\n/// <amd-module name="m"/>\n// @ts-nocheck\nlet a=1;export{a};',
    '/// <reference types="node" />\n/// <amd-module name="m"/>\n// @ts-nocheck\nlet a=1;export{a};'],
  ['x.ts', '#!/usr/bin/env node\n/* banner */\n// @ts-check\nf();\n/// <reference path="late.d.ts" />\nf();',
    '#!/usr/bin/env node\n// @ts-check\nf();f();',
    '#!/usr/bin/env node\n// @ts-check\nf();f();'],
  ['x.ts', '// @ts-expect-error\nexport const n: number = "x";',
    '// @ts-expect-error\nexport const n:number=`x`;\n',
    '// @ts-expect-error\nexport const n:number=`x`;\n'],
  ['x.ts', 'x=0;\n// @ts-ignore\nx=1;\nx=2; /* @ts-ignore */ x=3;\nx=4;',
    'x=0;\n// @ts-ignore\nx=1;\nx=2,x=3,x=4;',
    'x=0;\n// @ts-ignore\nx=1;\nx=2;x=3;x=4;'],
  ['x.ts', 'export function g(a: any) {\n  if (a) {\n    /* @ts-expect-error */\n    a.b = 1;\n  }\n  // @ts-ignore\n  // a note\n  return a.c;\n}',
    'export function g(e:any){if(e)\n/* @ts-expect-error */\ne.b=1;\n// @ts-ignore\nreturn e.c;\n}',
    'export function g(a:any){if(a){\n/* @ts-expect-error */\na.b=1;\n}\n// @ts-ignore\nreturn a.c;\n}'],
  ['x.js', '// @ts-nocheck\n// @ts-check\n// @ts-expect-error\nf(1);',
    '// @ts-nocheck\nf(1);',
    '// @ts-nocheck\nf(1);'],
  ['x.ts', 'export class A {\n  // @ts-ignore\n  x: number;\n  y = 1;\n  /** @internal */\n  // @ts-expect-error\n  static z: string = 2; m() {}\n}',
    'export class A{\n// @ts-ignore\nx:number;\ny=1;\n// @ts-expect-error\nstatic z:string=2;\nm(){}}',
    'export class A{\n// @ts-ignore\nx:number;\ny=1;\n// @ts-expect-error\nstatic z:string=2;\nm(){}}'],
  ['x.ts', 'export interface I {\n  // @ts-ignore\n  a: Missing; b: number;\n}\nexport type T = { b: number;\n  // @ts-ignore\n  c(): Missing };\nexport enum E {\n  A = 1,\n  // @ts-ignore\n  B = A.x, C\n}',
    'export interface I{\n// @ts-ignore\na:Missing;\nb:number;}export type T={b:number;\n// @ts-ignore\nc():Missing;\n};export enum E {A=1,\n// @ts-ignore\nB=A.x,\nC}',
    'export interface I{\n// @ts-ignore\na:Missing;\nb:number;}export type T={b:number;\n// @ts-ignore\nc():Missing;\n};export enum E {A=1,\n// @ts-ignore\nB=A.x,\nC}'],
  ['x.ts', 'export const o = { a: 1,\n  // @ts-ignore\n  b: f(1), c: 2 };\nexport const v = [o,\n  // @ts-ignore\n  ...f(2), 3];\nf(o, v,\n  // @ts-ignore\n  f(3)\n);',
    'export const o={a:1,\n// @ts-ignore\nb:f(1),\nc:2};export const v=[o,\n// @ts-ignore\n...f(2),\n3];f(o,v,\n// @ts-ignore\nf(3)\n);',
    'export const o={a:1,\n// @ts-ignore\nb:f(1),\nc:2};export const v=[o,\n// @ts-ignore\n...f(2),\n3];f(o,v,\n// @ts-ignore\nf(3)\n);'],
  ['x.ts', 'export const f = (a: any) =>\n  // @ts-ignore\n  a.b.c;\nexport const g = (a: any) =>\n  // @ts-ignore\n  ({ a });\nexport const h = (a: any) => {\n  // @ts-ignore\n  return a.b;\n};',
    'export const f=(e:any)=>\n// @ts-ignore\ne.b.c\n;export const g=(e:any)=>\n// @ts-ignore\n({a:e})\n;export const h=(e:any)=>{\n// @ts-ignore\nreturn e.b;\n};',
    'export const f=(a:any)=>\n// @ts-ignore\na.b.c\n;export const g=(a:any)=>\n// @ts-ignore\n({a})\n;export const h=(a:any)=>{\n// @ts-ignore\nreturn a.b;\n};'],
  ['x.ts', 'export const k = (\n  // @ts-ignore\n  a) => a;\nexport function m(a: number,\n  // @ts-ignore\n  ...r: Missing[]) { return [a, r]; }',
    'export const k=(\n// @ts-ignore\ne\n)=>e;export function m(e:number,\n// @ts-ignore\n...t:Missing[]\n){return[e,t]}',
    'export const k=(\n// @ts-ignore\na\n)=>a;export function m(a:number,\n// @ts-ignore\n...r:Missing[]\n){return[a,r]}'],
  ['x.ts', 'declare function g(): number;\nexport function f() {\n  class C {\n    // @ts-expect-error\n    ["a" + g(1)] = 1;\n  }\n}',
    'declare function g(): number;export function f(){class e{\n// @ts-expect-error\n[`a`+g(1)]=1;\n}}',
    'declare function g(): number;export function f(){class C{\n// @ts-expect-error\n[`a`+g(1)]=1;\n}}'],
  ['x.ts', 'export const z = { c: 0,\n  // @ts-ignore\n  ...{ a: 1, b: g() }, ...{ d: 2 } };\nf(0,\n  // @ts-ignore\n  ...[1, g()], ...[3]);',
    'export const z={c:0,\n// @ts-ignore\n...{a:1,b:g()},\nd:2};f(0,\n// @ts-ignore\n...[1,g()],\n3);',
    'export const z={c:0,\n// @ts-ignore\n...{a:1,b:g()},\n...{d:2}};f(0,\n// @ts-ignore\n...[1,g()],\n...[3]);'],
  ['x.ts', 'declare const w: any;\nexport const r = (w.a && w.b)\n  // @ts-ignore\n  || (w as any).c\n  // @ts-ignore\n  || (w.d) || f;\nexport const n = w.x +\n  // @ts-ignore\n  w.y * 2 + 1;',
    'declare const w:any;export const r=w.a&&w.b\n// @ts-ignore\n||(w as any).c\n// @ts-ignore\n||w.d\n||f;export const n=w.x\n// @ts-ignore\n+w.y*2\n+1;',
    'declare const w:any;export const r=w.a&&w.b\n// @ts-ignore\n||(w as any).c\n// @ts-ignore\n||w.d\n||f;export const n=w.x\n// @ts-ignore\n+w.y*2\n+1;'],
];

test('directive comments reach the output where the compiler reads them', () => {
  for (const [fileName, source, withDefaults, asWritten] of directiveCases) {
    assert.strictEqual(minify(fileName, source, {}).code, withDefaults, source);
    assert.strictEqual(minify(fileName, source, { compress: false, mangle: false }).code, asWritten, source);
  }
});
