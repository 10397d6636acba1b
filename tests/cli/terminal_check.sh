#!/usr/bin/env bash
# rilocal in a real terminal (a tmux pane; rilocal.exe under Wine's console when an emulator is
# given): today in reverse video and the colours on a terminal, none with NO_COLOR set, none
# through a pipe. The screen is read back with its attributes.
set -u
BIN="$1"; shift
RUN=("$@" "$BIN")
# shellcheck source=tests/cli/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
command -v tmux >/dev/null || { echo "FAIL: no tmux; install the Debian package tmux"; exit 1; }
export TZ=Asia/Shanghai
socket="rilocal-test-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$tmp"' EXIT
program=$(printf '%q ' "${RUN[@]}")

# screen NAME COMMAND: runs the command in a pane of its own and writes what the pane shows,
# with its attributes as escape sequences, to $tmp/NAME.
screen() {
    tmux -L "$socket" new-session -d -x 120 -y 100 -s "$1" "$2; echo RILOCAL-DONE-\$?; exec sleep 600"
    local waited=0
    until tmux -L "$socket" capture-pane -p -t "$1" | grep -q 'RILOCAL-DONE-'; do
        sleep 0.2; waited=$((waited + 1))
        [ "$waited" -lt 900 ] || break
    done
    tmux -L "$socket" capture-pane -p -e -t "$1" >"$tmp/$1"
    tmux -L "$socket" kill-session -t "$1"
}

day=$(date +%-d)
esc=$'\e'
# Reverse video as the terminal keeps it: the attribute itself, or Wine's console swapping the
# colours (a background colour set) for it.
reverse="(${esc}\\[([0-9;]*;)?7m|${esc}\\[4[0-7]m) *${day}([^0-9]|\$)"
while IFS='|' read -r name command expect; do
    [ -n "$name" ] || continue
    screen "$name" "$command"
    grep -q 'RILOCAL-DONE-0' "$tmp/$name"; check "$name: '$command' ends with 0 in the terminal" $?
    case $expect in
        colour)
            grep -Eq "$reverse" "$tmp/$name"; check "$name: today ($day) in reverse video" $?
            grep -Eq "${esc}\\[(3|9)1m" "$tmp/$name"; check "$name: weekends in red" $? ;;
        plain)
            ! grep -q "$esc" "$tmp/$name"; check "$name: no escape sequence" $?
            grep -Eq "(^| )${day}([^0-9]|\$)" "$tmp/$name"; check "$name: today's number is there" $? ;;
    esac
done <<CASES
three|$program -3|colour
month|$program|colour
year|$program -y|colour
no_color|NO_COLOR=1 $program -3|plain
empty_no_color|NO_COLOR= $program -3|colour
pipe|$program -3 | cat|plain
CASES

echo "$passes passed, $fails failed"
[ "$fails" -eq 0 ]
