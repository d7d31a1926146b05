#!/bin/sh
# First picture and start of every engine preset beside a stock libmpv player and the mpv
# player, and each preset's reopen, on a local HLS and TS stream served from loopback; with
# --costs what each option and open step of the default preset costs.
# Usage: bench/bench_engine.sh [--costs] [index.m3u8 [clip.ts]]
set -eu
options=""
if [ "${1:-}" = "--costs" ]; then
    options=--costs
    shift
fi
target=bench_engine
. "$(cd "$(dirname "$0")" && pwd)/engine_inputs.sh"
