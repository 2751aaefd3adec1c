#!/usr/bin/env bash
# Drives the real OrloPDF's menu bar from the keyboard under a virtual X server: Ctrl+O opens
# two files chosen in one panel into two tabs, Ctrl+W on the edited one asks about its changes
# (Cancel keeps it), Ctrl+S writes it (qpdf --check passes), Ctrl+Q asks while a change is
# unsaved and quits once none is; the open File menu is saved as file-menu.png in
# $ORLO_MENU_SHOTS when that is set.
#   menu-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=menu-test
source "$here/app-test-session.sh" "$1"

for name in alpha beta; do
  printf 'BT /F1 24 Tf 72 700 Td (%s) Tj ET\n' "$name" > "$work/$name.txt"
  mutool create -o "$work/$name.pdf" "$work/$name.txt"
done

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" "${ORLO_MENU_SHOTS:-}" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 shots=$5
source "$3/app-test-session.sh" --helpers

"$app" 2> "$work/run1.log" &
pid=$!
wait_windows() {
  for _ in $(seq 100); do
    case $1 in
      browser) [ "$(visible | wc -l)" -ge 1 ] && [ "$(prompts)" -eq 0 ] && return 0 ;;
      prompt) [ "$(prompts)" -gt 0 ] && return 0 ;;
    esac
    sleep 0.1
  done
  fail "the app shows no $1: $(visible | wc -l) window(s)"
}
wait_windows browser
sleep 1
window=$(visible | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# The window takes the focus from a click on the home screen's empty left column, away from its
# buttons and tool cards.
xdotool mousemove $((X + 130)) $((Y + 400)) click 1
sleep 0.3

# The File menu, as a user sees it.
xdotool mousemove $((X + 82)) $((Y + 8)) click 1
sleep 0.8
if [ -n "$shots" ]; then import -window root "$shots/file-menu.png"; fi
xdotool key Escape
sleep 0.3

# Ctrl+O: one panel, two files.
xdotool key ctrl+o
wait_windows prompt
sleep 0.5
# Both files by their full paths at once: a folder typed first is read by the panel while the
# names are typed after it, and on a busy machine its refill took some of them.
xdotool type --delay 20 "\"$work/alpha.pdf\" \"$work/beta.pdf\""
xdotool key Return
wait_for "$work/run1.log" "tab opened: alpha.pdf"
wait_for "$work/run1.log" "tab opened: beta.pdf"
wait_windows browser
sleep 1
# Without a window manager nothing gives the window its focus back after a panel: a click on
# the empty end of the tab strip does.
focus_window() { xdotool mousemove $((X + WIDTH - 150)) $((Y + 22)) click 1; sleep 0.3; }
focus_window

# The tab in front, whichever of the two it is, is edited: a click on its page and a pasted
# text.
xdotool mousemove $((X + 600)) $((Y + 400)) click 1
sleep 0.3
paste_note
sleep 0.5
focus_window

# Ctrl+W closes the unedited tab at once and asks about the edited one; Cancel keeps it.
close_front() {
  xdotool key ctrl+w
  for _ in $(seq 30); do
    [ "$(prompts)" -gt 0 ] && return 0
    grep -qF "tab closed: " "$work/run1.log" && return 1
    sleep 0.1
  done
  fail "Ctrl+W neither closed a tab nor asked"
}
if ! close_front; then
  sleep 0.5
  focus_window
  close_front || fail "Ctrl+W did not ask about the edited document"
fi
if [ -n "$shots" ]; then import -window root "$shots/close-question.png"; fi
xdotool key Escape
wait_windows browser
sleep 0.5
focus_window
# At most the unedited tab has closed; the edited one is still open (Ctrl+S below writes it).
[ "$(grep -c "tab closed: " "$work/run1.log" || true)" -le 1 ] || fail "Cancel closed the edited document"

# Ctrl+Q asks too; Cancel keeps the app running.
xdotool key ctrl+q
wait_windows prompt
xdotool key Escape
wait_windows browser
sleep 0.5
kill -0 "$pid" || fail "Cancel ended the app"
focus_window

# Ctrl+S writes the edited document in place, and only that one.
before_alpha=$(stat -c %Y.%s "$work/alpha.pdf") before_beta=$(stat -c %Y.%s "$work/beta.pdf")
sleep 1.1
xdotool key ctrl+s
written() {
  if [ "$(stat -c %Y.%s "$work/alpha.pdf")" != "$before_alpha" ]; then echo alpha.pdf; fi
  if [ "$(stat -c %Y.%s "$work/beta.pdf")" != "$before_beta" ]; then echo beta.pdf; fi
}
for _ in $(seq 100); do [ -n "$(written)" ] && break; sleep 0.1; done
edited=$(written)
[ -n "$edited" ] || fail "Ctrl+S did not write the edited document"
[ "$(echo "$edited" | wc -l)" = 1 ] || fail "Ctrl+S wrote both documents"
qpdf --check "$work/$edited" > /dev/null || fail "the saved document does not pass qpdf --check"
holds_note "$work/$edited" || fail "the saved document lost the pasted text"

# Nothing left unsaved: Ctrl+Q quits.
sleep 0.5
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "Ctrl+Q did not quit"; fi
wait "$pid" || fail "the app did not quit cleanly"
INNER
echo "menu-test: passed"
