#!/usr/bin/env bash
# Runs Python in the project's environment, made here on first use:
# build/venv, Debian's /usr/bin/python3 with the system's packages (PIL,
# psutil, pytest, all from apt: Debian's Python takes no pip installs of its
# own, and nothing comes from a package index) and the end-to-end package
# nuppel_e2e (e2e/pyproject.toml) installed editable, so that the cases, the
# benchmarks and the scripts import it and see every edit at once.
#
#   scripts/python.sh [PYTHON ARGS...]    e.g. bench/soak.py --ticks 500
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
venv=$repo/build/venv
python=$venv/bin/python

# The environment holds when its Python imports this checkout's package
# (not another checkout's, nor a moved one's).
installed() {
  "$python" -c 'import sys, nuppel_e2e; sys.exit(not nuppel_e2e.__file__.startswith(sys.argv[1]))' \
    "$repo/e2e/" 2>/dev/null
}

if ! installed; then
  mkdir -p "$repo/build"
  # Several runs may start at once on a fresh checkout: one makes it.
  exec 9>"$repo/build/venv.lock"
  flock 9
  if ! installed; then
    echo "python: making the environment in $venv" >&2
    rm -rf "$venv"
    /usr/bin/python3 -m venv --system-site-packages "$venv"
    "$python" -m pip install --quiet --disable-pip-version-check --no-index --no-build-isolation \
      --editable "$repo/e2e"
  fi
  exec 9>&-
fi
exec "$python" "$@"
