#!/usr/bin/env bash
# Runs the real OrloPDF under a virtual X server as a reader would: moves and resizes the
# window, scrolls down a document, selects a line (the X PRIMARY selection holds it at once),
# copies it and the whole document (LF line ends only), then kills the app with SIGKILL. The
# next start shows the window where it was and the document at the page that was being read;
# so does the start after an ordinary quit.
#   restore-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=restore-test
source "$here/app-test-session.sh" "$1"

# Eight pages filled with lines of text, "Page N line K of the sample text", so that a line
# lies under any point of a page.
pages=()
for page in $(seq 8); do
  {
    printf '%%%%Font F1 Helvetica\nBT /F1 16 Tf 16 TL 40 780 Td\n'
    for line in $(seq 46); do printf '(Page %d line %d of the sample text) '"'"'\n' "$page" "$line"; done
    printf 'ET\n'
  } > "$work/page$page.txt"
  pages+=("$work/page$page.txt")
done
mutool create -o "$work/sample.pdf" "${pages[@]}"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
# Starts the app on the sample (log runN.log) and waits until its pages have settled.
start() {
  "$app" "$work/sample.pdf" 2> "$work/run$1.log" &
  pid=$!
  wait_for "$work/run$1.log" "first page drawn: sample.pdf"
  sleep 1.5
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
  [ -n "$window" ] || fail "no window"
}
frame() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X,$Y ${WIDTH}x$HEIGHT"
}
# Gives the window a frame, waits for it to be recorded and sets the point where the lines
# lie under the middle of the view: past the sidebar strip and the thumbnails pane (313 points
# from the window's left edge), a third of the way across the page view, halfway down below the
# tabs.
place() {
  xdotool windowsize "$window" "$3" "$4"
  xdotool windowmove "$window" "$1" "$2"
  sleep 1
  [ "$(frame)" = "$1,$2 $3x$4" ] || fail "the window did not take its new frame: $(frame)"
}
centre() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  centre_x=$((X + 313 + (WIDTH - 313) * 35 / 100)) centre_y=$((Y + 40 + (HEIGHT - 40) / 2))
}
# Scrolls down by some wheel turns over the view and lets the reading position settle.
scroll_down() {
  centre
  xdotool mousemove "$centre_x" "$centre_y"
  for _ in $(seq "$1"); do xdotool click --repeat 10 --delay 30 5; sleep 0.3; done
  sleep 1.5
}
selection() { timeout 5 xclip -o -selection "$1" 2>/dev/null || true; }
# Three clicks at the middle of the view select the line there, which is on the page being
# read: the line goes to PRIMARY at once (`line`), with its page number (`seen`).
# Under load the view may still be busy when the clicks come: the selection is awaited, and the
# clicks are made once more if none arrived.
select_line_in_view() {
  centre
  xdotool mousemove "$centre_x" "$centre_y"
  sleep 0.3
  local before
  before=$(selection primary)
  for attempt in 1 2; do
    xdotool click --repeat 3 --delay 60 1
    for _ in $(seq 20); do
      sleep 0.25
      line=$(selection primary)
      [ -n "$line" ] && [ "$line" != "$before" ] && break 2
    done
  done
  # The same line as before is a fair answer too: the clicks only selected it again.
  seen=$(sed -n 's/^Page \([0-9]*\) line [0-9]* of the sample text$/\1/p' <<< "$line")
  [ -n "$seen" ] || fail "no line in the PRIMARY selection (line ${BASH_LINENO[0]}): '$line' before '$before'"
}
conf="$work/config/OrloPDF/OrloPDF.conf"

start 1
place 150 90 860 640
# Zoomed in until a page is taller than the view.
centre
xdotool mousemove "$centre_x" "$centre_y" click 1
for _ in 1 2 3; do xdotool key ctrl+equal; sleep 0.3; done
scroll_down 4
select_line_in_view
page=$seen
[ "$page" -gt 1 ] || fail "scrolling did not leave the first page"
xdotool key ctrl+c
sleep 0.5
[ "$(selection clipboard | od -An -c | tr -d ' \n')" = "$(printf '%s' "$line" | od -An -c | tr -d ' \n')" ] \
  || fail "the copied line is not the line alone: '$(selection clipboard | od -c | head -3)'"

# Select All in the page view takes the whole document's text: one line a line, LF only, every
# line of every page in order, and the same on PRIMARY.
for n in $(seq 8); do
  for l in $(seq 46); do echo "Page $n line $l of the sample text"; done
done > "$work/expected-all.txt"
xdotool key ctrl+a
sleep 1
xdotool key ctrl+c
# The text is made when another program asks for it, which takes a while on a loaded machine:
# the clipboard is read until it holds the whole text, for up to 10 s.
for _ in $(seq 40); do
  sleep 0.25
  selection clipboard > "$work/all.txt"
  [ "$(cat "$work/all.txt")" = "$(cat "$work/expected-all.txt")" ] && break
done
[ "$(cat "$work/all.txt")" = "$(cat "$work/expected-all.txt")" ] \
  || fail "select all copied $(wc -l < "$work/all.txt") lines: $(diff "$work/expected-all.txt" "$work/all.txt" | head -3)"
if grep -q $'\r' "$work/all.txt"; then fail "the copied text has CR line ends"; fi
selection primary | cmp -s - "$work/all.txt" || fail "PRIMARY does not hold the select-all text"

kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
grep -q "^ZQBrowserWindowLastCloseFrame=\"{{150, 90}, {860, 640}}\"" "$conf" \
  || fail "the window frame was not recorded: $(grep LastCloseFrame "$conf" || echo none)"

# After SIGKILL: the window where it was, the document at the page that was being read.
start 2
[ "$(frame)" = "150,90 860x640" ] || fail "after SIGKILL the window came back at $(frame)"
select_line_in_view
[ "$seen" = "$page" ] || fail "after SIGKILL the document reopened at '$line', not on page $page"
# Elsewhere and further down, then an ordinary quit.
place 220 60 900 700
scroll_down 2
select_line_in_view
page=$seen
kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"

start 3
[ "$(frame)" = "220,60 900x700" ] || fail "after a quit the window came back at $(frame)"
select_line_in_view
[ "$seen" = "$page" ] || fail "after a quit the document reopened at '$line', not on page $page"
kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"
INNER
echo "restore-test: passed"
