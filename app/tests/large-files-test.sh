#!/usr/bin/env bash
# Opens three large generated files in the real OrloPDF under a virtual X server, closes their
# tabs with the mouse and quits on a termination signal. Run on the sanitizer build, the app
# must end without a leak or error report: everything made for a document goes with its tab.
#   large-files-test.sh ORLOPDF-BINARY [PAGES]
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=large-files-test
source "$here/app-test-session.sh" "$1"
pages=${2:-1500}

mkdir "$work/pages"
for i in $(seq "$pages"); do
  printf 'BT /F1 24 Tf 72 720 Td (Page %d) Tj 0 -30 Td /F1 11 Tf (The quick brown fox jumps over the lazy dog.) Tj ET\n' "$i" \
    > "$work/pages/$(printf %05d "$i").txt"
done
mutool create -o "$work/large.pdf" "$work/pages"/*.txt
for name in one two three; do cp "$work/large.pdf" "$work/$name.pdf"; done

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
# Without the thumbnails pane: it lays out a cell for every one of the 1,500 pages, which under
# the sanitizers holds the window for seconds; the opens and closes are what is checked here.
mkdir -p "$XDG_CONFIG_HOME/OrloPDF"
printf 'settingsLeftSidePanelKey=2\n' >> "$XDG_CONFIG_HOME/OrloPDF/OrloPDF.conf"
# Sanitizer reports go to the log with the app's other lines.
"$app" "$work/one.pdf" "$work/two.pdf" "$work/three.pdf" 2> "$work/run1.log" &
pid=$!
for name in one two three; do wait_for "$work/run1.log" "tab opened: $name.pdf"; done
# The opens end in any order; the page of whichever tab is in front is drawn.
wait_for "$work/run1.log" "first page drawn: "
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the app shows no window"
# The tabs slide into place when they open; let them settle before they are clicked.
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# The strip: the home tab from 8 to 52, then the document tabs, 200 wide; a middle click closes
# the first document tab, and the next one takes its place.
for name in one two three; do
  xdotool mousemove $((X + 152)) $((Y + menu_bar_height + 20)) click 2
  wait_for "$work/run1.log" "tab closed: $name.pdf"
  sleep 0.5
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
if grep -qE "LeakSanitizer|AddressSanitizer|runtime error:" "$work/run1.log"; then fail "the app's sanitizers reported"; fi
[ "$status" -eq 0 ] || fail "the app did not quit cleanly (status $status)"
INNER
echo "large-files-test: passed"
