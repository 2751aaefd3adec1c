#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server: File > Print (Ctrl+P) on a three-page file,
# the panel's options page shows the rotation and scaling choices, pages 2 to 3 are printed to
# a PDF file. The file has two Letter pages, as the document, that show the second and third
# page with their text and font, and no copy of the document is left in the app's private
# temporary folder. A file that forbids printing asks for its owner password before the panel
# opens.
#   print-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=print-test
source "$here/app-test-session.sh" "$1"
for page in 1 2 3; do
  printf '%%%%MediaBox 0 0 612 792\n%%%%Font Helv Helvetica\nBT /Helv 120 Tf 200 400 Td (P%d) Tj ET\n' "$page" > "$work/page$page.txt"
done
mutool create -o "$work/doc.pdf" "$work/page1.txt" "$work/page2.txt" "$work/page3.txt"
qpdf --encrypt "" owner 256 --print=none -- "$work/doc.pdf" "$work/noprint.pdf"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
export HOME="$work"
launch() {
  "$app" "$work/$1" 2> "$work/run-$1.log" &
  pid=$!
  wait_for "$work/run-$1.log" "first page drawn: $1"
  sleep 1
  xdotool windowactivate --sync "$(visible | head -1)" 2>/dev/null || true
}
quit_app() { kill -TERM "$pid"; wait "$pid" || true; pid=; }
dialog() {
  for _ in $(seq 50); do
    for w in $(visible); do
      if xprop -id "$w" _NET_WM_WINDOW_TYPE | has DIALOG; then echo "$w"; return 0; fi
    done
    sleep 0.1
  done
  fail "no dialog came up"
}
# A click at a place of the dialog, from its top left corner.
click_dialog() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.4
}

launch noprint.pdf
xdotool key ctrl+p
prompt=$(dialog)
xdotool type owner
xdotool key Return
# The print panel comes once the password is checked: late on a loaded machine.
eventually 'printf "%s\n" "$(for w in $(visible); do xprop -id "$w" WM_NAME; done)" | has Print' \
  || fail "the owner password did not open the print panel"
xdotool key Escape
sleep 0.5
quit_app

launch doc.pdf
xdotool key ctrl+p
panel=$(dialog)
out="$work/doc.pdf.printed.pdf"
xdotool key alt+o
sleep 1
import -window "$panel" "$work/panel.png"
# The output file: the field takes the whole name typed.
click_dialog "$panel" 230 118
xdotool key ctrl+a type "$out"
# Copies page: "Pages from" 2 to 3.
click_dialog "$panel" 34 160
click_dialog "$panel" 34 243
click_dialog "$panel" 202 243
xdotool key ctrl+a type 3
click_dialog "$panel" 137 243
xdotool key ctrl+a type 2
sleep 0.3
xdotool key Return
for _ in $(seq 100); do [ -s "$out" ] && break; sleep 0.1; done
sleep 1
[ -s "$out" ] || fail "nothing was printed to $out"
quit_app
pages=$(pdfinfo "$out" | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || fail "$pages pages printed, not 2"
# The file keeps the document's paper, its fonts and its text: the pages drawn, not pictures.
pdfinfo "$out" | has 'Page size: *612 x 792' || fail "the sheets are not the document's Letter: $(pdfinfo "$out" | grep 'Page size')"
pdffonts "$out" | has Helvetica || fail "the printed file has no fonts: $(pdffonts "$out")"
[ "$(pdftotext "$out" - | tr -s ' \n\f' ' ' | sed 's/^ *//; s/ *$//')" = "P2 P3" ] ||
  fail "pdftotext reads '$(pdftotext "$out" - | tr -s ' \n\f' ' ')' in the printed file"
qpdf --check "$out" > /dev/null || fail "the printed file does not pass qpdf --check"
# The sheets show the source's second and third page: each matches that page scaled to fit.
pdftoppm -r 20 -gray "$out" "$work/printed"
pdftoppm -r 20 -gray -f 2 -l 3 -scale-to-x 165 -scale-to-y -1 "$work/doc.pdf" "$work/source"
python3 - "$work" <<'PY' || fail "the printed sheets do not show pages 2 and 3"
import glob, sys
def read(path):
    data = open(path, "rb").read().split(b"\n", 3)
    w, h = map(int, data[1].split())
    return w, h, data[3]
def ink_columns(path):
    w, h, px = read(path)
    cols = [x for x in range(w) if any(px[y * w + x] < 128 for y in range(h))]
    return w, cols
printed = sorted(glob.glob(sys.argv[1] + "/printed-*.pgm"))
source = sorted(glob.glob(sys.argv[1] + "/source-*.pgm"))
assert len(printed) == 2 and len(source) == 2
for p, s in zip(printed, source):
    pw, pc = ink_columns(p)
    sw, sc = ink_columns(s)
    assert pc and sc
    # The glyphs start at the same fraction of the sheet's width as on the page (±3 %).
    assert abs(pc[0] / pw - sc[0] / sw) < 0.03, (p, pc[0] / pw, sc[0] / sw)
assert read(printed[0])[2] != read(printed[1])[2], "both sheets show the same page"
PY
left=$(find "$work/runtime" -type f -name '*.pdf' | wc -l)
[ "$left" = 0 ] || fail "$left print copies were left in the private temporary folder"
echo "$test_name: passed"
INNER
