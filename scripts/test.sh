#!/usr/bin/env bash
# Every test: builds the release configuration, runs the C++ unit tests and the JS tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Generated sources are committed; a schema change without regeneration fails here.
python3 "$root/tools/generate_ast.py" --check
# Every include stays within the dependencies its folder declares.
python3 "$root/tools/check_includes.py"
bash "$root/scripts/build.sh" release
# Dev dependencies (corpora, an independent source-map consumer): installed when any is missing.
# Looked up as files: a package whose "exports" hides its package.json (d3, three) cannot be
# resolved by name, and must not count as missing.
if ! node -e 'const fs=require("fs"),path=require("path");const p=require(path.join(process.argv[1],"package.json"));for(const d of Object.keys(p.devDependencies||{}))if(!fs.existsSync(path.join(process.argv[1],"node_modules",d,"package.json")))process.exit(1)' "$root"; then
  (cd "$root" && npm install --no-audit --no-fund)
fi
# The Unicode identifier tables are generated from the Unicode data dev dependency installed above.
python3 "$root/tools/generate_unicode_tables.py" --check
ctest --test-dir "$root/build/release" --output-on-failure --timeout 600 -j"$(nproc)"
node --test "$root/tests/js/"
# Behaviour checks: programs and library workloads run before and after minify.
node --test "$root/tests/behaviour/"
