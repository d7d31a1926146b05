# Sourced by the engine benchmarks: builds $target, makes 20 s of 720p test pattern with a tone
# as TS and as HLS of 2 s segments (or takes the files given as $1 and $2), serves each
# folder on its own loopback port until the script ends, and runs the program with the two
# addresses (after $options, when the bench sets it), on a display of its own when there is none.
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="${ZELTO_BUILD:-$root/build/default}"
inputs="$build/bench-inputs/engine-marked"

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target "$target" >/dev/null

mkdir -p "$inputs/hls"
if [ ! -f "$inputs/clip.ts" ]; then
    # The first second's pictures carry a white block in the top-left eighth, the others a
    # black one: on screen, white there is a stream just opened.
    mark="drawbox=w=iw/8:h=ih/8:t=fill:color=white:enable='lt(t,1)',drawbox=w=iw/8:h=ih/8:t=fill:color=black:enable='gte(t,1)'"
    ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=25:duration=20 \
        -f lavfi -i sine=frequency=440:duration=20 -vf "$mark" -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 50 \
        -c:a aac -f mpegts "$inputs/clip.ts"
    ffmpeg -hide_banner -loglevel error -y -i "$inputs/clip.ts" -c copy -f hls -hls_time 2 \
        -hls_playlist_type vod "$inputs/hls/index.m3u8"
fi
hls="${1:-$inputs/hls/index.m3u8}"
ts="${2:-$inputs/clip.ts}"

serve() {
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    python3 -m http.server "$port" --bind 127.0.0.1 --directory "$(dirname "$1")" >/dev/null 2>&1 &
    echo "$! http://127.0.0.1:$port/$(basename "$1")"
}
set -- $(serve "$hls") $(serve "$ts")
trap 'kill "$1" "$3" 2>/dev/null' EXIT INT TERM
sleep 1

run="$build/bench/$target"
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$run" ${options:-} "$2" "$4"
else
    "$run" ${options:-} "$2" "$4"
fi
