#!/bin/sh
# Decoding of a 40 MB get_live_streams answer beside node's JSON.parse, and chKey over 100,000
# names. Usage: bench/bench_catalog.sh [live.json [names.txt]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/gen_inputs.sh"
build="${ZELTO_BUILD:-$root/build/default}"
inputs="$build/bench-inputs"

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target bench_catalog >/dev/null

mkdir -p "$inputs"
body="${1:-$inputs/xtream-live-140000.json}"
if [ $# -lt 1 ] && [ ! -f "$body" ]; then
    gen_inputs xtream-live 140000 "$body"
fi

# node's JSON.parse of the same body: median of five runs after one warm-up, and the rows.
peer=$(node -e '
const fs = require("fs");
const text = fs.readFileSync(process.argv[1], "utf8");
let rows = 0;
const run = () => { const t = process.hrtime.bigint(); rows = JSON.parse(text).length; return Number(process.hrtime.bigint() - t) / 1e6; };
run();
const times = [0, 1, 2, 3, 4].map(run).sort((a, b) => a - b);
console.log(times[2].toFixed(2) + " " + rows);
' "$body")

set -- "$body" ${2:-}
"$build/bench/bench_catalog" --peer-ms "${peer% *}" --peer-entries "${peer#* }" "$@"
