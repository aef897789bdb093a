'use strict';
// Programs minified for engines from before the syntax the compressor and the printer can write:
// engines that the feature table does not name (ie, hermes, android), alone or beside engines
// that have everything, and early versions of named ones. Each runs before and after minify, and
// everything observable must agree; and since Node reads syntax those engines do not, the minified
// code must also use no syntax newer than ES5 that its original did not.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const ts = require('typescript');
const harness = require('./harness');

// The syntax newer than ES5 a program uses, found with the TypeScript parser: each kind once,
// named as in the failure messages.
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
  const source = ts.createSourceFile('input.js', code, ts.ScriptTarget.Latest, true, ts.ScriptKind.JS);
  const visit = (node) => {
    if (ts.isBinaryExpression(node) && operators.has(node.operatorToken.kind)) {
      used.add(operators.get(node.operatorToken.kind));
    }
    if (ts.isBinaryExpression(node) && node.operatorToken.kind === K.EqualsToken &&
        (ts.isObjectLiteralExpression(node.left) || ts.isArrayLiteralExpression(node.left))) {
      used.add('destructuring');
    }
    if (ts.isObjectBindingPattern(node) || ts.isArrayBindingPattern(node)) used.add('destructuring');
    if (node.questionDotToken) used.add('?.');
    if (node.kind === K.NoSubstitutionTemplateLiteral || node.kind === K.TemplateExpression) used.add('template');
    if (ts.isCatchClause(node) && !node.variableDeclaration) used.add('catch without a binding');
    if (ts.isShorthandPropertyAssignment(node)) used.add('shorthand property');
    if (ts.isMethodDeclaration(node)) used.add('method');
    if (ts.isComputedPropertyName(node)) used.add('computed key');
    if (ts.isSpreadElement(node) || ts.isSpreadAssignment(node)) used.add('spread');
    if (ts.isArrowFunction(node)) used.add('arrow function');
    if (ts.isClassLike(node)) used.add('class');
    if (ts.isVariableDeclarationList(node) && (node.flags & (ts.NodeFlags.Let | ts.NodeFlags.Const)) !== 0) {
      used.add('let or const');
    }
    if (ts.isParameter(node) && (node.initializer || node.dotDotDotToken)) used.add('default or rest parameter');
    if (ts.isForOfStatement(node)) used.add('for-of');
    if (node.asteriskToken) used.add('generator');
    if (ts.canHaveModifiers(node) && (ts.getModifiers(node) || []).some((m) => m.kind === K.AsyncKeyword)) {
      used.add('async');
    }
    if (ts.isMetaProperty(node)) used.add(node.getText(source));
    if (node.kind === K.BigIntLiteral) used.add('bigint');
    if (ts.isNumericLiteral(node) && /^0[bBoO]|_/.test(node.getText(source))) used.add('number form');
    if (ts.isRegularExpressionLiteral(node) && /[uysdv][a-z]*$/.test(node.text.slice(node.text.lastIndexOf('/')))) {
      used.add('regexp flag');
    }
    if ((ts.isStringLiteral(node) || ts.isIdentifier(node)) && node.getText(source).includes('\\u{')) {
      used.add('code point escape');
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return used;
}

function addedSyntax(source, minified) {
  const before = newerSyntax(source);
  return [...newerSyntax(minified)].filter((syntax) => !before.has(syntax));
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
      assert.deepStrictEqual(addedSyntax(source, minified), [], `--- minified code\n${minified}`);
    });
  }
}

// Forms the printer and the compressor shorten into ES2015 syntax whatever rewrites are allowed.
const es5Programs = [
  ['properties named as their values',
    'var a = 1, b = "x"; var o = { a: a, b: b, c: a }; console.log(o.a, o.b, Object.keys(o).join());'],
  ['a copy of the arguments',
    'function all() { "use strict"; var r = []; for (var i = 0; i < arguments.length; i++) r[i] = arguments[i]; return r; }' +
    ' function rest() { "use strict"; for (var n = arguments.length, r = Array(n > 1 ? n - 1 : 0), i = 1; i < n; i++) r[i - 1] = arguments[i]; return r; }' +
    ' console.log(all(1, 2).join(), rest(1, 2, 3).join(), rest().length);'],
];

for (const target of ['ie11', 'hermes0.12', 'android4.4', 'es2026,chrome200,ie11', 'chrome42', 'chrome45,firefox30', 'safari8']) {
  for (const [name, source] of es5Programs) {
    for (const mangle of [true, false]) {
      test(`for ${target}${mangle ? '' : ' without renaming'}, ${name} behaves the same and uses no newer syntax`, () => {
        const options = { compress: { target }, mangle };
        assert.strictEqual(harness.compareScript(source, options), null);
        const minified = harness.minifyOrThrow('input.js', source, options);
        assert.deepStrictEqual(addedSyntax(source, minified), [], `--- minified code\n${minified}`);
      });
    }
  }
}

// Bundles written in ES5 stay ES5 for an ES5 engine, renamed or not.
for (const bundle of ['lodash/lodash.js', 'moment/moment.js']) {
  test(`${bundle} minified for ie11 uses no syntax newer than ES5`, () => {
    const source = fs.readFileSync(path.join(harness.root, 'node_modules', bundle), 'utf8');
    assert.deepStrictEqual([...newerSyntax(source)], []);
    for (const mangle of [true, false]) {
      const minified = harness.minifyOrThrow('input.js', source, { compress: { target: 'ie11' }, mangle });
      assert.deepStrictEqual([...newerSyntax(minified)], [], `mangle: ${mangle}`);
    }
  });
}
