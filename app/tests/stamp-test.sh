#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server: the stamp tool shows the stamp list, a click
# on the green "APPROVED" tile arms it and a click on the page places it; saved, the file passes
# qpdf --check, holds a /Stamp with an appearance, and pdftoppm draws a green stamp about the
# point that was clicked.
#   stamp-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=stamp-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en HOME="$work/home"
mkdir -p "$HOME"
blank_letter_pdf "$work/blank.pdf"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
file="$work/blank.pdf"
open_app "$file" "$work/run1.log"
# Places on the window, from its top left corner.
click_window() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 1; }

# The stamp tool of the Annotate toolbar; its panel narrows the page view, which is waited for to
# move: on a busy machine the panel is laid out late, and a click meant for a tile would miss it.
unpaneled=$(page_geometry)
click_window 743 115
eventually '[ "$(page_geometry)" != "$unpaneled" ]' 40 || fail "the stamp tool showed no panel"
import -window root "$work/panel.png"
# The second tile of the Standard tab, APPROVED; the page is measured with the panel shown.
click_window 913 367
geometry=$(page_geometry)
click_page 300 500
sleep 1
import -window root "$work/placed.png"
# The Dynamic tab and its settings sheet, closed with Escape.
click_window 919 199
import -window root "$work/dynamic.png"
click_window 1010 155
import -window root "$work/settings.png"
xdotool key Escape; sleep 1
# A red stamp pointed to the left, made on the Custom tab: Create, Create Text Stamp, the text,
# style H, Return. The new tile is armed at once and placed with a click.
click_window 998 199
import -window root "$work/custom.png"
shown_before=$(visible | wc -l)
click_window 930 617
known=$(visible)
click_window 873 506
fresh_window > /dev/null || fail "Create Text Stamp opened no sheet"
xdotool mousemove $((X + 524)) $((Y + 211)) click 1; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 50 "PAID"; sleep 0.5
click_window 423 317
import -window root "$work/create-sheet.png"
xdotool key Return
eventually '[ "$(visible | wc -l)" -le "$shown_before" ]' || fail "the text stamp sheet stays up after Return"
sleep 0.5
import -window root "$work/custom-made.png"
click_page 300 300
sleep 1

before=$(sha256sum < "$file")
xdotool key ctrl+s
for _ in $(seq 100); do [ "$(sha256sum < "$file")" != "$before" ] && break; sleep 0.1; done
[ "$(sha256sum < "$file")" != "$before" ] || fail "Ctrl+S wrote nothing"
sleep 0.5
kill -TERM "$pid"; wait "$pid" || fail "the app did not quit cleanly"; pid=

qpdf --check "$file" > "$work/check.txt" 2>&1 || fail "the saved file fails qpdf --check: $(cat "$work/check.txt")"
annot=$(mutool show "$file" 'trailer/Root/Pages/Kids/1/Annots/1')
grep -q '/Subtype /Stamp' <<< "$annot" || fail "no stamp saved: $annot"
grep -q '/AP' <<< "$annot" || fail "the stamp has no appearance: $annot"
mutool show "$file" 'trailer/Root/Pages/Kids/1/Annots/1/AP/N' > /dev/null || fail "no normal appearance stream"
rect=$(sed -n 's|.*/Rect \[ \([^]]*\) \].*|\1|p' <<< "$annot" | head -1)
# The page view places a stamp with its top left corner at the click.
python3 - "$rect" <<'PY' || fail "the saved /Rect [$rect] does not start at the clicked point (300, 500)"
import sys
r = [float(v) for v in sys.argv[1].split()]
sys.exit(0 if abs(r[0] - 300) <= 4 and abs(r[3] - 500) <= 4 and r[2] - r[0] > 40 and r[3] - r[1] > 10 else 1)
PY

# The custom stamp: its top left corner at (300, 300).
custom=$(mutool show "$file" 'trailer/Root/Pages/Kids/1/Annots/2')
grep -q '/Subtype /Stamp' <<< "$custom" || fail "the custom stamp is not saved: $custom"
crect=$(sed -n 's|.*/Rect \[ \([^]]*\) \].*|\1|p' <<< "$custom" | head -1)
python3 - "$crect" <<'PY' || fail "the custom stamp's /Rect [$crect] does not start at (300, 300)"
import sys
r = [float(v) for v in sys.argv[1].split()]
sys.exit(0 if abs(r[0] - 300) <= 4 and abs(r[3] - 300) <= 4 and r[2] - r[0] > 30 else 1)
PY

# Another reader draws them: the green APPROVED (as on its tile) filling its rectangle, the
# custom stamp red (as its tile and the sheet's preview showed it).
pdftoppm -r 72 -f 1 -l 1 "$file" "$work/drawn"
convert "$work"/drawn*.ppm -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(b"\n", 3)
w, h = map(int, parts[1].split()); px = parts[3]
xs, ys, green, red = [], [], 0, 0
for y in range(h):
    for x in range(w):
        i = (y * w + x) * 3
        r, g, b = px[i], px[i + 1], px[i + 2]
        if min(r, g, b) >= 240:
            continue
        if 792 - y <= 300:
            red += r > g + 4 and r > b + 4
            continue
        xs.append(x); ys.append(y)
        green += g > r + 4 and g > b + 4
if red < 50:
    sys.exit(f"the custom stamp is not drawn red: {red} red pixels")
if not xs:
    sys.exit("pdftoppm draws nothing")
r = [float(v) for v in sys.argv[1].split()]
box = [min(xs), 792 - max(ys) - 1, max(xs) + 1, 792 - min(ys)]
if any(abs(a - b) > 6 for a, b in zip(box, r)):
    sys.exit(f"pdftoppm draws the stamp over {box}, not over the saved {r}")
if green * 2 < len(xs):
    sys.exit(f"the drawn stamp is not green: {green} of {len(xs)} marked pixels")
' "$rect" || fail "the stamp as pdftoppm draws it is wrong"
INNER
