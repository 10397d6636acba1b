#!/usr/bin/env bash
# Makes the speaking clock's word files from text: espeak-ng's Mandarin voice, then sox trims
# the silence before and after each word and writes 16-bit mono PCM; the chime is a synthesised
# bell of one second. Each file is checked (non-empty, 16-bit, mono, under 1.5 s) and the set
# must be complete, or the build fails.
# Usage: make-voice.sh OUTPUT_DIR
set -euo pipefail
out="$1"
mkdir -p "$out"
rm -f "$out"/*.wav
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# file name (without .wav) and the word it says
words=(
    "0 零" "1 一" "2 二" "3 三" "4 四" "5 五" "6 六" "7 七" "8 八" "9 九"
    "10 十" "20 二十" "30 三十" "40 四十" "50 五十" "two 两"
    "nowtime 现在时间" "point 点" "minute 分"
    "weehour 凌晨" "morning 早上" "forenoon 上午" "noon 中午" "afternoon 下午" "evening 晚上" "night 深夜"
)

for entry in "${words[@]}"; do
    name="${entry%% *}" text="${entry#* }"
    espeak-ng -v cmn -s 200 -w "$work/$name.wav" "$text"
    # Trim: drop the quiet start, reverse, drop the quiet start again, reverse back.
    sox "$work/$name.wav" -b 16 -c 1 "$out/$name.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse norm -1
done
# A bell: three partials that fade out over one second.
sox -n -r 22050 -b 16 -c 1 "$out/chime.wav" synth 1.0 sine 1047 synth 1.0 sine mix 1568 \
    synth 1.0 sine mix 2093 fade l 0.002 1.0 0.98 gain -n -6

count=0
for file in "$out"/*.wav; do
    bits=$(soxi -b "$file") channels=$(soxi -c "$file") samples=$(soxi -s "$file") seconds=$(soxi -D "$file")
    if [ "$bits" != 16 ] || [ "$channels" != 1 ] || [ "$samples" -le 0 ] ||
        ! awk -v s="$seconds" 'BEGIN { exit !(s < 1.5) }'; then
        echo "make-voice.sh: $file is ${bits}-bit, $channels channels, $samples samples, ${seconds}s" >&2
        exit 1
    fi
    count=$((count + 1))
done
if [ "$count" -ne $((${#words[@]} + 1)) ] || [ "$count" -ne 27 ]; then
    echo "make-voice.sh: $count files in $out, not the 27 words" >&2
    exit 1
fi
