'use strict';
// Programs minified for engines that the feature table does not name (ie, hermes, android), alone
// or beside engines that have everything. Each runs before and after minify, and everything
// observable must agree; and since Node reads syntax those engines do not, the minified code must
// also use none of the newer syntax the compressor can write (`??`, `?.`, `**`, logical
// assignment, a catch clause without its binding, backtick strings) that its original did not.
const test = require('node:test');
const assert = require('node:assert');
const ts = require('typescript');
const harness = require('./harness');

// The syntax of that list a program uses, found with the TypeScript parser.
function newerSyntax(code) {
  const used = new Set();
  const K = ts.SyntaxKind;
  const operators = new Map([
    [K.QuestionQuestionToken, '??'],
    [K.AsteriskAsteriskToken, '**'],
    [K.AsteriskAsteriskEqualsToken, '**='],
    [K.QuestionQuestionEqualsToken, '??='],
    [K.BarBarEqualsToken, '||='],
    [K.AmpersandAmpersandEqualsToken, '&&='],
  ]);
  const visit = (node) => {
    if (ts.isBinaryExpression(node) && operators.has(node.operatorToken.kind)) {
      used.add(operators.get(node.operatorToken.kind));
    }
    if (node.questionDotToken) used.add('?.');
    if (node.kind === K.NoSubstitutionTemplateLiteral || node.kind === K.TemplateExpression) used.add('template');
    if (ts.isCatchClause(node) && !node.variableDeclaration) used.add('catch without a binding');
    ts.forEachChild(node, visit);
  };
  visit(ts.createSourceFile('input.js', code, ts.ScriptTarget.Latest, true, ts.ScriptKind.JS));
  return used;
}

const programs = [
  ['a nullish default', 'function f(a) { return a != null ? a : 1; } console.log(f(null), f(0), f("s"));'],
  ['a guarded member read', 'function g(o) { return o == null ? void 0 : o.p; } console.log(g(null), g({ p: 2 }));'],
  ['a guarded call', 'function h(o) { o == null || o.m(); } h(null); h({ m() { console.log("m"); } });'],
  ['a power', 'function p(x) { return Math.pow(x, 3); } console.log(p(2), p(-1.5));'],
  ['an assignment when falsy', 'function d(o) { o.x || (o.x = 5); return o.x; } console.log(d({}), d({ x: 1 }));'],
  ['an unused catch binding', 'try { throw new Error("e"); } catch (e) { console.log("caught"); }'],
  ['strings and concat', 'console.log("it\'s \\"quoted\\"", "a\\nb", "".concat(1, "x"), "$" + "{");'],
];

for (const target of ['ie11', 'hermes0.12', 'android4.4', 'es2026,chrome200,ie11']) {
  for (const [name, source] of programs) {
    test(`for ${target}, ${name} behaves the same and uses no newer syntax`, () => {
      const options = { compress: { target } };
      assert.strictEqual(harness.compareScript(source, options), null);
      const minified = harness.minifyOrThrow('input.js', source, options);
      const before = newerSyntax(source);
      const added = [...newerSyntax(minified)].filter((syntax) => !before.has(syntax));
      assert.deepStrictEqual(added, [], `--- minified code\n${minified}`);
    });
  }
}
