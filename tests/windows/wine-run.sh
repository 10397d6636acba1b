#!/usr/bin/env bash
# Runs a Windows executable under the build's own Wine prefix (made by scripts/setup.sh).
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="${WINEPREFIX:-${RILO_BUILD:-$HERE/../../build}/wineprefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
exec wine "$@"
