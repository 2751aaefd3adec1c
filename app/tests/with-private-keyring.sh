#!/bin/sh
# Runs a test program inside a session bus of its own with a private, unlocked keyring, so that
# the keyring tests never touch the user's own.
set -u
dir=$(mktemp -d) || exit 1
[ -n "$dir" ] && [ -d "$dir" ] || exit 1
chmod 700 "$dir"
mkdir -p "$dir/data" "$dir/run"
chmod 700 "$dir/run"
HOME="$dir" XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config" \
  dbus-run-session -- sh -c '
    printf "orlo-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    ORLO_TEST_PRIVATE_KEYRING=1 "$@"' sh "$@"
status=$?
# Only the folder made above, by its own name.
case "$dir" in
  /*/tmp.*) rm -rf -- "$dir" ;;
esac
exit $status
