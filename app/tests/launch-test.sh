#!/usr/bin/env bash
# Launches the real OrloPDF under a virtual X server: the first page of a file given on the
# command line is drawn, a second start hands its file to the running app and ends, a
# termination signal quits cleanly and records the open documents (the run writing no debugging
# lines), and the next launch reopens them. There both tabs are closed with the mouse and the keyboard: the edited one asks
# about its changes, Cancel keeps it open, Save writes it and closes it.
#   launch-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=launch-test
source "$here/app-test-session.sh" "$1"

for name in first second; do
  printf 'BT /F1 24 Tf 72 700 Td (%s) Tj ET\n' "$name" > "$work/$name.txt"
  mutool create -o "$work/$name.pdf" "$work/$name.txt"
done
printf 'settingsReopenFileKey=true\n' >> "$work/config/OrloPDF/OrloPDF.conf"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers

"$app" "$work/first.pdf" > "$work/out1.log" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: first.pdf"
import -window root "$work/shot.png"
[ -s "$work/shot.png" ] || fail "no screenshot"

# A second start forwards its file and ends at once.
timeout 10 "$app" "$work/second.pdf" 2> "$work/run2.log" || fail "the second start did not end by itself"
wait_for "$work/run1.log" "first page drawn: second.pdf"
kill -0 "$pid" || fail "the running app ended"

# A sign-in link of the app's scheme goes to the running app too, and the forwarding start ends
# at once. The running app issued no such sign-in: it refuses the link without showing it.
timeout 10 "$app" "dav.orlopdf://login?state=forged&token=TOKEN-forwarded&platform=google" 2> "$work/run2b.log" \
  || fail "the start with a sign-in link did not end by itself"
wait_for "$work/run1.log" "sign-in link refused"
if grep -q "TOKEN-forwarded" "$work/run1.log" "$work/run2b.log"; then fail "a sign-in link's token was logged"; fi
kill -0 "$pid" || fail "the running app ended"

kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"
# From start to quit the app wrote nothing of its own workings: no line on stdout, and on stderr
# only its reports of what it did.
[ ! -s "$work/out1.log" ] || fail "lines on stdout: $(head -5 "$work/out1.log")"
if grep -v "^OrloPDF: " "$work/run1.log" | has .; then fail "debugging lines on stderr: $(grep -v '^OrloPDF: ' "$work/run1.log" | head -5)"; fi
conf="$work/config/OrloPDF/OrloPDF.conf"
grep -q "^lastOpenFilepaths=.*first.pdf.*second.pdf" "$conf" || fail "open documents not recorded: $(cat "$conf")"

# The next launch, with no file, reopens the documents of the last run.
"$app" 2> "$work/run3.log" &
pid=$!
wait_for "$work/run3.log" "tab opened: first.pdf"
wait_for "$work/run3.log" "tab opened: second.pdf"
# The two opens end in either order; the page of whichever tab is in front is drawn.
wait_for "$work/run3.log" "first page drawn: "

# Waits up to 10 s for a state of the app's windows: `browser` (that window alone), `menu` (one
# more window) or `prompt` (a dialog).
wait_windows() {
  for _ in $(seq 100); do
    case $1 in
      browser) [ "$(visible | wc -l)" -eq 1 ] && return 0 ;;
      menu) [ "$(visible | wc -l)" -gt 1 ] && return 0 ;;
      prompt) [ "$(prompts)" -gt 0 ] && return 0 ;;
    esac
    sleep 0.1
  done
  fail "the app shows no $1: $(visible | wc -l) window(s)"
}
wait_windows browser
# The tabs slide into place when they open; let them settle before they are clicked.
sleep 1
eval "$(xdotool getwindowgeometry --shell "$(visible | head -1)")"
# The strip, below the menu bar: the home tab from 8 to 52, then the document tabs, 200 wide, in the order opened.
tab_y=$((Y + menu_bar_height + 20)) first_x=$((X + 152)) second_x=$((X + 352))
close_all_from_first_tab() {
  xdotool mousemove "$first_x" "$tab_y" click 3
  wait_windows menu
  # Rename, Show in Folder, Close Current Tab, Close All Tabs.
  xdotool key Down Down Down Down Return
  wait_windows prompt
}

# A middle click closes the unedited tab without a question.
xdotool mousemove "$second_x" "$tab_y" click 2
wait_for "$work/run3.log" "tab closed: second.pdf"
# first.pdf is the tab left in front: a click on its page and a pasted text edit it.
sleep 0.5
xdotool mousemove $((X + 600)) $((Y + 400)) click 1
sleep 0.3
paste_note
sleep 0.5

before=$(stat -c %Y.%s "$work/first.pdf")
sleep 1.1
close_all_from_first_tab
import -window root "$work/prompt.png"
xdotool key Escape
wait_windows browser
sleep 0.5
if grep -qF "tab closed: first.pdf" "$work/run3.log"; then fail "Cancel closed the edited document"; fi
[ "$(stat -c %Y.%s "$work/first.pdf")" = "$before" ] || fail "Cancel wrote the edited document"

# Save is the question's default button.
close_all_from_first_tab
xdotool key Return
wait_for "$work/run3.log" "tab closed: first.pdf"
[ "$(stat -c %Y.%s "$work/first.pdf")" != "$before" ] || fail "Save did not write the edited document"
qpdf --check "$work/first.pdf" > /dev/null || fail "the saved document does not pass qpdf --check"
holds_note "$work/first.pdf" || fail "the saved document lost the pasted text"

kill -TERM "$pid"
wait "$pid" || fail "the relaunched app did not quit cleanly"
if grep -q "^lastOpenFilepaths=" "$conf"; then fail "closed documents recorded as open: $(cat "$conf")"; fi
INNER
echo "launch-test: passed"
