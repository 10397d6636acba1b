# shellcheck shell=bash
# The shell's own dialogs while the program runs with its main window shown: the settings
# dialog through its tray command, the about dialog through the main window's "菜单" button.
# Sourced by run_program.sh, which gives lib.sh, MAIN_TITLE and SHOTS.

# click_item TITLE ID: a pointer click on control ID of the window TITLE, as the user makes it.
click_item() {
    local bx by bw bh
    read -r bx by bw bh < <(helper rect "$1" "$2" | tr -d '\r') || fail "\"$1\" has no control $2"
    xdotool mousemove "$((bx + bw / 2))" "$((by + bh / 2))" click 1 2>/dev/null
}

steps_shell() {
    # "软件设置": the stored row shows; "关闭" stores nothing.
    local before
    before=$(setting s_gridline)
    post_command "$MAIN_TITLE" 32793
    wait_window '系统配置' || fail "软件设置 opened no dialog"
    steady_shot "$SHOTS/settings_dialog.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady settings dialog"
    echo "ok: the settings dialog shows; screenshot settings_dialog.png"
    post_command '系统配置' 1029  # 关闭
    wait_window_gone '系统配置' || fail "关闭 left the settings dialog open"

    # "显示万年历的网格" clicked and "应用": the row takes it and the dialog stays; the
    # grid is drawn without its lines at once. The dialog covers the middle of the main window;
    # the strip left of it shows the row lines of the Sunday column.
    local strip_w=50
    grab "$E2E_WORK/grid_before.png" "$mx" "$((my + 80))" "$strip_w" "$((mh - 140))"
    post_command "$MAIN_TITLE" 32818
    wait_window '系统配置' || fail "软件设置 from the button menu's command opened no dialog"
    box_flipped() { [ "$(setting s_gridline)" != "$before" ]; }
    for try in 1 2 3; do
        click_item '系统配置' 1008
        post_command '系统配置' 1028  # 应用
        wait_for 10 "the grid-line setting to change after 应用 (try $try)" box_flipped && break
    done
    box_flipped || fail "应用 did not store the grid-line box"
    visible '系统配置' || fail "应用 closed the settings dialog"
    changed_shot "$E2E_WORK/grid_after.png" "$E2E_WORK/grid_before.png" 60 "$mx" "$((my + 80))" "$strip_w" \
        "$((mh - 140))" || fail "the month grid did not redraw after 应用"
    post_command '系统配置' 1029
    wait_window_gone '系统配置' || fail "关闭 left the settings dialog open"
    # The pointer off the grid, so no day's tooltip covers the picture.
    xdotool mousemove "$((mx + 300))" "$((my + 10))" 2>/dev/null
    wait_for "$E2E_LIMIT" "no tooltip over the grid" tooltip_gone
    steady_shot "$SHOTS/main_window_no_grid.png" "$mx" "$my" "$mw" "$mh" || fail "no steady main window"
    echo "ok: 应用 stores the grid-line box ($before -> $(setting s_gridline)) and the grid redraws at once; screenshot main_window_no_grid.png"

    # "关于" is the last item of the main window's menu button: the real path through that menu.
    choose_button_menu_item last
    wait_window '关于Rilo日历' || fail "关于 opened no dialog"
    steady_shot "$SHOTS/about_dialog.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady about dialog"
    post_command '关于Rilo日历' 1193  # 确定
    wait_window_gone '关于Rilo日历' || fail "确定 left the about dialog open"
    echo "ok: the button menu's 关于 shows the about dialog; screenshot about_dialog.png"
}
