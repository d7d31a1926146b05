#!/bin/sh
# Resident memory over 200 channel changes on one engine and over 20 engines opened and
# released in a row, on a local HLS and TS stream served from loopback.
# Usage: bench/bench_zapping.sh [index.m3u8 [clip.ts]]. The bench prepares the process as the
# host does, with glibc's heaps bounded: unbounded, each engine leaves about 6 MiB behind, the
# per-thread heaps of libmpv's threads, not players, render contexts or caches.
set -eu
target=bench_zapping
. "$(cd "$(dirname "$0")" && pwd)/engine_inputs.sh"
