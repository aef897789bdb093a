#!/usr/bin/env bash
# The finding report of scripts/fuzz.sh: a run that finds something exits non-zero and prints the
# input and the commands that replay it, and each command, taken from the log alone, fails again
# on the same input. A planted failure (VELK_FUZZ_PLANT: every input that contains the text fails)
# stands in for a real finding. Uses the fuzz build that scripts/fuzz.sh leaves in build/fuzz.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
fuzzer="$root/build/fuzz/tests/fuzz/velk_parse_fuzzer"
if [ ! -x "$fuzzer" ]; then
  echo "finding report: no fuzz build; run bash scripts/fuzz.sh first" >&2
  exit 1
fi
work="$(mktemp -d)"
unit=""
cleanup() {
  rm -rf "$work" /tmp/velk-parse-finding
  # The planted input is no finding: it must not be left where real findings are looked for.
  if [ -n "$unit" ]; then rm -f "$unit"; fi
}
trap cleanup EXIT

fail() {
  echo "finding report: $1" >&2
  echo "--- log" >&2
  cat "$work/log" >&2
  exit 1
}

# "function" is in most seeds and in the dictionary, so some input soon contains it.
export VELK_FUZZ_PLANT=function
if (cd "$root" && FUZZ_NO_BUILD=1 FUZZ_RUNS=20000 bash scripts/fuzz.sh parse) >"$work/log" 2>&1; then
  fail "a run with a finding exited 0"
fi
grep -q 'parse check failed: planted failure' "$work/log" || fail "the failure message is missing"
field() { sed -n "s/^== parse: $1: //p" "$work/log" | tail -n 1; }
unit="$(sed -n 's/^== parse: FINDING: \(.*\) ([0-9]* bytes)$/\1/p' "$work/log")"
encoded="$(field 'input as base64')"
here="$(field 'replay here')"
anywhere="$(field 'replay anywhere (from the repository root)')"
[ -n "$unit" ] && [ -f "$unit" ] || fail "the finding's file is not named"
[ -n "$encoded" ] && [ -n "$here" ] && [ -n "$anywhere" ] || fail "the input or a command is missing"

# The printed input is the file's input.
echo "$encoded" | base64 -d >"$work/decoded"
cmp -s "$work/decoded" "$unit" || fail "the base64 in the log is not the input that failed"
grep -q function "$work/decoded" || fail "the input does not hold the planted text"

# Both commands, run as printed (with the variable they name), fail on that input again.
unset VELK_FUZZ_PLANT
for command in "$here" "$anywhere"; do
  if (cd "$root" && FUZZ_NO_BUILD=1 bash -c "$command") >"$work/replay" 2>&1; then
    fail "the replay command passed: $command"
  fi
  grep -q 'parse check failed: planted failure' "$work/replay" ||
    fail "the replay failed otherwise: $(tail -n 5 "$work/replay")"
done
echo "finding report: a planted finding is printed and replays from the log"
