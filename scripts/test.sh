#!/usr/bin/env bash
# Runs every test: installs what is missing, runs the linters (scripts/lint.sh:
# the C++ sources' layout and clang-tidy, the shell scripts, the Python),
# builds and runs the Linux unit tests under the sanitizers, cross-builds
# nuppel.exe, and runs the end-to-end tests of the real program under Wine, on
# one screen and on two monitors. Prints a summary and exits non-zero if
# anything failed.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo" || exit 1
jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1

# --long: a million fuzz inputs each and the soak run as well.
long=()
[[ ${1:-} == --long ]] && long=(--long)

names=()
results=()
times=()
failed=0

# step NAME COMMAND...: runs one stage, its output going to the terminal.
step() {
  local name=$1 start=$SECONDS rc
  shift
  echo "==> $name"
  "$@"
  rc=$?
  names+=("$name")
  times+=($((SECONDS - start)))
  if ((rc == 0)); then
    results+=(ok)
  else
    results+=("FAILED (exit $rc)")
    failed=1
  fi
  return "$rc"
}

skip() {
  names+=("$1")
  times+=(0)
  results+=("skipped: $2")
  failed=1
}

native() {
  cmake --preset linux-test >/dev/null &&
    cmake --build --preset linux-test -j "$jobs" &&
    ctest --preset linux-test -j "$jobs"
}

mingw() {
  cmake --preset mingw >/dev/null &&
    cmake --build --preset mingw -j "$jobs"
}

fuzz() {
  bash fuzz/run.sh "${long[@]}"
}

e2e() {
  NUPPEL_BUILD_DIR=$repo/build/mingw bash e2e/run.sh
}

e2e_two_monitors() {
  NUPPEL_BUILD_DIR=$repo/build/mingw bash e2e/run.sh two_monitors
}

total_start=$SECONDS
if step setup bash scripts/setup.sh; then
  step "lint (clang-format, clang-tidy, shellcheck, flake8)" bash scripts/lint.sh
  step "unit tests (linux-test, sanitizers)" native
  step "end-to-end checks without Wine" bash scripts/python.sh -m pytest -q e2e/selftest
  step "benchmark arithmetic (bench/tests)" bash scripts/python.sh -m pytest -q -p no:cacheprovider bench/tests
  step "fuzzing${long:+ (long)}" fuzz
  if step "mingw build" mingw; then
    step "end-to-end under Wine" e2e
    step "end-to-end on two monitors under Wine" e2e_two_monitors
    ((${#long[@]})) && step "soak (10,000 ticks under Wine)" bash scripts/python.sh bench/soak.py
  else
    skip "end-to-end under Wine" "no mingw build"
    skip "end-to-end on two monitors under Wine" "no mingw build"
  fi
else
  skip "lint (clang-format, clang-tidy, shellcheck, flake8)" "setup failed"
  skip "unit tests (linux-test, sanitizers)" "setup failed"
  skip "mingw build" "setup failed"
  skip "end-to-end under Wine" "setup failed"
  skip "end-to-end on two monitors under Wine" "setup failed"
fi

echo
echo "==> summary ($((SECONDS - total_start))s)"
for i in "${!names[@]}"; do
  printf '  %-40s %-22s %4ss\n' "${names[$i]}" "${results[$i]}" "${times[$i]}"
done
if ((failed)); then
  echo "test.sh: FAILED"
  exit 1
fi
echo "test.sh: all passed"
