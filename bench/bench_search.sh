#!/bin/sh
# The search screen over a line of 100,000 movies and series: building its index and one
# keystroke's match.
# Usage: bench/bench_search.sh [vod.json]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/gen_inputs.sh"
build="${ZELTO_BUILD:-$root/build/default}"
inputs="$build/bench-inputs"

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target bench_search >/dev/null

mkdir -p "$inputs"
vod="${1:-$inputs/xtream-vod-100000.json}"
[ $# -ge 1 ] || [ -f "$vod" ] || gen_inputs xtream-vod 100000 "$vod"

"$build/bench/bench_search" "$vod"
