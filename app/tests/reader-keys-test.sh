#!/usr/bin/env bash
# Reads a manual with the keyboard alone in the real OrloPDF under a virtual X server, as a new
# user does right after opening it, without a click in the page: Space and Shift+Space page
# down and up (the tab stays), End and Home, Ctrl+End and Ctrl+Home go to the last and first
# page, Right and Left to the next and previous one while the page fits the width, Page Down
# goes on; a presentation advances on Space and Page Down; Ctrl+F opens find with its field
# ready, Return finds the word and goes on to the next hit, Shift+Return, Ctrl+G and
# Ctrl+Shift+G step between the hits; Go to Page… goes to the typed page.
#   reader-keys-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=reader-keys-test
source "$here/app-test-session.sh" "$1"

# Eight pages of lines; "needle" stands on pages 3, 5 and 7 only.
pages=()
for page in $(seq 8); do
  {
    printf '%%%%Font F1 Helvetica\nBT /F1 16 Tf 16 TL 40 780 Td\n'
    printf '(Page %d of the manual) '"'"'\n' "$page"
    case $page in 3|5|7) printf '(The needle of page %d) '"'"'\n' "$page" ;; esac
    for line in $(seq 30); do printf '(Line %d of the sample text) '"'"'\n' "$line"; done
    printf 'ET\n'
  } > "$work/page$page.txt"
  pages+=("$work/page$page.txt")
done
mutool create -o "$work/manual.pdf" "${pages[@]}"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
log="$work/run1.log"
"$app" "$work/manual.pdf" 2> "$log" &
pid=$!
wait_for "$log" "first page drawn: manual.pdf"
sleep 1.5
window=$(visible | head -1)
[ -n "$window" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Without a window manager nothing gives the window the keyboard: a click on the empty end of
# the tab strip does, and leaves the keyboard focus where the app put it.
focus_window() { xdotool mousemove $((X + WIDTH - 150)) $((Y + menu_bar_height + 2)) click 1; sleep 0.3; }
focus_window

# The page the view reports last (1 before it reports any).
page_now() { { grep -o 'page shown: manual.pdf [0-9]*' "$log" || true; } | tail -1 | awk '{print $NF}' | sed 's/^$/1/'; }
wait_page() {
  # A loaded machine draws late: up to 10 s.
  for _ in $(seq 100); do [ "$(page_now)" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: on page $(page_now), not $1"
}
# Presses a key until the view reaches the page, at most N times. A press that turns no page (a
# step within a tall page) is given 1.5 s to show: on a busy machine presses made sooner pile up
# and carry the view past the page.
press_until() {
  local key=$1 want=$2 most=$3 was
  for _ in $(seq "$most"); do
    was=$(page_now)
    xdotool key "$key"
    for _ in $(seq 15); do [ "$(page_now)" != "$was" ] && break; sleep 0.1; done
    [ "$(page_now)" = "$want" ] && return 0
  done
  fail "$key did not reach page $want: on page $(page_now)"
}
tab_closed() { grep -qF "tab closed: manual.pdf" "$log"; }
# Without a window manager a window the app shows over the browser window gets the keyboard
# only when it is given it, as a window manager would.
give_keys_to_new_window() {
  local other
  other=$(visible | grep -vx "$window" | tail -1)
  [ -n "$other" ] || fail "no window over the browser window"
  xdotool windowfocus "$other"
  sleep 0.3
}

press_until space 2 6
tab_closed && fail "Space closed the document's tab"
press_until shift+space 1 6
xdotool key End; wait_page 8 "End"
xdotool key Home; wait_page 1 "Home"
xdotool key ctrl+End; wait_page 8 "Ctrl+End"
xdotool key ctrl+Home; wait_page 1 "Ctrl+Home"
xdotool key Right; wait_page 2 "Right at the page width"
xdotool key Left; wait_page 1 "Left at the page width"
press_until Next 2 6
tab_closed && fail "a key closed the document's tab"

# Go to Page…: its sheet takes the page number.
windows=$(visible | wc -l)
xdotool key ctrl+alt+g
for _ in $(seq 30); do [ "$(visible | wc -l)" -gt "$windows" ] && break; sleep 0.1; done
[ "$(visible | wc -l)" -gt "$windows" ] || fail "Go to Page showed no sheet"
sleep 0.3
give_keys_to_new_window
xdotool key ctrl+a
xdotool type --delay 30 6
xdotool key Return
wait_page 6 "Go to Page 6"
for _ in $(seq 30); do [ "$(visible | wc -l)" -eq "$windows" ] && break; sleep 0.1; done
[ "$(visible | wc -l)" -eq "$windows" ] || fail "the Go to Page sheet stayed"
focus_window

# Find: the field takes the typing at once; Return finds the first hit, then goes on.
xdotool key Home; wait_page 1 "Home before find"
before=$(visible | wc -l)
xdotool key ctrl+f
for _ in $(seq 30); do [ "$(visible | wc -l)" -gt "$before" ] && break; sleep 0.1; done
[ "$(visible | wc -l)" -gt "$before" ] || fail "Ctrl+F showed no find window"
sleep 0.6
give_keys_to_new_window
xdotool type --delay 40 needle
xdotool key Return
wait_page 3 "the first hit"
# The search has ended once its hit shows; Return goes on to the second.
sleep 0.5
xdotool key Return; wait_page 5 "Return: the second hit"
xdotool key shift+Return; wait_page 3 "Shift+Return: the first hit"
xdotool key ctrl+g; wait_page 5 "Ctrl+G: the second hit"
xdotool key ctrl+g; wait_page 7 "Ctrl+G: the third hit"
xdotool key ctrl+shift+g; wait_page 5 "Ctrl+Shift+G: the second hit"
# Closed with its × (at the right of its title row), the keys are the page's again.
finder=$(visible | grep -vx "$window" | tail -1)
eval "$(xdotool getwindowgeometry --shell "$finder" | sed 's/^/FIND_/')"
xdotool mousemove $((FIND_X + FIND_WIDTH - 22)) $((FIND_Y + 18)) click 1
for _ in $(seq 30); do [ "$(visible | wc -l)" -eq "$before" ] && break; sleep 0.1; done
[ "$(visible | wc -l)" -eq "$before" ] || fail "the find window did not close"
focus_window

# A presentation goes on with Space and Page Down.
xdotool key Home; wait_page 1 "Home before the presentation"
known=$(visible)
# Its full-screen window takes the keys once it shows: a loaded X server shows it late, and a
# tooltip that shows meanwhile is another new window, not the presentation.
screen=$(xdotool getdisplaygeometry | tr ' ' x)
presenting() {
  local w
  for w in $(comm -13 <(printf '%s\n' $known | sort) <(visible | sort)); do
    xdotool getwindowgeometry "$w" 2>/dev/null | has "Geometry: $screen" && return 0
  done
  return 1
}
xdotool key Return
eventually presenting || fail "Return started no presentation"
sleep 0.5
# The full-screen window may take the keyboard a moment after it shows: a press it did not get
# is pressed again.
press_until space 2 3
press_until Next 3 3
xdotool key Escape
sleep 0.5
tab_closed && fail "a key closed the document's tab"

kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"
pid=""
INNER
echo "reader-keys-test: passed"
