#!/bin/sh
# Playlist and guide readers beside the npm parsers iptv-playlist-parser, @iptv/playlist,
# @iptv/xmltv and epg-parser, on the same files in the same run.
# Usage: bench/bench_playlists.sh [FILE...]  (playlists or guides, plain or gzip; by default a
# 100,000-entry playlist, a 50,000-entry film and series export, a panel's export of 16,586 films
# and a guide of 1,000 channels over 7 days, plain and gzip)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/gen_inputs.sh"
build="${ZELTO_BUILD:-$root/build/default}"
inputs="$build/bench-inputs"
peers="$build/bench-peers"

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target bench_playlists >/dev/null

# The peers live in the build folder only.
mkdir -p "$peers"
[ -f "$peers/package.json" ] || echo '{"private": true}' >"$peers/package.json"
if [ ! -d "$peers/node_modules/epg-parser" ]; then
    npm install --prefix "$peers" --no-audit --no-fund --silent \
        iptv-playlist-parser @iptv/playlist @iptv/xmltv epg-parser >/dev/null
fi
cat >"$peers/peer_runner.mjs" <<'JS'
// node peer_runner.mjs PEER FILE: median of five runs after one warm-up, bytes to records,
// gzip inflated in the timed part as ours is.
import { readFileSync } from "node:fs";
import { gunzipSync } from "node:zlib";
import { createRequire } from "node:module";
const require = createRequire(import.meta.url);
const [peer, file] = process.argv.slice(2);
const parsers = {
    "iptv-playlist-parser": (text) => require("iptv-playlist-parser").parse(text).items.length,
    "@iptv/playlist": (text) => require("@iptv/playlist").parseM3U(text).channels.length,
    "@iptv/xmltv": (text) => (require("@iptv/xmltv").parseXmltv(text).programmes || []).length,
    "epg-parser": (text) => require("epg-parser").parse(text).programs.length,
};
const raw = readFileSync(file);
const gzip = raw.length > 2 && raw[0] === 0x1f && raw[1] === 0x8b;
let entries = 0;
const run = () => {
    const start = process.hrtime.bigint();
    entries = parsers[peer]((gzip ? gunzipSync(raw) : raw).toString("utf8"));
    return Number(process.hrtime.bigint() - start) / 1e6;
};
run();
const times = [0, 1, 2, 3, 4].map(run).sort((a, b) => a - b);
const peak = process.resourceUsage().maxRSS / 1024;
console.log(`ms=${times[2].toFixed(2)} entries=${entries} peak_mib=${peak.toFixed(1)}`);
JS

if [ $# -eq 0 ]; then
    mkdir -p "$inputs"
    [ -f "$inputs/playlist-100000.m3u" ] || gen_inputs m3u 100000 "$inputs/playlist-100000.m3u"
    [ -f "$inputs/vod-50000.m3u" ] || gen_inputs m3u-vod 50000 "$inputs/vod-50000.m3u"
    [ -f "$inputs/films-16586.m3u" ] || gen_inputs m3u-films 16586 "$inputs/films-16586.m3u"
    [ -f "$inputs/guide-1000x7.xml" ] || gen_inputs xmltv 1000 7 "$inputs/guide-1000x7.xml"
    [ -f "$inputs/guide-1000x7.xml.gz" ] || gen_inputs xmltv 1000 7 "$inputs/guide-1000x7.xml.gz"
    set -- "$inputs/playlist-100000.m3u" "$inputs/vod-50000.m3u" "$inputs/films-16586.m3u" \
        "$inputs/guide-1000x7.xml" "$inputs/guide-1000x7.xml.gz"
fi
"$build/bench/bench_playlists" --peers "$peers" "$@"
