#!/usr/bin/env bash
# Runs the Windows layer's test program under wine in a throw-away prefix: once at 96 DPI and
# the display tests once more at 144 DPI, on the X display it is given or on one of its own.
set -euo pipefail
wine=$1
program=$2
wineserver="$(dirname "$wine")/wineserver"

if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../../common/display/on_own_display.sh" "$0" "$@"
fi

WINEPREFIX="$(mktemp -d)"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT

"$wine" "$program"
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
ZELTO_EXPECTED_DPI=144 "$wine" "$program" --gtest_filter='DisplayMetrics.*'
"$wineserver" -w
