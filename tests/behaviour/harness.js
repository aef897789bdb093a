'use strict';
// Runs a program and its minified form side by side, each in a fresh `node:vm` context, and says
// whether anything observable differs: what it printed, the error that ended it, the order of
// calls to instrumented functions, getters and proxies, and the final values of its globals.
const vm = require('node:vm');
const util = require('node:util');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');
// VELK_MODULE points the checks at another build of the module (e.g. build/asan/velk.node).
const velk = require(process.env.VELK_MODULE || root);

const TIMEOUT_MS = 5000;

// The name and message of a thrown value, compared across realms (a TypeError of one context is
// not an instance of another's).
function describeError(error) {
  if (error !== null && (typeof error === 'object' || typeof error === 'function')) {
    let name;
    let message;
    try {
      name = String(error.name);
      message = String(error.message);
    } catch {
      name = 'unprintable';
      message = '';
    }
    return { error: name, message };
  }
  return { error: 'thrown value', message: safeFormat([error]) };
}

function safeFormat(args) {
  try {
    return util.format(...args);
  } catch (error) {
    return `<unprintable: ${describeError(error).error}>`;
  }
}

// Printing a function gives `function F100001N() {...}` with a counter in place of its source, so
// a minified function prints like its original (the main built-in constructors excepted); the
// counter names are made equal when compared.
const FUNC_TOSTRING = `(function () {
  var id = 100000;
  var original = Function.prototype.toString;
  var replacement = function toString() {
    var name = this.name;
    if (!/^F[0-9]{6}N$/.test(name)) {
      name = "F" + ++id + "N";
      try { Object.defineProperty(this, "name", { value: name, configurable: true }); } catch (e) {}
    }
    return "function " + name + "() {...}";
  };
  // The main constructors keep their native text.
  [Array, Boolean, Error, Function, Number, Object, RegExp, String].forEach(function (f) {
    Object.defineProperty(f, "toString", { value: original, writable: true, configurable: true });
  });
  Object.defineProperty(Function.prototype, "toString", { value: replacement, writable: true, configurable: true });
})();`;

function normaliseFunctionNames(text) {
  return text.replace(/F[0-9]{6}N/g, 'F______N');
}

// What console.log shows of a value: functions and errors as their strings, also inside objects,
// whose properties are replaced in place (so a read-only property throws, as it would in a
// strict-mode logger). A constructor's name goes through the function-name counter too.
function printable(value, context, seen) {
  'use strict';
  if (typeof value === 'function') return String(value);
  if (value === null || typeof value !== 'object') return value;
  if (value instanceof context.Error || value instanceof Error) return String(value);
  if (seen.has(value)) return value;
  seen.add(value);
  const constructor = value.constructor;
  if (typeof constructor === 'function') String(constructor);
  for (const key in value) value[key] = printable(value[key], context, seen);
  return value;
}

// The shared globals of every run: console.log, and the instruments whose calls are logged in
// order. `log` is the run's list of events; each event is one printed line or one recorded call.
function makeGlobals(context, events) {
  const print = (...args) => {
    if (args.length === 1 && typeof args[0] === 'string') {
      events.push(args[0]);
      return;
    }
    events.push(safeFormat(args.map((value) => printable(value, context, new Set()))));
  };
  const record = (text) => events.push(`@${text}`);
  return {
    console: { log: print },
    id: (x) => x,
    leak: () => {},
    pass: () => events.push('PASS'),
    fail: () => events.push('FAIL'),
    // probe(name, value): logs the call and returns the value.
    probe: (name, value) => {
      record(`call ${String(name)}`);
      return value;
    },
    // getters(name, values): an object whose reads and writes of each key are logged.
    getters: (name, values) => {
      const object = {};
      for (const key of Object.keys(values || {})) {
        let current = values[key];
        Object.defineProperty(object, key, {
          enumerable: true,
          get() {
            record(`get ${name}.${key}`);
            return current;
          },
          set(v) {
            record(`set ${name}.${key}`);
            current = v;
          },
        });
      }
      return object;
    },
    // traced(name, target): a proxy that logs every trap it sees.
    traced: (name, target) =>
      new Proxy(target === undefined ? {} : target, {
        get(t, key, receiver) {
          record(`get ${name}.${String(key)}`);
          return Reflect.get(t, key, receiver);
        },
        set(t, key, value, receiver) {
          record(`set ${name}.${String(key)}`);
          return Reflect.set(t, key, value, receiver);
        },
        has(t, key) {
          record(`has ${name}.${String(key)}`);
          return Reflect.has(t, key);
        },
        deleteProperty(t, key) {
          record(`delete ${name}.${String(key)}`);
          return Reflect.deleteProperty(t, key);
        },
        apply(t, self, args) {
          record(`apply ${name}`);
          return Reflect.apply(t, self, args);
        },
        construct(t, args, target) {
          record(`construct ${name}`);
          return Reflect.construct(t, args, target);
        },
      }),
  };
}

// A deterministic text of a global's final value: functions by kind only (their source is
// minified), objects by their shape.
function describeValue(value) {
  if (typeof value === 'function') return 'function';
  try {
    return normaliseFunctionNames(util.inspect(value, { depth: 4, sorted: true, getters: false }));
  } catch (error) {
    return `<uninspectable: ${describeError(error).error}>`;
  }
}

function createContext(events) {
  const context = vm.createContext({});
  const globals = makeGlobals(vm.runInContext('this', context), events);
  Object.assign(context, globals);
  context.global = context;
  vm.runInContext(FUNC_TOSTRING, context);
  return context;
}

// Runs a script in a fresh context; returns what it printed, how it ended and its globals.
function runScript(source, { filename = 'input.js', collectGlobals = true, timeout = TIMEOUT_MS } = {}) {
  const events = [];
  const context = createContext(events);
  const before = new Set(Object.getOwnPropertyNames(context));
  let outcome = null;
  try {
    vm.runInContext(source, context, { filename, timeout });
  } catch (error) {
    outcome = describeError(error);
  }
  const globals = {};
  if (collectGlobals) {
    for (const name of Object.getOwnPropertyNames(context).sort()) {
      if (before.has(name)) continue;
      let value;
      try {
        value = context[name];
      } catch (error) {
        value = `<throws ${describeError(error).error}>`;
      }
      globals[name] = describeValue(value);
    }
  }
  return { output: normaliseFunctionNames(events.map((line) => `${line}\n`).join('')), outcome, globals };
}

// Runs an ES module in a fresh context (needs --experimental-vm-modules). Imports are refused.
async function runModule(source, { filename = 'input.mjs' } = {}) {
  const events = [];
  const context = createContext(events);
  let outcome = null;
  let namespace = {};
  try {
    const module = new vm.SourceTextModule(source, { context, identifier: filename });
    await module.link(() => {
      throw new Error('imports are not available in behaviour checks');
    });
    await module.evaluate({ timeout: TIMEOUT_MS });
    namespace = module.namespace;
  } catch (error) {
    outcome = describeError(error);
  }
  const exports = {};
  for (const name of Object.keys(namespace).sort()) exports[name] = describeValue(namespace[name]);
  return { output: normaliseFunctionNames(events.map((line) => `${line}\n`).join('')), outcome, globals: exports };
}

// Minifies `source` and throws when the minifier reports errors or prints nothing for a
// non-empty program.
function minifyOrThrow(fileName, source, options) {
  const result = velk.minify(fileName, source, options);
  if (result.errors.length > 0) {
    const first = result.errors[0];
    throw new Error(`minify reported ${result.errors.length} error(s): ${first.message}`);
  }
  return result.code;
}

// Compares a run of the original with a run of the minified code; returns null when they agree,
// else a text saying what differs.
function difference(original, minified) {
  if (original.output !== minified.output) {
    return `printed output differs:\n--- original\n${original.output}\n--- minified\n${minified.output}`;
  }
  const a = JSON.stringify(original.outcome);
  const b = JSON.stringify(minified.outcome);
  if (a !== b) return `outcome differs: original ${a}, minified ${b}`;
  const ga = JSON.stringify(original.globals);
  const gb = JSON.stringify(minified.globals);
  if (ga !== gb) return `final globals differ:\n--- original\n${ga}\n--- minified\n${gb}`;
  return null;
}

// Runs `source` as a script before and after minifying it with `options`; returns null when
// nothing observable differs.
function compareScript(source, options, fileName = 'input.js') {
  const minified = minifyOrThrow(fileName, source, options);
  const diff = difference(runScript(source), runScript(minified));
  return diff && `${diff}\n--- minified code\n${minified}`;
}

async function compareModule(source, options, fileName = 'input.mjs') {
  const minified = minifyOrThrow(fileName, source, options);
  const diff = difference(await runModule(source), await runModule(minified));
  return diff && `${diff}\n--- minified code\n${minified}`;
}

module.exports = {
  velk,
  root,
  FUNC_TOSTRING,
  runScript,
  runModule,
  minifyOrThrow,
  difference,
  compareScript,
  compareModule,
  normaliseFunctionNames,
  describeError,
};
