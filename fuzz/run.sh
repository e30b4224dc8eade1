#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them. A short run by default
# (part of every test run); with --long, at least a million inputs each.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build/fuzz
mode=${1:-short}

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNUPPEL_FUZZ=ON >/dev/null
cmake --build "$build" >/dev/null

export ASAN_OPTIONS=halt_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
jobs=$(nproc)
# fuzz NAME TOTAL_RUNS: spreads the runs over every core, each worker with a
# corpus of its own so that parallel runs never share a directory.
fuzz() {
  local name=$1 runs=$2 workers=$jobs
  ((runs < 100000)) && workers=1
  local per=$(((runs + workers - 1) / workers)) pids=() rc=0 corpus
  for ((i = 0; i < workers; i++)); do
    corpus=$build/corpus/$name/$i
    mkdir -p "$corpus"
    "$build/fuzz/$name" -runs="$per" -seed=$((i + 1)) -max_len=256 "$corpus" \
      >"$build/$name.$i.log" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || rc=1; done
  if ((rc)); then
    grep -h -A20 -E 'ERROR|runtime error|deadly signal' "$build/$name".*.log | head -40
    echo "fuzz: $name FAILED"
    return 1
  fi
  echo "fuzz: $name ran $((per * workers)) inputs on $workers worker(s) without a finding"
}

if [[ $mode == --long ]]; then
  fuzz settings_fuzz 1000000
  fuzz tick_fuzz 1000000
else
  fuzz settings_fuzz 200000
  fuzz tick_fuzz 3000
fi
