#!/usr/bin/env bash
# The installer under Wine, silent, in a throwaway copy of the build's Wine prefix: an older
# release installs (files, shortcut, entry in the user's apps), the user adds a festival, a
# note body and a profile; the current release installs over it while the program runs (it is
# ended first) and keeps them; the upgraded program starts and quits; the silent uninstaller
# removes the program and its start-with-Windows entry and keeps the user's data, holidays.txt
# the user replaced among it. A stand-in taskbar holds the hook library loaded throughout (Wine,
# like a shell after a killed program, never lets it go): the installer and the uninstaller set
# the locked file aside, and the program deletes it at its next start. Then "/S /REMOVEDATA"
# removes the data, but only the files the program and the installer wrote: a memo folder that
# was there before the install stays whole, and a file of another kind in the program's own memo
# folder stays too.
# Usage: installer_wine.sh WINDOWS_BUILD_DIR   (DISPLAY must name a running X server)
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="$(cd "$1" && pwd)"
# shellcheck source=tests/e2e/lib.sh
. "$ROOT/tests/e2e/lib.sh"
e2e_begin installer_wine.sh "$BUILD" makensis zip sqlite3 iconv

export WINEPREFIX="$E2E_WORK/prefix"
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$E2E_WORK"
}
trap cleanup EXIT
cp -a "${RILO_BUILD:-$ROOT/build}/wineprefix" "$WINEPREFIX"

OLD=2.0
bash "$ROOT/scripts/package.sh" --from "$BUILD" --to "$E2E_WORK/dist" >/dev/null
RILO_PACKAGE_VERSION=$OLD bash "$ROOT/scripts/package.sh" --from "$BUILD" --to "$E2E_WORK/old" >/dev/null
new_setup=$(ls "$E2E_WORK"/dist/RiloCalendar-*-setup.exe)
old_setup="$E2E_WORK/old/RiloCalendar-$OLD-setup.exe"
new_version=${new_setup##*/RiloCalendar-}
new_version=${new_version%-setup.exe}
mapfile -t delivered < <(bash "$ROOT/scripts/package.sh" --from "$BUILD" --list)

UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\RiloCalendar'
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
wine_() { WINEDEBUG=-all wine "$@" 2>/dev/null | tr -d '\r'; }
# reg_value KEY NAME: the value's data, or nothing.
reg_value() { wine_ reg query "$1" /v "$2" | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  /, ""); print }'; }
entry_gone() { ! wine_ reg query "$UNINSTALL_KEY" >/dev/null 2>&1; }
shortcut() { find "$WINEPREFIX/drive_c/users" -path '*Start Menu/Programs/Rilo日历.lnk' 2>/dev/null | grep .; }

# delivered_in DIR: every delivered file of the build is there, as the build made it.
delivered_in() {
    local item
    for item in "${delivered[@]}"; do
        if [ "${item%/}" != "$item" ]; then
            diff -r "$BUILD/${item%/}" "$1/${item%/}" >/dev/null || { echo "$item differs"; return 1; }
        elif [ "$item" != RiloCalendar.dll ]; then
            cmp -s "$BUILD/$item" "$1/$item" || { echo "$item differs"; return 1; }
        fi
    done
}

"$E2E_WINE_RUN" "$old_setup" /S || fail "the silent installer of $OLD failed"
location=$(reg_value "$UNINSTALL_KEY" InstallLocation)
[ -n "$location" ] || fail "no entry in the user's apps (HKCU uninstall key)"
case "$location" in *'\AppData\Local\Programs\RiloCalendar') ;; *) fail "installed into $location" ;; esac
APP=$(WINEDEBUG=-all winepath -u "$location" 2>/dev/null)
delivered_in "$APP" || fail "the install lacks a delivered file"
[ -f "$APP/uninstall.exe" ] || fail "no uninstall.exe"
[ "$(reg_value "$UNINSTALL_KEY" DisplayVersion)" = "$OLD" ] || fail "the entry shows version $(reg_value "$UNINSTALL_KEY" DisplayVersion)"
[ "$(reg_value "$UNINSTALL_KEY" UninstallString)" = "\"$location\\uninstall.exe\"" ] ||
    fail "uninstall command $(reg_value "$UNINSTALL_KEY" UninstallString)"
shortcut >/dev/null || fail "no Start-menu shortcut"
echo "ok: $OLD installs silently into $location with its shortcut and entry (${#delivered[@]} delivered items)"

# The user's data: a festival in the database, a note body, a profile.
name_hex=$(printf '装机节' | iconv -f UTF-8 -t GBK | od -An -tx1 | tr -d ' \n')
sqlite3 "$APP/RiloCalendar.dll" "INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day)
    VALUES (1, 255, CAST(X'$name_hex' AS TEXT), 0, 0, 6, 1)"
festivals_before=$(sqlite3 "$APP/RiloCalendar.dll" "SELECT COUNT(*) FROM festivals")
mkdir -p "$APP/memo"
echo '{\rtf1 kept}' >"$APP/memo/kept.rtf"
printf '[RiloCalendar]\r\nDeskPos=0,0,-1,-1,-1,-1,0,60\r\n' >"$APP/RiloCalendar.ini"

# A taskbar whose clock the program takes: it keeps the program's hook library loaded. The
# installed library is made to differ from the build's, as an older release's would.
standin_pid=""
start_standin() {
    "$E2E_WINE_RUN" "$BUILD/rilo_standin_taskbar.exe" 300 >/dev/null 2>&1 &
    standin_pid=$!
    PIDS+=("$standin_pid")
    sleep 1
}
stop_standin() { kill "$standin_pid" 2>/dev/null || true; wait_for 20 "the stand-in taskbar to end" process_gone "$standin_pid"; }
# The maps name the file by its real path, not through the prefix's drive link.
holds_library() { grep -qF "$(realpath "$APP")/RiloHook.dll" "/proc/$standin_pid/maps" 2>/dev/null; }
set_aside() { compgen -G "$APP/RiloHook.dll.old*" >/dev/null; }
none_aside() { ! set_aside; }
printf 'older' >>"$APP/RiloHook.dll"
start_standin

# The upgrade while the program runs: it is ended first.
(cd "$APP" && exec "$E2E_WINE_RUN" ./RiloCalendar.exe >/dev/null 2>&1) &
running=$!
PIDS+=("$running")
wait_for 60 "the installed program's main window" main_created || fail "the installed program did not start"
echo "ok: the installed program starts"
wait_for 30 "the stand-in taskbar to load the program's hook library" holds_library ||
    fail "the program did not take the stand-in taskbar's clock"
"$E2E_WINE_RUN" "$new_setup" /S || fail "the silent upgrade failed"
wait_for "$E2E_LIMIT" "the running program to be ended by the upgrade" process_gone "$running" ||
    fail "the upgrade left the program running"
# Ended by its quit request, not killed: the widgets stored their places as their windows went.
grep -q '^DeskPos=0,5,' "$APP/RiloCalendar.ini" && grep -q '^ClockPos=' "$APP/RiloCalendar.ini" ||
    fail "the upgrade killed the program instead of asking it to quit: $(tr '\r\n' '  ' <"$APP/RiloCalendar.ini")"
[ "$(reg_value "$UNINSTALL_KEY" DisplayVersion)" = "$new_version" ] || fail "the upgrade did not record $new_version"
delivered_in "$APP" || fail "the upgrade did not bring every delivered file"
[ "$(sqlite3 "$APP/RiloCalendar.dll" "SELECT COUNT(*) FROM festivals WHERE f_name = CAST(X'$name_hex' AS TEXT)")" = 1 ] &&
    [ "$(sqlite3 "$APP/RiloCalendar.dll" "SELECT COUNT(*) FROM festivals")" = "$festivals_before" ] ||
    fail "the upgrade lost the festival added before it"
[ -f "$APP/memo/kept.rtf" ] && grep -q DeskPos "$APP/RiloCalendar.ini" || fail "the upgrade lost the note body or the profile"
echo "ok: the upgrade to $new_version asks the running program to quit and keeps the festival, the note body and the profile"
holds_library && set_aside || fail "the locked hook library was not set aside (the taskbar holds it: $(holds_library && echo yes))"
echo "ok: the hook library the taskbar held was set aside and replaced"

# The taskbar restarts and lets the old library go; the program's next start deletes it.
stop_standin
start_standin

# The upgraded program starts on the kept database and quits when asked.
(cd "$APP" && exec "$E2E_WINE_RUN" ./RiloCalendar.exe >/dev/null 2>&1) &
running=$!
PIDS+=("$running")
wait_for 60 "the upgraded program's main window" main_created || fail "the upgraded program did not start"
wait_for 20 "the set-aside library to be deleted" none_aside || fail "the program's start left $(ls "$APP"/RiloHook.dll.old*)"
wait_for 30 "the new stand-in taskbar to load the hook library" holds_library || fail "the upgraded program took no clock"
post_command "$MAIN_TITLE" 32787  # 退出
wait_window '操作提示' || fail "退出 asked nothing"
answer_box '操作提示' 6 "$running" || fail "the upgraded program did not quit"
echo "ok: the upgraded program starts, deletes the set-aside library and quits"

# The user replaces holidays.txt by the next year's arrangement.
printf '# the user'"'"'s own\n' >>"$APP/holidays.txt"
own_holidays=$(cat "$APP/holidays.txt")

# Uninstall, silent: the program goes with its shortcut, entry and start-with-Windows value;
# the data stays. The uninstaller runs on from a copy of itself, so its effects are waited for.
wine_ reg add "$RUN_KEY" /v RiloCalendar /t REG_SZ /d "\"$location\\RiloCalendar.exe\"" /f >/dev/null
"$E2E_WINE_RUN" "$APP/uninstall.exe" /S || fail "the silent uninstaller failed"
program_removed() { entry_gone && [ ! -e "$APP/RiloCalendar.exe" ] && [ ! -e "$APP/uninstall.exe" ]; }
wait_for "$E2E_LIMIT" "the uninstaller to remove the program" program_removed || fail "the program is still installed"
for item in "${delivered[@]}"; do
    case "$item" in RiloCalendar.dll | holidays.txt) continue ;; esac
    [ ! -e "$APP/${item%/}" ] || fail "the uninstaller left $item"
done
! shortcut >/dev/null || fail "the uninstaller left the shortcut"
[ -z "$(reg_value "$RUN_KEY" RiloCalendar)" ] || fail "the uninstaller left the start-with-Windows entry"
# The library the taskbar still holds went aside, to be deleted at the next restart of Windows.
aside=$(compgen -G "$APP/RiloHook.dll.old*" | head -1)
[ -n "$aside" ] || fail "the uninstaller left no set-aside library while the taskbar held it"
pending=$(wine_ reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations)
grep -qF "${aside##*/}" <<<"$pending" || fail "the set-aside ${aside##*/} is not to be deleted at the next restart: $pending"
echo "ok: the uninstaller sets the library the taskbar holds aside, to be deleted at the next restart"
stop_standin
[ "$(sqlite3 "$APP/RiloCalendar.dll" "SELECT COUNT(*) FROM festivals WHERE f_name = CAST(X'$name_hex' AS TEXT)")" = 1 ] &&
    [ -f "$APP/memo/kept.rtf" ] && [ -f "$APP/RiloCalendar.ini" ] || fail "the silent uninstaller removed the user's data"
[ "$(cat "$APP/holidays.txt" 2>/dev/null)" = "$own_holidays" ] || fail "the silent uninstaller removed the user's holidays.txt"
echo "ok: the silent uninstaller removes the program, its shortcut, entry and start-with-Windows value, and keeps the data"

# uninstall_removing_data: the silent uninstaller told to remove the data, waited for.
uninstall_removing_data() {
    "$E2E_WINE_RUN" "$APP/uninstall.exe" /S /REMOVEDATA || fail "the silent uninstaller failed"
    data_removed() { program_removed && [ ! -e "$APP/RiloCalendar.dll" ]; }
    wait_for "$E2E_LIMIT" "the uninstaller to remove the program and the data" data_removed ||
        fail "the uninstaller told /REMOVEDATA left the database"
    [ ! -e "$APP/RiloCalendar.ini" ] && [ ! -e "$APP/holidays.txt" ] || fail "the uninstaller left the profile or holidays.txt"
}

# Installed again over the kept data: the memo folder was there before this install, so it is not
# the installer's to empty.
"$E2E_WINE_RUN" "$new_setup" /S || fail "the silent installer failed over the kept data"
wait_for "$E2E_LIMIT" "the install" test -f "$APP/uninstall.exe" || fail "no uninstall.exe"
[ "$(cat "$APP/holidays.txt")" = "$own_holidays" ] || fail "the install replaced the user's holidays.txt"
uninstall_removing_data
[ -f "$APP/memo/kept.rtf" ] || fail "the uninstaller emptied a memo folder that was there before the install"
echo "ok: removing the data removes the database, profile and holidays.txt, and leaves a memo folder older than the install"

# A first install into an empty folder: the program's note bodies go with the data, a file of
# another kind in its memo folder stays, and so does the folder holding it.
rm -rf "$APP"
"$E2E_WINE_RUN" "$new_setup" /S || fail "the silent installer failed"
wait_for "$E2E_LIMIT" "the install" test -f "$APP/uninstall.exe" || fail "no uninstall.exe"
mkdir -p "$APP/memo"
echo '{\rtf1 a note}' >"$APP/memo/1700000000_000042.dat"
echo '{\rtf1 half}' >"$APP/memo/1700000000_000042.dat.new"
echo 'mine' >"$APP/memo/letter.txt"
uninstall_removing_data
[ ! -e "$APP/memo/1700000000_000042.dat" ] && [ ! -e "$APP/memo/1700000000_000042.dat.new" ] ||
    fail "the uninstaller left the program's note bodies"
[ -f "$APP/memo/letter.txt" ] || fail "the uninstaller removed a file in memo\\ that the program never wrote"
rm -rf "$APP/memo"
"$E2E_WINE_RUN" "$new_setup" /S || fail "the silent installer failed"
wait_for "$E2E_LIMIT" "the install" test -f "$APP/uninstall.exe" || fail "no uninstall.exe"
mkdir -p "$APP/memo"
echo '{\rtf1 a note}' >"$APP/memo/1700000000_000043.dat"
uninstall_removing_data
[ ! -e "$APP/memo" ] || fail "the uninstaller left the program's emptied memo folder"
echo "ok: removing the data removes the program's note bodies and its emptied memo folder, and keeps other files there"
