'use strict';
// The command line as a user runs it: `node bin/velk.js ...` from the project root, observed
// through its exit status, standard output, standard error and the files it writes.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { pathToFileURL, fileURLToPath } = require('node:url');
const { SourceMapConsumer } = require('source-map');

const root = path.join(__dirname, '..', '..');
const cli = path.join(root, 'bin', 'velk.js');
const hello = 'tests/fixtures/cli/hello.js';
const helloCode = fs.readFileSync(path.join(root, 'tests', 'fixtures', 'cli', 'hello.min.js'), 'utf8');
const usageLine = 'usage: velk <file> [options]';

function velkIn(cwd, ...args) {
  const { status, stdout, stderr } = spawnSync(process.execPath, [cli, ...args], {
    cwd,
    encoding: 'utf8',
  });
  return { status, stdout, stderr };
}

function velk(...args) {
  return velkIn(root, ...args);
}

function temporaryDirectory(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velk-cli-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

test('the file prints minified whether flags come before or after it', () => {
  for (const args of [[hello], [hello, '--no-compress']]) {
    assert.deepStrictEqual(velk(...args), { status: 0, stdout: helloCode, stderr: '' }, args.join(' '));
  }
  const unmangled = 'function add(first,second){return first+second}console.log(add(1,2));\n';
  for (const args of [['--no-mangle', hello], ['--no-compress', hello, '--no-mangle']]) {
    assert.deepStrictEqual(velk(...args), { status: 0, stdout: unmangled, stderr: '' }, args.join(' '));
  }
});

test('--keep-whitespace prints the optional whitespace', () => {
  const { status, stdout, stderr } = velk('--keep-whitespace', hello);
  assert.deepStrictEqual({ status, stderr }, { status: 0, stderr: '' });
  assert.match(stdout, /^function add\(e, t\) \{\n/);
});

test('--sourcemap without --out prints the code, and the map on standard error', () => {
  for (const args of [['--sourcemap', hello], [hello, '--sourcemap']]) {
    const { status, stdout, stderr } = velk(...args);
    assert.deepStrictEqual({ status, stdout }, { status: 0, stdout: helloCode }, args.join(' '));
    const map = JSON.parse(stderr);
    assert.strictEqual(map.version, 3);
    assert.deepStrictEqual(map.sources, [hello]);
  }
});

test('--out writes the code to the file and nothing to standard output', (t) => {
  const dir = temporaryDirectory(t);
  for (const [name, args] of [['first.js', (out) => [hello, '--out', out]],
    ['second.js', (out) => ['--out', out, hello]]]) {
    const out = path.join(dir, name);
    assert.deepStrictEqual(velk(...args(out)), { status: 0, stdout: '', stderr: '' }, name);
    assert.strictEqual(fs.readFileSync(out, 'utf8'), helloCode);
    assert.strictEqual(fs.existsSync(out + '.map'), false);
  }
});

test('--out with --sourcemap ends the code with the comment naming the map file', (t) => {
  const dir = temporaryDirectory(t);
  const out = path.join(dir, 'out.js');
  assert.deepStrictEqual(velk('--sourcemap', hello, '--out', out), { status: 0, stdout: '', stderr: '' });
  assert.strictEqual(fs.readFileSync(out, 'utf8'),
    `${helloCode.trimEnd()}\n//# sourceMappingURL=out.js.map\n`);
  const map = JSON.parse(fs.readFileSync(out + '.map', 'utf8'));
  assert.strictEqual(map.version, 3);
  // Named from the map's folder, where a browser resolves it.
  assert.deepStrictEqual(map.sources, [path.relative(dir, path.join(root, hello)).split(path.sep).join('/')]);
});

test('--out into folders that do not exist creates them, and the map names its source from there', async (t) => {
  const dir = temporaryDirectory(t);
  const input = path.join(dir, 'u', 'a.js');
  const source = 'function greet(person) {\n  return "hi " + person;\n}\nconsole.log(greet("you"));\n';
  fs.mkdirSync(path.dirname(input));
  fs.writeFileSync(input, source);
  const work = path.join(dir, 'work');
  fs.mkdirSync(work);
  const cases = [
    // --out, the map's sources
    [path.join('out', 'deep', 'o.js'), ['../../../u/a.js']],
    ['o.js', ['../u/a.js']],
    [path.join(dir, 'u', 'o.js'), ['a.js']],
  ];
  for (const [out, sources] of cases) {
    assert.deepStrictEqual(velkIn(work, '../u/a.js', '--no-compress', '--out', out, '--sourcemap'),
      { status: 0, stdout: '', stderr: '' }, out);
    const mapFile = path.resolve(work, out) + '.map';
    const map = JSON.parse(fs.readFileSync(mapFile, 'utf8'));
    assert.deepStrictEqual(map.sources, sources, out);
    // An independent consumer resolves the source against the map's own address, and every
    // named mapping points at that name in the input file.
    const consumer = await new SourceMapConsumer(map, pathToFileURL(mapFile).href);
    assert.deepStrictEqual(consumer.sources.map((url) => fileURLToPath(url)), [input], out);
    const lines = source.split('\n');
    let named = 0;
    consumer.eachMapping((m) => {
      assert.strictEqual(fileURLToPath(m.source), input, out);
      if (m.name == null) return;
      named++;
      assert.strictEqual(lines[m.originalLine - 1].slice(m.originalColumn, m.originalColumn + m.name.length),
        m.name, `${out}: ${m.name} at ${m.originalLine}:${m.originalColumn}`);
    });
    assert.ok(named > 0, out);
    consumer.destroy();
  }
});

test('a command line that cannot be read prints why and the usage, and exits 2', (t) => {
  const dir = temporaryDirectory(t);
  const out = path.join(dir, 'out.js');
  const cases = [
    [[], 'velk: no input file'],
    [['--sourcemap'], 'velk: no input file'],
    [['--bogus', hello], 'velk: unknown option --bogus'],
    [[hello, '-x'], 'velk: unknown option -x'],
    [[`--out=${out}`, hello], `velk: unknown option --out=${out}`],
    [[hello, 'other.js'], `velk: one input file only, not both ${hello} and other.js`],
    [[hello, '--out', out, '--out', out], 'velk: --out is given twice'],
    [[hello, '--out'], 'velk: --out needs a file name'],
    [['--out', '--sourcemap', hello], 'velk: --out needs a file name'],
  ];
  const usage = velk('--help').stdout;
  for (const [args, message] of cases) {
    assert.deepStrictEqual(velk(...args), { status: 2, stdout: '', stderr: `${message}\n${usage}` },
      args.join(' '));
    assert.strictEqual(fs.existsSync(out), false, args.join(' '));
  }
});

test('a file that cannot be read is named on one line, and exits 2', () => {
  const cases = [
    ['tests/fixtures/cli/missing.js', 'velk: cannot read tests/fixtures/cli/missing.js: no such file'],
    ['tests/fixtures/cli', 'velk: cannot read tests/fixtures/cli: it is a directory'],
  ];
  for (const [file, message] of cases) {
    assert.deepStrictEqual(velk(file), { status: 2, stdout: '', stderr: `${message}\n` }, file);
  }
});

test('a file that cannot be written is named on one line, and exits 2', (t) => {
  const dir = temporaryDirectory(t);
  const file = path.join(dir, 'file');
  fs.writeFileSync(file, '');
  const cases = [
    // --out, the start of the path the message names
    [path.join(file, 'out.js'), file],
    [path.join(file, 'deeper', 'out.js'), file],
    [dir, dir],
  ];
  for (const [out, named] of cases) {
    const { status, stdout, stderr } = velk(hello, '--out', out);
    assert.deepStrictEqual({ status, stdout }, { status: 2, stdout: '' }, out);
    assert.ok(stderr.startsWith(`velk: cannot write ${named}`), stderr);
    assert.strictEqual(stderr.split('\n').length, 2, stderr);
  }
});

test('syntax errors print their code frames, exit 1 and leave the --out file as it was', (t) => {
  const dir = temporaryDirectory(t);
  const broken = path.join(dir, 'broken.js');
  fs.writeFileSync(broken, 'let a = 1;\nlet b = ;\n');
  const out = path.join(dir, 'out.js');
  fs.writeFileSync(out, 'earlier output\n');
  for (const args of [[broken], [broken, '--out', out, '--sourcemap']]) {
    const { status, stdout, stderr } = velk(...args);
    assert.deepStrictEqual({ status, stdout }, { status: 1, stdout: '' }, args.join(' '));
    assert.match(stderr, /Unexpected token/);
    assert.ok(stderr.includes(`[${broken}:2:9]`), stderr);
    assert.ok(stderr.includes(' 2 | let b = ;'), stderr);
  }
  assert.strictEqual(fs.readFileSync(out, 'utf8'), 'earlier output\n');
  assert.strictEqual(fs.existsSync(out + '.map'), false);
});

test('--help and -h print the usage and exit 0', () => {
  for (const flag of ['--help', '-h']) {
    const { status, stdout, stderr } = velk(hello, flag);
    assert.deepStrictEqual({ status, stderr }, { status: 0, stderr: '' }, flag);
    assert.ok(stdout.startsWith(`${usageLine}\n`), stdout);
    for (const option of ['--out FILE', '--sourcemap', '--no-compress', '--no-mangle', '--keep-whitespace']) {
      assert.ok(stdout.includes(option), option);
    }
  }
});
