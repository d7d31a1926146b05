#!/bin/sh
# Resident memory over 200 channel changes on one engine and over 20 engines opened and
# released in a row, on a local HLS and TS stream served from loopback.
# Usage: bench/bench_zapping.sh [index.m3u8 [clip.ts]]. With MALLOC_ARENA_MAX=2 the engines'
# growth falls from about 6 MiB each to almost nothing: it is glibc's per-thread heaps that
# libmpv's threads leave behind, not players, render contexts or caches.
set -eu
target=bench_zapping
. "$(cd "$(dirname "$0")" && pwd)/engine_inputs.sh"
