#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through freehand drawing, as a user does it:
# the pen's stroke shows while the button is held, the stored ink shows on it after the release
# (and nowhere else on the page, with the properties panel open too), after a zoom, after saving
# and after reopening; the saved file passes qpdf --check, holds one ink without a stray source
# rectangle, and pdftoppm draws the stroke where it was drawn.
#   ink-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=ink-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en
printf '%%%%MediaBox 0 0 612 792\n%%%%Font F1 Helvetica\nBT /F1 28 Tf 72 700 Td (Ink page) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/doc.pdf" "$work/page.txt"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
file="$work/doc.pdf"
runs=0
launch() {
  runs=$((runs + 1))
  open_app "$file" "$work/run$runs.log"
}
# The stroke in page points (y up), drawn in steps: low on the page, so that the row across
# the screen's middle, where page_geometry measures the page, never meets it.
stroke=(120 300 330 190)
# Of the screenshot in $work/shot.png with the page at `geometry`: how many of nine points along
# the stroke show the pen's red, and how many red pixels of the page lie more than 8 pixels away
# from the stroke (the toolbar's red pen icon is above the page and not counted).
ink_on_screen() {
  convert "$work/shot.png" -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(b"\n", 3)
w, h = map(int, parts[1].split()); px = parts[3]
left, top, s = map(float, sys.argv[1:4])
x0, y0, x1, y1 = map(float, sys.argv[4:8])
at = lambda x, y: (left + x * s, top + (792 - y) * s)
(ax, ay), (bx, by) = at(x0, y0), at(x1, y1)
def red(x, y):
    if not (0 <= x < w and 0 <= y < h):
        return False
    i = (y * w + x) * 3
    return px[i] > 190 and px[i + 1] < 110 and px[i + 2] < 110
def near_red(x, y):
    return any(red(int(x) + dx, int(y) + dy) for dx in range(-2, 3) for dy in range(-2, 3))
on = sum(near_red(ax + (bx - ax) * k / 8, ay + (by - ay) * k / 8) for k in range(9))
def distance(x, y):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return ((x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2) ** 0.5
page_right, page_bottom = int(left + 612 * s), min(h, int(top + 792 * s))
stray = sum(1 for y in range(max(0, int(top)), page_bottom, 1) for x in range(int(left), min(w, page_right + 3))
            if red(x, y) and distance(x, y) > 8)
print(on, stray)' $geometry "${stroke[@]}"
}
# Fails unless the stroke shows whole on the screen and nothing red lies elsewhere on the page.
expect_ink_shown() {
  import -window root "$work/shot.png"
  local on stray
  read -r on stray <<< "$(ink_on_screen)"
  [ "$on" -ge 8 ] || fail "$1: $on of 9 points of the stroke show it"
  [ "$stray" -eq 0 ] || fail "$1: $stray red pixels away from the stroke"
}
quit_saved() {
  xdotool key ctrl+s
  for _ in $(seq 100); do [ "$(grep -c '/Ink' "$file" 2>/dev/null || true)" -gt 0 ] && break; sleep 0.1; done
  sleep 0.5
  kill -TERM "$pid"
  wait "$pid" || fail "the app did not quit cleanly"
  pid=
}

launch
click_window 438 115  # the pen on the Annotate strip
geometry=$(page_geometry)
read -r x0 y0 <<< "$(at "${stroke[0]}" "${stroke[1]}")"
read -r x1 y1 <<< "$(at "${stroke[2]}" "${stroke[3]}")"
xdotool mousemove "$x0" "$y0" mousedown 1
for step in $(seq 1 20); do
  xdotool mousemove $((x0 + (x1 - x0) * step / 20)) $((y0 + (y1 - y0) * step / 20))
  sleep 0.03
done
sleep 0.3
expect_ink_shown "while the button is held"
xdotool mouseup 1
# The live stroke goes a moment after the release; the stored ink is what shows then.
sleep 1.5
expect_ink_shown "after the release"
# The properties panel beside the page.
click_window -27 75
sleep 1
geometry=$(page_geometry)
expect_ink_shown "with the properties panel open"
click_window -27 75
sleep 1
xdotool key ctrl+minus
sleep 1.5
geometry=$(page_geometry)
expect_ink_shown "zoomed out"
quit_saved

qpdf --check "$file" > /dev/null || fail "the saved file does not pass qpdf --check"
qpdf --qdf --object-streams=disable "$file" "$work/plain.pdf"
[ "$(grep -ac '/Subtype /Ink' "$work/plain.pdf" || true)" -eq 1 ] || fail "the saved file has no single ink"
! grep -aq '/SRect' "$work/plain.pdf" || fail "the ink carries a source rectangle: $(grep -a -A5 '/SRect' "$work/plain.pdf" | tr -s ' \n' ' ')"
# pdftoppm at 72 dpi: a page point is a pixel.
pdftoppm -r 72 -f 1 -l 1 -png "$file" "$work/drawn"
cp "$work/drawn-1.png" "$work/shot.png"
geometry="0 0 1"
read -r on stray <<< "$(ink_on_screen)"
[ "$on" -ge 8 ] || fail "pdftoppm draws $on of 9 points of the stroke"
[ "$stray" -eq 0 ] || fail "pdftoppm draws $stray red pixels away from the stroke"

launch
geometry=$(page_geometry)
expect_ink_shown "after reopening"
kill -TERM "$pid"
wait "$pid" || true
pid=
INNER
echo "ink-test: passed"
