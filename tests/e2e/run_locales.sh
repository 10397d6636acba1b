#!/usr/bin/env bash
# The program reads the same on any display language: it runs under Wine with an English
# locale (en_US.UTF-8, code page 1252) and a Chinese one (zh_CN.UTF-8, code page 936), each in
# a fresh copy of the build's Wine prefix, and the main window, the tray menu and the settings
# dialog must come out the same. The pictures are kept in build/screenshots/
# (locale_*_en_US.png, locale_*_zh_CN.png).
# Usage: run_locales.sh WINDOWS_BUILD_DIR   (DISPLAY must name a running X server)
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="$(cd "$1" && pwd)"
SHOTS="$ROOT/build/screenshots"
LOCALES="${RILO_BUILD:-$ROOT/build}/deps/locale"
# shellcheck source=tests/e2e/lib.sh
. "$HERE/lib.sh"
e2e_begin run_locales.sh "$BUILD" import compare identify
[ -d "$LOCALES/en_US.UTF-8" ] && [ -d "$LOCALES/zh_CN.UTF-8" ] ||
    { echo "missing the locales in $LOCALES (scripts/setup.sh compiles them)" >&2; exit 2; }

SCRATCH=$E2E_WORK
PIDS=()
trap 'end_copies "$SCRATCH"' EXIT
mapfile -t delivered < <(bash "$ROOT/scripts/package.sh" --from "$BUILD" --list)
mkdir -p "$SHOTS"

# in_locale LOCALE COMMAND...: the command with Wine's display language taken from LOCALE.
in_locale() {
    local locale=$1
    shift
    LOCPATH="$LOCALES" LC_ALL="$locale" LANG="$locale" "$@"
}

# run_in LOCALE CODE_PAGE: the program in that locale, from a fresh prefix and a fresh copy of
# the delivered files; the three pictures as locale_NAME_<language>.png.
run_in() {
    local locale=$1 code_page=$2 language=${1%%.*} app="$E2E_WORK/app-${1%%.*}" pid item
    export WINEPREFIX="$E2E_WORK/prefix-$language"
    cp -a "${RILO_BUILD:-$ROOT/build}/wineprefix" "$WINEPREFIX"
    # The day numbers' "Arial Black", which every Windows has, is missing here, and Wine's
    # stand-in for a missing face follows the locale's character set; named once, the face is the
    # same under both, as on Windows.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Arial Black' /t REG_SZ /d 'DejaVu Sans' /f \
        >/dev/null 2>&1
    mkdir -p "$app"
    for item in "${delivered[@]}"; do cp -r "$BUILD/${item%/}" "$app/"; done
    # The desktop calendar below Wine's tray, as in the other end-to-end runs.
    printf '[RiloCalendar]\r\nDeskPos=0,0,-1,-1,-1,-1,0,60\r\n' >"$app/RiloCalendar.ini"
    E2E_WORK="$app"

    local pages
    pages=$(in_locale "$locale" env RILO_WINE_CONSOLE=1 "$E2E_WINE_RUN" "$E2E_HELPER" codepage | tr -d '\r')
    [ "${pages%% *}" = "$code_page" ] || fail "$locale gives the code page $pages, not $code_page"
    (cd "$app" && in_locale "$locale" exec "$E2E_WINE_RUN" ./RiloCalendar.exe >/dev/null 2>&1) &
    pid=$!
    PIDS+=("$pid")
    wait_for 60 "the main window under $locale" main_created || fail "the program did not start under $locale"
    # The pointer away from everything the pictures show, so no tooltip or highlight differs.
    xdotool mousemove 1270 1010 2>/dev/null

    post_command "$MAIN_TITLE" 32832  # 显示Rilo日历
    wait_window "$MAIN_TITLE" || fail "显示Rilo日历 showed no main window under $locale"
    steady_shot "$SHOTS/locale_main_window_$language.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady main window"

    post_command "$MAIN_TITLE" 32793  # 软件设置
    wait_window '系统配置' || fail "软件设置 opened no dialog under $locale"
    steady_shot "$SHOTS/locale_settings_dialog_$language.png" "$X" "$Y" "$WIDTH" "$HEIGHT" ||
        fail "no steady settings dialog"
    post_command '系统配置' 1029  # 关闭
    wait_window_gone '系统配置' || fail "关闭 left the settings dialog open"

    open_tray_menu
    read_menu
    steady_shot "$SHOTS/locale_tray_menu_$language.png" "$MENU_X" "$MENU_Y" "$MENU_W" "$MENU_H" ||
        fail "no steady tray menu"
    menu_choose last  # 退出
    wait_window '操作提示' || fail "退出 asked nothing under $locale"
    answer_box '操作提示' 6 "$pid" || fail "the program did not quit under $locale"
    WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
    E2E_WORK="${app%/*}"
    echo "ok: $locale (code page $code_page): main window, settings dialog and tray menu taken"
}

run_in en_US.UTF-8 1252
run_in zh_CN.UTF-8 936
for name in main_window settings_dialog tray_menu; do
    apart=$(pixels_apart "$SHOTS/locale_${name}_en_US.png" "$SHOTS/locale_${name}_zh_CN.png") ||
        fail "the pictures of $name under the two locales differ in size"
    # A text in the wrong code page changes thousands of pixels; the focus frame's dots and the
    # caption's close glyph may come out a few apart, so up to one pixel in a thousand may differ.
    read -r w h <<<"$(identify -format '%w %h' "$SHOTS/locale_${name}_zh_CN.png")"
    ((apart * 1000 <= w * h)) ||
        fail "the $name differs in $apart pixels between en_US and zh_CN (build/screenshots/locale_${name}_*.png)"
done
echo "ok: the main window, the settings dialog and the tray menu read the same under code pages 1252 and 936"
