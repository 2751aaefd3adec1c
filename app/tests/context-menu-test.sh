#!/usr/bin/env bash
# Runs the real OrloPDF under a virtual X server and right-clicks a page of the sample: the
# tab's list opens at the pointer (a screenshot is kept in SHOT_DIR when set), Escape closes it,
# and choosing Zoom > Zoom In from it enlarges the page.
#   context-menu-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=context-menu-test
source "$here/app-test-session.sh" "$1"

printf '%%%%Font F1 Helvetica\nBT /F1 28 Tf 60 700 Td (Right-click sample) Tj ET\n0 0 1 rg 60 200 300 300 re f\n' > "$work/page.txt"
mutool create -o "$work/sample.pdf" "$work/page.txt" "$work/page.txt"

"$with_xvfb" 1280x1200x24 bash -s "$app" "$work" "$here" "$test_name" "${SHOT_DIR:-}" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 shots=$5
source "$3/app-test-session.sh" --helpers
"$app" "$work/sample.pdf" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: sample.pdf"
sleep 1.5
window=$(visible | head -1)
[ -n "$window" ] || fail "no window"
xdotool windowsize "$window" 1200 760
xdotool windowmove "$window" 20 20
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# A point on the page, right of the side panes.
px=$((X + WIDTH * 60 / 100)) py=$((Y + 220))
count() { visible | wc -l; }
# The tallest of the windows that came up since `known` was taken.
fresh() {
  for w in $(comm -13 <(printf '%s\n' $known | sort) <(visible | sort)); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "$HEIGHT $w"
  done | sort -n | tail -1 | cut -d' ' -f2
}
known=$(visible)
before=$(count)
xdotool mousemove "$px" "$py"
sleep 0.3
xdotool click 3
sleep 1
[ "$(count)" -gt "$before" ] || fail "no list opened on the right click"
list=$(fresh)
eval "$(xdotool getwindowgeometry --shell "$list")"
lx=$X ly=$Y lw=$WIDTH
if [ -n "$shots" ]; then import -window root "$shots/context-menu.png"; fi
# The list hangs below the click point, its left edge at the pointer.
[ $((lx - px)) -ge -2 ] && [ $((lx - px)) -le 2 ] || fail "the list starts at x $lx, the click was at $px ($(xdotool getwindowgeometry "$list"))"
[ $((ly - py)) -ge -2 ] && [ $((ly - py)) -le 30 ] || fail "the list starts at y $ly, the click was at $py"
xdotool key Escape
sleep 0.7
[ "$(count)" -eq "$before" ] || fail "Escape left the list open"

# Zoom: the eighth row after five dividers (SelectAllText, SelectAllAnnotation, —, ShowAnnotation,
# —, AddBook, —, ViewTools, —, PageView, ReadMode, —, Scale); its sub-list's fourth row is Zoom In.
import -window root -crop 500x300+400+300 "$work/before.png"
xdotool mousemove "$px" "$py"
xdotool click 3
sleep 1
list=$(fresh)
eval "$(xdotool getwindowgeometry --shell "$list")"
zoom_y=$((Y + 4 + 7 * 36 + 5 * 8 + 18))
xdotool mousemove $((X + 40)) "$zoom_y"
sleep 1
known="$known $list"
sub=$(fresh)
[ -n "$sub" ] || fail "the Zoom row opened no sub-list"
eval "$(xdotool getwindowgeometry --shell "$sub")"
if [ -n "$shots" ]; then import -window root "$shots/context-menu-zoom.png"; fi
xdotool mousemove $((X + 40)) $((Y + 4 + 3 * 36 + 18))
sleep 0.3
xdotool click 1
sleep 1.5
import -window root -crop 500x300+400+300 "$work/after.png"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 1000 ] || fail "Zoom In left the page as it was ($changed pixels changed)"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
INNER
echo "$test_name: passed"
