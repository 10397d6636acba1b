# shellcheck shell=bash
# The help file opens from the program: "帮助文件" of the tray menu hands RiloCalendar.chm of
# the program directory to the shell, which starts the help viewer on it (under Wine without
# its HTML engine the viewer may show no page; what is checked is that the file is found and
# no "打开帮助文件出错" comes). Sourced by run_program.sh, which gives lib.sh, BUILD and MAIN_TITLE.

help_viewer() { pgrep -f "hh\\.exe .*${E2E_WORK##*/}.RiloCalendar\\.chm" | head -1 | grep .; }

steps_help() {
    cp "$BUILD/RiloCalendar.chm" "$E2E_WORK/"
    post_command "$MAIN_TITLE" 32791  # 帮助文件
    wait_for "$E2E_LIMIT" "the help viewer on RiloCalendar.chm" help_viewer ||
        fail "帮助文件 started no help viewer$(visible '错误提示' && echo ', and told of an error')"
    ! visible '错误提示' || fail "帮助文件 told of an error"
    local viewer
    viewer=$(help_viewer)
    kill "$viewer" 2>/dev/null || true
    wait_for "$E2E_LIMIT" "the help viewer to end" process_gone "$viewer" || fail "the help viewer stays"
    echo "ok: 帮助文件 opens RiloCalendar.chm of the program directory in the help viewer"
}
