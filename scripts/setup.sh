#!/usr/bin/env bash
# Brings a Debian 12 machine (root) to a state that builds, runs and tests RiloCalendar.
# Idempotent: every step checks first, so a second run takes seconds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RILO_BUILD:-$ROOT/build}"
DEPS="$BUILD/deps"
export DEBIAN_FRONTEND=noninteractive

say() { printf '[setup] %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
    # the taskbar hook and its host a second time, for a 64-bit shell
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    # wine64 beside wine32: a 64-bit prefix (WoW64) where the 32-bit program meets a 64-bit shell
    wine wine32:i386 wine64
    xvfb xauth xdotool imagemagick fonts-wqy-zenhei
    # rilocal's terminal test reads a tmux pane back with its attributes
    tmux
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev sqlite3 tcl dpkg-dev
    # the alarm sound and the speaking clock's words are made by the build
    sox espeak-ng
    # dated events that the history data set is written from
    calendar
    # libFuzzer's engine for the fuzz tree
    libclang-rt-14-dev
    # the help file (chmcmd) and its check (extract_chmLib), the installer and the portable zip,
    # and the locales of the display-language test
    fp-utils libchm-bin nsis zip locales
    # the calendar export is read back by a real iCalendar parser
    python3-icalendar
    # calendar sync: libcurl for the native transport, perl for libical's generated sources,
    # two CalDAV servers and an independent client for the round trips
    libcurl4-openssl-dev perl radicale xandikos python3-caldav
)
# The machine image may bring its own Node.js with npm; Debian's is only a fallback.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    PACKAGES+=(nodejs npm)
fi

missing_packages() {
    local p status
    for p in "${PACKAGES[@]}"; do
        status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
        [ "$status" = "install ok installed" ] || printf '%s\n' "$p"
    done
}

# 1. Debian packages.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    say "adding the i386 architecture"
    as_root dpkg --add-architecture i386
    NEED_UPDATE=1
fi
SRC_LIST=/etc/apt/sources.list.d/rilo-deb-src.sources
if [ ! -f "$SRC_LIST" ]; then
    say "adding a deb-src entry for bookworm main"
    as_root tee "$SRC_LIST" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    NEED_UPDATE=1
fi
MISSING="$(missing_packages)"
if [ -n "$MISSING" ] || [ -n "${NEED_UPDATE:-}" ]; then
    say "installing packages: $(echo $MISSING)"
    as_root apt-get update -qq
    if [ -n "$MISSING" ]; then
        # shellcheck disable=SC2086
        as_root apt-get install -y -qq --no-install-recommends $MISSING >/dev/null
    fi
fi

# 2. SQLite amalgamation, built once from Debian's source package and cached in the build tree.
SQLITE_DIR="$DEPS/sqlite"
if [ ! -s "$SQLITE_DIR/sqlite3.c" ] || [ ! -s "$SQLITE_DIR/sqlite3.h" ]; then
    say "building the SQLite amalgamation from Debian's sqlite3 source package"
    WORK="$DEPS/sqlite-src"
    rm -rf "$WORK" && mkdir -p "$WORK" "$SQLITE_DIR"
    if ! (cd "$WORK" && apt-get source -qq sqlite3 >/dev/null 2>&1); then
        as_root apt-get update -qq
        (cd "$WORK" && apt-get source -qq sqlite3 >/dev/null)
    fi
    TREE="$(find "$WORK" -maxdepth 1 -mindepth 1 -type d -name 'sqlite3-*' | head -n1)"
    mkdir -p "$WORK/bld"
    (cd "$WORK/bld" && "$TREE/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
    cp "$WORK/bld/sqlite3.c" "$WORK/bld/sqlite3.h" "$SQLITE_DIR/"
    rm -rf "$WORK"
fi

# 3. Google Benchmark's sources for the Windows tree (the native tree links libbenchmark-dev),
#    from Debian's benchmark source package like SQLite; the Windows build compiles them itself.
BENCHMARK_DIR="$DEPS/benchmark"
if [ ! -s "$BENCHMARK_DIR/CMakeLists.txt" ] || [ ! -s "$BENCHMARK_DIR/include/benchmark/benchmark.h" ]; then
    say "unpacking Google Benchmark from Debian's benchmark source package"
    WORK="$DEPS/benchmark-src"
    rm -rf "$WORK" "$BENCHMARK_DIR" && mkdir -p "$WORK"
    if ! (cd "$WORK" && apt-get source -qq benchmark >/dev/null 2>&1); then
        as_root apt-get update -qq
        (cd "$WORK" && apt-get source -qq benchmark >/dev/null)
    fi
    TREE="$(find "$WORK" -maxdepth 1 -mindepth 1 -type d -name 'benchmark-*' | head -n1)"
    mv "$TREE" "$BENCHMARK_DIR"
    rm -rf "$WORK"
fi

# 3b. libical from Debian's libical3 source package, built without ICU (no RSCALE calendars) into
#     the dependency cache once for each target: the native trees and the mingw one.
for target in native mingw; do
    ICAL_DIR="$DEPS/libical-$target"
    [ -s "$ICAL_DIR/lib/libical.a" ] && [ -s "$ICAL_DIR/include/libical/ical.h" ] && continue
    say "building libical ($target) from Debian's libical3 source package"
    WORK="$DEPS/libical-src"
    TREE="$(find "$WORK" -maxdepth 1 -mindepth 1 -type d -name 'libical3-*' 2>/dev/null | head -n1 || true)"
    if [ -z "$TREE" ] || [ ! -s "$TREE/CMakeLists.txt" ]; then
        rm -rf "$WORK" && mkdir -p "$WORK"
        if ! (cd "$WORK" && apt-get source -qq libical3 >/dev/null 2>&1); then
            as_root apt-get update -qq
            (cd "$WORK" && apt-get source -qq libical3 >/dev/null)
        fi
        TREE="$(find "$WORK" -maxdepth 1 -mindepth 1 -type d -name 'libical3-*' | head -n1)"
    fi
    TOOLCHAIN=()
    [ "$target" = mingw ] && TOOLCHAIN=("-DCMAKE_TOOLCHAIN_FILE=$ROOT/cmake/mingw-i686.cmake")
    rm -rf "$WORK/bld-$target" "$ICAL_DIR"
    cmake -S "$TREE" -B "$WORK/bld-$target" -G Ninja "${TOOLCHAIN[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$ICAL_DIR" -DSTATIC_ONLY=True -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_ICU=ON -DCMAKE_DISABLE_FIND_PACKAGE_BerkeleyDB=ON \
        -DICAL_GLIB=False -DICAL_BUILD_DOCS=False -DGOBJECT_INTROSPECTION=False \
        -DLIBICAL_BUILD_TESTING=False -DWITH_CXX_BINDINGS=False >/dev/null
    cmake --build "$WORK/bld-$target" >/dev/null
    cmake --install "$WORK/bld-$target" >/dev/null
    rm -rf "$WORK/bld-$target"
done
rm -rf "$DEPS/libical-src"

# 4. The astronomy library of the solar-term generator and the calendar library the side-by-side
#    check compares with (versions pinned in their package-lock.json).
for pair in "data/solarterms:astronomia" "bench/sidebyside:lunar-javascript"; do
    dir="$ROOT/${pair%%:*}" package="${pair##*:}"
    if [ -f "$dir/package.json" ] && [ ! -d "$dir/node_modules/$package" ]; then
        say "installing the npm packages of ${pair%%:*}"
        (cd "$dir" && npm ci --no-audit --no-fund --silent)
    fi
done

# 5. Two Wine prefixes of the build's own, prepared alike: a 32-bit one, where the program runs
#    as on 32-bit Windows, and a 64-bit one (WoW64), where it meets a 64-bit shell as on the
#    64-bit Windows most people run. Debian's /usr/bin/wine always starts the 32-bit loader while
#    wine32 is installed; in a 64-bit prefix that loader hands over to wine64, which runs 64-bit
#    programs itself and 32-bit ones through the 32-bit loader again.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A machine-wide value, in a 64-bit prefix for 64-bit and 32-bit programs alike (each reads its
# own view of HKLM\Software).
reg_add_machine() {
    if [ "$WINEARCH" = win64 ]; then
        wine reg add "$@" /reg:64 >/dev/null 2>&1 && wine reg add "$@" /reg:32 >/dev/null 2>&1
    else
        wine reg add "$@" >/dev/null 2>&1
    fi
}
prepare_prefix() {  # prefix, win32 or win64
    export WINEPREFIX="$1" WINEARCH="$2"
    if [ ! -f "$WINEPREFIX/.rilo-ready-2" ]; then
        say "creating the Wine prefix $(basename "$WINEPREFIX") ($WINEARCH)"
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1 || true
        # The program's faces, so that Chinese text never renders as boxes.
        for face in "宋体" "SimSun" "NSimSun" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "微软雅黑" "Microsoft YaHei" \
                    "Fixedsys"; do
            LC_ALL=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
                /d "WenQuanYi Zen Hei" /f >/dev/null 2>&1
        done
        wineserver -w || true
        touch "$WINEPREFIX/.rilo-ready-2"
    fi
    if [ ! -f "$WINEPREFIX/.rilo-ready-3" ]; then
        say "linking the Latin faces to a Chinese one in the Wine prefix $(basename "$WINEPREFIX")"
        # Headings in Arial and Verdana fall back to the Chinese face for Chinese text, as Windows'
        # font linking does; without it 日历 in a heading is drawn as boxes.
        for face in "Arial" "Verdana"; do
            reg_add_machine 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
                /t REG_MULTI_SZ /d 'wqy-zenhei.ttc,WenQuanYi Zen Hei' /f
        done
        wineserver -w || true
        touch "$WINEPREFIX/.rilo-ready-3"
    fi
    if [ ! -f "$WINEPREFIX/.rilo-ready-4" ]; then
        say "turning off the crash debugger in the Wine prefix $(basename "$WINEPREFIX")"
        # With Wine's debugger attached, a program that crashes ends with status 0 and its test
        # counts as passed; without one it ends with an error status.
        reg_add_machine 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d "" /f
        reg_add_machine 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /t REG_SZ /d 0 /f
        wineserver -w || true
        touch "$WINEPREFIX/.rilo-ready-4"
    fi
    if [ ! -f "$WINEPREFIX/.rilo-ready-5" ]; then
        say "leaving the windows unmanaged in the Wine prefix $(basename "$WINEPREFIX")"
        # The tests' virtual displays run no window manager: unmanaged windows spare Wine a
        # two-second wait for a manager's answer whenever a window is hidden.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        wineserver -w || true
        touch "$WINEPREFIX/.rilo-ready-5"
    fi
}
prepare_prefix "$BUILD/wineprefix" win32
prepare_prefix "$BUILD/wineprefix64" win64
unset WINEPREFIX WINEARCH

# 6. The English and the Chinese locale of the display-language test, compiled into the build
#    (LOCPATH), so the machine's own locale settings stay as they are.
LOCALES="$DEPS/locale"
for pair in "en_US:en_US.UTF-8" "zh_CN:zh_CN.UTF-8"; do
    if [ ! -f "$LOCALES/${pair#*:}/LC_CTYPE" ]; then
        say "compiling the locale ${pair#*:}"
        mkdir -p "$LOCALES"
        localedef -i "${pair%%:*}" -f UTF-8 "$LOCALES/${pair#*:}" 2>/dev/null ||
            [ -f "$LOCALES/${pair#*:}/LC_CTYPE" ]
    fi
done

say "ready"
