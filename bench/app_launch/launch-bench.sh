#!/usr/bin/env bash
# Times the app's test build (OrloPDF_reporting: the app with its report lines) from process
# start to the first page of a 2,000-page file drawn, and measures its resident memory with ten
# such documents open in tabs. Then the same for files shaped like real manuals (make-manual.py,
# rewritten by qpdf with object and cross-reference streams, balanced page trees): 2,500 pages of
# text in an embedded font and 1,321 vector-heavy pages, and each opened in the running app (tab
# shown, first page, longest GUI-thread stall).
# Each run starts with a fresh configuration, so nothing of an earlier run is reopened. An open in
# the running app waits OPEN_SETTLE seconds (1) after the first tab's first page.
#   bench/app_launch/launch-bench.sh [ORLOPDF_REPORTING-BINARY] [RUNS]
# Without a display it runs under a virtual X server. Prints every run, then min and median.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$(realpath "${1:-$here/../../build/bin/OrloPDF_reporting}")
runs=${2:-5}

if [ -z "${DISPLAY:-}" ] && [ -z "${ORLO_BENCH_INNER:-}" ]; then
  exec env ORLO_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$app" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One content stream a page, each with its own number, so no two pages are the same.
mkdir "$work/pages"
for i in $(seq 2000); do
  printf 'BT /F1 24 Tf 72 720 Td (Page %d) Tj 0 -30 Td /F1 11 Tf (The quick brown fox jumps over the lazy dog.) Tj ET\n' "$i" \
    > "$work/pages/$(printf %04d "$i").txt"
done
mutool create -o "$work/big.pdf" "$work/pages"/*.txt
for i in $(seq 10); do cp "$work/big.pdf" "$work/big-$i.pdf"; done
/usr/bin/python3 "$here/make-manual.py" text 2500 "$work/plain-text.pdf"
/usr/bin/python3 "$here/make-manual.py" vector 1321 "$work/plain-vector.pdf"
for kind in text vector; do
  qpdf --object-streams=generate --compress-streams=y "$work/plain-$kind.pdf" "$work/manual-$kind.pdf"
done
for i in $(seq 10); do cp "$work/manual-text.pdf" "$work/manual-text-$i.pdf"; done

fresh_env() {
  rm -rf "$work/config" "$work/runtime"
  mkdir -p "$work/config" "$work/runtime"
  chmod 700 "$work/runtime"
}
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the app on the files given and reads its report lines as they come, until the tab of the
# last file is open and a first page has been drawn after it (the last file's tab is the one
# shown). Prints the milliseconds from start to the first page drawn, then the resident memory
# in KiB after that.
measure() {
  local last
  last=$(basename "${!#}")
  fresh_env
  local start first="" opened=""
  start=$(now_ms)
  coproc APP { exec "$app" "$@" 2>&1; }
  local pid=$APP_PID
  while IFS= read -r -t 60 line <&"${APP[0]}"; do
    case $line in
      *"tab opened: $last") opened=1 ;;
      *"first page drawn:"*)
        [ -n "$first" ] || first=$(($(now_ms) - start))
        [ -n "$opened" ] && break
        ;;
    esac
  done
  [ -n "$opened" ] && [ -n "$first" ] || { echo "launch-bench: no first page drawn of $last" >&2; kill "$pid"; exit 1; }
  # Let the tabs settle before reading the memory.
  sleep 1
  if [ -n "${VISIT_TABS:-}" ]; then
    # Every tab shown once, in turn (Ctrl+Tab), and left for the next: what the tabs keep once
    # the user has looked at each of them.
    local window
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    if [ -n "$window" ]; then
      eval "$(xdotool getwindowgeometry --shell "$window")"
      # Without a window manager a click on the empty end of the tab strip gives the window the keyboard.
      xdotool mousemove $((X + WIDTH - 150)) $((Y + 36)) click 1
      sleep 0.3
      for _ in $(seq "$#"); do xdotool key ctrl+Tab; sleep 0.8; done
      sleep 1
    fi
  fi
  local rss
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  echo "$first $rss"
}

stats() {
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "min %s, median %s", v[1], m }'
}

echo "launch-bench: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
starts=() mems=()
for r in $(seq "$runs"); do
  read -r ms _ < <(measure "$work/big.pdf")
  starts+=("$ms")
  read -r _ kb < <(measure "$work"/big-{1..10}.pdf)
  mems+=("$kb")
  echo "run $r: start to first page ${ms} ms; ten documents open: $((kb / 1024)) MiB resident"
done
echo "start to first page of a 2,000-page file (ms): $(printf '%s\n' "${starts[@]}" | stats)"
echo "resident memory, ten such documents in tabs (KiB): $(printf '%s\n' "${mems[@]}" | stats)"

# Starts the app on a small file, then hands it the named file as a second start does, and
# prints the app's own times from the request: tab shown, first page drawn, longest stall.
measure_open() {
  local name
  name=$(basename "$1")
  fresh_env
  coproc APP { exec "$app" "$work/big.pdf" 2>&1; }
  local pid=$APP_PID tab="" first="" stall=""
  while IFS= read -r -t 60 line <&"${APP[0]}"; do
    case $line in *"first page drawn: big.pdf"*) break ;; esac
  done
  # The first tab sets its toolbar and left pane up once its first page is drawn: the open is
  # timed in an app that has settled, not in the first tab's own setup.
  sleep "${OPEN_SETTLE:-1}"
  "$app" "$1" 2>/dev/null
  while IFS= read -r -t 60 line <&"${APP[0]}"; do
    case $line in
      *"tab shown: $name after "*) tab=${line##*after }; tab=${tab% ms} ;;
      *"first page drawn: $name after "*)
        first=${line##*after }; first=${first%% ms*}
        stall=${line##*stall }; stall=${stall% ms}
        break
        ;;
    esac
  done
  kill -TERM "$pid"
  wait "$pid" || true
  [ -n "$first" ] || { echo "launch-bench: no first page drawn of $name" >&2; exit 1; }
  echo "${tab:-none} $first $stall"
}

for kind in text vector; do
  starts=() mems=() tabs=() firsts=() stalls=()
  for r in $(seq "$runs"); do
    read -r ms kb < <(measure "$work/manual-$kind.pdf")
    starts+=("$ms") mems+=("$kb")
    read -r tab first stall < <(measure_open "$work/manual-$kind.pdf")
    tabs+=("$tab") firsts+=("$first") stalls+=("$stall")
    echo "manual ($kind) run $r: start to first page ${ms} ms, $((kb / 1024)) MiB resident;" \
         "in the running app: tab ${tab} ms, first page ${first} ms, longest GUI stall ${stall} ms"
  done
  echo "manual ($kind): start to first page (ms): $(printf '%s\n' "${starts[@]}" | stats)"
  echo "manual ($kind): resident memory with it open (KiB): $(printf '%s\n' "${mems[@]}" | stats)"
  echo "manual ($kind): opened in the running app, tab shown (ms): $(printf '%s\n' "${tabs[@]}" | stats)"
  echo "manual ($kind): opened in the running app, first page (ms): $(printf '%s\n' "${firsts[@]}" | stats)"
  echo "manual ($kind): opened in the running app, longest GUI stall (ms): $(printf '%s\n' "${stalls[@]}" | stats)"
done
tenmems=()
for r in $(seq "$runs"); do
  read -r _ kb < <(measure "$work"/manual-text-{1..10}.pdf)
  tenmems+=("$kb")
done
echo "manual (text): resident memory, ten in tabs (KiB): $(printf '%s\n' "${tenmems[@]}" | stats)"
tenmems=()
for r in $(seq "$runs"); do
  read -r _ kb < <(VISIT_TABS=1 measure "$work"/manual-text-{1..10}.pdf)
  tenmems+=("$kb")
done
echo "manual (text): resident memory, ten in tabs each shown once (KiB): $(printf '%s\n' "${tenmems[@]}" | stats)"
echo "launch-bench: load average after $(cut -d' ' -f1-3 /proc/loadavg)"
