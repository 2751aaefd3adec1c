# Sourced by the scripts that run the real OrloPDF under a virtual X server. The program they are
# given is its test build, OrloPDF_reporting (app/tests/AppReportLines.cpp): the app with the
# lines on stderr ("tab opened: NAME", "first page drawn: NAME ...") that `wait_for` waits on.
#   source app-test-session.sh ORLOPDF-BINARY   sets `app`, makes a private home for the app's
#                                               settings and data in `work` (removed at exit)
#                                               and exports what the app needs to use it
#   source app-test-session.sh --helpers        inside the X session: the helpers alone
# Both define `fail` (reports, shows the app's logs run*.log and ends the test) and `wait_for`.
if [ "$1" != "--helpers" ]; then
  # Runs a command on an X server of its own (tests/support/with-xvfb.sh).
  with_xvfb=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/with-xvfb.sh")
  # The same default faces on every machine, whatever fonts its packages bring: the scripts click
  # at places in the app's dialogs.
  export FONTCONFIG_FILE
  FONTCONFIG_FILE=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/fonts.conf")
  app=$(realpath "$1")
  work=$(mktemp -d)
  trap '[ -n "${ORLO_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
  # A sanitizer build: the app loads Mesa's software driver when it asks OpenGL for its limits,
  # and the driver is unloaded as the X connection closes at exit, before the leak check, which
  # then finds the state the driver kept unreachable in an unknown module. Loaded first, the
  # driver stays to the end, as the GPU test programs keep it, and its state stays its own.
  mesa_driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
  if [[ $(ldd "$app") == *libasan.so* ]] && [ -f "$mesa_driver" ]; then
    printf '#!/bin/sh\nLD_PRELOAD="%s${LD_PRELOAD:+ $LD_PRELOAD}" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" exec "%s" "$@"\n' \
      "$mesa_driver" "$app" > "$work/app"
    chmod +x "$work/app"
    app=$work/app
  fi
  mkdir -p "$work/config/OrloPDF" "$work/data" "$work/cache" "$work/runtime"
  chmod 700 "$work/runtime"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  export XDG_RUNTIME_DIR="$work/runtime"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
  # A web page the app opens (the welcome page of a first start) opens in no browser: xdg-open,
  # on no desktop, runs the one $BROWSER names.
  unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
  export BROWSER=true
fi

# Whether the input has a line grep finds (grep's options and pattern as given), read to its end:
# `command | grep -q` stops reading at the first match, and a command still writing is then ended
# by SIGPIPE, which under `set -o pipefail` fails the pipeline though the line was there.
has() { local all; all=$(cat); grep -q "$@" <<< "$all"; }

# Starts the app's settings file anew (a script adds its own keys after it with >>): the one-time
# guides would lie over the windows the scripts click in, so each is recorded as seen, as it is
# for a user who has gone through them all.
fresh_settings() {
  mkdir -p "$work/config/OrloPDF"
  { echo '[General]'
    for guide in OpenFileNormal ConvertGuide CustomColor AiTipIconInfo EditPDFPopWindow CropPopWindow \
                 SidebarSearch Protect_DigitalSign Tools_Compare Tools_AITools Pdfview_Popup; do
      echo "kZQGuideInfo${guide}Key=Show"
    done; } > "$work/config/OrloPDF/OrloPDF.conf"
}
if [ "$1" != "--helpers" ]; then fresh_settings; fi

# An app the test started (its process id in `pid`) never outlives the test, however it ends.
end_app() { if [ -n "${pid:-}" ]; then kill -KILL "$pid" 2>/dev/null || true; fi; }
if [ "$1" = "--helpers" ]; then trap end_app EXIT; fi
fail() {
  echo "${test_name:-app test}: $*" >&2
  # What the app showed when the test gave up.
  for w in $(visible); do
    echo "window $w: $(xdotool getwindowname "$w" 2>/dev/null) $(xdotool getwindowgeometry "$w" 2>/dev/null | tr '\n' ' ')"
  done >&2
  cat "$work"/run*.log >&2 || true
  end_app
  exit 1
}
# The menu bar takes the top of every browser window; the tab strip starts below it.
menu_bar_height=20
# The app's visible windows, and how many of them are dialogs (its questions).
visible() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true; }
prompts() {
  for w in $(visible); do xprop -id "$w" _NET_WM_WINDOW_TYPE; done | grep -c _NET_WM_WINDOW_TYPE_DIALOG || true
}
# The window of the app that came up since `known` was taken (a list of window ids), waited for
# up to 10 s or the tenths of a second given.
fresh_window() {
  for _ in $(seq "${1:-100}"); do
    found=$(comm -13 <(printf '%s\n' $known | sort) <(visible | sort) | head -1)
    [ -n "$found" ] && { sleep 0.8; echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits up to 10 s, or the tenths of a second given, for a shell condition to hold: on a loaded
# machine the app answers late.
eventually() {
  for _ in $(seq "${2:-100}"); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to 20 s for a line in a log.
wait_for() {
  for _ in $(seq 200); do
    grep -qF "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no '$2' in $1"
}
# The page of a US Letter file on the screen (a screenshot in $work/shot.png): left, top and
# pixels per point, from the white page on grey.
page_geometry() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(b"\n", 3)
w, h = map(int, parts[1].split()); px = parts[3]
def white(x, y):
    i = (y * w + x) * 3
    return px[i] == 255 and px[i + 1] == 255 and px[i + 2] == 255
# The page is the widest white run across the lower half: the left pane shows white
# thumbnails, and a row may cross a form field or a picture of the page, so the widest run of
# several rows is the width of the page.
runs = []
for y in range(h // 2, h * 7 // 8, 8):
    start = None
    for x in range(w + 1):
        if x < w and white(x, y):
            start = x if start is None else start
        elif start is not None:
            runs.append((x - start, start, x - 1))
            start = None
_, left, right = max(runs)
x = (left + right) // 2
ys = [yy for yy in range(h) if white(x, yy)]
print(left, ys[0], (right - left + 1) / 612.0)'
}
# Screen point of a page point (y up), on the page that `geometry` holds.
at() { python3 -c "import sys; l,t,s=map(float,sys.argv[1:4]); print(int(l+float(sys.argv[4])*s), int(t+(792-float(sys.argv[5]))*s))" $geometry "$1" "$2"; }
click_page() { xdotool mousemove $(at "$1" "$2") click 1; sleep 0.4; }
# Puts a text on the clipboard. xclip serves it from a child of its own, which on a loaded machine
# takes the clipboard late: before it does, a paste would find nothing, and a copy the app makes
# meanwhile would be overwritten by it. The text is waited for to read back. The child keeps
# serving it with its output closed, so the helper may stand inside a command substitution.
set_clipboard() {
  clipboard_text=$1
  printf '%s' "$1" | xclip -selection clipboard > /dev/null 2>&1
  eventually '[ "$(xclip -o -selection clipboard 2>/dev/null)" = "$clipboard_text" ]' || fail "xclip did not take the clipboard"
}
# A real edit from the keyboard, on the page that has the focus: the text pasted there becomes a
# text box. (View › Rotate turns the view alone, which edits nothing.)
paste_note() {
  set_clipboard edited
  sleep 0.3
  xdotool key ctrl+v
}
# Whether a file holds the text box of paste_note.
holds_note() { qpdf --json "$1" 2>/dev/null | has '"/Contents": "u:edited"'; }
# A click at a place of the app's window (its X, Y and WIDTH from xdotool getwindowgeometry
# --shell), from its top left corner; a negative x counts from its right edge.
click_window() {
  local x=$1
  [ "$x" -lt 0 ] && x=$((WIDTH + x))
  xdotool mousemove $((X + x)) $((Y + $2)) click 1
  sleep 0.8
}
# A blank US Letter page written as the file.
blank_letter_pdf() {
  printf '%%%%MediaBox 0 0 612 792\n' > "$work/empty.txt"
  mutool create -o "$1" "$work/empty.txt"
}
# Starts the app on a file (its log in $2) and waits for its first page; leaves pid and the
# window's X, Y, WIDTH and HEIGHT set.
open_app() {
  "$app" "$1" 2> "$2" &
  pid=$!
  wait_for "$2" "first page drawn: $(basename "$1")"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$(visible | head -1)")"
}
# Starts the app on a file (its log in $2), waits for its first page and turns to content
# editing with Edit on the mode strip; leaves pid, the window's X, Y and WIDTH, and geometry set.
open_for_editing() {
  open_app "$1" "$2"
  click_window 365 75
  sleep 1
  geometry=$(page_geometry)
}
# Saves FILE with Ctrl+S and waits up to 20 s until the app says the save ended: a quit asked
# while it still runs finds the document edited and asks about it, and the app waits for an answer.
save_and_wait() {
  local said
  said=$(cat "$work"/*.log 2>/dev/null | grep -cF "document saved: $(basename "$1")" || true)
  xdotool key ctrl+s
  for _ in $(seq 200); do
    [ "$(cat "$work"/*.log 2>/dev/null | grep -cF "document saved: $(basename "$1")" || true)" -gt "$said" ] && return 0
    sleep 0.1
  done
  fail "the app did not say it saved $(basename "$1")"
}
# Saves with Ctrl+S, waits until the save ended, quits the app and checks the file with qpdf;
# $2 starts each failure's message.
save_and_quit() {
  save_and_wait "$1"
  kill -TERM "$pid"
  wait "$pid" || fail "${2}the app did not quit cleanly"
  pid=
  qpdf --check "$1" > /dev/null || fail "${2}the saved file does not pass qpdf --check"
}
