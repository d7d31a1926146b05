#!/bin/sh
# Open-to-first-frame and open-to-started of every engine preset beside the mpv player, on a
# local HLS and TS stream served from loopback. Usage: bench/bench_engine.sh [index.m3u8 [clip.ts]]
set -eu
target=bench_engine
. "$(cd "$(dirname "$0")" && pwd)/engine_inputs.sh"
