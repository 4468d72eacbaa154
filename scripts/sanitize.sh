#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer in a tree of its
# own (clang, so that the same tree also holds the libFuzzer targets of
# scripts/fuzz.sh) and runs the engine tests (those without widgets) under them.
# Usage: scripts/sanitize.sh [extra ctest arguments]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZV_SANITIZE_BUILD_DIR:-$root/build-sanitize}"

# Configures the sanitizer tree with clang; a tree left by another compiler
# is configured afresh, since CMake cannot switch compilers in place.
configure_sanitize_tree() {
  bash "$root/scripts/setup.sh"
  if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  if [ ! -f "$build/CMakeCache.txt" ]; then
    # -O1 keeps the sanitizers' reports exact and the fuzzers quick.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      "-DCMAKE_C_FLAGS_DEBUG=-g -O1" "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
      -DZV_SANITIZE=ON -DZV_FUZZ=ON
  fi
}

# Sourced by scripts/fuzz.sh for the function above only.
if [ "${BASH_SOURCE[0]}" != "$0" ]; then
  return 0
fi

configure_sanitize_tree
# Only what the engine tests need: their executables and what they link.
targets=$(cd "$build" && ctest -N -L engine | sed -n 's/^ *Test *#[0-9]*: *//p')
cmake --build "$build" --parallel "$(nproc)" --target $targets
cd "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest -j"$(nproc)" -L engine --output-on-failure --timeout 900 "$@"
