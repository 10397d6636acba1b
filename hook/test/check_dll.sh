#!/usr/bin/env bash
# The built hook library of one bitness: the machine it was built for, exactly the five exports,
# only system imports, and no shared section (the shared state is a named mapping that both
# bitnesses open; a writable section shared by every process loading the image is not used).
# Usage: check_dll.sh DLL i386|x86-64 [HOST_EXE]
set -u
dll="$1" machine="$2" host="${3:-}"
case "$machine" in
    i386) objdump=i686-w64-mingw32-objdump ;;
    x86-64) objdump=x86_64-w64-mingw32-objdump ;;
    *) echo "unknown machine $machine"; exit 2 ;;
esac
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }

check "$(basename "$dll") is built for $machine" '$objdump -f "$dll" | grep -q "file format pei-$machine"'
check "no section is shared" '! $objdump -h "$dll" | grep -q SHARED'

exports=$($objdump -p "$dll" | awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { on = 0 } on { print $NF }' | sort | tr '\n' ' ')
expected="Rilo_Hook Rilo_SetColor Rilo_SetLunarString Rilo_SetTime12 Rilo_UnHook "
check "exports are exactly the five ($exports)" '[ "$exports" = "$expected" ]'

imports_of() { $objdump -p "$1" | awk '/DLL Name:/ { print tolower($3) }' | sort -u | tr '\n' ' '; }
imports=$(imports_of "$dll")
check "imports only system libraries ($imports)" '! echo "$imports" | grep -Eqv "^((kernel32|user32|gdi32|msvcrt)\.dll ?)+$"'

if [ -n "$host" ]; then
    dllname=$(basename "$dll" | tr '[:upper:]' '[:lower:]')
    check "$(basename "$host") is built for $machine" '$objdump -f "$host" | grep -q "file format pei-$machine"'
    host_imports=$(imports_of "$host")
    check "$(basename "$host") loads $dllname and system libraries only ($host_imports)" \
        'echo "$host_imports" | grep -qw "$dllname" && ! echo "${host_imports//$dllname/}" | grep -Eqv "^ *((kernel32|user32|msvcrt)\.dll ?)* *$"'
fi
exit $fail
