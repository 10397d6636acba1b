#!/usr/bin/env bash
# The compiled help file as the viewer will see it: taken apart with extract_chmLib, its
# contents and index lead to pages it holds, every page is GBK text declared as such, every
# picture and page a page links to is inside, every page is in the contents, and every window
# of the program (each captioned dialog template of the resources, and the desktop widgets) is
# the title or a heading of a page.
# Usage: check_help.sh RiloCalendar.chm SOURCE_ROOT
set -uo pipefail
CHM="$(realpath "$1")" ROOT="$(cd "$2" && pwd)"
command -v extract_chmLib >/dev/null || { echo "missing extract_chmLib (Debian libchm-bin)" >&2; exit 2; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export LC_ALL=C.UTF-8

problems=0
bad() { echo "FAIL: $*" >&2; problems=$((problems + 1)); }

extract_chmLib "$CHM" "$WORK/chm" >/dev/null 2>&1 || { echo "FAIL: extract_chmLib cannot read $CHM" >&2; exit 1; }
cd "$WORK/chm" || exit 1

# The language record (code 4) of #SYSTEM: LCID 0x0804, or the viewer reads the pages in
# another code page. After a 4-byte version come records of code, length (16 bits each, little
# endian) and data.
system_lcid() {
    local -a b
    read -ra b < <(od -An -v -tu1 '#SYSTEM' | tr -s ' \n' ' ')
    local i=4 code length
    while ((i + 4 <= ${#b[@]})); do
        code=$((b[i] + 256 * b[i + 1])) length=$((b[i + 2] + 256 * b[i + 3]))
        if ((code == 4 && length >= 4)); then
            printf '%04x\n' $((b[i + 4] + 256 * b[i + 5]))
            return 0
        fi
        i=$((i + 4 + length))
    done
    return 1
}
[ "$(system_lcid)" = 0804 ] || bad "#SYSTEM does not carry the Chinese language 0x0804"

# utf8 FILE: the file read as GBK, in UTF-8; fails when it is no GBK text.
utf8() { iconv -f GBK -t UTF-8 "$1"; }
# locals FILE: the pages a contents or index file points to.
locals() { utf8 "$1" | grep -o '<param name="Local" value="[^"]*"' | sed 's/.*value="//; s/"$//'; }

for sitemap in toc.hhc index.hhk; do
    [ -f "$sitemap" ] || { bad "the help holds no $sitemap"; continue; }
    [ -n "$(locals "$sitemap")" ] || bad "$sitemap names no page"
    for page in $(locals "$sitemap"); do
        [ -f "$page" ] || bad "$sitemap names $page, which the help lacks"
    done
done
contents=$(locals toc.hhc 2>/dev/null)

headings=""
for page in *.html; do
    text=$(utf8 "$page") || { bad "$page is no GBK text"; continue; }
    grep -qi 'charset=gb2312' <<<"$text" || bad "$page does not declare its GBK text (charset=gb2312)"
    # The page as written, in UTF-8: the compiled one must read the same through GBK.
    source="$ROOT/help/$page"
    if [ -f "$source" ]; then
        [ "$text" = "$(sed 's/charset=utf-8/charset=gb2312/' "$source")" ] ||
            bad "$page does not read through GBK as help/$page says"
    fi
    grep -qx "$page" <<<"$contents" || bad "$page is not in the contents"
    for target in $(grep -oE '(src|href)="[^"#:]+' <<<"$text" | sed -E 's/^(src|href)="//'); do
        [ -f "$target" ] || bad "$page links to $target, which the help lacks"
    done
    headings+=$(grep -oE '<(title|h1|h2)>[^<]*' <<<"$text" | sed -E 's/^<[a-z0-9]+>//')$'\n'
done

# has_heading NAME: a page's title or heading says NAME (in a heading such as
# 编辑一个节日（“节日编辑”对话框） too).
has_heading() { grep -qF "$1" <<<"$headings"; }
windows=$(cat "$ROOT"/resources/*.rc | grep -oE '^CAPTION[[:space:]]+"[^"]+"' | sed -E 's/^CAPTION[[:space:]]+"//; s/"$//')
# The desktop widgets are windows without a template; these are their titles.
windows+=$'\n桌面日历\n迷你时钟'
while IFS= read -r window; do
    [ -n "$window" ] || continue
    has_heading "$window" || bad "no page of the help is about the window \"$window\""
done <<<"$windows"

if ((problems > 0)); then
    echo "$problems problems in $CHM" >&2
    exit 1
fi
echo "ok: $(ls ./*.html | wc -l) pages, $(ls images 2>/dev/null | wc -l) pictures; contents, index, links and every window's page in place"
