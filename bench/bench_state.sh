#!/bin/sh
# The state's derived lists: the top channels over 100,000 channels and 200 groups, and the
# picks for a profile from three categories of 90,000 movies.
# Usage: bench/bench_state.sh [live.json [vod.json]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/gen_inputs.sh"
build="${ZELTO_BUILD:-$root/build/default}"
inputs="$build/bench-inputs"

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target bench_state >/dev/null

mkdir -p "$inputs"
live="${1:-$inputs/xtream-live-100000.json}"
vod="${2:-$inputs/xtream-vod-90000.json}"
[ $# -ge 1 ] || [ -f "$live" ] || gen_inputs xtream-live 100000 "$live"
[ $# -ge 2 ] || [ -f "$vod" ] || gen_inputs xtream-vod 90000 "$vod"

"$build/bench/bench_state" "$live" "$vod"
