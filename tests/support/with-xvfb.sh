#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and ends the server with it.
#   with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]
# The server chooses a free display number itself and reports it once it accepts clients
# (-displayfd), so scripts can start servers side by side: picking a number by looking for lock
# files, as xvfb-run -a does, lets two scripts starting at once take the same one. Local clients
# only, without authorisation, as on a desktop that the test owns alone.
set -euo pipefail
screen=$1
shift
state=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3> "$state/display" 2> "$state/log" &
server=$!
end_server() {
  kill -TERM "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$state"
}
trap end_server EXIT
for _ in $(seq 200); do
  [ -s "$state/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$state/log" >&2; echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$state/display" ] || { cat "$state/log" >&2; echo "with-xvfb.sh: Xvfb gave no display in 10 s" >&2; exit 1; }
# Without a session bus named, libdbus would launch one through the X server for the first
# program that asks (Qt's accessibility and theme look for one), and leave it running after the
# test: the programs here find none, unless the test gave them one.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=$state/no-bus}"
DISPLAY=":$(head -n 1 "$state/display")" "$@"
