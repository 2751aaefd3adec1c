#!/usr/bin/env bash
# Launches the real OrloPDF under a virtual X server: the first page of a file given on the
# command line is drawn, a second start hands its file to the running app and ends, a
# termination signal quits cleanly and records the open documents, and the next launch
# reopens them.
#   launch-test.sh ORLOPDF-BINARY
set -euo pipefail
app=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/OrloPDF" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"

for name in first second; do
  printf 'BT /F1 24 Tf 72 700 Td (%s) Tj ET\n' "$name" > "$work/$name.txt"
  mutool create -o "$work/$name.pdf" "$work/$name.txt"
done
printf '[General]\nsettingsReopenFileKey=true\n' > "$work/config/OrloPDF/OrloPDF.conf"

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" ORLO_REPORT_FIRST_PAGE=1

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$app" "$work" <<'INNER'
set -euo pipefail
app=$1 work=$2
fail() { echo "launch-test: $*" >&2; cat "$work"/run*.log >&2 || true; exit 1; }
# Waits up to 20 s for a line in a log.
wait_for() {
  for _ in $(seq 200); do
    grep -qF "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no '$2' in $1"
}

"$app" "$work/first.pdf" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: first.pdf"
import -window root "$work/shot.png"
[ -s "$work/shot.png" ] || fail "no screenshot"

# A second start forwards its file and ends at once.
timeout 10 "$app" "$work/second.pdf" 2> "$work/run2.log" || fail "the second start did not end by itself"
wait_for "$work/run1.log" "first page drawn: second.pdf"
kill -0 "$pid" || fail "the running app ended"

kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"
conf="$work/config/OrloPDF/OrloPDF.conf"
grep -q "^lastOpenFilepaths=.*first.pdf.*second.pdf" "$conf" || fail "open documents not recorded: $(cat "$conf")"

# The next launch, with no file, reopens the documents of the last run.
"$app" 2> "$work/run3.log" &
pid=$!
wait_for "$work/run3.log" "tab opened: first.pdf"
wait_for "$work/run3.log" "tab opened: second.pdf"
wait_for "$work/run3.log" "first page drawn: second.pdf"
kill -TERM "$pid"
wait "$pid" || fail "the relaunched app did not quit cleanly"
INNER
echo "launch-test: passed"
