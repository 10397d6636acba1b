#!/usr/bin/env bash
# Compiles the help pages of this folder into RiloCalendar.chm. The sources are UTF-8; the
# compiled file holds them in GBK, which the help viewer reads for a Chinese (0x804) help file.
# A page that names a picture missing from images/ stops the build.
# Usage: build-help.sh OUTPUT.chm WORK_DIR
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OUT="$1" WORK="$2"

rm -rf "$WORK"
mkdir -p "$WORK/images"
for file in "$HERE"/*.html "$HERE"/*.hhc "$HERE"/*.hhk "$HERE"/*.hhp "$HERE"/*.css; do
    name=${file##*/}
    # iconv fails on a character GBK lacks, so no page loses one to a "?".
    sed 's/charset=utf-8/charset=gb2312/' "$file" | iconv -f UTF-8 -t GBK >"$WORK/$name" ||
        { echo "build-help.sh: $name holds a character outside GBK" >&2; exit 1; }
done
missing=0
for picture in $(grep -oh 'src="images/[^"]*"' "$HERE"/*.html | sed 's/^src="images\///; s/"$//' | sort -u); do
    if [ -f "$HERE/images/$picture" ]; then
        cp "$HERE/images/$picture" "$WORK/images/"
    else
        echo "build-help.sh: a page shows images/$picture, which help/images lacks (help/refresh-pictures.sh)" >&2
        missing=1
    fi
done
[ "$missing" = 0 ] || exit 1
(cd "$WORK" && chmcmd --verbosity 1 RiloCalendar.hhp >chmcmd.log 2>&1) ||
    { cat "$WORK/chmcmd.log" >&2; exit 1; }
mv "$WORK/RiloCalendar.chm" "$OUT"
