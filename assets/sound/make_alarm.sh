#!/usr/bin/env bash
# The program's own alarm sound: two short chimes, then a pause, as one loop of the alarm
# window's sound. Plain 16-bit PCM mono, which every wave player plays; no dither, so the same
# sox always makes the same file.
# Usage: make_alarm.sh OUTPUT.wav
set -euo pipefail
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
format=(-r 22050 -b 16 -c 1)
tone() { sox -D -n "${format[@]}" "$tmp/$1.wav" synth 0.22 sine "$2" sine "$3" remix - fade q 0.005 0.22 0.15; }
quiet() { sox -D -n "${format[@]}" "$tmp/$1.wav" trim 0 "$2"; }
tone high 1318.5 2637
tone low 1046.5 2093
quiet short 0.06
quiet long 0.7
mkdir -p "$(dirname "$out")"
sox -D "$tmp/high.wav" "$tmp/short.wav" "$tmp/low.wav" "$tmp/short.wav" "$tmp/high.wav" "$tmp/short.wav" \
    "$tmp/low.wav" "$tmp/long.wav" "${format[@]}" "$tmp/alarm.wav" norm -3
mv "$tmp/alarm.wav" "$out"
