#!/usr/bin/env bash
# Runs a Windows executable under the build's own Wine prefix (made by scripts/setup.sh).
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# RILO_WINE64=1: the build's 64-bit prefix (WoW64), where 32-bit programs meet 64-bit ones.
if [ -n "${RILO_WINE64:-}" ]; then
    export WINEPREFIX="${RILO_BUILD:-$HERE/../../build}/wineprefix64"
else
    export WINEPREFIX="${WINEPREFIX:-${RILO_BUILD:-$HERE/../../build}/wineprefix}"
fi
export WINEDEBUG="${RILO_WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's own kind: the 64-bit one (build/wineprefix64, WoW64) holds a syswow64 folder.
if [ -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then export WINEARCH=win64; else export WINEARCH=win32; fi
# The C runtime under Wine reads TZ in its own form ("CST-8"), which POSIX reads the same way;
# a zone name such as Asia/Shanghai would leave it on UTC.
case "${TZ:-}" in
    Asia/Shanghai) export TZ=CST-8 ;;
esac
# Wine's desktop process lives as long as its server and keeps the display the first program
# found, so the display is given once for a whole test run (scripts/test.sh starts one).
# Console programs need none; a window-making program run by hand without one gets a virtual
# display of its own, which works while no other Wine program is running.
if [ -z "${DISPLAY:-}" ] && [ -z "${RILO_WINE_CONSOLE:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"
fi
exec wine "$@"
