#!/bin/sh
# The live list over an M3U line of 100,000 channels: showing it, folding its names off the UI
# thread, and one keystroke of the filter.
# Usage: bench/bench_live.sh [playlist.m3u]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/gen_inputs.sh"
build="${ZELTO_BUILD:-$root/build/default}"
inputs="$build/bench-inputs"

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target bench_live >/dev/null

mkdir -p "$inputs"
playlist="${1:-$inputs/live-170000.m3u}"
[ $# -ge 1 ] || [ -f "$playlist" ] || gen_inputs m3u 170000 "$playlist"

"$build/bench/bench_live" "$playlist"
