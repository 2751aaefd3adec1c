#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server: Create Custom Stamp in the stamp list opens
# the custom stamp editor; a typed text, a date and a red circle template are put on its canvas
# and Add Stamp stores the picture as the first custom stamp, armed at once. A click places it on
# a grey page; saved, the file passes qpdf --check, and pdftoppm draws the stamp red with the
# page's grey, not white, in the corners of its rectangle.
#   custom-stamp-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=custom-stamp-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en HOME="$work/home"
mkdir -p "$HOME"
# A line of words, so the tinted page is not taken for a scan (which opens in the Scan mode).
printf '%%%%MediaBox 0 0 612 792\n%%%%Font Helv Helvetica\n0.8 0.85 0.9 rg 0 0 612 792 re f\n0 g BT /Helv 9 Tf 20 775 Td (A page of words to stamp, with a line long enough to be read as text and not as a scanned picture.) Tj ET\n' > "$work/grey.txt"
mutool create -o "$work/grey.pdf" "$work/grey.txt"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
file="$work/grey.pdf"
open_app "$file" "$work/run1.log"
MX=$X MY=$Y
click_window() { xdotool mousemove $((MX + $1)) $((MY + $2)) click 1; sleep 1; }
# The top left corner of the window with the title.
origin_of() {
  local w=""
  for _ in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$w" ] && break
    sleep 0.2
  done
  [ -n "$w" ] || fail "no window '$1'"
  eval "$(xdotool getwindowgeometry --shell "$w")"
}
click_in() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 1; }

click_window 743 115   # the stamp tool
sleep 1
click_window 998 199   # the Custom tab
# Create, then Create Custom Stamp in its menu; again when a busy machine showed the menu late.
for _ in 1 2 3; do
  click_window 930 617
  click_window 884 577
  for _ in $(seq 15); do
    xdotool search --onlyvisible --name "Create Custom Stamp" > /dev/null 2>&1 && break 2
    sleep 0.2
  done
  xdotool key Escape; sleep 0.5
done
origin_of "Create Custom Stamp"
EX=$X EY=$Y
import -window root "$work/editor-empty.png"
click_in 81 150        # Text
click_in 281 219       # a text box on the canvas
xdotool type --delay 60 "PAID"; sleep 0.5
click_in 81 188        # Date: its first format; the menu shows
xdotool key Escape; sleep 0.5
X=$EX Y=$EY
click_in 281 299       # the date line
click_in 82 302        # Stamp: the template sheet
origin_of "Stamp Template"
click_in 212 89        # Circle1(red)
click_in 539 491       # Confirm
X=$EX Y=$EY
click_in 461 399       # the circle on the canvas
import -window root "$work/editor.png"
origin_of "Create Custom Stamp"
click_in 933 651       # Add Stamp
sleep 1
xdotool search --onlyvisible --name "Create Custom Stamp" >/dev/null 2>&1 && fail "the editor is still open after Add Stamp"
stored=$(ls "$HOME"/Documents/OrloPDFEditorStamp/*.png 2>/dev/null | head -1)
[ -n "$stored" ] || fail "no stamp picture in the stamp folder"
import -window root "$work/listed.png"
click_window 500 330   # the new stamp, armed, placed on the page
sleep 1
import -window root "$work/placed.png"

before=$(sha256sum < "$file")
xdotool key ctrl+s
for _ in $(seq 100); do [ "$(sha256sum < "$file")" != "$before" ] && break; sleep 0.1; done
[ "$(sha256sum < "$file")" != "$before" ] || fail "Ctrl+S wrote nothing"
sleep 0.5
kill -TERM "$pid"; wait "$pid" || fail "the app did not quit cleanly"; pid=

qpdf --check "$file" > "$work/check.txt" 2>&1 || fail "the saved file fails qpdf --check: $(cat "$work/check.txt")"
annot=$(mutool show "$file" 'trailer/Root/Pages/Kids/1/Annots/1')
grep -q '/Subtype /Stamp' <<< "$annot" || fail "no stamp saved: $annot"
mutool show "$file" 'trailer/Root/Pages/Kids/1/Annots/1/AP/N' > /dev/null || fail "the stamp has no appearance"
rect=$(sed -n 's|.*/Rect \[ \([^]]*\) \].*|\1|p' <<< "$annot" | head -1)

# The placed stamp keeps the stored picture's proportions, however wide the picture is.
picture=$(identify -format '%w %h' "$stored")
python3 -c '
import sys
r = [float(v) for v in sys.argv[1].split()]
w, h = map(float, sys.argv[2].split())
placed, wanted = (r[2] - r[0]) / (r[3] - r[1]), w / h
if abs(placed - wanted) > 0.02 * wanted:
    sys.exit(f"the stamp is squashed: /Rect {r} is {placed:.3f} wide for each point high, the picture {w:.0f} x {h:.0f}")
' "$rect" "$picture" || fail "the placed custom stamp lost its picture's shape"

# Another reader draws it: red inside, the page's grey in the corners of its rectangle.
pdftoppm -r 72 -f 1 -l 1 "$file" "$work/drawn"
convert "$work"/drawn*.ppm -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(b"\n", 3)
w, h = map(int, parts[1].split()); px = parts[3]
r = [float(v) for v in sys.argv[1].split()]
def at(x, y):
    i = (y * w + x) * 3
    return px[i], px[i + 1], px[i + 2]
left, right = int(r[0]) + 2, int(r[2]) - 3
top, bottom = h - int(r[3]) + 2, h - int(r[1]) - 3
for x, y in ((left, top), (right, top), (left, bottom), (right, bottom)):
    c = at(x, y)
    if min(c) >= 250:
        sys.exit(f"the stamp draws a white margin: {c} at {(x, y)}")
red = sum(1 for y in range(top, bottom) for x in range(left, right)
          if (lambda c: c[0] > 150 and c[0] > c[1] + 60 and c[0] > c[2] + 60)(at(x, y)))
if red < 30:
    sys.exit(f"the circle is not drawn red: {red} red pixels in {r}")
' "$rect" || fail "the placed custom stamp as pdftoppm draws it is wrong"
INNER
