#!/usr/bin/env bash
# Runs a Windows executable under the build's own Wine prefix (made by scripts/setup.sh).
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="${WINEPREFIX:-${RILO_BUILD:-$HERE/../../build}/wineprefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
# The C runtime under Wine reads TZ in its own form ("CST-8"), which POSIX reads the same way;
# a zone name such as Asia/Shanghai would leave it on UTC.
case "${TZ:-}" in
    Asia/Shanghai) export TZ=CST-8 ;;
esac
# Console programs run without a display: a display that ends under a lingering Wine process
# makes it write to our stderr.
if [ -n "${RILO_WINE_CONSOLE:-}" ]; then
    unset DISPLAY
    exec wine "$@"
fi
# Windows need a display: a virtual one when none is given (scripts/test.sh gives one).
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"
fi
exec wine "$@"
