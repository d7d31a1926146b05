#!/bin/sh
# Six multi-view tiles on a 720p stream from loopback beside one full-screen player: the time
# until every picture shows, resident memory and processor use while playing.
# Usage: bench/bench_multiview.sh [clip.ts]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="${ZELTO_BUILD:-$root/build/default}"
inputs="$build/bench-inputs/multiview"

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target bench_multiview >/dev/null

# 60 s of 720p test pattern with a tone, as TS.
mkdir -p "$inputs"
if [ ! -f "$inputs/clip.ts" ]; then
    ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=25:duration=60 \
        -f lavfi -i sine=frequency=440:duration=60 -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 50 \
        -c:a aac -f mpegts "$inputs/clip.ts"
fi
ts="${1:-$inputs/clip.ts}"

# The input's folder on a loopback port of its own; the server ends with this script.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$(dirname "$ts")" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT INT TERM
sleep 1

run="$build/bench/bench_multiview"
url="http://127.0.0.1:$port/$(basename "$ts")"
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$run" "$url"
else
    "$run" "$url"
fi
