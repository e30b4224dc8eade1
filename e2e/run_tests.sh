#!/usr/bin/env bash
# Runs the end-to-end cases, several at once (each has its own X display and
# Wine prefix), and closes with the line "N passed, N failed".
#
#   e2e/run_tests.sh [PATTERN...]   only cases whose file.function name
#                                   contains one of the patterns
# Environment: E2E_JOBS (cases at once), E2E_CASE_TIMEOUT (seconds per case),
# E2E_KEEP=1 (keep the prefixes), NUPPEL_BUILD_DIR, NUPPEL_EXE, HARNESS_EXE.
set -uo pipefail

dir=$(cd "$(dirname "$0")" && pwd)
source "$dir/lib.sh"

for exe in "$NUPPEL_EXE" "$HARNESS_EXE"; do
  if [[ ! -f $exe ]]; then
    echo "e2e: $exe is missing; build the mingw preset first" >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
done

cpus=$(nproc)
jobs=${E2E_JOBS:-$((cpus < 8 ? cpus : 8))}
((jobs >= 1)) || jobs=1
case_timeout=${E2E_CASE_TIMEOUT:-240}
artifacts=${E2E_ARTIFACTS:-$E2E_REPO/build/e2e-artifacts}
mkdir -p "$artifacts"

e2e_prepare || { echo "0 passed, 1 failed"; exit 1; }

cases=()
for file in "$dir"/test_*.sh; do
  for fn in $(grep -oE '^case_[A-Za-z0-9_]+' "$file"); do
    stem=$(basename "$file" .sh)
    name=${stem#test_}.${fn#case_}
    if (($# > 0)); then
      keep=0
      for pattern in "$@"; do [[ $name == *"$pattern"* ]] && keep=1; done
      ((keep)) || continue
    fi
    cases+=("$file:$fn:$name")
  done
done
if ((${#cases[@]} == 0)); then
  echo "e2e: no cases match" >&2
  echo "0 passed, 0 failed"
  exit 1
fi

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
echo "e2e: ${#cases[@]} cases, $jobs at a time"

run_case() {
  local file=$1 fn=$2 name=$3 start rc
  start=$SECONDS
  mkdir -p "$artifacts/$name"
  timeout -k 15 "$case_timeout" bash "$dir/case.sh" "$file" "$fn" >"$results/$name.log" 2>&1
  rc=$?
  echo "$rc $((SECONDS - start))" >"$results/$name.rc"
}

running=0
for entry in "${cases[@]}"; do
  IFS=: read -r file fn name <<<"$entry"
  while ((running >= jobs)); do
    wait -n
    running=$((running - 1))
  done
  run_case "$file" "$fn" "$name" &
  running=$((running + 1))
done
wait

passed=0
failed=0
for entry in "${cases[@]}"; do
  IFS=: read -r file fn name <<<"$entry"
  read -r rc took <"$results/$name.rc" 2>/dev/null || { rc=99; took=?; }
  cp "$results/$name.log" "$artifacts/$name/log.txt" 2>/dev/null
  if [[ $rc == 0 ]]; then
    passed=$((passed + 1))
    printf 'PASS %-45s %4ss\n' "$name" "$took"
  else
    failed=$((failed + 1))
    why=$([[ $rc == 124 || $rc == 137 ]] && echo "timed out" || echo "exit $rc")
    printf 'FAIL %-45s %4ss (%s; log and screenshots in %s)\n' "$name" "$took" "$why" "$artifacts/$name"
    tail -n 25 "$results/$name.log" | sed 's/^/     | /'
  fi
done
echo "$passed passed, $failed failed"
((failed == 0))
