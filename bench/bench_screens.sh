#!/bin/sh
# The screens on the software scene graph: a still home screen on a television and on a
# computer (frames drawn and processor time over 10 s), the same home with its pictures loaded
# with the banner in view and scrolled past it, and the live list of 16,000 channels while Down
# is held at the key-repeat rate (its longest frame).
# Usage: bench/bench_screens.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="${ZELTO_BUILD:-$root/build/default}"

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target bench_screens >/dev/null

run="$build/bench/bench_screens"
if [ -z "${DISPLAY:-}" ]; then
    set -- "$root/tests/common/display/on_own_display.sh" "$run"
else
    set -- "$run"
fi
"$@" --gtest_brief=1 2>/dev/null | grep '^case='
