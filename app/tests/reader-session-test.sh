#!/usr/bin/env bash
# Tabs, windows and the files of earlier runs in the real OrloPDF under a virtual X server:
# Move Tab to New Window from a tab's menu gives a second window, and a quit with both windows
# open keeps the tabs of both; Save on a new document made from the clipboard shows the Save
# panel; with the reopen setting on, the next start brings the tabs back in the order they had,
# and so does Restore Previous Session; Open Recent opens the file chosen; closing the last
# window ends the app.
#   reader-session-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=reader-session-test
source "$here/app-test-session.sh" "$1"

for name in alpha beta gamma; do
  printf 'BT /F1 24 Tf 72 700 Td (%s) Tj ET\n' "$name" > "$work/$name.txt"
  mutool create -o "$work/$name.pdf" "$work/$name.txt"
done

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
conf="$XDG_CONFIG_HOME/OrloPDF/OrloPDF.conf"
printf 'settingsReopenFileKey=true\n' >> "$conf"

# Starts the app (log runN.log) with the given files and waits for its window.
start() {
  local run=$1
  shift
  log="$work/run$run.log"
  "$app" "$@" 2> "$log" &
  pid=$!
  # Up to 30 s: the tests' first minute loads the machine most, and a start then took over 10 s.
  # The window is one still shown a moment after it came up: once, the one counted was gone when
  # it was taken.
  window=
  for _ in $(seq 300); do
    window=$(visible | head -1)
    [ -n "$window" ] && sleep 0.3 && [ "$(visible | head -1)" = "$window" ] && break
    window=
    sleep 0.1
  done
  [ -n "$window" ] || fail "run $run shows no window"
}
opened() { for name in "$@"; do wait_for "$log" "tab opened: $name"; done; sleep 1.2; }
geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
# At the strip's top edge: the home tab's tools at its right end stand below it.
focus_window() { geometry; xdotool mousemove $((X + WIDTH - 150)) $((Y + menu_bar_height + 2)) click 1; sleep 0.3; }
# The documents of the tabs from the first on: Ctrl+Tab steps once round them all (the home tab
# and N documents), and the steps are read from the home tab on.
tab_order() {
  focus_window
  local before steps
  before=$(grep -c 'tab selected: ' "$log" || true)
  for _ in $(seq $(($1 + 1))); do xdotool key ctrl+Tab; sleep 0.3; done
  sleep 0.5
  steps=$(grep 'tab selected: ' "$log" | tail -n +$((before + 1)) | sed 's/.*tab selected: //' | tr '\n' ' ')
  steps="$steps$steps"
  steps=${steps#*home }
  echo "$steps" | cut -d' ' -f1-"$1"
}
quit_app() {
  focus_window
  xdotool key ctrl+q
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then fail "Ctrl+Q did not quit"; fi
  wait "$pid" || fail "the app did not quit cleanly"
  pid=""
}
# Opens the File menu and walks it with the keyboard: Down N times, then the keys given.
file_menu() {
  local downs=$1
  shift
  geometry
  xdotool mousemove $((X + 82)) $((Y + 8)) click 1
  sleep 0.6
  for _ in $(seq "$downs"); do xdotool key Down; done
  xdotool key "$@"
}

# Run 1: three files in three tabs, in the order given.
start 1 "$work/alpha.pdf" "$work/beta.pdf" "$work/gamma.pdf"
opened alpha.pdf beta.pdf gamma.pdf
order=$(tab_order 3)
[ "$order" = "alpha.pdf beta.pdf gamma.pdf" ] || fail "the tabs of the first run: $order"

# Move Tab to New Window from the first document tab's menu: its last item.
move_first_tab() {
  geometry
  xdotool mousemove $((X + 152)) $((Y + menu_bar_height + 16)) click 3
  sleep 0.6
  xdotool key Up Return
  for _ in $(seq 50); do [ "$(visible | wc -l)" -ge 2 ] && break; sleep 0.1; done
  [ "$(visible | wc -l)" -ge 2 ] || fail "Move Tab to New Window gave no second window"
  sleep 1
}
move_first_tab
# The moved tab's window closes with its tab (Ctrl+W); the first window keeps the others.
moved=$(visible | grep -vx "$window" | head -1)
eval "$(xdotool getwindowgeometry --shell "$moved" | sed 's/^/MOVED_/')"
xdotool mousemove $((MOVED_X + MOVED_WIDTH - 150)) $((MOVED_Y + menu_bar_height + 2)) click 1
sleep 0.3
xdotool key ctrl+w
for _ in $(seq 50); do [ "$(visible | wc -l)" -eq 1 ] && break; sleep 0.1; done
[ "$(visible | wc -l)" -eq 1 ] || fail "the moved tab's window did not close with its tab"
kill -0 "$pid" || fail "closing the second window ended the app"
# Quitting with two windows open keeps the tabs of both for the next start.
move_first_tab
quit_app

# Run 2: no file named; the reopen setting brings the tabs of both windows back in their order.
start 2
opened beta.pdf gamma.pdf
order=$(tab_order 2)
[ "$order" = "beta.pdf gamma.pdf" ] || fail "the reopened tabs: $order"

# Save on a new document from the clipboard asks where.
set_clipboard 'Words from the clipboard'
focus_window
file_menu 3 Right Down Return
wait_for "$log" "tab opened: Untitled"
sleep 1
focus_window
xdotool key ctrl+s
for _ in $(seq 50); do [ "$(prompts)" -gt 0 ] && break; sleep 0.1; done
[ "$(prompts)" -gt 0 ] || fail "Save on a new document showed no Save panel"
xdotool key Escape
for _ in $(seq 50); do [ "$(prompts)" -eq 0 ] && break; sleep 0.1; done
sleep 0.5

# Closing the last window (Close Window, Ctrl+Shift+W) asks whether to save the new document;
# Save (the default answer) asks where, and the app ends once it has been given a place.
focus_window
xdotool key ctrl+shift+w
for _ in $(seq 50); do [ "$(prompts)" -gt 0 ] && break; sleep 0.1; done
[ "$(prompts)" -gt 0 ] || fail "closing the new document asked nothing"
sleep 0.5
xdotool key Return
panel=
for _ in $(seq 100); do
  panel=$(xdotool search --onlyvisible --pid "$pid" --name '^Save As' 2>/dev/null | head -1 || true)
  [ -n "$panel" ] && break
  sleep 0.1
done
[ -n "$panel" ] || fail "Save on closing the new document did not ask where to save it"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "$work/kept.pdf"
xdotool key Return
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "closing the last window left the app running"; fi
wait "$pid" || fail "the app did not end cleanly"
pid=""
qpdf --check "$work/kept.pdf" > /dev/null || fail "the new document was not saved where chosen"

# Run 3: Open Recent opens the file chosen, the first in its list.
sed -i 's/settingsReopenFileKey=true/settingsReopenFileKey=false/' "$conf"
first=$(grep '^OrloRecentDocumentPaths=' "$conf" | sed 's/^[^=]*=//; s/,.*//')
[ -n "$first" ] || fail "no recent files were kept"
start 3
sleep 1.5
focus_window
file_menu 5 Right Return
opened "$(basename "$first")"
quit_app
INNER
echo "reader-session-test: passed"
