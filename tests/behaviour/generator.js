'use strict';
// A seeded generator of small programs: expressions over every kind of primitive value, arrays
// and objects, instrumented calls, and statements, functions, classes and closures around them.
// Every program ends: loops are bounded by counters. Each top-level item is one string, so that a
// failing program can be reduced item by item.

// mulberry32: small, fast and the same on every machine.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const LITERALS = [
  '0', '(-0)', '1', '(-1)', '2', '3', '7', '10', '255', '0.5', '(-2.5)', '1e21', '1e-7', '2147483647',
  '4294967296', '(-2147483649)', '9007199254740993', 'NaN', 'Infinity', '(-Infinity)', '0x1f', '0b101',
  '""', '"a"', '"ab"', '"12"', '" 3 "', '"0x10"', '"-0"', '"1e3"', '"true"', '"\\u00e9"', '`t${1}`',
  'true', 'false', 'null', 'undefined', '(void 0)', '[]', '[1]', '[1, 2]', '[,]', '[null]', '["x", 3]',
  '{}', '{ a: 1 }', '{ valueOf() { return 4 } }', '{ toString() { return "s" } }', '0n', '1n', '(-5n)',
  '123n', '/a/g', 'function () {}', '(() => 2)', 'Symbol.iterator',
];

const BINARY = [
  '+', '-', '*', '/', '%', '**', '&', '|', '^', '<<', '>>', '>>>', '==', '!=', '===', '!==', '<',
  '>', '<=', '>=', '&&', '||', '??', ',', 'in', 'instanceof',
];
const UNARY = ['!', '~', '-', '+', 'typeof ', 'void '];
const ASSIGN = ['=', '+=', '-=', '*=', '|=', '&=', '^=', '<<=', '>>>=', '&&=', '||=', '??='];

class ProgramGenerator {
  // `kind` is 'script' or 'module': a module also exports some of its bindings.
  constructor(seed, kind = 'script') {
    this.next = random(seed);
    this.counter = 0;
    this.kind = kind;
  }

  int(n) {
    return Math.floor(this.next() * n);
  }

  pick(list) {
    return list[this.int(list.length)];
  }

  chance(p) {
    return this.next() < p;
  }

  fresh(prefix) {
    this.counter += 1;
    return `${prefix}${this.counter}`;
  }

  // An expression over the names in `scope` (the variables it may read), at most `depth` deep.
  expression(scope, depth) {
    if (depth <= 0 || this.chance(0.25)) return this.leaf(scope);
    switch (this.int(19)) {
      case 0:
      case 1:
      case 2:
        return `(${this.expression(scope, depth - 1)} ${this.pick(BINARY)} ${this.expression(scope, depth - 1)})`;
      case 3:
        return `(${this.pick(UNARY)} ${this.expression(scope, depth - 1)})`;
      case 4:
        return `(${this.expression(scope, depth - 1)} ? ${this.expression(scope, depth - 1)} : ${this.expression(scope, depth - 1)})`;
      case 5:
        return `probe("${this.fresh('p')}", ${this.expression(scope, depth - 1)})`;
      case 6:
        return `\`<\${${this.expression(scope, depth - 1)}}>${this.pick(['', 'x', '$'])}\``;
      case 7:
        return `[${this.expression(scope, depth - 1)}, ${this.expression(scope, depth - 1)}]${this.pick(['', '.length', '[0]', '.join("-")', '.indexOf(1)'])}`;
      case 8:
        if (this.chance(0.5)) return this.literalShape(scope, depth - 1);
        return `({ k: ${this.expression(scope, depth - 1)}, "m-n": 2 })${this.pick(['.k', '["m-n"]', '.z', ''])}`;
      case 9: {
        const variable = this.variable(scope);
        if (variable === null) return this.leaf(scope);
        return `(${variable} ${this.pick(ASSIGN)} ${this.expression(scope, depth - 1)})`;
      }
      case 10: {
        const variable = this.variable(scope);
        if (variable === null) return this.leaf(scope);
        return this.pick([`(${variable}++)`, `(--${variable})`, `(${variable}--, ${variable})`]);
      }
      case 11:
        if (this.chance(0.4)) return this.knownShape(scope, depth - 1);
        return `${this.pick(['String', 'Number', 'Boolean', 'Math.floor', 'Math.max', 'parseInt', 'isNaN', 'Object.is.bind(null, 0)', 'JSON.stringify'])}(${this.expression(scope, depth - 1)})`;
      case 12:
        return `${this.pick(['"abc"', '"Hello, World"', '"a-b-c"', '" pad "'])}.${this.pick(['charAt', 'charCodeAt', 'indexOf', 'slice', 'substring', 'split', 'concat', 'padStart', 'at', 'includes', 'replace'])}(${this.expression(scope, depth - 1)})`;
      case 13: {
        // A variable combined with itself: the shapes of compound and logical assignment.
        const variable = this.variable(scope);
        if (variable === null) return this.leaf(scope);
        return `(${variable} = ${variable} ${this.pick(['+', '-', '|', '&', '||', '&&', '??'])} ${this.expression(scope, depth - 1)})`;
      }
      case 14:
        return this.pick([
          `(typeof ${this.leaf(scope)} ${this.pick(['==', '!=', '===', '!=='])} ${this.pick(['"undefined"', '"number"', '"object"', '"foo"', '["number"]'])})`,
          `((${this.expression(scope, depth - 1)} ${this.pick(['|', '&', '^'])} ${this.pick(['1', '6'])}) ${this.pick(['|', '&', '^'])} (${this.expression(scope, depth - 1)}, 3))`,
          `(${this.expression(scope, depth - 1)} ${this.pick(['==', '!='])} ${this.pick(['true', 'false', 'undefined', 'null'])})`,
        ]);
      case 15:
        return this.nullishShape(scope, depth - 1);
      case 16: {
        // A getter that logs each read: folds must not read it more or fewer times.
        const getter = `({ get g() { return probe("${this.fresh('g')}", ${this.expression(scope, depth - 1)}); } }).g`;
        return this.pick([getter, `(${this.expression(scope, depth - 1)} ? ${getter} : ${getter})`]);
      }
      case 17:
        return this.booleanShape(scope, depth - 1);
      default: {
        const functions = scope.filter((name) => name.startsWith('f'));
        if (functions.length === 0) return this.leaf(scope);
        return `${this.pick(functions)}(${this.expression(scope, depth - 1)})`;
      }
    }
  }

  // Calls and reads of built-ins whose results are known: `Math.pow`, `Array.of`, `concat` and
  // its chains, constants of `Number`, a pattern's `source`, literal indexing and `Boolean`.
  knownShape(scope, depth) {
    const e = () => this.expression(scope, depth);
    return this.pick([
      `Math.pow(${e()}, ${e()})`,
      `Math.pow(${this.pick(['2', '(-2)', '0.5', '"3"'])}, ${e()})`,
      this.powerChain(scope, depth),
      `Array.of(${e()}, ${e()})`,
      `[${e()}].concat(${e()}, [${e()}, , ${e()}])`,
      `[${e()}].concat([${e()}], ${e()}, [${e()}])`,
      `"s".concat(${e()}, "t", ${e()})`,
      `"s".concat(${e()})`,
      `[${e()}].concat(${e()}).concat(${e()})`,
      `"s".concat(${e()}).concat(${e()}, "u")`,
      // Conversions that log: concat converts after evaluating every argument.
      `"s".concat({ toString() { return probe("${this.fresh('t')}", "o"); } }, ${e()})`,
      `"s".concat({ toString() { return probe("${this.fresh('t')}", "o"); } }).concat(${e()})`,
      `Number.${this.pick(['NaN', 'EPSILON', 'MAX_SAFE_INTEGER', 'MIN_SAFE_INTEGER', 'POSITIVE_INFINITY', 'NEGATIVE_INFINITY', 'MAX_VALUE'])}`,
      `${this.pick(['/a+b/', '/[/]x/g', '/(?<n>a)/', '/\\d\\//'])}.source`,
      `${this.pick(['"abc"', '"\\ud800x"', '"\\ud83d\\ude00"', '"\\ufffd"'])}[${this.pick(['0', '1', '2', '3', '1n', '1.5', '(-1)'])}]`,
      `[${e()}, ${e()}][${this.pick(['0', '1', '2', '1n'])}]`,
      `[${e()}, , ${e()}][${this.pick(['0', '1'])}]`,
      `Boolean(${this.pick(['', e()])})`,
      `(typeof [${this.leaf(scope)}][0])`,
      this.arrayConversionCall(scope, depth),
    ]);
  }

  // Known calls given an array literal: converting it converts every element, and an element's
  // conversion may log or throw, which no fold may lose.
  arrayConversionCall(scope, depth) {
    const e = () => this.expression(scope, depth);
    const element = () => this.pick([
      `{ toString() { return probe("${this.fresh('t')}", "1"); } }`,
      `{ toString() { return probe("${this.fresh('t')}", "x"); }, valueOf() { return 2; } }`,
      `[{ toString() { return probe("${this.fresh('t')}", "3"); } }]`,
      'Symbol()', '2', '"7"', 'null', e(),
    ]);
    const array = this.pick([
      () => `[${element()}, ${element()}]`, () => `[${element()}]`, () => `[${element()}, , ${element()}]`,
      () => `[${element()}, ${element()}, ${element()}]`,
    ])();
    return this.pick([
      `${this.pick(['Number', 'isNaN', 'isFinite', 'Math.abs', 'Math.floor', 'Math.round', 'Math.sign', 'String.fromCharCode', 'String', 'parseInt', 'parseFloat'])}(${array})`,
      `Math.${this.pick(['max', 'min', 'pow', 'atan2'])}(${e()}, ${array})`,
      `"abcdef".${this.pick(['slice', 'charAt', 'charCodeAt', 'substring', 'at', 'indexOf', 'padStart', 'repeat'])}(${array})`,
      `"abcdef".slice(${array}, ${array})`,
      `(${this.pick(['+', '-', '~', '!'])}${array})`,
    ]);
  }

  // A `**` chain without parentheses, which nests to the right (`2 ** 3 ** 2` is 512): constants
  // that fold and constants too large to, negative and unary bases in parentheses, names, a unary
  // last exponent, a negated chain.
  powerChain(scope, depth) {
    const operand = () => this.pick([
      '1', '2', '3', '0', '0.5', '10', '(-2)', '(-1)', '(-0)', `(-${this.leaf(scope)})`,
      this.leaf(scope), this.leaf(scope), `(${this.expression(scope, depth)})`,
    ]);
    const operands = Array.from({ length: 2 + this.int(5) }, operand);
    const chain = operands.join(' ** ');
    return this.pick([`(${chain})`, `(-(${chain}))`, `(${chain} ** -${operand()})`, `(${chain} ** ${chain})`]);
  }

  // The shapes that compare one name with null and undefined, test it for "object", or assign it
  // when it is nullish or falsy.
  nullishShape(scope, depth) {
    const x = scope.length > 0 && this.chance(0.8) ? this.pick(scope) : `(${this.pick(LITERALS)})`;
    const e = () => this.expression(scope, depth);
    const shapes = [
      `(${x} === null || ${x} === undefined)`,
      `(${x} !== void 0 && ${x} !== null)`,
      `(${e()} && ${x} !== null && ${x} !== undefined)`,
      `(${x} == null ? ${e()} : ${x})`,
      `(${x} != null ? ${x} : ${e()})`,
      `(${x} == null ? void 0 : ${x}.k)`,
      `(${x} != null ? ${x}.toString() : undefined)`,
      `(typeof ${x} === "object" && ${x} !== null)`,
      `(${x} == null || typeof ${x} !== "object")`,
      `(${x} ? ${x} : ${e()})`,
      `(${x} ? ${e()} : ${x})`,
    ];
    const variable = this.variable(scope);
    if (variable !== null) {
      shapes.push(
        `(${variable} || (${variable} = ${e()}))`,
        `(${variable} ?? (${variable} = ${e()}))`,
        `(${variable} && (probe("${this.fresh('p')}", 1), ${variable} = ${e()}))`,
        `((${variable} = ${e()}) == null ? ${e()} : ${variable})`,
        `(${e()} ? ${variable} = ${e()} : ${variable} = ${e()})`,
      );
    }
    return this.pick(shapes);
  }

  // Spreads in object literals, optional chains on null and undefined, templates of several
  // parts and lengths of constants.
  literalShape(scope, depth) {
    const e = () => this.expression(scope, depth);
    const spread = this.pick([
      'null', '1', '"ab"', '[]', '[1, 2]', 'undefined', '(void 0)', 'function () {}', '{}', e(),
      `{ a: ${e()}, b: 2 }`, `{ get g() { return probe("${this.fresh('g')}", 1); } }`,
      '{ __proto__: null, c: 3 }', '{ __proto__: { p: 1 }, d: 4 }',
      '{ m() { return super.toString === Object.prototype.toString; } }',
    ]);
    return this.pick([
      `({ k: 1, ...${spread}, z: ${e()} })`,
      `(${this.pick(['null', 'undefined', '(void 0)', e()])})?.${this.pick(['k', 'k.z', '["k"]', 'toString()', 'k()', 'k?.()'])}`,
      `(${this.pick(['null', 'undefined', e()])})?.()`,
      `\`a\${${e()}}b\${${e()}}\${${this.pick(LITERALS)}}\``,
      this.templateJoin(scope, depth),
      `${this.pick(['"abc"', '[1, 2]', '""', '[]', e()])}["length"]`,
      `Number(${this.pick(LITERALS)})`,
      // Lone surrogates written raw in the source: strings and templates keep their values,
      // comments are dropped.
      this.pick(['"\uD800"', '"a\uDC00b"', '"\uD83D".concat("\uDE00")', `("\uDBFF" + ${e()})`]),
      `\`\uDBFF\${${e()}}\uDFFF\``,
      this.pick([`(/* \uD800 */ ${e()})`, `(// \uDC00\n${e()})`]),
    ]);
  }

  // Template and string parts that end in `$` or start with `{`, joined by `+`, by `concat` or by
  // a constant substitution: the two side by side are text, never the start of a substitution.
  // Before the `$` stand no, one (the `$` is escaped) or two (a backslash) backslashes.
  templateJoin(scope, depth) {
    const e = () => this.expression(scope, depth);
    const end = () => this.pick(['$', 'a$', '\\$', '\\\\$', '$$']);
    const start = () => this.pick(['{', '{}', '{x', '{${' + e() + '}']);
    return this.pick([
      () => `(\`\${${e()}}${end()}\` + \`${start()}\`)`,
      () => `(\`\${${e()}}${end()}\` + ${this.pick(['"{"', '"{}"', '"{" + ' + e()])})`,
      () => `(${this.pick(['"$"', '"a$"', '"\\\\$"'])} + \`${start()}\`)`,
      () => `\`${end()}\${${this.pick(['"{"', '""', '"{}"', '"$"', '1'])}}${start()}\${${e()}}\``,
      () => `\`\${${e()}}${end()}\${${this.pick(['"{"', '""', '"{x"'])}}\``,
      () => `(\`${end()}\` + ${e()} + \`${start()}\`)`,
      () => `"${this.pick(['$', 'a$'])}".concat(${e()}, "{")`,
    ])();
  }

  // Values used for their truth only, and conditionals with constant or shared branches.
  booleanShape(scope, depth) {
    const e = () => this.expression(scope, depth);
    return this.pick([
      `((${e()} & 4) != 0)`,
      `((${e()} | 0) === 0)`,
      `(!!${e()})`,
      `(!(${e()}, ${e()} == ${e()}))`,
      `(${e()} ? true : false)`,
      `(${e()} ? false : true)`,
      `(${e()} ? ${e()} : true)`,
      `(${e()} ? 0 : ${e()})`,
      `(${e()} ? log(${e()}) : log(${e()}))`,
      `(${e()} ? log(...[${e()}]) : log(...[${e()}]))`,
      `(${e()} != ${e()} ? ${e()} : ${e()})`,
      `(${e()} ? (${e()}, 1) : 1)`,
      `(${e()} ? (${e()} || 2) : 2)`,
      `(${e()} ? 3 : (${e()} && 3))`,
      `(${e()} ? (${e()} ? 1 : 2) : 2)`,
      `(${e()} ? 1 : (${e()} ? 1 : 2))`,
    ]);
  }

  leaf(scope) {
    if (scope.length > 0 && this.chance(0.45)) return this.pick(scope);
    return this.pick(LITERALS);
  }

  variable(scope) {
    const variables = scope.filter((name) => name.startsWith('v'));
    return variables.length === 0 ? null : this.pick(variables);
  }

  // A statement list of at most `count` statements; `scope` grows with what it declares.
  statements(scope, depth, count) {
    const out = [];
    for (let i = 0; i < count; i++) out.push(this.statement(scope, depth));
    return out.join('\n');
  }

  statement(scope, depth) {
    const e = () => this.expression(scope, 3);
    if (depth <= 0) return `log(${e()});`;
    switch (this.int(17)) {
      case 16:
        return this.deadPartShape(scope, depth);
      case 0: {
        const name = this.fresh('v');
        const kind = this.pick(['var', 'let']);
        const text = `${kind} ${name} = ${e()};`;
        scope.push(name);
        return text;
      }
      case 1:
        return `if (${e()}) { ${this.statements(scope.slice(), depth - 1, 2)} } else { ${this.statements(scope.slice(), depth - 1, 1)} }`;
      case 2: {
        // Loop counters are read but never assigned by generated code, so every loop ends.
        const i = this.fresh('n');
        const inner = scope.concat(i);
        return `for (let ${i} = 0; ${i} < ${1 + this.int(4)}; ${i}++) { ${this.statements(inner, depth - 1, 2)} }`;
      }
      case 3: {
        const n = this.fresh('n');
        return `var ${n} = 0; while (${e()}) { if (++${n} > 3) break; ${this.statements(scope.slice(), depth - 1, 1)} }`;
      }
      case 4:
        return `switch (${e()}) { case ${this.pick(LITERALS)}: log("case"); case ${e()}: log("fall"); break; default: log("default"); }`;
      case 5:
        return `try { ${this.statements(scope.slice(), depth - 1, 2)} } catch (error) { log("caught", error.name); } finally { log("finally"); }`;
      case 6: {
        const label = this.fresh('L');
        const i = this.fresh('n');
        return `${label}: for (var ${i} = 0; ${i} < 3; ${i}++) { if (${e()}) continue ${label}; if (${e()}) break ${label}; log(${i}); }`;
      }
      case 7:
        return `log(${e()}, ${e()});`;
      case 8: {
        const variable = this.variable(scope);
        return variable ? `${variable} = ${e()}; log(${variable});` : `log(${e()});`;
      }
      case 12:
        return `if (${e()}) log(${e()});`;
      case 13:
        return this.pick([
          `if (${e()}) log(${e()}); else log(${e()});`,
          `if (!${e()}) log(${e()}); else { ${this.statements(scope.slice(), depth - 1, 2)} }`,
          `if (!${e()}) { ${this.statements(scope.slice(), depth - 1, 2)} } else log(${e()});`,
          `if (${e()}) {} else log(${e()});`,
          `if (!${e()}) {} else { ${this.statements(scope.slice(), depth - 1, 2)} }`,
          `if (${e()}) {} else {}`,
        ]);
      case 14:
        return `if (${e()}) if (${e()}) log(${e()}); else log(${e()}); else if (${e()}) log(${e()});`;
      case 15: {
        const i = this.fresh('n');
        return `for (var ${i} = 0; ${i} < 3; ${i}++) { if (${e()}) if (${e()}) continue; else log(${i}); else if (!${e()}) break; log(${e()}); }`;
      }
      case 9:
        return `log(typeof ${this.leaf(scope)}, ${e()} ${this.pick(['===', '==', '<', '>='])} ${e()});`;
      case 10:
        return this.jumpShape(scope, depth);
      case 11:
        if (this.chance(0.5)) return this.singleUse(scope);
        if (this.chance(0.3)) return this.guardedShape(scope);
        return `(${e()});`;
      default:
        return `(${e()});`;
    }
  }

  // Code that does nothing or whose value goes unused, beside code that must stay: loop parts,
  // empty finalizers, labels that break themselves, holes spread or indexed, functions that only
  // give a value, and sequences and known branches in value positions (a member taken out of
  // them is called without its object).
  deadPartShape(scope, depth) {
    const e = () => this.expression(scope, 2);
    const v = this.fresh('v');
    const p = () => `probe("${this.fresh('p')}", ${e()})`;
    const body = () => this.statements(scope.slice(), depth - 1, 1);
    const label = this.fresh('L');
    const f = this.fresh('q');
    const o = this.fresh('o');
    return this.pick([
      `for (1; ${p()} && false; 2) log(1);`,
      `for (let ${v} = ${e()}; false; ${v}++) log(${v});`,
      `for (const ${v} = ${p()}; false;) { var ${v}b = 1; } log(typeof ${v}b);`,
      `try { ${body()} } catch (error) { log("caught", error.name); } finally {}`,
      `try { ${p()}; } finally {}`,
      `${label}: break ${label};`,
      `${label}: { break ${label}; log(${e()}); }`,
      `${label}: { if (${e()}) break ${label}; log(${e()}); }`,
      `${label}: { break ${label}; var ${v} = 1; } log(${v});`,
      `log(...[${e()}, , ${e()}]);`,
      `log([${e()}, , ${e()}][1], [, ${e()}][0]);`,
      `log(Math.max(...[1, , 2]), String(...[, "s"]));`,
      `Array.prototype[1] = "proto"; log(...[${e()}, , ${e()}], [0, , 2][1]); delete Array.prototype[1];`,
      `(function () { function ${f}(a, b) { return a; } ${f}(${p()}, ${p()}); log(${f}(${e()}, ${e()})); })();`,
      `(function () { function ${f}() { return 1; } ${f}(...[${p()}, ${e()}]); log(${f}(${p()})); })();`,
      `(function () { function ${f}() {} log(${f}(!${p()}), ${f}(...[${p()}, ${e()}])); ${f}(...[${p()}]); })();`,
      `(function () { function ${f}(a) { return a + 1; } ${f}(${p()}); log(${f}(${e()})); })();`,
      `var ${v} = (${p()}, ${e()}); log(${v}, -(${p()}, ${e()}), typeof (0, ${e()}));`,
      `var ${o} = { m() { return this === ${o}; } }; log((0, ${o}.m)(), (1, ${o}.m)(), (true ? ${o}.m : 0)(), (${p()}, ${o}.m)());`,
      `var ${o} = { m() { return this === ${o}; } }; var ${v} = (1, ${o}.m); log(${v}(), (false ? 0 : ${o}).m());`,
      `var ${v} = (!${p()}, ${e()}); log(${v}, (${p()} ? ${e()} : ${e()}, ${e()}));`,
      `(async () => {})(); (async () => { log("async"); })();`,
    ]);
  }

  // Loops and functions that jump at the head of their bodies: `for` loops with and without test
  // and update, a break or continue first, labelled loops, and functions that return early.
  jumpShape(scope, depth) {
    const e = () => this.expression(scope, 2);
    const i = this.fresh('n');
    const rest = () => this.statements(scope.concat(i), depth - 1, 2);
    const head = this.pick([
      `var ${i} = 0; ${i} < 4; ${i}++`,
      `var ${i} = 0; ; ${i}++`,
      `var ${i} = 0; ${i} < 4;`,
    ]);
    // Loops without update count up themselves, so every loop ends.
    const step = head.endsWith(';') ? `${i}++;` : '';
    const stop = `if (${i} > 4) break;`;
    const label = this.fresh('L');
    const f = this.fresh('f');
    switch (this.int(8)) {
      case 0:
        return `for (${head}) { ${stop} ${step} if (${e()}) break; ${rest()} log(${i}); }`;
      case 7:
        return this.pick([() => this.jumpLadder(i, f), () => this.conditionalChain(f), () => this.elseIfChain(i, f)])();
      case 1:
        return `for (${head}) { ${stop} ${step} if (${e()}) continue; ${rest()} log(${i}); }`;
      case 2:
        return `for (${head}) { if (${i} > 4) break; else ${step ? `${step}` : `log(${i});`} if (${e()}) continue; if (${e()}) break; log(${i}, ${e()}); }`;
      case 3:
        return `${label}: for (${head}) { ${stop} ${step} for (var ${i}b = 0; ${i}b < 2; ${i}b++) { if (${e()}) continue ${label}; if (${e()}) break ${label}; if (${e()}) continue; log(${i}, ${i}b); } }`;
      case 4:
        return `for (${head}) { ${stop} ${step} if (${e()}) continue; let ${i}c = ${e()}; log(${i}c); }`;
      case 5:
        return `function ${f}(${i}) { if (${e()}) return; log(${i}); if (${e()}) return; ${this.statements(scope.concat(i), depth - 1, 2)} } ${f}(1); ${f}(2);`;
      default:
        return `function ${f}(${i}) { if (${e()}) return ${e()}; if (${e()}) return ${e()}; ${this.statements(scope.concat(i), depth - 1, 1)} if (${e()}) throw ${e()}; return ${e()}; } log(${f}(0));`;
    }
  }

  // A function of a long ladder of `if (n === k) return ...;` (some `throw`), longer than the
  // folds may nest, called with values that take the first, a middle, the last and no rung.
  jumpLadder(i, f) {
    const n = 130 + this.int(120);
    let body = '';
    for (let k = 0; k < n; k++) {
      const value = k % 9 === 0 ? this.expression([i], 2) : this.pick([String(k), `"s${k}"`, `[${k}]`, `${i} * ${k}`]);
      body += `if (${i} === ${k}) ${k % 11 === 5 ? 'throw' : 'return'} ${value};`;
    }
    const calls = [0, 1, n >> 1, n - 1, n].map((k) => `try { log(${f}(${k})); } catch (error) { log("threw", error && error.name); }`);
    return `function ${f}(${i}) { ${body} return ${this.expression([i], 2)}; } ${calls.join(' ')}`;
  }

  // A function of long `?:` chains, longer than the folds may nest, in truth-value places (`if`,
  // `while`, `!`, a test) and as values (`return`, a template, `??`): links with constant arms,
  // negated tests, a test that is its own arm, null checks, a shared arm, sequence tests, calls
  // and assignments, mixed at random, called with arguments of each truth value.
  conditionalChain(f) {
    const names = ['a', 'b', 'c'];
    const x = () => this.pick(names);
    const arm = () => this.pick(['a', 'b', 'c', '0', '1', '"s"', 'null']);
    const links = [
      () => `${x()} ? ${this.pick(['0', '1', '!0', '!1', '""', '"t"', 'null', '[]'])} : `,
      () => `!${x()} ? ${arm()} : `,
      () => `${x()} ${this.pick(['!=', '!=='])} ${this.pick(['0', '1', 'null', '"s"'])} ? ${arm()} : `,
      () => { const v = x(); return `${v} ? ${v} : `; },
      () => { const v = x(); return `${v} != null ? ${v} : `; },
      () => `${x()} ? "shared" : `,
      () => `(log(${this.int(9)}), ${x()}) ? ${arm()} : `,
      () => `${x()} ? log(${this.int(9)}) : `,
      () => `${x()} ? c = ${this.int(9)} : `,
    ];
    // Runs of one kind of link, so that the folds of runs meet long ones too.
    const length = 50 + this.int(200);
    let chain = '';
    while (chain.length === 0 || length > chain.split(' ? ').length) {
      const link = this.pick(links);
      const run = 1 + this.int(6);
      for (let k = 0; k < run; k++) chain += link();
    }
    chain += this.pick(['c', '0', '"end"', 'b && "shared"', '(log("last"), "shared")', 'c = -1']);
    const use = this.pick([
      `if (${chain}) log("then"); else log("else");`,
      `while (${chain}) { log("loop"); break; }`,
      `log(!(${chain}));`,
      `log((${chain}) ? "yes" : "no");`,
      `return ${chain};`,
      `log(\`<\${${chain}}>\`);`,
      `log((${chain}) ?? "nullish");`,
    ]);
    const values = ['0', '1', '""', '"s"', 'null', 'undefined', '2'];
    const calls = [0, 1, 2, 3].map(() => `log(${f}(${this.pick(values)}, ${this.pick(values)}, ${this.pick(values)}));`);
    return `function ${f}(a, b, c) { ${use} return [a, b, c]; } ${calls.join(' ')}`;
  }

  // A function of a long `else if` chain, longer than the folds may nest, whose links return,
  // throw, assign, call, declare in a block, do nothing or repeat one branch, some with a negated
  // or a constant test, and in a loop break and continue; called with values that take the
  // first, a middle, the last and no link.
  elseIfChain(i, f) {
    const n = 50 + this.int(250);
    const r = this.fresh('r');
    const j = this.fresh('j');
    const inLoop = this.chance(0.5);
    const repeated = `log("same", ${i})`;
    let chain = '';
    for (let k = 0; k < n; k++) {
      const test = this.chance(0.05)
        ? this.pick(['0', 'false', '""', 'null'])
        : this.pick([`${i} === ${k}`, `${i} === ${k}`, `!(${i} - ${k})`, `${i} == ${k}`, `!(${i} !== ${k})`]);
      const branches = [
        `return ${k};`, `throw ${k};`, `${r} = ${k};`, `log(${k});`, `{ let ${r}b = ${k} * 2; log(${r}b); }`,
        '{}', ';', `${repeated};`, `${repeated};`, `{ ${r} = ${k}; log(${r}); }`,
      ];
      if (inLoop) branches.push('break;', 'continue;', `{ log(${k}); break; }`);
      chain += `${k ? 'else ' : ''}if (${test}) ${this.pick(branches)}`;
    }
    if (this.chance(0.5)) chain += ` else ${this.pick(['log("none");', `${r} = -2;`, 'return -3;', '{}', `${repeated};`])}`;
    const body = inLoop ? `for (var ${j} = 0; ${j} < 2; ${j}++) { ${chain} log("after", ${j}); }` : chain;
    const calls = [0, 1, n >> 1, n - 1, n].map((k) => `try { log(${f}(${k})); } catch (error) { log("threw", typeof error === "number" ? error : error && error.name); }`);
    return `function ${f}(${i}) { var ${r} = -1; ${body} return ${r}; } ${calls.join(' ')}`;
  }

  // Declarations each read once by the next, a chain longer than the folds may nest.
  singleUseChain(kind, a, first) {
    const wraps = [(x) => `[${x}]`, (x) => `!${x}`, (x) => `{ p: ${x} }`, (x) => `-${x}`, (x) => `typeof ${x}`, (x) => `${x} + 1`];
    const length = 130 + this.int(120);
    let text = `${kind()} ${a}_0 = ${first};`;
    for (let k = 1; k <= length; k++) text += `${kind()} ${a}_${k} = ${this.pick(wraps)(`${a}_${k - 1}`)};`;
    return `${text} return ${a}_${length};`;
  }

  // Code whose meaning rests on what a fold could overlook: a direct `eval` in an arrow called
  // at once (its `var` stays in the arrow), a derived class whose constructor returns one object
  // twice (its private members are added again, which throws), `concat` of objects (which
  // `Symbol.isConcatSpreadable` may spread), and constructions whose arguments may throw.
  guardedShape(scope) {
    const e = () => this.expression(scope, 2);
    const u = this.fresh('u');
    switch (this.int(6)) {
      case 4:
        return this.shorthandProtoShape(scope, u);
      case 5:
        return this.deadZoneVoidShape(scope, u);
      case 0:
        return this.pick([
          `log((function () { (() => eval("var ${u} = 1"))(); return typeof ${u}; })());`,
          `log((function () { (() => { eval("var ${u} = 2"); })(); return typeof ${u}; })());`,
          `log((function () { var ${u}r = (() => eval("var ${u} = 3; ${u} + 1"))(); return [${u}r, typeof ${u}]; })());`,
          `log((function () { "use strict"; (() => eval("var ${u} = 4"))(); return typeof ${u}; })());`,
        ]);
      case 1: {
        const member = this.pick([
          `#${u}() {}`, `#${u} = log("field")`, `#${u}`, `get #${u}() { return 1; }`, `static #${u} = 1`,
          `#${u} = 1; #${u}m() {}`, `static #${u}() {}`,
        ]);
        const heritage = this.pick([` extends ${u}b`, ` extends ${u}b`, '']);
        return `class ${u}b { constructor(o) { return o; } } class ${u}${heritage} { ${member} } var ${u}o = {}; new ${u}(${u}o); log("once"); new ${u}(${u}o); log("twice");`;
      }
      case 2: {
        const object = this.pick([
          '/a/g', '{}', '{ length: 1, 0: "o", [Symbol.isConcatSpreadable]: true }', '(function () {})',
          'new String("ab")', '[1, [2]]', 'Object(1)',
        ]);
        const spreadable = this.chance(0.5) ? `RegExp.prototype[Symbol.isConcatSpreadable] = ${this.pick(['true', 'false'])}; ` : '';
        return `${spreadable}log([${e()}].concat(${object}, ${e()}).length, [].concat(${object}));`;
      }
      default: {
        const construction = this.pick([
          () => `${this.pick(['new RegExp', 'RegExp'])}(${this.pick(['"a+"', '"("', '"["', '"a{2,1}"', '"(?<n>a)\\k<n>"', '"\\k<n>"', '"[z-a]"', '"\\p{L}"', '")"', '"a|b"', 'undefined', '1', 'null'])}${this.pick(['', ', "g"', ', "u"', ', "gg"', ', "uv"', ', "v"', ', "x"', ', undefined'])})`,
          () => `new ArrayBuffer(${this.pick(['-1', '0', '8', '"-1"', '1.5', '(-0.5)', '1e20', 'NaN', '"8"', 'true', '1n'])})`,
          () => `new ${this.pick(['Map', 'Set', 'WeakSet', 'WeakMap'])}(${this.pick(['"ab"', '""', '[]', '[[1, 2]]', 'new Set([1])', 'new Date()', 'null'])})`,
          () => `new ${this.pick(['Date', 'Error', 'String', 'Number', 'TypeError'])}(${this.pick(['1n', '{ valueOf() { log("valueOf"); return 0; } }', '{ toString() { log("toString"); return "e"; } }', '"x"', 'Symbol()', 'new Date(0)'])})`,
          () => `new DataView(new ArrayBuffer(${this.pick(['-1', '4'])}))`,
        ])();
        return `log("before"); ${construction}; log("after");`;
      }
    }
  }

  // `{ __proto__ }` defines an own property named `__proto__` whatever the binding holds: a
  // constant put in its place, a value read once, a binding read twice (which the mangler renames).
  shorthandProtoShape(scope, u) {
    const e = () => this.expression(scope, 2);
    const value = this.pick(['"shadow"', '1', 'null', 'undefined', 'true', '{ p: 1 }', '[2]', e()]);
    const kind = this.pick(['const', 'let', 'var']);
    const object = this.pick(['{ __proto__ }', '{ k: 1, __proto__ }', '{ __proto__, __proto__ }', '{ __proto__, ...{ s: 2 } }']);
    const check = `[Object.keys(${u}), Object.getPrototypeOf(${u}) === Object.prototype, typeof ${u}.__proto__]`;
    return this.pick([
      `log((function () { ${kind} __proto__ = ${value}; const ${u} = ${object}; return ${check}; })());`,
      `log((function () { ${kind} __proto__ = ${value}; log(typeof __proto__); const ${u} = ${object}; return ${check}; })());`,
      `log((function (__proto__) { const ${u} = ${object}; return ${check}; })(${value}));`,
    ]);
  }

  // `void` of a `let`, `const` or class binding before its declaration reads it in its dead zone,
  // which throws; so does a parameter default that reads a later parameter. Names start with `u`,
  // which no other generated code reads.
  deadZoneVoidShape(scope, u) {
    const e = () => this.expression(scope, 2);
    const kind = this.pick(['let', 'const', 'class', 'var']);
    const declare = kind === 'class' ? `class ${u} {}` : `${kind} ${u} = ${e()};`;
    return this.pick([
      `log((function () { void ${u}; ${declare} return typeof ${u}; })());`,
      `log((function () { log(void ${u}); ${declare} return "after"; })());`,
      `log((function () { var ${u}v = void ${u}; ${declare} return ${u}v; })());`,
      `log((function () { if (${e()}) void ${u}; ${declare} return 1; })());`,
      `log((function () { (${e()}, void ${u}); ${declare} return 2; })());`,
      `log((function () { const ${u}f = () => void ${u}; log(${u}f()); ${declare} return ${u}f(); })());`,
      `log((function () { try { void ${u}; ${declare} return "no error"; } catch (error) { return error.name; } })());`,
      `log((function (a = void ${u}, ${u}) { return a; })(${this.pick(['', 'undefined', '1'])}));`,
      `log(((a = void ${u}, ${u} = 1) => [a, ${u}])());`,
      `log((function (${u} = void ${u}) { return ${u}; })());`,
      `log((function () { const ${u} = void ${u}; return ${u}; })());`,
      `for (${this.pick(['let', 'const'])} ${u} ${this.pick(['of', 'in'])} [void ${u}, ${e()}]) log(${u});`,
    ]);
  }

  // A function whose locals are read once: next to other reads and calls, in branches, loops and
  // closures, read before their declaration or written after the read.
  singleUse(scope) {
    const e = () => this.expression(scope, 2);
    const kind = () => this.pick(['var', 'let', 'const']);
    const a = this.fresh('a');
    const b = this.fresh('a');
    const shapes = [
      `${kind()} ${a} = ${e()}; log(${a});`,
      `${kind()} ${a} = ${e()}; log(${e()}, ${a});`,
      `${kind()} ${a} = ${e()}, ${b} = ${e()}; log(${b}, ${a});`,
      `${kind()} ${a} = ${e()}; ${kind()} ${b} = [${a}, ${e()}]; log(${b});`,
      `${kind()} ${a} = ${e()}; log(${e()} ? ${a} : ${e()});`,
      `${kind()} ${a} = ${e()}; log(${e()} ${this.pick(['&&', '||', '??'])} ${a});`,
      `var ${a} = ${e()}; log(${a}); ${a} = ${e()}; log(${a});`,
      `var ${a} = ${e()}; var ${b} = function () { return ${a}; }; log(${b}());`,
      `log(typeof ${a}); var ${a} = ${e()}; log(${a});`,
      `let ${b} = function () { return typeof ${a}; }; log(${b}()); let ${a} = ${e()}; log(${a});`,
      `for (let i = 0; i < 2; i++) { ${kind()} ${a} = ${e()}; log(${a}, i); }`,
      `${kind()} ${a} = ${e()}; if (${e()}) log(${a}); else log(${e()});`,
      `var o = { m() { return this === o; } }; ${kind()} ${a} = o.m; log(${a}());`,
      `var o = { t(s) { return this === o; } }; ${kind()} ${a} = o.t; log(${a}\`x\`);`,
      `${kind()} ${a} = ${e()}; log(\`\${${e()}}\${${a}}\`);`,
      `${kind()} ${a} = ${e()}; log({ ${a} }.${a});`,
      `${kind()} ${a} = ${e()}; log(${e()} + ${a});`,
      `var ${b} = ${e()}, ${a} = ${b}; var o = { get x() { ${b} = ${e()}; return 1; }, set x(v) { log(v); } }; o.x += ${a};`,
      `switch (${this.pick(['0', '1'])}) { case 0: let ${a} = ${e()}; case 1: var ${b} = ${e()}; log(typeof ${b}, ${a}); }`,
      `${kind()} ${a} = ${e()}; return ${a};`,
      // Declared again: the second declarator takes the first one's reference counts.
      `var ${a} = ${e()}; log(${a}); var ${a} = ${e()}; log(${a});`,
      `var ${a} = ${e()}; ${a} = ${a} + ${e()}; var ${a}; return ${a};`,
      `var ${a} = ${e()}; var ${a} = ${a} ${this.pick(['||', '&&', '+'])} ${e()}; return ${a};`,
      `for (var ${a} = 0; ${a} < 2; ${a}++) log(${a}); for (var ${a} = 0; ${a} < 1; ${a}++) log(${a}); return ${a};`,
      this.singleUseChain(kind, a, e()),
    ];
    const body = this.pick(shapes);
    if (this.chance(0.3)) {
      // A sloppy function's parameter and `arguments[0]` are one.
      return `log((function (${a}) { var ${a} = ${e()}; log(${a}); return arguments[0]; })(${e()}));`;
    }
    return `log((function () { ${body} })());`;
  }

  // A top-level function declaration, possibly a closure over a counter.
  functionItem(scope) {
    const name = this.fresh('f');
    const parameter = this.fresh('v');
    const inner = scope.concat(parameter);
    let text;
    if (this.chance(0.4)) {
      const counter = this.fresh('v');
      text = `var ${name} = (function () { var ${counter} = ${this.pick(['0', '1', '"s"'])}; return function (${parameter}) { ${counter} = ${counter} + ${parameter}; ${this.statements(inner.concat(counter), 1, 1)} return ${counter}; }; })();`;
    } else {
      const unused = this.chance(0.5) ? this.unusedStatement(inner, parameter) : '';
      text = `function ${name}(${parameter}) { ${unused} ${this.statements(inner, 2, 2)} return ${this.expression(inner, 3)}; }`;
    }
    scope.push(name);
    return text;
  }

  // A closure in which a rewrite depends on a fact that another function changes: an empty
  // function declared after its caller, a dead write or read in a nested function that leaves a
  // binding constant or unused, a function whose only call is dead taking its callee with it.
  laterFacts(scope) {
    const e = () => this.expression(scope, 2);
    const literal = () => this.pick(['0', '1', '"s"', 'true', 'null', 'undefined', '2n']);
    const [a, b, x] = [this.fresh('f'), this.fresh('f'), this.fresh('v')];
    const shapes = [
      `function ${a}() { log(${e()}); ${b}(${e()}); } function ${b}() {} ${a}(); return 1;`,
      `let ${x} = ${literal()}; const ${a} = () => { if (false) ${x} = ${e()}; }; ${a}(); return [() => ${x}, () => typeof ${x}].map((f) => f());`,
      `var ${x} = ${literal()}; function ${a}() { ${x} = ${e()}; } ${a}(); if (false) log(${x}); return 2;`,
      `function ${b}() { log(${e()}); } function ${a}() { ${b}(); } if (${this.pick(['false', '0', '""', 'null'])}) ${a}(); return 3;`,
      `const ${x} = ${literal()}; function ${a}() { return function () { return [${x}, typeof ${x}]; }; } return ${a}()();`,
    ];
    return `log((function () { ${this.pick(shapes)} })());`;
  }

  // Locals, assignments and classes that nothing reads (named `u`, so no other generated code
  // reads them), their effects, and the names that are read without being named: `arguments`
  // aliasing a sloppy parameter, a closure, a sloppy block function.
  unusedStatement(scope, parameter) {
    const e = () => this.expression(scope, 2);
    const u = this.fresh('u');
    if (this.chance(0.5)) return this.unusedClass(scope, u);
    return this.pick([
      `var ${u} = ${e()};`,
      `let ${u}; ${u} = ${e()};`,
      `var ${u} = ${e()}, ${this.fresh('u')} = probe("${this.fresh('p')}", ${e()});`,
      `var ${u} = 1; log(${e()}); ${u} = ${e()};`,
      `var ${u} = ${e()}; var ${u}r = function () { return ${u}; }; ${u} = ${e()}; log(${u}r());`,
      `var ${parameter} = ${e()}; log(arguments[0]);`,
      `log(${e()}); ${parameter} = ${e()}; log(arguments[0], arguments.length);`,
      `if (${e()}) { function ${u}() { return 1; } } log(typeof ${u});`,
      `class ${u} { static s = log("static", ${e()}); m() { return ${u}; } }`,
      `class ${u} { static { log("block", ${e()}); } }`,
      `class ${u} { [probe("${this.fresh('k')}", ${e()})]() {} }`,
      `class ${u} extends ${this.pick(['Object', 'null', '(function () {})', 'Array', '(1)', 'undefined'])} {}`,
      `class ${u} { static x = 1; y = log("instance"); #z = 2; static m() {} }`,
    ]);
  }

  // A class nothing reads, declared or as an unused expression, whose definition runs a heritage,
  // computed keys (logged, of every type, objects with a `toString` among them), static
  // initializers and static blocks (some reading `this`, the class's own name, or a `let` still in
  // its dead zone) in an order the log shows. A throw ends the function, and the log shows that too.
  unusedClass(scope, u) {
    const e = () => this.expression(scope, 2);
    const k = () => this.fresh('k');
    // One of the forms, built only when picked.
    const one = (forms) => this.pick(forms)();
    const key = () => one([
      () => `probe("${k()}", ${e()})`,
      () => `(log("${k()}"), ${this.pick(['1', '"a"', 'true', 'null', '2n', 'undefined', '"prototype"', 'Symbol.iterator', '{}', '[]', '{ toString() { log("toString"); return "t"; } }'])})`,
      () => `"k" + probe("${k()}", ${e()})`,
      () => `\`k\${probe("${k()}", ${e()})}\``,
      () => `typeof probe("${k()}", ${e()})`,
      () => `!probe("${k()}", 0)`,
      () => `-probe("${k()}", ${e()})`,
      e,
      () => '"prototype"',
      () => `(log("${k()}"), ${u}, 1)`,
    ]);
    const initializer = () => one([
      () => `log("static", ${e()})`,
      () => `(log("${k()}"), 1)`,
      () => '1',
      e,
      () => 'this',
      () => '(log("this", typeof this), 2)',
      () => 'typeof this',
      () => `this || ${u}t`,
      () => 'new.target',
      () => '(() => this)()',
      () => `${u}t`,
      () => `log(typeof ${u})`,
    ]);
    const element = () => one([
      () => `[${key()}]() {}`,
      () => `static [${key()}]() {}`,
      () => `get [${key()}]() { return 1; }`,
      () => `static set [${key()}](v) {}`,
      () => `[${key()}] = log("instance")`,
      () => `static [${key()}] = ${initializer()}`,
      () => `static ${k()} = ${initializer()}`,
      () => `static { log("block", ${e()}); }`,
      () => 'static {}',
      () => 'static { this.q = 1; }',
      () => 'm() { return this; }',
      () => `#${k()} = log("private")`,
    ]);
    const elements = [];
    for (let i = 1 + this.int(4); i > 0; i--) elements.push(element());
    const heritage = this.chance(0.4)
      ? ` extends ${this.pick(['Object', 'null', '(function () {})', 'Array', '(1)', 'undefined', '(log("super"), Object)', 'probe("s", Object)', '(class { static [probe("h", 1)]() {} })', '(() => {})'])}`
      : '';
    const body = `${heritage} { ${elements.join('; ')} }`;
    const definition = this.pick([
      `class ${u}${body}`,
      `(class${body});`,
      `(class ${u}${body});`,
      `void class${body};`,
      // In a parameter list, where the later parameter is in its dead zone.
      `(function (${u}q = (() => { (class${body}); })(), ${u}t) {})();`,
    ]);
    // The `let` after the class is in its dead zone while the class is defined.
    return `log("class"); ${definition} let ${u}t = 1; log("defined", ${u}t);`;
  }

  // A class declaration, and the statements that use it.
  classItem(scope) {
    const name = this.fresh('C');
    const field = this.fresh('v');
    const object = this.fresh('v');
    const declaration = [
      `class ${name} { constructor(x) { this.x = x; } get double() { return this.x + this.x; }`,
      ` static make(y) { return new ${name}(y); } method(z) { return ${this.expression(['z'].concat(scope), 2)}; }`,
      ` #hidden = ${this.pick(LITERALS)}; peek() { return this.#hidden; }`,
      ` #spare = probe("${this.fresh('p')}", ${this.pick(LITERALS)}); #unused = ${this.pick(LITERALS)}; #never() { return 0; }`,
      ` static {} has(o) { return #hidden in o; } }`,
      ` var ${object}, ${field};`,
    ].join('');
    const uses = [
      `${object} = ${name}.make(${this.expression(scope, 2)}); ${field} = ${object}.double;`,
      `log(${object}.x, ${field}, ${object}.method(${this.expression(scope, 2)}), ${object}.peek(), ${object}.has(${object}), ${object}.has({}), ${object} instanceof ${name});`,
    ].join(' ');
    scope.push(field, object);
    return [declaration, uses];
  }

  // A whole program as its list of top-level items. Statements at the top level each catch their
  // own error, so one throw does not hide the rest of the program, and print only the error's
  // name (messages quote the source, which minifying rewrites). Top-level variables are declared
  // outside those blocks so that later items see them.
  program() {
    const scope = [];
    const items = [
      'function log(...values) { console.log(values.map(function (v) { return typeof v === "symbol" ? v.toString() : typeof v === "bigint" ? v + "n" : v; })); }',
    ];
    const guarded = (text) => `try { ${text} } catch (error) { log("threw", error && error.name); }`;
    const count = 4 + this.int(8);
    for (let i = 0; i < count; i++) {
      const choice = this.int(10);
      if (choice < 2) {
        items.push(choice === 1 && this.chance(0.5) ? guarded(this.laterFacts(scope)) : this.functionItem(scope));
      } else if (choice < 3) {
        const [declaration, uses] = this.classItem(scope);
        items.push(declaration, guarded(uses));
      } else if (choice < 5) {
        const name = this.fresh('v');
        items.push(`var ${name};`, guarded(`${name} = ${this.expression(scope, 3)};`));
        scope.push(name);
      } else {
        items.push(guarded(this.statement(scope.slice(), 3)));
      }
    }
    if (this.kind === 'module') items.push(...this.exportItems(scope));
    return items;
  }

  // Exported declarations that bind through patterns as well as plain names, and a function that
  // reads them: every one is a name of the module, whatever the mangler does to the others.
  exportItems(scope) {
    // Unguarded, a throw would end the module with a message that may quote a renamed local.
    const e = () => `(() => { try { return ${this.expression(scope, 2)}; } catch (error) { return error && error.name; } })()`;
    const names = [];
    const name = () => {
      const n = this.fresh('w');
      names.push(n);
      return n;
    };
    const items = [];
    for (let i = 1 + this.int(3); i > 0; i--) {
      const kind = this.pick(['const', 'let', 'var']);
      items.push(this.pick([
        () => `export ${kind} { ${name()} } = { ${names[names.length - 1]}: ${e()} };`,
        () => { const a = name(); return `export ${kind} { k: ${a}, m: [${name()} = ${e()}] } = { k: ${e()}, m: [] };`; },
        () => { const a = name(); return `export ${kind} [${a}, , ...${name()}] = [${e()}, ${e()}, ${e()}];`; },
        () => { const a = name(); return `export ${kind} ${a} = ${e()}, { ${name()} = ${e()}, ...${name()} } = {};`; },
        () => `export ${kind} [{ ${name()} } = { }] = [];`,
      ])());
    }
    const reader = this.fresh('f');
    items.push(`export function ${reader}() { return [${names.join(', ')}]; }`, `log(${reader}());`);
    return items;
  }
}

// Programs that print the `name` of functions and classes standing in the places that name an
// anonymous one (initialisers, assignments, defaults, property values), each inside a shape that
// folds may take apart: run with keepNames, every name must stay.
class NamesProgramGenerator extends ProgramGenerator {
  value() {
    const f = this.pick([
      'function () {}', 'function n() {}', '() => 0', 'async function () {}', 'function* () {}',
      'class {}', 'class K {}', 'class { static m() {} }',
    ]);
    // Parenthesised: an arrow cannot stand bare as an operand.
    const p = `(${f})`;
    return this.pick([
      p, `(0, ${p})`, `(1, "s", ${p})`, `(void 0, ${p})`, `(true && ${p})`, `(1 && ${p})`,
      `(false || ${p})`, `(${p} || 1)`, `(null ?? ${p})`, `(${p} ?? 1)`, `(!0 ? ${p} : null)`,
      `(0 ? null : ${p})`, `("" ? 1 : ${p})`, `[${p}][0]`, `[1, ${p}][1]`, `(${p}, ${p})`,
      `(probe("${this.fresh('p')}", 1), ${p})`, `(probe("${this.fresh('p')}", 1) && ${p})`,
    ]);
  }

  program() {
    const items = [
      'function log(...values) { console.log(values); }',
      'function probe(tag, value) { log(tag); return value; }',
    ];
    const count = 4 + this.int(8);
    for (let i = 0; i < count; i++) {
      const v = this.fresh('v');
      const w = this.value();
      items.push(`var ${v};`);
      items.push(`try { ${this.pick([
        `${v} = ${w}; log(${v}.name);`,
        `var ${v}b = ${w}; log(${v}b.name);`,
        `let ${v}c = ${w}; log(${v}c.name);`,
        `${v} = ${v} || ${w}; log(${v}.name);`,
        `${v} || (${v} = ${w}); log(${v}.name);`,
        `${v} || (probe("${this.fresh('p')}", 0), ${v} = ${w}); log(${v}.name);`,
        `${v} ||= ${w}; log(${v}.name);`,
        `${this.pick(['log(1)', 'probe("c", 0)'])} ? ${v} = ${w} : ${v} = ${this.value()}; log(${v}.name);`,
        `var { ${v}d = ${w} } = {}; log(${v}d.name);`,
        `[${v} = ${w}] = []; log(${v}.name);`,
        `log((function (${v}p = ${w}) { return ${v}p.name; })());`,
        `log(({ ${v}k: ${w} }).${v}k.name);`,
        `log((class { static ${v}s = ${w}; }).${v}s.name);`,
        `log((${v} = ${w}).name);`,
      ])} } catch (error) { log("threw", error && error.name); }`);
    }
    return items;
  }
}

module.exports = { ProgramGenerator, NamesProgramGenerator, random };
