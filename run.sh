#!/usr/bin/env bash
# Sets up, builds and starts zevrinPad3; file names given here are opened.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$root/scripts/build.sh" --target zvpad3 >&2
exec "${ZV_BUILD_DIR:-$root/build}/src/app/zvpad3" "$@"
