#!/usr/bin/env bash
# Sets the machine up, builds RiloCalendar and starts it under Wine. The program and its data
# live in build/app: the delivered database is copied there once, so what you enter stays.
# Without a display it runs on a virtual one and saves screenshots instead.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RILO_BUILD:-$ROOT/build}"
export RILO_BUILD="$BUILD" WINEPREFIX="$BUILD/wineprefix"

bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD/win32" -G Ninja -DRILO_DEPS_DIR="$BUILD/deps" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$BUILD/win32" --target RiloCalendar rilo_hook rilo_hook64 rilocal delivered_data delivered_sounds help_file \
    >/dev/null

# What the package carries, beside the program; the user's database is copied only once, so
# what is entered stays.
APP="$BUILD/app"
mkdir -p "$APP"
while read -r item; do
    case "$item" in
        RiloCalendar.dll) [ -f "$APP/$item" ] || cp "$BUILD/win32/$item" "$APP/" ;;
        */) mkdir -p "$APP/$item" && cp -rf "$BUILD/win32/$item". "$APP/$item" ;;
        *) cp -f "$BUILD/win32/$item" "$APP/" ;;
    esac
done < <(bash "$ROOT/scripts/package.sh" --from "$BUILD/win32" --list)

# Wine's standalone tray sits at the top-left corner of a display without a panel, where the
# desktop calendar starts; a first run puts the calendar below it.
[ -f "$APP/RiloCalendar.ini" ] || printf '[RiloCalendar]\r\nDeskPos=0,0,-1,-1,-1,-1,0,60\r\n' >"$APP/RiloCalendar.ini"
# Windows are managed by the window manager of a real display; the virtual one has none, and
# unmanaged windows spare Wine a two-second wait for a manager whenever a window is hidden.
set_managed() { WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$1" /f >/dev/null 2>&1 || true; }

if [ -n "${DISPLAY:-}" ]; then
    set_managed Y
    echo "RiloCalendar runs in the tray (double-click its icon; 退出 from its menu ends it)."
    cd "$APP"
    exec "$ROOT/tests/windows/wine-run.sh" ./RiloCalendar.exe
fi

echo "No display: running RiloCalendar on a virtual one and saving screenshots."
# The screenshot script drives the program with the test tree's helpers.
cmake --build "$BUILD/win32" >/dev/null
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
trap 'wineserver -k >/dev/null 2>&1 || true; kill "$XVFB_PID" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.2; done
export DISPLAY=":$n"
wineserver -k >/dev/null 2>&1 || true
set_managed N
bash "$ROOT/tests/e2e/run_program.sh" "$BUILD/win32"
echo "Screenshots: $ROOT/build/screenshots/"
