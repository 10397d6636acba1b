-- The one settings row a new installation starts with: nothing that changes the machine
-- (no start with Windows, no spoken time, no clock synchronisation), the date in the
-- taskbar clock, and the mini clock on its first analogue skin.
INSERT INTO system (s_playtime, s_synctime, s_autostart, s_mintray, s_gridline, s_showclock,
    s_clocktransparency, s_desktransparency, s_play12, s_hourcolor, s_minutecolor, s_secondcolor,
    s_selectdatecolor, s_showpicture, s_clockskin, s_deskskin, s_traytimecolor, s_trayweekcolor,
    s_traydatecolor, s_traydefaultcolor, s_backpicture, s_traydatetype, s_showdatetray,
    s_dateindesktop)
VALUES (0, 0, 0, 1, 1, 1,
    0, 0, 0, 3355443, 3355443, 255,
    1, 0, 1, 0, 0, 0,
    0, 1, '', 1, 1,
    0);
