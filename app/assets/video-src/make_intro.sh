#!/usr/bin/env bash
# Makes the intro clip ../video/intro.mp4 from the logo mark: on black, the mark grows and
# fades in, holds, and fades out; 2.4 s, 1280 x 720, 25 frames a second, H.264, no sound.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=black:s=1280x720:r=25:d=2.4" \
  -loop 1 -framerate 25 -t 2.4 -i "$here/../img/logo-mark.png" \
  -filter_complex "[1:v]format=rgba,scale=w='2*trunc((150+70*min(t/0.9,1))/2)':h=-2:eval=frame,\
fade=in:st=0:d=0.7:alpha=1,fade=out:st=1.9:d=0.5:alpha=1[mark];\
[0:v][mark]overlay=x=(W-w)/2:y=(H-h)/2:shortest=1,format=yuv420p" \
  -c:v libx264 -preset veryslow -crf 26 -tune animation -movflags +faststart -an \
  "$here/../video/intro.mp4"
