#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each (default 60), one after the
# other, and prints one line per target: executions, crashes. Builds the
# sanitizer tree of scripts/sanitize.sh (clang) first when needed.
# A crash, leak, time-out, memory blow-up or sanitizer report fails the run
# (exit 1); its input is kept under fuzz-findings/<target>/. The inputs a
# target found interesting are kept in <build>/fuzz/corpus/<target> for the
# next run. With CI=true the seed is fixed (-seed=1) for a repeatable smoke.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=sanitize.sh
source "$root/scripts/sanitize.sh"

seconds="${1:-60}"
shift || true
configure_sanitize_tree

list="$build/fuzz/fuzzers.txt"
declare -a names=() seeds=() dicts=() extras=()
while IFS=$'\t' read -r name seed dict extra; do
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then
    continue
  fi
  names+=("$name"); seeds+=("$seed"); dicts+=("$dict"); extras+=("$extra")
done <"$list"
if [ ${#names[@]} -eq 0 ]; then
  echo "Keine Fuzz-Ziele gefunden ($list)." >&2
  exit 2
fi
cmake --build "$build" --parallel "$(nproc)" --target "${names[@]}"

seed="${ZV_FUZZ_SEED:-0}"
if [ "${CI:-}" = "true" ]; then
  seed=1
fi
findings="$root/fuzz-findings"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=0
for i in "${!names[@]}"; do
  name="${names[$i]}"
  work="$build/fuzz/corpus/$name"
  artifacts="$build/fuzz/artifacts/$name"
  log="$build/fuzz/$name.log"
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts"
  args=(-seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$artifacts/")
  if [ "${dicts[$i]}" != "-" ]; then
    args+=(-dict="${dicts[$i]}")
  fi
  # shellcheck disable=SC2206
  args+=(${extras[$i]})
  rc=0
  "$build/fuzz/$name" "${args[@]}" "$work" "${seeds[$i]}" >"$log" 2>&1 || rc=$?

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ -z "$executions" ]; then
    executions=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  fi
  crashes=$(find "$artifacts" -type f | wc -l)
  printf '%-24s %12s executions, %d crashes\n' "$name" "${executions:-0}" "$crashes"
  if [ "$rc" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    failed=1
    mkdir -p "$findings/$name"
    find "$artifacts" -type f -exec mv -t "$findings/$name/" {} +
    echo "  $name: exit $rc, inputs in fuzz-findings/$name/, log $log" >&2
    grep -m 5 -E 'SUMMARY|fuzz check failed|runtime error|ERROR: (Address|Leak|libFuzzer: (out-of|timeout))' "$log" >&2 || true
  fi
done
exit "$failed"
