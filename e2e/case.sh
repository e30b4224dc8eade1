#!/usr/bin/env bash
# Runs one end-to-end test case: e2e/case.sh FILE FUNCTION.
# Its log and screenshots go to build/e2e-artifacts/<file>.<function>/.
set -eEuo pipefail

file=$1
name=$2
source "$(dirname "$0")/lib.sh"
source "$file"

E2E_CASE=$(basename "$file" .sh)
E2E_CASE=${E2E_CASE#test_}.${name#case_}
ARTIFACTS=${E2E_ARTIFACTS:-$E2E_REPO/build/e2e-artifacts}/$E2E_CASE
rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS"

trap 'log "FAIL: \"$BASH_COMMAND\" failed (${BASH_SOURCE[0]##*/}:$LINENO)"' ERR
trap stop_desktop EXIT
# A killed case still cleans up: the EXIT trap runs on these.
trap 'exit 143' TERM INT HUP

log "case $E2E_CASE"
"$name"
log "passed"
