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
  constructor(seed) {
    this.next = random(seed);
    this.counter = 0;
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
    switch (this.int(16)) {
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
      default:
        return `(${e()});`;
    }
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

  // Locals, assignments and classes that nothing reads (named `u`, so no other generated code
  // reads them), their effects, and the names that are read without being named: `arguments`
  // aliasing a sloppy parameter, a closure, a sloppy block function.
  unusedStatement(scope, parameter) {
    const e = () => this.expression(scope, 2);
    const u = this.fresh('u');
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

  // A class declaration, and the statements that use it.
  classItem(scope) {
    const name = this.fresh('C');
    const field = this.fresh('v');
    const object = this.fresh('v');
    const declaration = [
      `class ${name} { constructor(x) { this.x = x; } get double() { return this.x + this.x; }`,
      ` static make(y) { return new ${name}(y); } method(z) { return ${this.expression(['z'].concat(scope), 2)}; }`,
      ` #hidden = ${this.pick(LITERALS)}; peek() { return this.#hidden; } }`,
      ` var ${object}, ${field};`,
    ].join('');
    const uses = [
      `${object} = ${name}.make(${this.expression(scope, 2)}); ${field} = ${object}.double;`,
      `log(${object}.x, ${field}, ${object}.method(${this.expression(scope, 2)}), ${object}.peek(), ${object} instanceof ${name});`,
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
        items.push(this.functionItem(scope));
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
    return items;
  }
}

module.exports = { ProgramGenerator, random };
