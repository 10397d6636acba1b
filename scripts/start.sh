#!/usr/bin/env bash
# Sets the machine up, builds RiloCalendar and starts it: for now the command-line
# calendar, which shows this month.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RILO_BUILD:-$ROOT/build}"
export RILO_BUILD="$BUILD"

bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD/native" -G Ninja -DRILO_DEPS_DIR="$BUILD/deps" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD/native" --target rilocal >/dev/null
exec "$BUILD/native/rilocal" "$@"
