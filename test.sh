#!/usr/bin/env bash
# Sets up, builds and runs every unit and offscreen widget test.
# Benchmarks are separate targets (see bench/README.md).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ZV_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
cd "$build"
ctest -j2 --output-on-failure --timeout 600 "$@"
