#!/usr/bin/env node
'use strict';
// velk <file> [--out FILE] [--sourcemap] [--no-compress] [--no-mangle] [--keep-whitespace]
const fs = require('fs');
const path = require('path');
const velk = require('..');

const usage = `usage: velk <file> [options]
  --out FILE          write the code to FILE instead of standard output
  --sourcemap         also build a source map (written to FILE.map with --out, else to stderr)
  --no-compress       pass compress: false
  --no-mangle         pass mangle: false
  --keep-whitespace   pass codegen: false (keep optional whitespace)
  -h, --help          print this text`;

// The flags that only switch an option; each may come before or after the file.
const switches = {
  '--sourcemap': (options) => (options.sourcemap = true),
  '--no-compress': (options) => (options.compress = false),
  '--no-mangle': (options) => (options.mangle = false),
  '--keep-whitespace': (options) => (options.codegen = false),
};

// Reads the command line into { help } or { file, out, options }; a command line that cannot be
// read throws a one-line message that the usage follows.
function readArguments(args) {
  if (args.includes('--help') || args.includes('-h')) return { help: true };
  const options = { compress: true, mangle: true, sourcemap: false, codegen: true };
  let file;
  let out;
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    if (arg === '--out') {
      if (out !== undefined) throw new Error('--out is given twice');
      out = args[++i];
      if (out === undefined || out.startsWith('-')) throw new Error('--out needs a file name');
    } else if (Object.hasOwn(switches, arg)) {
      switches[arg](options);
    } else if (arg.startsWith('-')) {
      throw new Error(`unknown option ${arg}`);
    } else if (file !== undefined) {
      throw new Error(`one input file only, not both ${file} and ${arg}`);
    } else {
      file = arg;
    }
  }
  if (file === undefined) throw new Error('no input file');
  return { file, out, options };
}

const reasons = {
  ENOENT: 'no such file',
  EISDIR: 'it is a directory',
  ENOTDIR: 'a part of the path is not a directory',
  EEXIST: 'a part of the path is not a directory',
  EACCES: 'permission denied',
  EPERM: 'permission denied',
};

// A file that cannot be read or written is the user's to fix: one line naming it, no stack.
function fileFailure(verb, file, error) {
  return `velk: cannot ${verb} ${file}: ${reasons[error.code] || error.message}`;
}

function main(args) {
  let command;
  try {
    command = readArguments(args);
  } catch (error) {
    console.error(`velk: ${error.message}\n${usage}`);
    return 2;
  }
  if (command.help) {
    console.log(usage);
    return 0;
  }
  const { file, out, options } = command;
  let source;
  try {
    source = fs.readFileSync(file, 'utf8');
  } catch (error) {
    console.error(fileFailure('read', file, error));
    return 2;
  }
  const result = velk.minify(file, source, options);
  // With errors nothing is written, so an earlier --out file stays as it was.
  if (result.errors.length) {
    for (const error of result.errors) console.error(error.codeframe || error.message);
    return 1;
  }
  if (out === undefined) {
    process.stdout.write(result.code + '\n');
    if (result.map) console.error(JSON.stringify(result.map));
    return 0;
  }
  let code = result.code;
  try {
    // The map goes first, so the code never names a map file that was not written.
    fs.mkdirSync(path.dirname(out), { recursive: true });
    if (result.map) {
      const mapFile = out + '.map';
      // A browser resolves `sources` against the map's own address, not the folder velk ran in.
      const fromMap = path.relative(path.dirname(path.resolve(mapFile)), path.resolve(file));
      result.map.sources = [fromMap.split(path.sep).join('/')];
      fs.writeFileSync(mapFile, JSON.stringify(result.map));
      code += `\n//# sourceMappingURL=${path.basename(mapFile)}`;
    }
    fs.writeFileSync(out, code + '\n');
  } catch (error) {
    console.error(fileFailure('write', error.path || out, error));
    return 2;
  }
  return 0;
}

process.exitCode = main(process.argv.slice(2));
