#!/usr/bin/env bash
# Builds the fuzz tree and runs each fuzz target for a given time, side by side, from the committed
# seeds (tests/fuzz/seeds/NAME) and the corpus earlier runs of this tree grew.
#   scripts/fuzz.sh [SECONDS [NAME...]]   SECONDS per target (default 300); NAME: one of ALL below
#                                         (default all)
# Prints each target's runs, coverage features and corpus size; a target that crashed, leaked,
# broke a property or hung names its input (build/fuzz/tests/fuzz/crash-NAME-*), which goes into
# tests/fuzz/seeds/NAME once the fault is fixed. Exit status 1 when any target found something.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RILO_BUILD:-$ROOT/build}"
SECONDS_EACH="${1:-300}"
shift || true
ALL=(Markup GbkLike TextCodec Rilocal StoredRows Scheduling Holidays TimeReplies TimeServers NoteBody CalendarExport
    HistoryFile TimeZones Calendar Multistatus)
TARGETS=("$@")
[ "${#TARGETS[@]}" -gt 0 ] || TARGETS=("${ALL[@]}")
export TZ=Asia/Shanghai
# A sanitizer's report ends in abort(), which libFuzzer catches to keep the input.
export ASAN_OPTIONS="abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="abort_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

bash "$ROOT/scripts/setup.sh" >/dev/null || { echo "setup failed"; exit 1; }
dir="$BUILD/fuzz"
cmake -S "$ROOT" -B "$dir" -G Ninja -DRILO_DEPS_DIR="$BUILD/deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRILO_SANITIZE=ON -DRILO_FUZZ=ON -DRILO_BENCHMARKS=OFF >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" >"$dir.build.log" 2>&1 || { tail -n 60 "$dir.build.log"; exit 1; }

out="$dir/tests/fuzz"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
pids=()
for name in "${TARGETS[@]}"; do
    [ -x "$out/rilo_fuzz_$name" ] || { echo "no fuzz target $name (one of: ${ALL[*]})"; exit 2; }
    mkdir -p "$out/corpus/$name"
    seeds=()
    [ -d "$ROOT/tests/fuzz/seeds/$name" ] && seeds=("$ROOT/tests/fuzz/seeds/$name")
    "$out/rilo_fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/crash-$name-" "$out/corpus/$name" "${seeds[@]}" >"$logs/$name" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!TARGETS[@]}"; do
    name="${TARGETS[$i]}"
    wait "${pids[$i]}"; rc=$?
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$logs/$name" | grep -oE '[0-9]+$')
    cov=$(grep -oE 'DONE +(cov: [0-9]+ )?ft: [0-9]+' "$logs/$name" | tail -n 1 | grep -oE '[0-9]+$')
    corpus=$(find "$out/corpus/$name" -type f | wc -l)
    if [ "$rc" -eq 0 ]; then
        printf '%-14s clean  %s s  %s runs  features %s  corpus %s\n' "$name" "$SECONDS_EACH" "${runs:-?}" "${cov:-?}" "$corpus"
    else
        status=1
        printf '%-14s FOUND  exit %s  input: %s\n' "$name" "$rc" \
            "$(grep -oE "Test unit written to [^ ]+" "$logs/$name" | sed 's/Test unit written to //' | head -n 1)"
        grep -E 'ERROR|property broken|SUMMARY|runtime error' "$logs/$name" | head -n 5 | sed 's/^/    /'
    fi
done
exit "$status"
