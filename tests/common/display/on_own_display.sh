#!/usr/bin/env bash
# Runs a command on an X display of its own, so that window tests run side by side without
# seeing each other's windows. Xvfb picks a free display itself (-displayfd), which is safe
# when many start at once. Listing a test program's tests needs no display.
set -euo pipefail
for argument in "$@"; do
  [ "$argument" = "--gtest_list_tests" ] && QT_QPA_PLATFORM=offscreen exec "$@"
done

folder="$(mktemp -d)"
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$folder"' EXIT
number=""
read -r number <"$folder/display" || true
if [ -z "$number" ]; then
  echo "Xvfb did not start:" >&2
  cat "$folder/xvfb.log" >&2
  exit 1
fi
# Without a session bus of the run's own, a program on the display would start one for the display
# (D-Bus autolaunch), a daemon per test left behind; tests that need a bus start their own.
DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}" DISPLAY=":$number" "$@"
