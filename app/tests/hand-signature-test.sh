#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server: the Sign tool with no saved signature opens
# the create sheet by itself; a signature drawn with mouse drags on the Draw tab is created with
# Return, shows as the panel's first tile, armed, and two clicks place it twice. Saved, the file
# passes qpdf --check, holds two annotations whose pictures keep their soft masks, each centred
# near its click; the list file in the documents folder holds the drawn signature.
#   hand-signature-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=hand-signature-test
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
click_window() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 1; }

geometry=$(page_geometry)
# The Sign tool of the Annotate strip: the create sheet opens by itself. On a busy machine the
# first click may come before the strip is laid out: clicked once more if no sheet came.
sheet() { xdotool search --onlyvisible --pid "$pid" --name '^Create Signature$' 2>/dev/null || true; }
for _ in 1 2; do
  click_window 784 115
  for _ in $(seq 100); do [ -n "$(sheet)" ] && break; sleep 0.1; done
  [ -n "$(sheet)" ] && break
done
[ -n "$(sheet)" ] || fail "the Sign tool opened no create sheet"
sleep 1
import -window root "$work/sheet.png"
click_window 477 60    # the Draw tab
# Two strokes on the pad, dragged with the mouse.
xdotool mousemove $((X + 366)) $((Y + 229)) mousedown 1
for i in $(seq 1 30); do xdotool mousemove $((X + 366 + i * 8)) $((Y + 229 - (i % 6) * 12 + (i / 6) * 3)); sleep 0.03; done
xdotool mouseup 1; sleep 0.3
xdotool mousemove $((X + 446)) $((Y + 179)) mousedown 1
for i in $(seq 1 20); do xdotool mousemove $((X + 446 + i * 6)) $((Y + 179 + i * 5)); sleep 0.03; done
xdotool mouseup 1; sleep 0.5
import -window root "$work/pad.png"
xdotool key Return; sleep 1.5
import -window root "$work/panel.png"
# The list file is written once the sheet has handed the signature over: waited for, as a busy
# machine can take longer than the pause above.
for _ in $(seq 200); do [ -s "$HOME/Documents/OrloPDF/NewSignatureList" ] && break; sleep 0.1; done
[ -s "$HOME/Documents/OrloPDF/NewSignatureList" ] || fail "the created signature is not in the list file"
geometry=$(page_geometry)
click_page 200 500
click_page 400 250
sleep 1
import -window root "$work/placed.png"

before=$(sha256sum < "$file")
xdotool key ctrl+s
for _ in $(seq 100); do [ "$(sha256sum < "$file")" != "$before" ] && break; sleep 0.1; done
[ "$(sha256sum < "$file")" != "$before" ] || fail "Ctrl+S wrote nothing"
sleep 0.5
kill -TERM "$pid"; wait "$pid" || fail "the app did not quit cleanly"; pid=

qpdf --check "$file" > "$work/check.txt" 2>&1 || fail "the saved file fails qpdf --check: $(cat "$work/check.txt")"
for n in 1 2; do
  mutool show "$file" "trailer/Root/Pages/Kids/1/Annots/$n" > "$work/annot$n.txt" || fail "annotation $n is not saved"
done
pdfimages -list "$file" > "$work/images.txt"
masks=$(grep -c ' smask ' "$work/images.txt" || true)
[ "$masks" -ge 2 ] || fail "the placed signatures' pictures have no soft masks: $(cat "$work/images.txt")"
# Each signature is centred near its click and at most 240 points on its longer side.
python3 - "$work/annot1.txt" "$work/annot2.txt" <<'PY' || fail "the placed signatures are not where they were clicked"
import re, sys
clicks = [(200, 500), (400, 250)]
for path, (cx, cy) in zip(sys.argv[1:], clicks):
    text = open(path).read()
    r = [float(v) for v in re.search(r"/Rect \[ ([^\]]*) \]", text).group(1).split()]
    w, h = r[2] - r[0], r[3] - r[1]
    if max(w, h) > 240.5 or w < 20:
        sys.exit(f"{path}: {r} is not a fitted signature")
    mx, my = (r[0] + r[2]) / 2, (r[1] + r[3]) / 2
    if abs(mx - cx) > w / 2 + 2 or abs(my - cy) > h / 2 + 2:
        sys.exit(f"{path}: {r} does not hold the click {cx, cy}")
PY
INNER
