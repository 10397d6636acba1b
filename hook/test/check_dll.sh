#!/usr/bin/env bash
# The built hook library: a shared 64-byte ".rilohoo" data section and exactly five exports.
set -u
dll="$1"
objdump=i686-w64-mingw32-objdump
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }

section=$($objdump -h "$dll" | awk '$2 == ".rilohoo" { print; getline; print }')
check "section .rilohoo exists" '[ -n "$section" ]'
check "section is 64 bytes" '[ "$(echo "$section" | awk "NR==1 { print \$3 }")" = "00000040" ]'
check "section is data" 'echo "$section" | grep -q DATA'
check "section is shared" 'echo "$section" | grep -q SHARED'

exports=$($objdump -p "$dll" | awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { on = 0 } on { print $NF }' | sort | tr '\n' ' ')
expected="Rilo_Hook Rilo_SetColor Rilo_SetLunarString Rilo_SetTime12 Rilo_UnHook "
check "exports are exactly the five ($exports)" '[ "$exports" = "$expected" ]'

imports=$($objdump -p "$dll" | awk '/DLL Name:/ { print tolower($3) }' | sort -u | tr '\n' ' ')
check "imports only system libraries ($imports)" '! echo "$imports" | grep -Eqv "^((kernel32|user32|gdi32|msvcrt)\.dll ?)+$"'
exit $fail
