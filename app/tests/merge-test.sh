#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through merging, as a user does it: Tools →
# Merge opens the merge window with the open file in it, a second file is added and the merge
# is saved; pdfinfo counts the pages of both and pdftotext reads them in order. File → Merge PDF
# Files… opens the same window.
#   merge-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=merge-test
source "$here/app-test-session.sh" "$1"
# The steps find the app's questions and windows by their English texts; numbers and dates keep
# the locale the test runs under.
export LANGUAGE=en
printf '%%%%Font F1 Helvetica\nBT /F1 28 Tf 72 700 Td (Alpha page) Tj ET\n' > "$work/alpha.txt"
printf '%%%%Font F1 Helvetica\nBT /F1 28 Tf 72 700 Td (Beta one) Tj ET\n' > "$work/beta1.txt"
printf '%%%%Font F1 Helvetica\nBT /F1 28 Tf 72 700 Td (Beta two) Tj ET\n' > "$work/beta2.txt"
mutool create -o "$work/alpha.pdf" "$work/alpha.txt"
mutool create -o "$work/beta.pdf" "$work/beta1.txt" "$work/beta2.txt"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
"$app" "$work/alpha.pdf" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: alpha.pdf"
sleep 1
browser=$(visible | head -1)
eval "$(xdotool getwindowgeometry --shell "$browser")"
bx=$X by=$Y
click_browser() { xdotool mousemove $((bx + $1)) $((by + $2)) click 1; sleep 0.8; }
known=$(visible)
# Types a full path into the file panel that has the keys, and takes it.
answer_panel() {
  panel=$(fresh_window) || fail "no file panel ($2)"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 0.8
}

# Tools → Merge: the merge window, with the open file in it.
click_browser 753 74   # the Tools tab
click_browser 393 114  # Merge
merge=$(fresh_window) || fail "Tools → Merge opened no window"
known=$(visible)
eval "$(xdotool getwindowgeometry --shell "$merge")"
mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
click_merge() { xdotool mousemove $((mx + $1)) $((my + $2)) click 1; sleep 0.8; }
click_merge 57 $((mh - 31))  # Add Files
answer_panel "$work/beta.pdf" "add files"
known=$(visible)
click_merge $((mw - 59)) $((mh - 31))  # Merge
answer_panel "$work/merged.pdf" "save the merge"
for _ in $(seq 100); do [ -s "$work/merged.pdf" ] && break; sleep 0.1; done
[ -s "$work/merged.pdf" ] || fail "the merge wrote nothing"
sleep 0.5
qpdf --check "$work/merged.pdf" > /dev/null || fail "the merged file does not pass qpdf --check"
pages=$(pdfinfo "$work/merged.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 3 ] || fail "the merged file has $pages pages, not 3"
order=$(pdftotext "$work/merged.pdf" - | tr -s ' \n\f' ' ')
case $order in *"Alpha page"*"Beta one"*"Beta two"*) ;; *) fail "the merged pages read '$order'" ;; esac

# File → Merge PDF Files… opens the window again.
sleep 1
known=$(visible)
click_browser 82 8
click_browser 149 139
fresh_window > /dev/null || fail "File → Merge PDF Files… opened no window"
kill -TERM "$pid"
wait "$pid" || true
pid=
INNER
echo "merge-test: passed"
