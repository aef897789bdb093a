'use strict';
// The bundles the minification benchmarks run on, and where the scripts find them and velk.
//
//   VELK_CORPUS=/some/dir     a folder whose node_modules holds the packages (looked up first)
//   VELK_MODULE=path/velk.node  another build of the module
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..');

const corpus = [
  ['react', 'cjs/react.development.js'],
  ['lodash', 'lodash.js'],
  ['moment', 'moment.js'],
  ['vue', 'dist/vue.global.js'],
  ['d3', 'dist/d3.js'],
  ['three', 'build/three.core.js'],
  ['echarts', 'dist/echarts.js'],
  ['typescript', 'lib/typescript.js'],
];

const searchDirs = [process.env.VELK_CORPUS, root].filter(Boolean).map((d) => path.join(d, 'node_modules'));

// The file's full path, or null when the package is not installed.
function locate(pkg, file) {
  for (const dir of searchDirs) {
    const full = path.join(dir, pkg, file);
    if (fs.existsSync(full)) return full;
  }
  return null;
}

// The installed bundles as { name, text }, each read when it is reached; missing ones are skipped
// with a note on standard error.
function* bundles() {
  for (const [pkg, file] of corpus) {
    const full = locate(pkg, file);
    if (!full) {
      console.error(`skipped ${pkg}/${file}: not installed`);
      continue;
    }
    yield { name: `${pkg}/${file}`, text: fs.readFileSync(full, 'utf8') };
  }
}

function requireFrom(name) {
  for (const dir of searchDirs) {
    const full = path.join(dir, name);
    if (fs.existsSync(full)) return require(full);
  }
  return null;
}

function loadVelk() {
  const velk = require(process.env.VELK_MODULE ? path.resolve(process.env.VELK_MODULE) : root);
  if (typeof velk.minify !== 'function') {
    console.error('this build of velk has no minify');
    process.exit(1);
  }
  return velk;
}

module.exports = { root, corpus, locate, bundles, requireFrom, loadVelk };
