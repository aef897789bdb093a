#!/usr/bin/env bash
# Every test: builds the release configuration, runs the C++ unit tests and the JS tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Generated sources are committed; a schema change without regeneration fails here.
python3 "$root/tools/generate_ast.py" --check
bash "$root/scripts/build.sh" release
if [ ! -d "$root/node_modules/test262-parser-tests" ]; then
  (cd "$root" && npm install --no-audit --no-fund)
fi
ctest --test-dir "$root/build/release" --output-on-failure --timeout 600 -j"$(nproc)"
node --test "$root/tests/js/"
