#!/usr/bin/env bash
# The banners over a tab on a 2,000-page file without fields: the app's test build
# (OrloPDF_reporting, the app with its report lines) is started on it, and its reports give the time from start to the first page drawn (the figure of
# bench/app_launch), when the banner check had its answer, and the longest single step the
# banners took on the GUI thread, which must stay within one frame (16 ms).
#   bench/app_banners/banners-bench.sh [ORLOPDF_REPORTING-BINARY] [RUNS]
# Without a display it runs under a virtual X server. Prints every run, then min and median;
# exits 1 when a banner step went over 16 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$(realpath "${1:-$here/../../build/bin/OrloPDF_reporting}")
runs=${2:-5}

if [ -z "${DISPLAY:-}" ] && [ -z "${ORLO_BENCH_INNER:-}" ]; then
  exec env ORLO_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$app" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pages"
for i in $(seq 2000); do
  printf 'BT /F1 24 Tf 72 720 Td (Page %d) Tj 0 -30 Td /F1 11 Tf (The quick brown fox jumps over the lazy dog.) Tj ET\n' "$i" \
    > "$work/pages/$(printf %04d "$i").txt"
done
mutool create -o "$work/big.pdf" "$work/pages"/*.txt
export XDG_DATA_HOME="$work/data" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
stats() {
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "min %s, median %s, max %s", v[1], m, v[NR] }'
}

# Prints: start to first page (ms), the app's longest GUI stall to then, start to the banners'
# answer (ms), the longest banner step on the GUI thread (ms).
measure() {
  rm -rf "$work/config" "$work/runtime"
  mkdir -p "$work/config" "$work/runtime"
  chmod 700 "$work/runtime"
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  local start first="" stall="" checked="" step=""
  start=$(now_ms)
  coproc APP { exec "$app" "$work/big.pdf" 2>&1; }
  local pid=$APP_PID
  while IFS= read -r -t 60 line <&"${APP[0]}"; do
    case $line in
      *"first page drawn: big.pdf after "*)
        first=$(($(now_ms) - start))
        stall=${line##*stall }; stall=${stall% ms}
        ;;
      *"banners checked: big.pdf after "*)
        checked=$(($(now_ms) - start))
        step=${line##*GUI thread }; step=${step% ms}
        ;;
    esac
    [ -n "$first" ] && [ -n "$checked" ] && break
  done
  kill -TERM "$pid"
  wait "$pid" || true
  [ -n "$first" ] && [ -n "$checked" ] || { echo "banners-bench: no report from the app" >&2; exit 1; }
  echo "$first $stall $checked $step"
}

echo "banners-bench: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
firsts=() stalls=() checks=() steps=()
for r in $(seq "$runs"); do
  read -r first stall checked step < <(measure)
  firsts+=("$first") stalls+=("$stall") checks+=("$checked") steps+=("$step")
  echo "run $r: first page ${first} ms (longest GUI stall ${stall} ms); banners answered ${checked} ms; longest banner step ${step} ms"
done
echo "start to first page of a 2,000-page file (ms): $(printf '%s\n' "${firsts[@]}" | stats)"
echo "start to the banners' answer (ms): $(printf '%s\n' "${checks[@]}" | stats)"
echo "longest banner step on the GUI thread (ms): $(printf '%s\n' "${steps[@]}" | stats)"
worst=$(printf '%s\n' "${steps[@]}" | sort -n | tail -1)
[ "$worst" -le 16 ] || { echo "banners-bench: a banner step took ${worst} ms, over one frame" >&2; exit 1; }
