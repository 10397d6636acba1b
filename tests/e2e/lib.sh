# shellcheck shell=bash
# Waits and hands shared by the end-to-end scripts. Every step waits on something it can see
# (a window, a highlighted menu row, a stored setting, a process gone), polls it within a
# bound, and says what it waited for when the bound runs out.
#
# Source it, then call e2e_begin, which sets:
#   E2E_WINE_RUN  tests/windows/wine-run.sh
#   E2E_HELPER    the helper post_command.exe of the Windows build
#   E2E_WORK      the scratch directory holding the program's copy and its database
# A wait given no bound of its own gives up after E2E_LIMIT seconds (30 unless set).

E2E_LIMIT=${E2E_LIMIT:-30}
# The titles are Chinese: Wine names X windows, xdotool matches them and Wine makes the
# helper's UTF-16 command line from its arguments only under a UTF-8 locale.
export LC_ALL=C.UTF-8
MAIN_TITLE='Rilo日历 - 2.52'

E2E_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

fail() { echo "FAIL: $*" >&2; exit 1; }

# e2e_begin SCRIPT WINDOWS_BUILD_DIR TOOL...: skips the script (exit 77, which ctest counts as
# skipped) without a display, stops when a tool is missing, and sets the three E2E_ names.
e2e_begin() {
    local script=$1 build=$2 tool
    shift 2
    [ -n "${DISPLAY:-}" ] || { echo "skipped: $script needs a display (scripts/test.sh gives one)"; exit 77; }
    for tool in xdotool "$@"; do
        command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
    done
    E2E_WINE_RUN="$E2E_LIB_DIR/../windows/wine-run.sh"
    E2E_HELPER="$build/tests/post_command.exe"
    [ -f "$E2E_HELPER" ] || { echo "missing $E2E_HELPER (built with the Windows tree)" >&2; exit 2; }
    E2E_WORK="$(mktemp -d)"
}

# end_copies DIR: the EXIT trap of a script that runs the program in copies of the Wine prefix
# (DIR/prefix-*): the processes it started (PIDS) end, then each copy's server, then DIR goes.
end_copies() {
    local pid prefix
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for prefix in "$1"/prefix-*; do
        [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
    done
    rm -rf "$1"
}

# now_ms: wall clock in milliseconds.
now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

# wait_for SECONDS WHAT COMMAND...: true as soon as the command succeeds; false after SECONDS,
# with "gave up waiting for WHAT" on standard error.
wait_for() {
    local limit=$1 what=$2
    shift 2
    local end=$(($(now_ms) + limit * 1000))
    while :; do
        "$@" >/dev/null 2>&1 && return 0
        (($(now_ms) < end)) || break
        sleep 0.2
    done
    echo "gave up waiting ${limit} s for $what" >&2
    return 1
}

# helper ARGS...: the helper program under Wine.
helper() { RILO_WINE_CONSOLE=1 "$E2E_WINE_RUN" "$E2E_HELPER" "$@"; }

# post_command TITLE ID [CHILD]: WM_COMMAND ID to the window of that title (or its child, a
# control id or a class such as "#32770"), as a menu or button of it would send.
post_command() { helper post "$@" || fail "could not post command $2 to \"$1\"${3:+ (child $3)}"; }

# x_window TITLE: the X window of the mapped top-level window with exactly that title.
x_window() {
    local pattern
    pattern="^$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1")\$"
    xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 | grep .
}

# visible TITLE: Wine calls the window visible and X shows it.
visible() { helper visible "$1" && x_window "$1" >/dev/null; }
hidden() { ! helper visible "$1" && ! x_window "$1" >/dev/null; }

# wait_window TITLE [SECONDS]: until the window shows; sets WINDOW to its X window and
# X Y WIDTH HEIGHT to its place.
# The three looks are one attempt, so that a window that shows and is placed again at once (the
# desktop calendar at start) is waited for, not taken at the moment it went.
window_placed() { visible "$1" && WINDOW=$(x_window "$1") && window_geometry "$WINDOW"; }
wait_window() { wait_for "${2:-$E2E_LIMIT}" "a window titled \"$1\" to show" window_placed "$1"; }
wait_window_gone() { wait_for "${2:-$E2E_LIMIT}" "the window \"$1\" to go" hidden "$1"; }

# window_geometry XWINDOW: sets X Y WIDTH HEIGHT.
window_geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# wait_place XWINDOW "X,Y" [SECONDS]: until the window's top-left corner is there.
at_place() { window_geometry "$1" && [ "$X,$Y" = "$2" ]; }
wait_place() { wait_for "${3:-$E2E_LIMIT}" "the window to reach $2" at_place "$1" "$2"; }

# run_pid [EXE]: the newest process of this run's copy of EXE (RiloCalendar.exe unless named):
# other runs on the machine have theirs, in their own folders, and the program's working folder
# (which the processes it starts inherit) stays inside ours.
run_pid() {
    local p exe
    exe=$(sed 's/\./\\./g' <<<"${1:-RiloCalendar.exe}")
    for p in $(pgrep -f "^[^ ]*$exe" | sort -rn); do
        case "$(readlink "/proc/$p/cwd" 2>/dev/null)" in "$E2E_WORK" | "$E2E_WORK"/*) echo "$p"; return 0 ;; esac
    done
    return 1
}
program_pid() { run_pid RiloCalendar.exe; }

# process_gone PID
process_gone() { ! kill -0 "$1" 2>/dev/null; }

# setting NAME: the stored value in the copy's database.
setting() { sqlite3 -cmd ".timeout 3000" "$E2E_WORK/RiloCalendar.dll" "SELECT $1 FROM system"; }
setting_is() { [ "$(setting "$1")" = "$2" ]; }
# setting_becomes NAME VALUE [SECONDS]
setting_becomes() { wait_for "${3:-$E2E_LIMIT}" "setting $1 to become $2" setting_is "$1" "$2"; }

# main_created: the main window exists, hidden or not (the helper's "no such window" is 3).
main_created() {
    local rc=0
    helper visible "$MAIN_TITLE" || rc=$?
    ((rc != 3))
}

# answer_box TITLE BUTTON PID: a click on the message box's button (by its id: no keyboard
# needed) until the process that showed it ends; clicked again only while the box stays.
answer_box() {
    local bx by bw bh try
    for try in 1 2 3; do
        visible "$1" || break
        read -r bx by bw bh < <(helper rect "$1" "$2" | tr -d '\r') || fail "\"$1\" has no button $2"
        xdotool mousemove "$((bx + bw / 2))" "$((by + bh / 2))" click 1 2>/dev/null
        wait_for 10 "the process to end after button $2 of \"$1\" (try $try)" process_gone "$3" && return 0
    done
    wait_for "$E2E_LIMIT" "the process to end after \"$1\" was answered" process_gone "$3"
}

# ---- screenshots ---------------------------------------------------------------------

# grab FILE X Y W H: that part of the screen.
grab() {
    import -window root -crop "${4}x${5}+${2}+${3}" +repage "$1" 2>/dev/null
}

# pixels_apart A B: how many pixels of the two pictures (of one size) differ; fails when they
# cannot be compared.
pixels_apart() {
    local n rc=0
    n=$(compare -metric AE "$1" "$2" null: 2>&1) || rc=$?
    ((rc < 2)) || return 1
    n=${n%% *}
    echo "${n%.*}"
}
# differ A B MIN: the two pictures differ in at least MIN pixels.
differ() {
    local n
    n=$(pixels_apart "$1" "$2") && ((n >= $3))
}

# steady_shot FILE X Y W H [SLACK]: two grabs a moment apart that differ in at most SLACK
# pixels (0 unless given), the last kept: the paint has settled. A clock moves every second,
# so its shots allow for the hands or digits that moved between two grabs.
steady_pair() {
    local slack=${5:-0} n
    grab "$E2E_WORK/steady_a.png" "$1" "$2" "$3" "$4" || return 1
    sleep 0.3
    grab "$E2E_WORK/steady_b.png" "$1" "$2" "$3" "$4" || return 1
    n=$(pixels_apart "$E2E_WORK/steady_a.png" "$E2E_WORK/steady_b.png") && ((n <= slack))
}
steady_shot() {
    local file=$1
    shift
    wait_for "$E2E_LIMIT" "the picture of ${3}x$4 at $1,$2 to settle" steady_pair "$@" || return 1
    mkdir -p "$(dirname "$file")"
    cp "$E2E_WORK/steady_b.png" "$file"
}
# changed_shot FILE REFERENCE MIN X Y W H: until a settled picture differs from REFERENCE (a
# picture of the same size) in at least MIN pixels, kept as FILE: the change has been drawn.
changed_pair() { steady_pair "${@:3}" && differ "$1" "$E2E_WORK/steady_b.png" "$2"; }
changed_shot() {
    local file=$1 reference=$2 min=$3
    shift 3
    wait_for "$E2E_LIMIT" "the picture of ${3}x$4 at $1,$2 to differ from $(basename "$reference")" \
        changed_pair "$reference" "$min" "$@" || return 1
    cp "$E2E_WORK/steady_b.png" "$file"
}

# ---- pop-up menus --------------------------------------------------------------------
# The helper lists the visible pop-up menus, "x y width height top bottom" each, the one
# opened last at the end; top and bottom are the menu's highlighted rows, -1 when none is.
#
# Two ways into a menu, each watched step by step:
# - the pointer: a menu is the window under it, so hovering and clicking reach it whichever
#   window Wine thinks has the foreground. The last item sits just above the bottom border.
# - the keyboard: keys go to the thread of the foreground window, which holds for a menu
#   opened by a click into the program's own window (the button menu). The tray menu opens
#   from a click into Wine's tray, another process; the program then takes the foreground by
#   attaching thread input, after which Wine reports no foreground window and keys follow the
#   X focus, which the tray may still hold: on two loaded cores they were lost one run in two.

menu_line() { helper menus | tr -d '\r' | tail -1 | grep .; }
menu_open() { menu_line >/dev/null; }
menu_closed() { ! helper menus >/dev/null 2>&1; }
wait_menu() { wait_for "${1:-$E2E_LIMIT}" "a pop-up menu to open" menu_open; }
wait_menu_closed() { wait_for "$E2E_LIMIT" "the pop-up menu to close" menu_closed; }

# MENU_X MENU_Y MENU_W MENU_H BAND_TOP BAND_BOTTOM of the menu opened last.
read_menu() {
    local line
    line=$(menu_line) || return 1
    read -r MENU_X MENU_Y MENU_W MENU_H BAND_TOP BAND_BOTTOM <<<"$line"
}
# highlight_below OLD_TOP: some row is highlighted, below OLD_TOP.
highlight_below() { read_menu && ((BAND_TOP >= 0 && BAND_TOP > $1)); }
# highlight_last: the menu's last item is highlighted (its band reaches the bottom border).
highlight_last() { read_menu && ((BAND_TOP >= 0 && BAND_BOTTOM >= MENU_H - 6)); }

# press_for KEY WHAT CONDITION...: the key, then a wait for its visible effect; a key that
# left none in ten seconds (it reached no window of the menu's thread) is sent again, three
# times at most.
press_for() {
    local key=$1 what=$2 try
    shift 2
    for try in 1 2 3; do
        xdotool key "$key" 2>/dev/null
        wait_for 10 "$what after $key (try $try)" "$@" && return 0
    done
    return 1
}

# menu_hover_last: the pointer onto the open menu's last item until it shows highlighted; a
# small move again when it does not (a pointer already there sends no motion).
menu_hover_last() {
    local try
    read_menu || fail "no menu is open"
    for try in 1 2 3; do
        xdotool mousemove "$((MENU_X + MENU_W / 2 + try))" "$((MENU_Y + MENU_H - 10))" 2>/dev/null
        wait_for 10 "the menu's last item to be highlighted under the pointer (try $try)" highlight_last &&
            return 0
    done
    fail "the menu's last item never showed highlighted"
}

# menu_key_down N: item N (from 1, separators not counted) of the open menu highlighted by N
# presses of Down, each seen to move the highlight down before the next.
menu_key_down() {
    local n top=-1
    for ((n = 1; n <= $1; n++)); do
        press_for Down "item $n of the menu to be highlighted" highlight_below "$top" ||
            fail "item $n of the menu never showed highlighted; the foreground: \"$(helper foreground | tr -d '\r')\""
        top=$BAND_TOP
    done
}

# menu_choose N|last: item N by the keyboard and Return, or the last item by the pointer and
# a click; then the menu goes. Return and the click go once: the way in has just been seen to
# reach the menu, and a second one could answer whatever the first opened.
menu_choose() {
    if [ "$1" = last ]; then
        menu_hover_last
        xdotool click 1 2>/dev/null
    else
        menu_key_down "$1"
        xdotool key Return 2>/dev/null
    fi
    wait_menu_closed || fail "the menu stayed open after choosing item $1"
}

# menu_dismiss: Escape closes the open menu.
menu_dismiss() {
    xdotool key Escape 2>/dev/null
    wait_menu_closed || fail "Escape did not close the menu"
}

# ---- the program's own menus ---------------------------------------------------------

# tray_icon: sets ICON_X ICON_Y to the program's icon in Wine's tray window.
tray_icon() {
    local tray
    tray=$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -1)
    [ -n "$tray" ] || return 1
    window_geometry "$tray"
    # The first icon of the tray's client area, below a caption when Wine draws one.
    ICON_X=$((X + 9)) ICON_Y=$((Y + HEIGHT - 12))
}

# open_menu_by XDOTOOL_ARGS...: that pointer action until a menu opens; each try first looks
# for a menu that opened late, which another click would close again.
open_menu_by() {
    local try
    for try in 1 2 3; do
        menu_open && return 0
        xdotool "$@" 2>/dev/null
        wait_menu 10 && return 0
    done
    fail "no menu opened after: xdotool $*"
}

# open_tray_menu: a right click on the tray icon.
open_tray_menu() {
    tray_icon || fail "no tray window"
    open_menu_by mousemove "$ICON_X" "$ICON_Y" click 3
}

# choose_tray_item last: the tray menu's last item, "退出". Its keys are not sure to reach it
# (above); other commands of the tray go to the main window with post_command.
choose_tray_item() {
    [ "$1" = last ] || fail "choose_tray_item takes the last item only; post the command instead"
    open_tray_menu
    menu_choose last
}

# open_button_menu: a click on the main window's "菜单" button, (W - 80, 7) to (W - 30, 23).
open_button_menu() {
    local main
    main=$(x_window "$MAIN_TITLE") || fail "the main window does not show"
    window_geometry "$main"
    open_menu_by mousemove "$((X + WIDTH - 55))" "$((Y + 15))" click 1
}

# choose_button_menu_item N|last: item N of the button menu, or its last, "关于".
choose_button_menu_item() {
    open_button_menu
    menu_choose "$1"
}
