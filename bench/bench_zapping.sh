#!/bin/sh
# Resident memory over 200 channel changes on one engine and over 20 engines opened and
# released in a row, on a local HLS and TS stream served from loopback.
# Usage: bench/bench_zapping.sh [index.m3u8 [clip.ts]]
set -eu
target=bench_zapping
. "$(cd "$(dirname "$0")" && pwd)/engine_inputs.sh"
