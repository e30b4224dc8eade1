#!/usr/bin/env bash
# Runs the end-to-end cases with pytest, several at once (each on an X
# display and a Wine prefix of its own), and closes with "N passed, N failed".
#
#   e2e/run.sh [PYTEST ARGS...]      e.g. -k seated, or test_tray.py
#
# Environment: E2E_JOBS (cases at once; nproc, at most 8, by default),
# E2E_CASE_TIMEOUT (seconds per case, 240), E2E_KEEP=1 (keep the prefixes),
# NUPPEL_E2E_CACHE, NUPPEL_BUILD_DIR, NUPPEL_EXE, HARNESS_EXE, E2E_ARTIFACTS.
set -euo pipefail

cd "$(dirname "$0")"
cpus=$(nproc)
jobs=${E2E_JOBS:-$((cpus < 8 ? cpus : 8))}
exec bash ../scripts/python.sh -m pytest -n "$jobs" "$@"
