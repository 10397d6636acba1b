#!/usr/bin/env bash
# Makes the per-user installer (RiloCalendar-<version>-setup.exe, NSIS) and the portable zip
# (RiloCalendar-<version>-portable.zip) of the Windows build in dist/.
#
#   scripts/package.sh                      set up, build build/win32 and package it into dist/
#   scripts/package.sh --from DIR [--to OUT] package an existing Windows build
#   scripts/package.sh --from DIR --list    print the delivered files, one a line
#
# What is delivered is found in the build folder, not listed here, so files and folders the
# build adds later go along by themselves:
#   - RiloCalendar.exe and rilocal.exe, RiloHook64.exe (the 64-bit taskbar's hook host), and
#     every DLL of the build folder they import;
#   - every SQLite database (RiloCalendar.dll, histoday.dll), help file and sound file there,
#     and the holidays (holidays.txt);
#   - every folder there (skin\, wav\, ...) but the build's own: CMake's folders, generated\
#     (intermediate files), folders of static libraries, empty ones, and memo\, the user's.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FROM="" OUT="$ROOT/dist" LIST=""
while [ "$#" -gt 0 ]; do
    case "$1" in
        --from) FROM="$2"; shift 2 ;;
        --to) OUT="$2"; shift 2 ;;
        --list) LIST=1; shift ;;
        *) echo "usage: package.sh [--from BUILD_DIR [--to OUT_DIR | --list]]" >&2; exit 2 ;;
    esac
done

if [ -z "$FROM" ]; then
    BUILD="${RILO_BUILD:-$ROOT/build}"
    export RILO_BUILD="$BUILD"
    bash "$ROOT/scripts/setup.sh"
    cmake -S "$ROOT" -B "$BUILD/win32" -G Ninja -DRILO_DEPS_DIR="$BUILD/deps" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
    cmake --build "$BUILD/win32" >/dev/null
    FROM="$BUILD/win32"
fi
FROM="$(cd "$FROM" && pwd)"
[ -f "$FROM/RiloCalendar.exe" ] || { echo "package.sh: no RiloCalendar.exe in $FROM" >&2; exit 1; }

# imported_dlls PE: the DLLs the image imports that lie in the build folder, and theirs. The
# 64-bit binutils read images of either bitness.
imported_dlls() {
    local name
    for name in $(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'); do
        # Import names are case-blind on Windows.
        local found
        found=$(find "$FROM" -maxdepth 1 -type f -iname "$name" -printf '%f\n' | head -1)
        if [ -n "$found" ]; then
            echo "$found"
            imported_dlls "$FROM/$found"
        fi
    done
}

is_database() { [ "$(head -c 15 "$1" | tr -d '\0')" = "SQLite format 3" ]; }

# delivered: the delivered top-level files and folders (folders with a trailing /).
delivered() {
    local program entry name
    for program in RiloCalendar.exe rilocal.exe RiloHook64.exe; do
        [ -f "$FROM/$program" ] || continue
        echo "$program"
        imported_dlls "$FROM/$program"
    done
    for entry in "$FROM"/*; do
        name=${entry##*/}
        if [ -f "$entry" ]; then
            case "$name" in
                *.chm | *.wav | *.mid | holidays.txt) echo "$name" ;;
                *) is_database "$entry" && echo "$name" ;;
            esac
        elif [ -d "$entry" ]; then
            case "$name" in CMakeFiles | Testing | generated | memo) continue ;; esac
            [ -e "$entry/cmake_install.cmake" ] && continue
            [ -n "$(find "$entry" -type f -print -quit)" ] || continue
            [ -z "$(find "$entry" -type f -name '*.a' -print -quit)" ] || continue
            echo "$name/"
        fi
    done
}
ITEMS=$(delivered | sort -u)
if [ -n "$LIST" ]; then
    printf '%s\n' "$ITEMS"
    exit 0
fi
for needed in RiloCalendar.exe RiloHook.dll RiloHook64.exe RiloHook64.dll RiloCalendar.dll RiloCalendar.chm holidays.txt; do
    grep -qx "$needed" <<<"$ITEMS" || { echo "package.sh: the build holds no $needed" >&2; exit 1; }
done

# The program's version; RILO_PACKAGE_VERSION labels the package otherwise (the installer test
# makes an "older" release to upgrade from).
VERSION=${RILO_PACKAGE_VERSION:-$(sed -n 's/.*kVersion = "\([^"]*\)".*/\1/p' "$ROOT/shell/ShellRules.h")}
[ -n "$VERSION" ] || { echo "package.sh: no version in shell/ShellRules.h" >&2; exit 1; }
IFS=. read -r v1 v2 v3 v4 <<<"$VERSION"
VERSION_QUAD="${v1:-0}.${v2:-0}.${v3:-0}.${v4:-0}"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
PAYLOAD="$WORK/RiloCalendar"
mkdir -p "$PAYLOAD" "$OUT"
while IFS= read -r item; do
    cp -r "$FROM/${item%/}" "$PAYLOAD/"
done <<<"$ITEMS"

# The uninstaller's lists: every installed file, then the folders, deepest first. The database
# and holidays.txt (which the user may have replaced by a newer one) are the user's, removed
# only when the user asks.
{
    echo '!macro RiloRemoveFiles'
    (cd "$PAYLOAD" && find . -type f ! -path ./RiloCalendar.dll ! -path ./holidays.txt | sed 's|^\./||' | sort) |
        while IFS= read -r file; do printf '    Delete "$INSTDIR\\%s"\n' "${file//\//\\}"; done
    echo '!macroend'
    echo '!macro RiloRemoveFolders'
    (cd "$PAYLOAD" && find . -mindepth 1 -type d | sed 's|^\./||' | awk '{ print gsub("/", "/"), $0 }' |
        sort -rn | cut -d' ' -f2-) |
        while IFS= read -r dir; do printf '    RMDir "$INSTDIR\\%s"\n' "${dir//\//\\}"; done
    echo '!macroend'
} >"$WORK/files.nsh"

SETUP="$OUT/RiloCalendar-$VERSION-setup.exe"
ZIP="$OUT/RiloCalendar-$VERSION-portable.zip"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$VERSION" -DVERSION_QUAD="$VERSION_QUAD" -DPAYLOAD="$PAYLOAD" \
    -DFILELIST="$WORK/files.nsh" -DOUTFILE="$SETUP" -DICON="$ROOT/resources/app.ico" \
    -DSIZE_KB="$(du -sk "$PAYLOAD" | cut -f1)" "$ROOT/installer/RiloCalendar.nsi"
rm -f "$ZIP"
(cd "$WORK" && zip -qr -X "$ZIP" RiloCalendar)
echo "installer: $SETUP ($(stat -c %s "$SETUP") bytes)"
echo "zip:       $ZIP ($(stat -c %s "$ZIP") bytes)"
