# Sourced by the scripts that run the real OrloPDF under a virtual X server.
#   source app-test-session.sh ORLOPDF-BINARY   sets `app`, makes a private home for the app's
#                                               settings and data in `work` (removed at exit)
#                                               and exports what the app needs to use it
#   source app-test-session.sh --helpers        inside the X session: the helpers alone
# Both define `fail` (reports, shows the app's logs run*.log and ends the test) and `wait_for`.
if [ "$1" != "--helpers" ]; then
  app=$(realpath "$1")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/config/OrloPDF" "$work/data" "$work/cache" "$work/runtime"
  chmod 700 "$work/runtime"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  export XDG_RUNTIME_DIR="$work/runtime"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" ORLO_REPORT_FIRST_PAGE=1
fi

# An app the test started (its process id in `pid`) never outlives the test, however it ends.
end_app() { if [ -n "${pid:-}" ]; then kill -KILL "$pid" 2>/dev/null || true; fi; }
if [ "$1" = "--helpers" ]; then trap end_app EXIT; fi
fail() { echo "${test_name:-app test}: $*" >&2; cat "$work"/run*.log >&2 || true; end_app; exit 1; }
# The menu bar takes the top of every browser window; the tab strip starts below it.
menu_bar_height=20
# The app's visible windows, and how many of them are dialogs (its questions).
visible() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true; }
prompts() {
  for w in $(visible); do xprop -id "$w" _NET_WM_WINDOW_TYPE; done | grep -c _NET_WM_WINDOW_TYPE_DIALOG || true
}
# Waits up to 20 s for a line in a log.
wait_for() {
  for _ in $(seq 200); do
    grep -qF "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no '$2' in $1"
}
