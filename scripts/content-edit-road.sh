#!/usr/bin/env bash
# The user's road through content editing in the real app under a virtual X server: open a copy
# of the sample document, click Edit in the toolbar, click into the first paragraph twice (the
# first click selects it, the second puts the caret), type a word, save with Ctrl+S, and check
# with pdftotext that the saved file holds the word. Screenshots of each step are kept.
# Not part of the test run; the app must be built first.
# Usage: scripts/content-edit-road.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/content-edit-road}")
app="$build/bin/OrloPDF_reporting"
sample="$build/share/orlopdf/OrloPDF Sample.pdf"
[ -x "$app" ] || { echo "content-edit-road: no $app; build OrloPDF_reporting first" >&2; exit 1; }
[ -f "$sample" ] || { echo "content-edit-road: no sample document in $build/share/orlopdf" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private home: the app starts with its default window and settings.
mkdir -p "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
cp "$sample" "$work/road.pdf"

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$app" "$work" "$out" <<'INNER'
set -euo pipefail
app=$1 work=$2 out=$3
word=Zebrafish
log="$work/run.log"
pid=
end_app() { if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi; }
trap end_app EXIT
fail() { echo "content-edit-road: $*" >&2; cat "$log" >&2 || true; exit 1; }
shot() { import -window root "$out/$1.png"; }
wait_for() {
  for _ in $(seq 200); do grep -qF "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  fail "no '$1' in the app's log"
}

"$app" "$work/road.pdf" > "$log" 2>&1 &
pid=$!
wait_for "first page drawn: road.pdf"
wait_for "banners checked: road.pdf"
sleep 2
window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
[ -n "$window" ] || fail "the app shows no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Points in the window as it opens on a fresh home: the toolbar's Edit item, and a point in
# the first paragraph of the first page at the default zoom.
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.3; xdotool click 1; }
shot 1-opened
click_at 365 75
sleep 1.5
shot 2-editing
click_at 586 249
sleep 0.8
click_at 586 249
sleep 0.8
shot 3-caret
xdotool type --delay 50 "$word"
sleep 0.8
shot 4-typed
xdotool key ctrl+s
# The whole text is read before it is searched: a search that stops at the first match would
# cut pdftotext's output short.
saved_text() { pdftotext "$work/road.pdf" - 2>/dev/null || true; }
for _ in $(seq 100); do
  case $(saved_text) in *"$word"*) break ;; esac
  sleep 0.1
done
shot 5-saved
case $(saved_text) in
  *"$word"*) ;;
  *) fail "the saved file does not hold '$word': $(saved_text | head -8)" ;;
esac
qpdf --check "$work/road.pdf" > /dev/null || fail "the saved file does not pass qpdf --check"
INNER
echo "content-edit-road: passed; screenshots in $out"
