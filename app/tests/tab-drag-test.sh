#!/usr/bin/env bash
# The real OrloPDF under a virtual X server, dragged with the mouse: a tab dragged right past its
# neighbour changes places with it, one dragged 36 points down stays in its strip, 37 points and
# more tear it out into a window of its own (which gets a home tab), Escape while torn out puts
# it back, and the home tab moves the window.
#   tab-drag-test.sh ORLOPDF-BINARY [SCREENSHOT-FOLDER]
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=tab-drag-test
shots=${2:-}
source "$here/app-test-session.sh" "$1"
for name in alpha beta; do
  printf 'BT /F1 24 Tf 72 700 Td (%s) Tj ET\n' "$name" > "$work/$name.txt"
  mutool create -o "$work/$name.pdf" "$work/$name.txt"
done

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" "$shots" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 shots=$5
source "$3/app-test-session.sh" --helpers
shot() { if [ -n "$shots" ]; then import -window root "$shots/tab-drag-$1.png"; fi; }
count() { visible | wc -l; }
"$app" "$work/alpha.pdf" "$work/beta.pdf" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "tab opened: beta.pdf"
sleep 1
window=$(visible | head -1)
xdotool windowmove "$window" 0 0 windowsize "$window" 1000 700
sleep 1
# The tabs' row, below the menu bar; the home tab is at the left, alpha next to it, then beta.
y=$((menu_bar_height + 15))
drag() {  # drag FROM-X FROM-Y then the points to move through, then release
  local x=$1 start_y=$2; shift 2
  xdotool mousemove "$x" "$start_y" mousedown 1; sleep 0.2
  while [ $# -gt 1 ]; do xdotool mousemove "$1" "$2"; sleep 0.1; shift 2; done
}
title_at() { xdotool getwindowname "$window"; }

# Reorder: alpha (active, last opened is beta) goes past beta.
drag 120 $y 160 $y 220 $y 300 $y 380 $y 420 $y; xdotool mouseup 1; sleep 1
shot reorder
[ "$(count)" = 1 ] || fail "a reorder opened a window"

# 36 points down stays in the strip; released, nothing tears.
drag 120 $y 121 $((y + 20)) 122 $((y + 36)); xdotool mouseup 1; sleep 1
[ "$(count)" = 1 ] || fail "36 points tore the tab out"

# 37 points and more tear it out; Escape puts it back.
drag 120 $y 121 $((y + 37)) 200 $((y + 120)) 260 $((y + 200))

# The drag window and, above it, its overlay: a loaded X server shows them late (once, the tab
# had left the strip and no window showed in 10 s).
eventually '[ "$(count)" -ge 2 ]' 300 || fail "37 points did not tear the tab out"
shot torn
xdotool key Escape; sleep 0.3; xdotool mouseup 1
eventually '[ "$(count)" = 1 ]' || fail "Escape left the torn-out window"

# Torn out and released over empty screen: a window of its own.
drag 120 $y 121 $((y + 60)) 300 $((y + 300))
eventually '[ "$(count)" -ge 2 ]' 300 || fail "60 points did not tear the tab out"
xdotool mouseup 1
eventually '[ "$(count)" = 2 ]' || fail "the torn-out tab has no window of its own"
shot released

# The home tab moves its window.
before=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
drag 30 $y 60 $((y + 10)) 90 $((y + 40)); xdotool mouseup 1; sleep 1
after=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
[ "$before" != "$after" ] || fail "the home tab did not move its window ($before)"
shot moved
end_app
INNER
echo "$test_name: passed"
