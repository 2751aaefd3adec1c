#!/usr/bin/env bash
# Drives the real OrloPDF under a German desktop locale (LANG=de_DE.UTF-8, a decimal comma) under a
# virtual X server: the rectangle panel takes "1,5" for the border and "12,5" for the opacity, a
# rectangle is drawn and saved; the saved file passes qpdf --check, holds its /Rect, /BS /W and /CA
# as plain decimals with points, draws the rectangle where it was drawn, and reopened shows "1,5"
# in the panel again.
#   comma-locale-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=comma-locale-test
source "$here/app-test-session.sh" "$1"
locale -a 2>/dev/null | has -i '^de_DE\.utf-\?8$' || { echo "$test_name: no de_DE.UTF-8 locale here" >&2; exit 1; }
unset LC_ALL LC_NUMERIC LANGUAGE
export LANG=de_DE.UTF-8
blank_letter_pdf "$work/blank.pdf"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
file="$work/blank.pdf"
printf '%s' "$(locale decimal_point)" | has ',' || fail "the session does not write a decimal comma"

conf="$XDG_CONFIG_HOME/OrloPDF/OrloPDF.conf"
# The rectangle panel's places, from the window's top right corner: its toggle on the toolbar and
# the text parts of the opacity and line-width fields.
panel_button=(27 75) opacity_field=(79 267) width_field=(79 435)
window_point() {
  eval "$(xdotool getwindowgeometry --shell "$(visible | head -1)")"
  echo $((X + WIDTH - $1)) $((Y + $2))
}
click_window() { xdotool mousemove $(window_point "$1" "$2") click 1; sleep 0.5; }
# Replaces a panel field's text by typing; Return hands it to the panel, which stores the tool's
# default. On a busy machine a click may land before the panel is laid out: typing is tried again
# until the settings file holds the line that is expected.
type_into() {
  for _ in 1 2 3; do
    click_window "$1" "$2"
    xdotool key ctrl+a type "$3"
    xdotool key Return
    for _ in $(seq 50); do grep -qx "$4" "$conf" 2>/dev/null && return 0; sleep 0.1; done
  done
  fail "typing '$3' stored no '$4': $(grep -E 'SquareNote(LineWidth|Opacity)' "$conf" 2>/dev/null)"
}
# A panel field's text while it is edited (the unit is off then), as the app reports it when the
# field takes the focus. On a busy machine the click may land before the panel shows the field:
# the click is made again until a field reports.
field_text() {
  local seen
  for _ in 1 2 3; do
    seen=$(grep -c 'text field focused: ' "$run_log" || true)
    click_window "$1" "$2"
    for _ in $(seq 50); do
      [ "$(grep -c 'text field focused: ' "$run_log" || true)" -gt "$seen" ] && break 2
      sleep 0.1
    done
  done
  grep 'text field focused: ' "$run_log" | tail -1 | sed 's/.*text field focused: //'
  xdotool key Escape
}
launch() {
  run_log="$work/run$1.log"
  "$app" "$file" 2> "$run_log" &
  pid=$!
  wait_for "$run_log" "first page drawn: blank.pdf"
  sleep 1
  # The panel narrows the page view: the page is measured with it shown. On a busy machine the
  # first click may come before the toolbar takes it (the fields were then not there to read):
  # the page is waited for to move, and the toggle clicked once more if it does not.
  local before
  before=$(page_geometry)
  for _ in 1 2; do
    click_window "${panel_button[@]}"
    for _ in $(seq 20); do
      geometry=$(page_geometry)
      [ "$geometry" != "$before" ] && return 0
      sleep 0.5
    done
  done
  fail "run $1: the rectangle panel did not show (the page stays at $before)"
}
quit_app() { kill -TERM "$pid"; wait "$pid" || fail "the app did not quit cleanly"; pid=; }

# The rectangle tool's panel takes the typed numbers in the German form and keeps them as numbers.
launch 1
xdotool key ctrl+super+r
sleep 1
type_into "${width_field[@]}" "1,5" "SKSquareNoteLineWidth=1.5"
type_into "${opacity_field[@]}" "12,5" "CSquareNoteOpacity=0.125"

# A rectangle dragged from page point (100, 700) to (300, 600), then saved.
read -r x0 y0 <<< "$(at 100 700)"
read -r x1 y1 <<< "$(at 300 600)"
xdotool mousemove "$x0" "$y0" mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $((x0 + (x1 - x0) * step / 6)) $((y0 + (y1 - y0) * step / 6))
  sleep 0.05
done
xdotool mousemove "$x1" "$y1"
sleep 0.2
xdotool mouseup 1
sleep 1
before=$(sha256sum < "$file")
xdotool key ctrl+s
for _ in $(seq 100); do [ "$(sha256sum < "$file")" != "$before" ] && break; sleep 0.1; done
[ "$(sha256sum < "$file")" != "$before" ] || fail "Ctrl+S wrote nothing"
sleep 0.5
quit_app

qpdf --check "$file" > "$work/check.txt" 2>&1 || fail "the saved file fails qpdf --check: $(cat "$work/check.txt")"
annot=$(mutool show "$file" 'trailer/Root/Pages/Kids/1/Annots/1')
appearance=$(mutool show "$file" 'trailer/Root/Pages/Kids/1/Annots/1/AP/N')
echo "$annot" > "$work/annot.txt"
grep -q '/Subtype /Square' <<< "$annot" || fail "no rectangle saved: $annot"
# Plain decimals with points: no comma anywhere in the dictionaries or the appearance stream.
if grep -q ',' <<< "$annot$appearance"; then fail "a decimal comma in the file: $annot $appearance"; fi
grep -Eq '/W 1\.5( |$)' <<< "$annot" || fail "the border is not /W 1.5: $annot"
grep -Eq '/CA \.125( |$)|/CA 0\.125( |$)' <<< "$annot" || fail "the opacity is not 0.125: $annot"
grep -Eq '(^| )1\.5 w( |$)' <<< "$appearance" || fail "the appearance does not stroke 1.5 wide: $appearance"
rect=$(sed -n 's|.*/Rect \[ \([^]]*\) \].*|\1|p' <<< "$annot" | head -1)
python3 - "$rect" <<'PY' || fail "the saved /Rect [$rect] is not where the rectangle was drawn"
import sys
r = [float(v) for v in sys.argv[1].split()]
sys.exit(0 if all(abs(a - b) <= 3 for a, b in zip(r, [100, 600, 300, 700])) else 1)
PY

# Another reader draws the border where it was drawn: the marked pixels' box at 72 dpi.
pdftoppm -r 72 -f 1 -l 1 "$file" "$work/drawn"
box=$(convert "$work"/drawn*.ppm -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(b"\n", 3)
w, h = map(int, parts[1].split()); px = parts[3]
xs, ys = [], []
for y in range(h):
    for x in range(w):
        i = (y * w + x) * 3
        if min(px[i:i + 3]) < 250:
            xs.append(x); ys.append(y)
print(min(xs), 792 - max(ys), max(xs), 792 - min(ys)) if xs else print("none")')
python3 - "$box" <<'PY' || fail "pdftoppm draws the rectangle at [$box], not at [100 600 300 700]"
import sys
b = [float(v) for v in sys.argv[1].split()]
sys.exit(0 if len(b) == 4 and all(abs(a - c) <= 3 for a, c in zip(b, [100, 600, 300, 700])) else 1)
PY

# Reopened with no stored defaults, the selected rectangle shows its own width the German way.
fresh_settings
launch 2
# On a busy machine the panel may still show the tool's value when it is read: the selection is
# made and read again, a wrong width stays wrong.
for _ in 1 2 3 4 5; do
  click_page 200 650
  shown=$(field_text "${width_field[@]}")
  [ "$shown" = "1,5" ] && break
  sleep 1
done
[ "$shown" = "1,5" ] || fail "the reopened rectangle's width shows '$shown', not 1,5"
# Leaving the field hands its text back to the panel, which may count as an edit: no question is
# waited for here.
end_app
INNER
