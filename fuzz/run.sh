#!/usr/bin/env bash
# Runs every libFuzzer target that fuzz/build.sh built for a fixed time on its seeds, a few at a
# time, and fails when any of them finds a crash, a sanitizer report, a leak or a time-out.
# Prints each target's executions and executions per second. What a target finds is kept in
# OUT/fuzz-findings/TARGET-*; the input goes into a regression test of its module.
# Usage: fuzz/run.sh [build-dir] [seconds-each] [at-once]   (default: build-fuzz 25 2)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-fuzz}
seconds=${2:-25}
at_once=${3:-2}

# target, then its seed folders
targets=(
  "engine_page_fuzzer fuzz/seeds"
  "conversion_input_fuzzer fuzz/seeds"
  "conversion_json_fuzzer fuzz/json-seeds"
  "pagemind_package_fuzzer WORK/package-seeds"
  "pagemind_table_fuzzer fuzz/table-seeds"
  "fonttables_fuzzer engine/tests/fonttables/fixtures"
  "exchange_import_fuzzer fuzz/exchange-seeds"
  "signature_verify_fuzzer fuzz/signature-seeds"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$out/fuzz-findings"
mkdir -p "$findings" "$work/package-seeds"
# The package reader's seeds come from the package builder (WORK/ above: made for this run).
"$out/bin/make_package_seeds" "$work/package-seeds" > /dev/null

run_one() {  # run_one TARGET SEEDS...: the target's log in $work/TARGET.log, its status in .status
  local target=$1
  shift
  mkdir -p "$work/$target/corpus" "$work/$target/tmp"
  local status=0
  # New inputs go to a corpus of this run only; the seed folders are only read. Leaks are
  # reported at the end of each input; a slow input counts as a finding.
  TMPDIR="$work/$target/tmp" "$out/bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -print_final_stats=1 -detect_leaks=1 -artifact_prefix="$findings/$target-" \
    "$work/$target/corpus" "$@" > "$work/$target.log" 2>&1 || status=$?
  echo "$status" > "$work/$target.status"
}

running=0
for entry in "${targets[@]}"; do
  read -r -a words <<< "${entry//WORK/$work}"
  run_one "${words[@]}" &
  running=$((running + 1))
  if [ "$running" -ge "$at_once" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-26s %12s %10s  %s\n' target executions 'per second' result
for entry in "${targets[@]}"; do
  target=${entry%% *}
  log="$work/$target.log"
  status=$(cat "$work/$target.status" 2>/dev/null || echo 1)
  units=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$log" | tail -n 1)
  rate=$(awk '/^stat::average_exec_per_sec:/ { print $2 }' "$log" | tail -n 1)
  result=clean
  if [ "$status" -ne 0 ]; then
    result="FOUND (exit $status)"
    failed=1
  fi
  printf '%-26s %12s %10s  %s\n' "$target" "${units:-?}" "${rate:-?}" "$result"
done
if [ "$failed" -ne 0 ]; then
  for entry in "${targets[@]}"; do
    target=${entry%% *}
    [ "$(cat "$work/$target.status" 2>/dev/null || echo 1)" -eq 0 ] && continue
    echo "== $target =="
    tail -n 80 "$work/$target.log"
  done
  ls -l "$findings" >&2
  echo "fuzz/run.sh: a target found a fault; its input is in $findings" >&2
  exit 1
fi
