'use strict';
// Declaration files and ambient declarations describe what exists elsewhere: `minify` keeps
// every declaration of a `.d.ts` (and of `declare` blocks), with the names it declares.
const test = require('node:test');
const assert = require('node:assert');
const ts = require('typescript');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');
const velk = require(process.env.VELK_MODULE || root);

// The names a declaration file declares at its top level and inside its namespaces and modules.
function declaredNames(fileName, code) {
  const names = [];
  const visit = (node, prefix) => {
    if (node.name && (ts.isIdentifier(node.name) || ts.isStringLiteral(node.name))) {
      names.push(`${prefix}${ts.SyntaxKind[node.kind]} ${node.name.text}`);
    }
    if (ts.isVariableStatement(node)) {
      for (const d of node.declarationList.declarations) names.push(`${prefix}var ${d.name.getText()}`);
    }
    if (ts.isModuleDeclaration(node) && node.body && ts.isModuleBlock(node.body)) {
      for (const s of node.body.statements) visit(s, `${prefix}${node.name.text}.`);
    }
    if (ts.isModuleDeclaration(node) && node.name.kind === ts.SyntaxKind.GlobalKeyword && node.body) {
      for (const s of node.body.statements) visit(s, 'global.');
    }
  };
  const file = ts.createSourceFile(fileName, code, ts.ScriptTarget.Latest, true);
  for (const statement of file.statements) visit(statement, '');
  return names.sort();
}

const cases = [
  ['types.d.ts', 'declare const a: number;\ndeclare let b: string;\ndeclare function f(x: number): void;\ninterface I { x: number }\ntype T = I | null;\n'],
  ['module.d.ts', 'export declare const version: string;\ndeclare const hidden: number;\nexport declare class C { m(x: number): void }\ndeclare namespace N { const x = 1; function g(): void; }\n'],
  ['global.d.ts', 'declare global { var counter: number; interface Window { x: number } }\ndeclare module "m" { const x: number; export { x } }\nexport {};\n'],
  ['enum.d.ts', 'declare enum E { A = 1, B }\ndeclare const enum F { X }\n'],
];

for (const options of [{}, { mangle: { toplevel: true } }]) {
  test(`a declaration file keeps every declaration (${JSON.stringify(options)})`, () => {
    for (const [fileName, source] of cases) {
      const result = velk.minify(fileName, source, options);
      assert.deepStrictEqual(result.errors, [], fileName);
      assert.deepStrictEqual(declaredNames(fileName, result.code), declaredNames(fileName, source), fileName);
    }
  });
}
