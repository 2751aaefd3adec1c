#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through a distance measurement, as a user
# does it: the measuring tool brings its floating window into the document window's corner, the
# window follows the line while it is drawn, the right panel's settings button opens Measure
# Settings (the floating window goes while it is open), and the saved file carries the scale.
#   measure-test.sh ORLOPDF-BINARY [SCREENSHOT-FOLDER]
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=measure-test
source "$here/app-test-session.sh" "$1"
shots=${2:-}
export LANGUAGE=en
printf '%%%%MediaBox 0 0 612 792\n%%%%Font F1 Helvetica\nBT /F1 28 Tf 72 700 Td (Measure page) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/doc.pdf" "$work/page.txt"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" "$shots" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 shots=$5
source "$3/app-test-session.sh" --helpers
file="$work/doc.pdf"
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }
# The visible windows of the app other than the document window, as "X Y WIDTH HEIGHT".
others() {
  for w in $(visible); do
    [ "$w" = "$main" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "$X $Y $WIDTH $HEIGHT"
  done
}
"$app" "$file" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: doc.pdf"
sleep 1
main=$(visible | head -1)
eval "$(xdotool getwindowgeometry --shell "$main")"
mainX=$X mainY=$Y mainW=$WIDTH mainH=$HEIGHT
click_window -27 75  # the properties panel
xdotool mousemove $((mainX + mainW / 2)) $((mainY + mainH / 2))  # no tooltip
xdotool key ctrl+super+comma  # the distance measure
# The measuring window: a small window (tooltips are lower, the sheet larger).
info() { others | awk '$3 >= 150 && $3 < 400 && $4 >= 100 && $4 < 300'; }
sheets() { others | awk '$3 >= 400 && $4 >= 150'; }
sleep 0.5
eventually '[ -n "$(info)" ]' || true
read -r ix iy iw ih <<< "$(info | head -1)"
[ -n "${ix:-}" ] || fail "no measuring window with the measuring tool"
# Inside the document window, 16 points above its bottom, right of its middle.
[ $((iy + ih)) -eq $((mainY + mainH - 16)) ] || fail "the measuring window ends at $((iy + ih)), not 16 above $((mainY + mainH))"
[ "$ix" -gt $((mainX + mainW / 2)) ] && [ $((ix + iw)) -le $((mainX + mainW - 16)) ] || fail "the measuring window is at $ix, width $iw"
shot measure-tool
geometry=$(page_geometry)
read -r x0 y0 <<< "$(at 100 400)"
read -r x1 y1 <<< "$(at 244 400)"
xdotool mousemove "$x0" "$y0" click 1
sleep 0.5
for step in $(seq 1 10); do xdotool mousemove $((x0 + (x1 - x0) * step / 10)) "$y0"; sleep 0.05; done
sleep 0.5
shot measure-drawing
xdotool click 1
eventually '[ "$(info | wc -l)" -eq 1 ]' || fail "no measuring window after drawing: $(others | tr '\n' ';')"
shot measure-drawn
# The settings button in the right panel's header.
xdotool mousemove $((mainX + mainW - 28)) $((mainY + 155)) click 1
eventually '[ -n "$(sheets)" ] && [ -z "$(info)" ]' || true
shot measure-settings
sheet=$(sheets | head -1)
[ -n "$sheet" ] || fail "no Measure Settings sheet: $(others | tr '\n' ';')"
[ -z "$(info)" ] || fail "the measuring window stays over the sheet"
# OK keeps the scale shown and brings the measuring window back.
read -r sx sy sw sh <<< "$sheet"
xdotool mousemove $((sx + sw - 64)) $((sy + sh - 32)) click 1
eventually '[ -z "$(sheets)" ]' || fail "OK left the sheet open"
eventually '[ "$(info | wc -l)" -eq 1 ]' || fail "no measuring window after OK"
# The keys go to the document window again: a click on the free end of its menu bar.
xdotool mousemove $((mainX + mainW - 100)) $((mainY + 8)) click 1
sleep 0.3
xdotool key ctrl+s
for _ in $(seq 100); do grep -aq '/Measure' "$file" 2>/dev/null && break; sleep 0.1; done
sleep 0.5
kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"
pid=
qpdf --check "$file" > /dev/null || fail "the saved file does not pass qpdf --check"
qpdf --json "$file" | python3 -c '
import json, sys
objects = json.load(sys.stdin)["qpdf"][1]
lines = [o["value"] for o in objects.values() if isinstance(o.get("value"), dict) and o["value"].get("/Subtype") == "/Line"]
assert len(lines) == 1, "%d lines saved" % len(lines)
measure = lines[0].get("/Measure")
assert measure and measure["/R"] == "u:1 cm = 1 cm", "the line carries %r" % measure
' || fail "the saved file has no single distance with its scale"
INNER
echo "measure-test: passed"
