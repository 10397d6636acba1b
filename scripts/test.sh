#!/usr/bin/env bash
# Sets the machine up, builds every tree and runs every test: native, Windows under Wine,
# and native again under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets.
#   scripts/test.sh [TREE...]   TREE: native, win32, sanitize, fuzz (default all, in that order)
set -uo pipefail

TREES=(native win32 sanitize fuzz)
WANTED=("$@")
[ "${#WANTED[@]}" -gt 0 ] || WANTED=("${TREES[@]}")
for tree in "${WANTED[@]}"; do
    case " ${TREES[*]} " in
        *" $tree "*) ;;
        *) echo "no tree $tree (one of: ${TREES[*]})"; exit 2 ;;
    esac
done
wanted() { case " ${WANTED[*]} " in *" $1 "*) return 0 ;; esac; return 1; }

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RILO_BUILD:-$ROOT/build}"
export RILO_BUILD="$BUILD" TZ=Asia/Shanghai

bash "$ROOT/scripts/setup.sh" || { echo "setup failed"; exit 1; }

# One virtual display for every Windows test of the run. Wine's desktop process lives as long
# as its server and keeps the display it started on, so the server starts afresh here too.
# (Windows left unmanaged by setup: no window manager runs on it.) The 64-bit prefix has a server
# of its own.
export WINEPREFIX="$BUILD/wineprefix"
stop_wine() {
    wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$BUILD/wineprefix64" wineserver -k >/dev/null 2>&1 || true
}
XVFB_PID=""
if [ -z "${DISPLAY:-}" ]; then
    n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.2; done
    export DISPLAY=":$n"
fi
stop_wine
trap 'stop_wine; [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null' EXIT

declare -a summary=()
failed=0
total_passed=0
total_failed=0

run_tree() {  # name, ctest arguments..., -- cmake arguments...
    local name="$1"; shift
    wanted "$name" || return 0
    local ctest_args=()
    while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
    shift
    local dir="$BUILD/$name"
    echo "=== $name: configure and build"
    if ! cmake -S "$ROOT" -B "$dir" -G Ninja -DRILO_DEPS_DIR="$BUILD/deps" "$@" >"$dir.configure.log" 2>&1; then
        cat "$dir.configure.log"; summary+=("$name: configure FAILED"); failed=1; total_failed=$((total_failed + 1)); return
    fi
    if ! cmake --build "$dir" >"$dir.build.log" 2>&1; then
        tail -n 60 "$dir.build.log"; summary+=("$name: build FAILED"); failed=1; total_failed=$((total_failed + 1)); return
    fi
    grep -E 'warning:' "$dir.build.log" | grep -v '/deps/' || true
    echo "=== $name: tests"
    if (cd "$dir" && ctest --output-on-failure "${ctest_args[@]}") 2>&1 | tee "$dir.ctest.log"; [ "${PIPESTATUS[0]}" -eq 0 ]; then
        summary+=("$name: passed")
    else
        summary+=("$name: FAILED"); failed=1
    fi
    # "N% tests passed, F tests failed out of T"
    local line
    line="$(grep -E 'tests failed out of [0-9]+' "$dir.ctest.log" | tail -n 1)"
    if [ -n "$line" ]; then
        local f t
        f="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")"
        t="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")"
        total_failed=$((total_failed + f)); total_passed=$((total_passed + t - f))
    else
        total_failed=$((total_failed + 1))
    fi
}

mkdir -p "$BUILD"
run_tree native -- -DCMAKE_BUILD_TYPE=Release
run_tree win32 -- -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release
# The generator check is the same in every tree; run it once.
run_tree sanitize -E solar_term_table_generated -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRILO_SANITIZE=ON -DRILO_BENCHMARKS=OFF
# The fuzz targets, RILO_FUZZ_SECONDS each (30 by default), side by side.
run_tree fuzz -j "$(nproc)" -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRILO_SANITIZE=ON -DRILO_FUZZ=ON -DRILO_BENCHMARKS=OFF \
    -DRILO_FUZZ_SECONDS="${RILO_FUZZ_SECONDS:-30}"

echo "=== summary"
printf '%s\n' "${summary[@]}"
echo "ctest: $total_passed passed, $total_failed failed"
exit "$failed"
