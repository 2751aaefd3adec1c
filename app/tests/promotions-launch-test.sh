#!/usr/bin/env bash
# Launches the real OrloPDF under a virtual X server with the configuration and promotion servers
# out of reach: once on a closed port, once on a server that accepts the connection and never
# answers. Both times the first page of a file is drawn within the launch target, the request to
# the silent server has gone out, and the usage-event log holds the launch event, readable by
# the user alone.
#   promotions-launch-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=promotions-launch-test
source "$here/app-test-session.sh" "$1"
target_ms=10000

printf 'BT /F1 24 Tf 72 700 Td (first) Tj ET\n' > "$work/first.txt"
mutool create -o "$work/first.pdf" "$work/first.txt"

# A server that takes every connection, reads it and never answers; it writes its port first.
cat > "$work/silent.py" <<'PY'
import socket, sys, threading, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(16)
with open(sys.argv[1], "w") as f:
    f.write(str(server.getsockname()[1]))
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
    with open(sys.argv[2], "a") as log:
        log.write(connection.recv(4096).decode("latin-1").split("\r\n")[0] + "\n")
PY
python3 "$work/silent.py" "$work/silent.port" "$work/silent.requests" &
silent_pid=$!
trap 'kill "$silent_pid" 2>/dev/null || true; [ -n "${ORLO_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/silent.port" ] && break; sleep 0.1; done
closed_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" "$closed_port" "$(cat "$work/silent.port")" "$target_ms" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 closed=$5 silent=$6 target_ms=$7
source "$3/app-test-session.sh" --helpers
conf="$work/config/OrloPDF/OrloPDF.conf"
for run in closed silent; do
  if [ "$run" = closed ]; then
    fresh_settings
    printf 'ZQConfigServiceBaseURL=http://127.0.0.1:%s\nZQPromotionServiceBaseURL=http://127.0.0.1:%s\n' \
      "$closed" "$closed" >> "$conf"
  else
    # The second launch keeps what the first one stored.
    sed -i "s/127.0.0.1:$closed/127.0.0.1:$silent/g" "$conf"
    grep -q "ZQConfigServiceBaseURL=http://127.0.0.1:$silent" "$conf" || fail "the server setting was not kept: $(cat "$conf")"
  fi
  log="$work/run-$run.log"
  "$app" "$work/first.pdf" 2> "$log" &
  pid=$!
  wait_for "$log" "first page drawn: first.pdf"
  ms=$(sed -n 's/.*first page drawn: first.pdf after \([0-9]*\) ms.*/\1/p' "$log" | head -1)
  echo "$run server: first page after $ms ms"
  [ "$ms" -lt "$target_ms" ] || fail "$run server: the first page took $ms ms"
  if [ "$run" = silent ]; then
    eventually 'grep -q "GET /api/get_config?app_code=" "$work/silent.requests"' \
      || fail "the configuration request did not reach the silent server"
  fi
  kill -TERM "$pid"
  wait "$pid" || fail "$run server: the app did not quit cleanly"
  pid=
done
events="$work/data/org.orlopdf.OrloPDF/Event/trackedEvents.json"
[ -f "$events" ] || events=$(find "$work/data" -name trackedEvents.json | head -1)
python3 -m json.tool "$events" > /dev/null || fail "the event log is no JSON"
python3 - "$events" <<'PY' || fail "the event log lacks the launch events"
import json, os, sys
events = json.load(open(sys.argv[1]))
launches = [e for e in events if e["name"] == "AppLaunch"]
assert [e["parameters"]["action"] for e in launches] == ["AppLaunch_FirstLaunch", "AppLaunch_All"], launches
# The package kind this build ships as, handed down by the test's registration.
assert launches[0]["parameters"]["platform"] == os.environ.get("ORLO_PACKAGE_KIND", "tgz"), launches[0]
PY
[ "$(stat -c %a "$events")" = 600 ] || fail "the event log is readable by others: $(stat -c %a "$events")"
INNER
