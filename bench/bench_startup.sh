#!/bin/sh
# Start-up of the release build on an X display of its own (Xvfb, Mesa): the time from the
# start to the mapped window and to the drawn sign-in screen over five warm runs, and the
# resident memory and processor use while it idles at the sign-in screen; beside it the same of
# a bare Qt Quick window (the floor). Usage: bench/bench_startup.sh [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="${ZELTO_BUILD:-$root/build/default}"

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target bench_startup >/dev/null

QT_QPA_PLATFORM=xcb "$root/tests/common/display/on_own_display.sh" \
    "$build/bench/bench_startup" --runs "${1:-5}" "$build/host/ZeltoTV" "$build/bench/startup_floor"
