'use strict';
// Checks generated programs: each is run before and after minify, as a script or as a module,
// and a failure is reduced to the fewest top-level items that still fail.
const harness = require('./harness');
const { ProgramGenerator } = require('./generator');

const TIMEOUT_MS = 2000;

async function compare(items, kind, options) {
  const source = items.join('\n');
  let minified;
  try {
    minified = harness.minifyOrThrow(kind === 'module' ? 'input.mjs' : 'input.js', source, options);
  } catch (error) {
    return { diff: error.message, minified: '' };
  }
  const run = kind === 'module' ? harness.runModule : harness.runScript;
  const original = await run(source, { timeout: TIMEOUT_MS });
  // A program that already fails to run as generated (a time-out) says nothing of the minifier.
  if (original.outcome && /timed out/.test(original.outcome.message)) return { diff: null, minified };
  const diff = harness.difference(original, await run(minified, { timeout: TIMEOUT_MS }));
  return { diff, minified };
}

// Drops top-level items (never the first, which defines `log`) while the program still fails.
async function reduce(items, kind, options) {
  let current = items.slice();
  let progress = true;
  while (progress) {
    progress = false;
    for (let i = current.length - 1; i >= 1; i--) {
      const candidate = current.slice(0, i).concat(current.slice(i + 1));
      if ((await compare(candidate, kind, options)).diff !== null) {
        current = candidate;
        progress = true;
      }
    }
  }
  return current;
}

// Checks `count` programs from consecutive seeds starting at `seed`; returns the failures, each
// with its seed, the reduced program, what differs and the minified code. `generator` is the
// program generator's class.
async function checkGenerated({ seed, count, kind, options, generator = ProgramGenerator }) {
  const failures = [];
  for (let i = 0; i < count; i++) {
    const programSeed = seed + i;
    const items = new generator(programSeed, kind).program();
    const { diff } = await compare(items, kind, options);
    if (diff === null) continue;
    const reduced = await reduce(items, kind, options);
    const result = await compare(reduced, kind, options);
    failures.push(
      `seed ${programSeed} (${kind}), reduced program:\n${reduced.join('\n')}\n${result.diff || diff}\n--- minified code\n${result.minified}`,
    );
    if (failures.length >= 3) break;
  }
  return failures;
}

module.exports = { checkGenerated, compare, reduce };

// As a script: `node --experimental-vm-modules generated.js SEED COUNT KIND [OPTIONS_JSON]`
// prints the failures as JSON (the module runs need that flag).
if (require.main === module) {
  const [seed, count, kind, options] = process.argv.slice(2);
  checkGenerated({
    seed: Number(seed),
    count: Number(count),
    kind,
    options: options ? JSON.parse(options) : undefined,
  }).then((failures) => process.stdout.write(JSON.stringify(failures)));
}
