#!/usr/bin/env bash
# Every linter of the tree, each on every file of its language: the C++
# sources as .clang-format lays them out, clang-tidy's bug-prone and
# performance checks (.clang-tidy) on what the Linux and the mingw build
# compile, the shell scripts clean for shellcheck (following what they
# source), and the Python clean for flake8 (its settings in .flake8). Exits
# non-zero if any finds something.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo" || exit 1
jobs=$(nproc)

# files_named FIND-TESTS...: the tree's files that pass the tests, build
# directories left out, NUL-separated.
files_named() {
  find . \( -name .git -o -path './build*' -o -path ./out \) -prune -o -type f \( "$@" \) -print0
}

# The mingw headers as clang reads them for the Windows target: the C++
# library's folders and the Windows headers, not gcc's own intrinsics, which
# clang has its own of.
mingw_includes() {
  echo | x86_64-w64-mingw32-g++ -x c++ -E -v - 2>&1 |
    sed -n '/#include <...> search starts here/,/End of search list/p' | sed -n 's/^ //p' |
    grep -E '/c\+\+|/x86_64-w64-mingw32/include$' | sed 's/^/-extra-arg=-isystem/'
}

# tidy BUILD-DIR [EXTRA-ARGS...]: clang-tidy on every source of that build's
# compile commands; its findings are errors (.clang-tidy).
tidy() {
  local build=$1
  shift
  # C++ sources only: the compile commands hold the resource scripts too.
  run-clang-tidy -quiet -p "$build" -j "$jobs" "$@" '\.cpp$' >"$build/clang-tidy.log" 2>&1
  local rc=$?
  sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E ' (warning|error):' | sort -u
  return "$rc"
}

rc=0
files_named -name '*.cpp' -o -name '*.h' | xargs -0 clang-format --dry-run --Werror || rc=1
{ files_named -name '*.sh' && printf '.ci/run\0'; } | xargs -0 shellcheck -x --source-path=SCRIPTDIR || rc=1
files_named -name '*.py' | xargs -0 flake8 || rc=1
cmake --preset linux-test >/dev/null && tidy build/linux-test || rc=1
mapfile -t includes < <(mingw_includes)
cmake --preset mingw >/dev/null && tidy build/mingw -extra-arg=--target=x86_64-w64-mingw32 "${includes[@]}" || rc=1
exit "$rc"
