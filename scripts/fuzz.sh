#!/usr/bin/env bash
# Builds the fuzz configuration (clang, libFuzzer, ASan+UBSan) and runs every fuzz target for a
# fixed number of executions from a fixed seed, so that a run repeats exactly what ran before.
# Exits non-zero when a target finds something; the input that caused it is left in
# build/fuzz/artifacts/ and printed to the log as base64, with the command that replays it.
#
#   scripts/fuzz.sh                 every target, the CI budget
#   scripts/fuzz.sh parse           one target (parse, round_trip, pipeline)
#   FUZZ_RUNS=0 FUZZ_TIME=600 scripts/fuzz.sh round_trip
#                                   ten minutes, random seed, keeping the grown corpus
#   FUZZ_REPLAY=crash-file scripts/fuzz.sh parse
#                                   builds, then runs one target on that one input
#
# FUZZ_RUNS overrides the number of executions of each target; FUZZ_TIME (seconds) runs each
# target for that long instead, with a random seed, and keeps the corpus it grows in
# build/fuzz/corpus/<target>/grown for the next long run. FUZZ_JOBS runs that many fuzzing
# processes side by side in a long run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The seed sample is picked from sorted listings, and sorting follows the locale.
export LC_ALL=C
build="$root/build/fuzz"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(parse round_trip pipeline)

# Executions per target for about a minute each on the development machine.
declare -A default_runs=([parse]=250000 [round_trip]=120000 [pipeline]=55000)

# -O1 keeps the sanitizers' reports exact and runs several times faster than -O0. FUZZ_NO_BUILD=1
# skips the build, for several long runs started side by side from one build.
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  VELK_WITH_FUZZ=1 bash "$root/scripts/install-deps.sh"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVELK_FUZZ=ON -DVELK_SANITIZE=ON \
    -DVELK_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
  fuzzers=()
  for target in "${targets[@]}"; do fuzzers+=("velk_${target}_fuzzer"); done
  cmake --build "$build" --target "${fuzzers[@]}" -- -j"${VELK_JOBS:-$(nproc)}"
fi

if [ -n "${FUZZ_REPLAY:-}" ]; then
  [ ${#targets[@]} -eq 1 ] || { echo "FUZZ_REPLAY needs exactly one target" >&2; exit 2; }
  exec "$build/tests/fuzz/velk_${targets[0]}_fuzzer" "$FUZZ_REPLAY"
fi

# Seed corpora, made afresh each time from files nobody here wrote: a fixed sample of the test262
# parser corpus and the heads of the TypeScript library declarations.
seed_corpus() {
  local target="$1" dir="$2"
  rm -rf "$dir"
  mkdir -p "$dir"
  local pass="$root/node_modules/test262-parser-tests/pass"
  local lib="$root/node_modules/typescript/lib"
  local i=0 file name selector
  if [ -d "$pass" ]; then
    for file in $(ls "$pass" | sort | awk 'NR % 5 == 0'); do
      case "$file" in *.module.js) selector=1 ;; *) selector=0 ;; esac
      write_seed "$target" "$dir/t262-$file" "$selector" "$pass/$file"
    done
  fi
  if [ -d "$lib" ]; then
    for file in $(ls "$lib" | grep '^lib\..*\.d\.ts$' | sort); do
      write_seed "$target" "$dir/lib-$file" 7 "$lib/$file"
    done
  fi
  # Long shapes within the seed size: flat lists that the folds nest (an if/return ladder, chains
  # of single-use declarations), chains that nest to the right (else if, ?:, =, **), and shapes whose
  # folds once grew faster than their input (constant and mixed concatenation, bitwise and logical
  # chains, many parameters or single-use variables in one scope, repeated updates, duplicated
  # exports with their code frames).
  local shapes="$dir.shapes"
  rm -rf "$shapes"
  mkdir -p "$shapes"
  shape_seed "$shapes/if-return-ladder" 'function f(a){' 'if(a===%d)return %d;' 'return -1}' 170
  shape_seed "$shapes/single-use-not-chain" 'function f(v0){' 'let v%d=!v%d;' 'return v%d}' 250
  shape_seed "$shapes/single-use-array-chain" 'function f(v0){' 'let v%d=[v%d];' 'return v%d}' 230
  shape_seed "$shapes/else-if-chain" 'if(a)b=0;' 'else if(a===%d)b=%d;' '' 180
  shape_seed "$shapes/conditional-chain" 'x=' 'a===%d?%d:' '0' 330
  shape_seed "$shapes/assignment-chain" '' 'a%d=b%d=' 'c' 400
  shape_seed "$shapes/exponent-chain" 'x=' 'a%d**%.0s' 'b' 400
  shape_seed "$shapes/constant-exponent-chain" 'x=' '2**%.0s%.0s' '1' 1000
  shape_seed "$shapes/string-concatenation" 'x=' '"a%d"+%.0s' '"z"' 500
  shape_seed "$shapes/html-concatenation" 'function f(v){return' '"<li>"+v+"</li>"+%.0s%.0s' '""}' 170
  shape_seed "$shapes/bitwise-chain" 'x=a' '|b%.0s%.0s' '' 1000
  shape_seed "$shapes/logical-chain" 'x=' 'a%d||%.0s' 'b' 400
  shape_seed "$shapes/many-parameters" 'function f(' 'p%d,%.0s' 'q){}' 400
  shape_seed "$shapes/single-use-vars" 'function f(){' 'var v%d=g(%d);' 'return v0}' 220
  shape_seed "$shapes/repeated-updates" 'function f(a){' 'a=a+1;%.0s%.0s' 'return a}' 500
  shape_seed "$shapes/duplicated-exports" 'let a;' 'export{a};%.0s%.0s' '' 300
  for file in $(ls "$shapes" | sort); do
    write_seed "$target" "$dir/shape-$file" 0 "$shapes/$file"
  done
  rm -rf "$shapes"
}

# A text of `count` links between a head and a tail: link i is a printf format of i + 1 and i, the
# tail one of `count`.
shape_seed() {
  local out="$1" head="$2" link="$3" tail="$4" count="$5" i
  {
    printf '%s' "$head"
    for ((i = 0; i < count; i++)); do printf "$link" "$((i + 1))" "$i"; done
    printf "$tail" "$count"
  } >"$out"
}

# One seed: the target's header, then at most 4000 bytes of the file.
write_seed() {
  local target="$1" out="$2" selector="$3" file="$4"
  case "$target" in
    # The pipeline's file name picks the language: 0 "input.js", 1 "input.mjs", 8 "input.d.ts";
    # the eight option bytes stay zero (every option absent).
    pipeline)
      case "$selector" in 0) name=0 ;; 1) name=1 ;; *) name=8 ;; esac
      { printf "\\x$(printf %02x "$name")"; head -c 8 /dev/zero; head -c 4000 "$file"; } >"$out" ;;
    *) { printf "\\x$(printf %02x "$selector")"; head -c 4000 "$file"; } >"$out" ;;
  esac
}

# Hash maps seed themselves from addresses, and their probing is part of the coverage that steers
# the fuzzer: without address randomization the CI run takes the same paths, and so grows the same
# corpus, every time. Where that cannot be switched off, or on another machine, a run may go
# elsewhere; what a given input does never depends on it, so a printed finding replays anywhere.
norandom=()
if [ -z "${FUZZ_TIME:-}" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  norandom=(setarch "$(uname -m)" -R)
fi

# The input of a finding, so that it can be replayed from the log alone: as base64 (inputs are at
# most 4096 bytes, the -max_len below, and no more is ever printed) and as the command that
# replays it on any checkout, which builds the target first.
report_finding() {
  local target="$1" log="$2" unit size encoded
  unit="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
  if [ -z "$unit" ] || [ ! -f "$unit" ]; then
    echo "== $target: FINDING, but libFuzzer wrote no input (see its output above)"
    return
  fi
  size="$(stat -c %s "$unit")"
  encoded="$(head -c 4096 "$unit" | base64 -w 0)"
  local plant=""
  [ -n "${VELK_FUZZ_PLANT:-}" ] && plant="VELK_FUZZ_PLANT=$(printf %q "$VELK_FUZZ_PLANT") "
  echo "== $target: FINDING: $unit ($size bytes)"
  [ "$size" -gt 4096 ] && echo "== $target: only its first 4096 bytes are printed: replay the file itself"
  echo "== $target: input as base64: $encoded"
  echo "== $target: replay here: ${plant}$build/tests/fuzz/velk_${target}_fuzzer $unit"
  echo "== $target: replay anywhere (from the repository root): echo $encoded | base64 -d >/tmp/velk-$target-finding && ${plant}FUZZ_REPLAY=/tmp/velk-$target-finding bash scripts/fuzz.sh $target"
}

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$artifacts"
  # A long run has a seed folder of its own, so that a CI run can go on beside it.
  seeds="$corpus/seed${FUZZ_TIME:+-long}"
  seed_corpus "$target" "$seeds"
  flags=(-max_len=4096 -timeout=25 -rss_limit_mb=4096 -dict="$root/tests/fuzz/js.dict"
         -artifact_prefix="$artifacts/" -print_final_stats=1)
  if [ -n "${FUZZ_TIME:-}" ]; then
    # A long run: new inputs accumulate in grown/ and seed the next long run.
    mkdir -p "$corpus/grown"
    flags+=(-max_total_time="$FUZZ_TIME")
    [ -n "${FUZZ_JOBS:-}" ] && flags+=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS")
    run_dirs=("$corpus/grown" "$seeds")
  else
    # The CI run: a fixed seed and a fixed number of executions from the same seeds every time.
    # Rereading the corpus folder happens on a clock, so it is off. The seeds are named in a
    # sorted list rather than read from their folder: libFuzzer takes a folder in the order the
    # file system lists it, which differs between machines, and the order changes the run.
    rm -rf "$corpus/run"
    mkdir -p "$corpus/run"
    flags+=(-seed=1 -reload=0 -runs="${FUZZ_RUNS:-${default_runs[$target]}}")
    (cd "$seeds" && ls | sort | sed "s|^|$seeds/|" | paste -sd, - | tr -d "\n") >"$corpus/seed-list"
    [ -s "$corpus/seed-list" ] && flags+=(-seed_inputs=@"$corpus/seed-list")
    run_dirs=("$corpus/run")
  fi
  echo "== $target: ${flags[*]}"
  log="$build/logs/$target.log"
  mkdir -p "$build/logs"
  if ! (cd "$artifacts" && ${norandom[@]+"${norandom[@]}"} "$build/tests/fuzz/velk_${target}_fuzzer" "${flags[@]}" "${run_dirs[@]}") 2>&1 | tee "$log"; then
    report_finding "$target" "$log"
    status=1
  fi
done
exit $status
