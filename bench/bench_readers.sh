#!/bin/sh
# Every reader of outside input on each pathological shape of bench/gen_pathological.py, one
# line per reader and shape with its time and peak memory.
# Usage: bench/bench_readers.sh [MIB [GZIP_MIB]]  (the size of each shape's pathological part:
# by default 256 MiB for playlists and JSON answers, 120 MiB for a plain guide, each the most
# that is downloaded, JSON answers of 15 MiB too, within what the service sends, and 1,526 MiB of
# text for each gzip guide, about 1.6 MB of gzip)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="${ZELTO_BUILD:-$root/build/default}"
inputs="$build/bench-inputs/pathological"
mib="${1:-256}"
gzip_mib="${2:-1526}"
plain_guide_mib=$((mib < 120 ? mib : 120))
service_mib=$((mib < 15 ? mib : 15)) # with the bytes around the shape, within the 16 MiB cap

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$build" --target bench_readers >/dev/null

mkdir -p "$inputs"
make_input() { # SHAPE MIB FILE
    [ -f "$3" ] || python3 "$here/gen_pathological.py" "$1" "$2" "$3"
    files="$files $3"
}
files=""
for shape in $(python3 "$here/gen_pathological.py" --list); do
    case "$shape" in
    m3u-*) make_input "$shape" "$mib" "$inputs/$shape-$mib.m3u" ;;
    json-*)
        make_input "$shape" "$mib" "$inputs/$shape-$mib.json"
        # The service's replies are refused past its cap: its reader is measured within it.
        make_input "$shape" "$service_mib" "$inputs/$shape-$service_mib.json"
        ;;
    xmltv-*)
        make_input "$shape" "$plain_guide_mib" "$inputs/$shape-$plain_guide_mib.xml"
        make_input "$shape" "$gzip_mib" "$inputs/$shape-$gzip_mib.xml.gz"
        ;;
    esac
done
# shellcheck disable=SC2086 # one argument a file
"$build/bench/bench_readers" $files
