#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer in a tree of its
# own and runs the engine tests (those without widgets) under them.
# Usage: scripts/sanitize.sh [extra ctest arguments]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZV_SANITIZE_BUILD_DIR:-$root/build-sanitize}"

bash "$root/scripts/setup.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON
fi
# Only what the engine tests need: their executables and what they link.
targets=$(cd "$build" && ctest -N -L engine | sed -n 's/^ *Test *#[0-9]*: *//p')
cmake --build "$build" --parallel "$(nproc)" --target $targets
cd "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest -j"$(nproc)" -L engine --output-on-failure --timeout 900 "$@"
