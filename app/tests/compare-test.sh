#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through a document compare: File → Compare
# Files… opens the compare window with the open document as the old file; the new file is chosen
# in the file panel; Compare shows the content result with its difference list in the tab, in no
# window of its own; the same pair by overlay shows the drawn document there. The screens are saved
# as compare-window.png, compare-content.png and compare-overlay.png in $ORLO_COMPARE_SHOTS when
# that is set.
#   compare-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=compare-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en
page() { printf '%%%%MediaBox 0 0 612 792\n%%%%Font Helv Helvetica\n0 0 0 RG 3 w 72 400 468 200 re S\nBT /Helv 18 Tf 90 700 Td (%s) Tj ET\n' "$1"; }
page "the buyer pays the price within thirty days" > "$work/old1.txt"
page "the buyer pays the fee within days" > "$work/new1.txt"
page "a closing clause added" > "$work/new2.txt"
mutool create -o "$work/contract3.pdf" "$work/old1.txt"
mutool create -o "$work/contract4.pdf" "$work/new1.txt" "$work/new2.txt"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" "${ORLO_COMPARE_SHOTS:-}" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 shots=$5
source "$3/app-test-session.sh" --helpers
open_app "$work/contract3.pdf" "$work/run1.log"
bx=$X by=$Y
click_browser() { xdotool mousemove $((bx + $1)) $((by + $2)) click 1; sleep 0.8; }
known=$(visible)
shot() { if [ -n "$shots" ]; then import -window root "$shots/$1"; fi; }
# The compare window's controls by their place in it.
click_in() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local x=$2 y=$3
  [ "$x" -lt 0 ] && x=$((WIDTH + x))
  [ "$y" -lt 0 ] && y=$((HEIGHT + y))
  xdotool mousemove $((X + x)) $((Y + y)) click 1
  sleep 0.8
}
choose_new_file() {
  local window=$1 panel
  known=$(visible)
  click_in "$window" -195 -80         # the new side's Select File
  panel=$(fresh_window) || fail "Select File opened no file panel"
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/contract4.pdf"
  xdotool key Return
  # The file is the compare window's once its panel has gone; on a loaded machine that is late.
  eventually "! visible | has -x $panel" 300 || fail "the file panel stayed up"
  sleep 1
}

# File → Compare Files…, the last item of the File menu.
click_browser 82 8
xdotool key Up Return
sleep 1
compare=$(fresh_window) || fail "Compare Files… opened no window"
choose_new_file "$compare"
shot compare-window.png
# The result takes the tab's place: the compare window goes and no window comes instead.
in_tab() {
  local window=$1
  eventually "! visible | has -x $window" 300 || fail "$2 left the compare window up"
  sleep 2
  [ -z "$(comm -13 <(printf '%s\n' $known | sort) <(visible | sort))" ] || fail "$2 opened a window of its own"
}
known=$(visible)
click_in "$compare" -65 -36           # Compare
in_tab "$compare" "the content compare"
shot compare-content.png

# The same pair drawn over each other.
known=$(visible)
click_browser 82 8
xdotool key Up Return
sleep 1
compare=$(fresh_window) || fail "Compare Files… opened no window the second time"
click_in "$compare" -273 62          # Compare by File Overlay
choose_new_file "$compare"
known=$(visible)
click_in "$compare" -65 -36
in_tab "$compare" "the overlay compare"
shot compare-overlay.png
kill -TERM "$pid"
wait "$pid" || true
pid=
INNER
echo "compare-test: passed"
