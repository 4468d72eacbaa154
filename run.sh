#!/usr/bin/env bash
# Sets up, builds and starts zevrinPad3; file names given here are opened.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$root/scripts/build.sh" --target zvpad3 >&2
# Huge pages for big allocations: replacing in a file of a hundred megabytes
# otherwise spends most of its time in page faults on fresh memory.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
exec "${ZV_BUILD_DIR:-$root/build}/src/app/zvpad3" "$@"
