// Resource ids of the program: fixed numbers shared by the resource script and the code.
// Grouped by dialog and menu in the order the dialogs appear; several dialogs reuse the
// same control number, so each control name carries its dialog's prefix.
#pragma once

// ---- Program icon and frame (also the tray icon) --------------------------------------
#define IDR_MAINFRAME                   128

// ---- Festival list dialog ------------------------------------------------------------
#define IDD_FESTIVAL_LIST               185
#define IDC_FESTLIST_LIST               1113
#define IDC_FESTLIST_SOLAR              1025
#define IDC_FESTLIST_LUNAR              1026
#define IDC_FESTLIST_WEEKDAY            1027
#define IDC_FESTLIST_EXPORT             1120
// Type icons of the list's rows: type i shows IDI_FESTIVAL_FIRST + i
#define IDI_FESTIVAL_FIRST              280
#define IDI_FESTIVAL_SOLAR              280
#define IDI_FESTIVAL_LUNAR              281
#define IDI_FESTIVAL_WEEKDAY            282

// ---- Festival editor dialog ----------------------------------------------------------
#define IDD_FESTIVAL_EDIT               259
#define IDC_FESTEDIT_NAME               1105
#define IDC_FESTEDIT_SHOWN              1191
#define IDC_FESTEDIT_BEGINYEAR          1116
#define IDC_FESTEDIT_COLOR              1126
#define IDC_FESTEDIT_MONTH              1114
#define IDC_FESTEDIT_DAY                1115
#define IDC_FESTEDIT_WEEKNUMBER         1124
#define IDC_FESTEDIT_WEEKDAY            1123
#define IDC_FESTEDIT_ORDER              1064

// ---- Main window ---------------------------------------------------------------------
#define IDD_MAIN                        102
#define IDC_MAIN_PLACEHOLDER            1000
#define IDC_MAIN_SPONSOR                3077
#define IDC_MAIN_CLOSE                  3078
#define IDC_MAIN_MENU                   3080
// Frame pieces (16-bit bitmaps)
#define IDB_FRAME_BOTTOM                132
#define IDB_FRAME_BOTTOMLEFT            133
#define IDB_FRAME_BOTTOMRIGHT           134
#define IDB_FRAME_LEFT                  136
#define IDB_FRAME_RIGHT                 137
#define IDB_FRAME_TOP                   138
#define IDB_FRAME_TOPLEFT               139
#define IDB_FRAME_TOPRIGHT              140
// Button icons
#define IDI_BUTTON_MENU                 248
#define IDI_BUTTON_CLOSE                252
#define IDI_BUTTON_SPONSOR              267

// ---- Command menus (menu resource with eight pop-ups) --------------------------------
#define IDR_POPUPS                      149
#define POPUP_TRAY                      0
#define POPUP_CITYTIME                  1
#define POPUP_NOTE                      2
#define POPUP_CLOCK                     3
#define POPUP_MONTHVIEW                 4
#define POPUP_FESTIVAL                  5
#define POPUP_BUTTONMENU                6
#define POPUP_DESKCALENDAR              7

// Pop-up 0: tray menu
#define ID_TRAY_SHOWCLOCK               32823
#define ID_TRAY_SHOWDESKCALENDAR        32831
#define ID_TRAY_SHOWMAIN                32832
#define ID_TRAY_FESTIVALS               32820
#define ID_TRAY_REMINDERS               32792
#define ID_TRAY_CITYTIME                32845
#define ID_TRAY_HISTORY                 32775
#define ID_TRAY_NEWNOTE                 32779
#define ID_TRAY_TIMEDATE                32798
#define ID_TRAY_SETTINGS                32793
#define ID_TRAY_SPEAKTIME               32801
#define ID_TRAY_HELP                    32791
#define ID_TRAY_ABOUT                   32788
#define ID_TRAY_FEEDBACK                32796
#define ID_TRAY_HOMEPAGE                32774
#define ID_TRAY_SPONSOR                 32834
#define ID_TRAY_QUIT                    32787
// The note sub-menu is built at run time: "none" item, then one item per note.
#define TRAY_NOTEMENU_POSITION          13
#define ID_TRAY_NOTE_NONE               40000
#define ID_TRAY_NOTE_FIRST              40001
#define ID_TRAY_NOTE_LAST               40100

// Pop-up 1: world city time
#define ID_CITYTIME_ADD                 32776
#define ID_CITYTIME_DELETE              32777

// Pop-up 2: note operations
#define ID_NOTE_TITLE                   32780
#define ID_NOTE_APPEARANCE              32781
#define ID_NOTE_FONT                    32782
#define ID_NOTE_TEXTCOLOR               32783

// Pop-up 3: mini clock
#define ID_CLOCK_TOPMOST                32825
#define ID_CLOCK_SECONDCOLOR            32786
#define ID_CLOCK_MINUTECOLOR            32790
#define ID_CLOCK_HOURCOLOR              32789
#define ID_CLOCK_SHOWMAIN               32810
#define ID_CLOCK_HIDE                   32836
#define ID_CLOCK_TRANSPARENCY_FIRST     35000   // + level 0 ... 9 (handled up to 35010)
#define ID_CLOCK_TRANSPARENCY_LAST      35010
#define ID_CLOCK_SKIN_FIRST             36000   // + skin position
#define ID_CLOCK_SKIN_LAST              36100

// Pop-up 4: month view background
#define ID_MONTHVIEW_TOGGLEPICTURE      32794
#define ID_MONTHVIEW_CHOOSEPICTURE      32795
#define ID_MONTHVIEW_PICTURE1           32811
#define ID_MONTHVIEW_PICTURE2           32812
#define ID_MONTHVIEW_PICTURE3           32813
#define ID_MONTHVIEW_PICTURE4           32814

// Pop-up 5: festival operations
#define ID_FESTIVAL_ADD                 32806
#define ID_FESTIVAL_MODIFY              32807
#define ID_FESTIVAL_DELETE              32808

// Pop-up 6: the main window's menu button
#define ID_MENU_FESTIVALS               32815
#define ID_MENU_REMINDERS               32816
#define ID_MENU_TIMEDATE                32817
#define ID_MENU_SETTINGS                32818
#define ID_MENU_ABOUT                   32819
#define ID_MENU_SUPPORT                 32833

// Pop-up 7: desktop calendar
#define ID_DESK_TOPMOST                 32826
#define ID_DESK_EMBED                   32827
#define ID_DESK_HIDE                    32821
#define ID_DESK_TRANSPARENCY_FIRST      35100   // + level 0 ... 9 (handled up to 35110)
#define ID_DESK_TRANSPARENCY_LAST       35110
#define ID_DESK_SKIN_FIRST              35200   // + skin 0 ... 7 (handled up to 35300)
#define ID_DESK_SKIN_LAST               35300

// ---- Settings dialog -----------------------------------------------------------------
#define IDD_SETTINGS                    148
#define IDC_SETTINGS_PLAYTIME           1005
#define IDC_SETTINGS_MINTRAY            1006
#define IDC_SETTINGS_AUTOSTART          1007
#define IDC_SETTINGS_GRIDLINE           1008
#define IDC_SETTINGS_SHOWCLOCK          1010
#define IDC_SETTINGS_SELECTCOLOR        1054
#define IDC_SETTINGS_DATEINTRAY         1078
#define IDC_SETTINGS_TRAYWAY            1079
#define IDC_SETTINGS_TRAYSOLAR          1080
#define IDC_SETTINGS_TRAYLUNAR          1081
#define IDC_SETTINGS_TRAYALTERNATE      1082
#define IDC_SETTINGS_DEFAULTCOLOR       1068
#define IDC_SETTINGS_TIMECOLOR          1073
#define IDC_SETTINGS_WEEKCOLOR          1075
#define IDC_SETTINGS_DATECOLOR          1074
#define IDC_SETTINGS_APPLY              1028
#define IDC_SETTINGS_CLOSE              1029

// ---- About dialog --------------------------------------------------------------------
#define IDD_ABOUT                       217
#define IDC_ABOUT_VERSION               1061
#define IDC_ABOUT_NOTICE                1196
#define IDC_ABOUT_OK                    1193
#define IDC_ABOUT_HELP                  1032

// ---- Month grid panel ----------------------------------------------------------------
#define IDD_MONTHGRID                   147
#define IDC_GRID_YEAR                   1003
#define IDC_GRID_MONTH                  1004
#define IDC_GRID_PREVYEAR               3100
#define IDC_GRID_PREVMONTH              3101
#define IDC_GRID_TODAY                  1031
#define IDC_GRID_NEXTMONTH              3102
#define IDC_GRID_NEXTYEAR               3103
#define IDC_GRID_TODAYLINE              1063
#define GRID_TOOLTIP_TOOL               147
// Navigation icons (also shown by the desktop calendar's mark-up)
#define IDI_NAV_PREVYEAR                213
#define IDI_NAV_NEXTMONTH               214
#define IDI_NAV_NEXTYEAR                215
#define IDI_NAV_PREVMONTH               216
#define IDI_NAV_TODAY                   263
// Day cell marks, drawn with magenta as the transparent colour
#define IDB_MARK_FESTIVALS              261
#define IDB_MARK_REMINDER               262

// ---- Alarm window --------------------------------------------------------------------
#define IDD_ALARM                       208
#define IDC_ALARM_LIST                  1189
#define IDC_ALARM_BODY                  1111

// ---- Reminder list dialog ------------------------------------------------------------
#define IDD_REMINDER_LIST               178
#define IDC_REMLIST_LIST                1017
#define IDC_REMLIST_ALL                 1018
#define IDC_REMLIST_MONTH               1019
#define IDC_REMLIST_WEEK                1020
#define IDC_REMLIST_TODAY               1021
#define IDC_REMLIST_ADD                 1022
#define IDC_REMLIST_MODIFY              1023
#define IDC_REMLIST_DELETE              1024
// Category icons: category i shows IDI_CATEGORY_FIRST + i
#define IDI_CATEGORY_FIRST              188
#define IDI_CATEGORY_OFFICE             188
#define IDI_CATEGORY_DATE               189
#define IDI_CATEGORY_HOLIDAY            190
#define IDI_CATEGORY_MEETING            191
#define IDI_CATEGORY_ANNIVERSARY        192
#define IDI_CATEGORY_BIRTHDAY           193
#define IDI_CATEGORY_OTHER              194
#define IDI_CATEGORY_LAST               194

// ---- Reminder editor dialog and its three pages --------------------------------------
#define IDD_REMINDER_EDIT               187
#define IDC_REMEDIT_SUBJECT             1109
#define IDC_REMEDIT_CATEGORY            1048
#define IDC_REMEDIT_TIME                1065
#define IDC_REMEDIT_STARTDATE           1066
#define IDC_REMEDIT_ENDDATE             1067
#define IDC_REMEDIT_ENABLED             1181
#define IDC_REMEDIT_POPUP               1076
#define IDC_REMEDIT_TABS                1037
#define IDC_REMEDIT_SAVE                1093
#define IDC_REMEDIT_CLOSE               1102

#define IDD_REMINDER_PAGE_BODY          219
#define IDC_REMBODY_FONTFACE            1166
#define IDC_REMBODY_FONTSIZE            1167
#define IDC_REMBODY_BOLD                1168
#define IDC_REMBODY_ITALIC              1169
#define IDC_REMBODY_UNDERLINE           1170
#define IDC_REMBODY_TEXTCOLOR           1171
#define IDC_REMBODY_BACKCOLOR           1172
#define IDC_REMBODY_TEXT                1173

#define IDD_REMINDER_PAGE_DATE          220
#define IDC_REMDATE_ONCE                1151
#define IDC_REMDATE_HOURLY              1152
#define IDC_REMDATE_DAILY               1153
#define IDC_REMDATE_WEEKLY              1156
#define IDC_REMDATE_MONTHLY             1154
#define IDC_REMDATE_YEARLY              1155
#define IDC_REMDATE_DATE                1066
#define IDC_REMDATE_MINUTE              1133
#define IDC_REMDATE_DAYINTERVAL         1134
#define IDC_REMDATE_WEEKINTERVAL        1050
#define IDC_REMDATE_SUNDAY              1142    // Sunday ... Saturday: 1142 ... 1148
#define IDC_REMDATE_MONDAY              1143
#define IDC_REMDATE_TUESDAY             1144
#define IDC_REMDATE_WEDNESDAY           1145
#define IDC_REMDATE_THURSDAY            1146
#define IDC_REMDATE_FRIDAY              1147
#define IDC_REMDATE_SATURDAY            1148
#define IDC_REMDATE_MONTHINTERVAL       1136
#define IDC_REMDATE_MONTHDAY            1158
#define IDC_REMDATE_YEARMONTH           1161
#define IDC_REMDATE_YEARDAY             1164
#define IDC_REMDATE_LUNARYEARLY         1265    // frequency 6: a lunar month and day every year
#define IDC_REMDATE_LUNARMONTH          1266
#define IDC_REMDATE_LUNARLEAP           1267
#define IDC_REMDATE_LUNARDAY            1268
#define IDC_REMDATE_LUNARNOTE           1269

#define IDD_REMINDER_PAGE_EXTRA         221
#define IDC_REMEXTRA_SOUNDFILE          1174
#define IDC_REMEXTRA_SOUNDBROWSE        1176
#define IDC_REMEXTRA_SOUNDPLAY          1175
#define IDC_REMEXTRA_ACTION             1106
#define IDC_REMEXTRA_CONFIRM            1197
#define IDC_REMEXTRA_PROGRAM            1070
#define IDC_REMEXTRA_PROGRAMBROWSE      1179

// ---- Time and date settings dialog ---------------------------------------------------
#define IDD_TIMEDATE                    253
#define IDC_TIMEDATE_ZONE               1048
#define IDC_TIMEDATE_TIME               1058
#define IDC_TIMEDATE_DATE               1038
#define IDC_TIMEDATE_SERVER             1050
#define IDC_TIMEDATE_SYNCNOW            1053
#define IDC_TIMEDATE_AUTOSYNC           1060
#define IDC_TIMEDATE_12HOUR             1051
#define IDC_TIMEDATE_APPLY              1028
#define IDC_TIMEDATE_CLOSE              1029

// ---- Note window ---------------------------------------------------------------------
#define IDD_NOTE                        209
#define IDC_NOTE_BODY                   1048
#define IDC_NOTE_HIDE                   1032
#define IDC_NOTE_DELETE                 1033
#define IDC_NOTE_ROLL                   1034
#define IDC_NOTE_EDITSAVE               1049
#define IDI_NOTE_SAVE                   228
#define IDI_NOTE_EDIT                   229
#define IDI_NOTE_HIDE                   232
#define IDI_NOTE_ROLL                   234
#define IDI_NOTE_DELETE                 235

// ---- Note dialogs --------------------------------------------------------------------
#define IDD_NOTE_COLORS                 226
#define IDC_NOTECOLORS_FRAME            1071
#define IDC_NOTECOLORS_BACK             1172
#define IDC_NOTECOLORS_OK               1093
#define IDC_NOTECOLORS_CANCEL           1102

#define IDD_NOTE_TITLE                  236
#define IDC_NOTETITLE_TEXT              1050
#define IDC_NOTETITLE_OK                1093
#define IDC_NOTETITLE_CANCEL            1102

// ---- Desktop calendar (mark-up icons) ------------------------------------------------
#define IDI_DESK_CLOSED                 264     // a list heading whose list is folded
#define IDI_DESK_OPEN                   265     // a list heading whose list is shown

// ---- World city time dialog ----------------------------------------------------------
#define IDD_CITYTIME                    222
#define IDC_CITYTIME_LIST               1062
#define IDC_CITYTIME_CITY               1039
#define IDC_CITYTIME_COUNTRY            1040
#define IDC_CITYTIME_QUERY              1031

#define IDD_CITY_ADD                    225
#define IDC_CITYADD_CITY                1041
#define IDC_CITYADD_COUNTRY             1042
#define IDC_CITYADD_OFFSET              1044
#define IDC_CITYADD_ADD                 1031
#define IDC_CITYADD_CLOSE               3078

// ---- History of today dialog ---------------------------------------------------------
#define IDD_HISTORY                     146
#define IDC_HISTORY_MONTH               1013
#define IDC_HISTORY_DAY                 1014
#define IDC_HISTORY_COUNT               1057
#define IDC_HISTORY_LIST                1011
#define IDC_HISTORY_TITLE               1056
#define IDC_HISTORY_CONTENT             1055

// ---- The almanac panel (黄历): controls laid out by the dialog in pixels --------------
#define IDD_ALMANAC                     300
#define IDC_ALMANAC_NUMBER              1600
#define IDC_ALMANAC_DATE                1601
#define IDC_ALMANAC_LUNAR               1602
#define IDC_ALMANAC_PREV                1603
#define IDC_ALMANAC_TODAY               1604
#define IDC_ALMANAC_NEXT                1605
#define IDC_ALMANAC_CLOSE               1606
#define IDC_ALMANAC_NAME_FIRST          1620    // the rows' names, 1620 ... 1633
#define IDC_ALMANAC_TEXT_FIRST          1640    // the rows' texts, 1640 ... 1653
#define ID_TRAY_ALMANAC                 32850   // 今日黄历: the panel for today
#define ID_MONTHVIEW_ALMANAC            32851   // the grid's context menu: the panel for the day

// ---- Calendar sync: the settings dialog's "同步" page ------------------------------------
#define IDC_SETTINGS_TABS               1410    // "常规" and "同步" under the settings dialog
#define IDD_SYNC_PAGE                   301
#define IDC_SYNC_URL                    1400
#define IDC_SYNC_USER                   1401
#define IDC_SYNC_PASSWORD               1402
#define IDC_SYNC_CALENDAR               1403
#define IDC_SYNC_LIST                   1404
#define IDC_SYNC_ENABLE                 1405
#define IDC_SYNC_NOW                    1406
#define IDC_SYNC_RESULT                 1407
#define IDC_SYNC_CONFLICTS              1408
#define IDC_SYNC_PASSWORDNOTE           1409
#define IDC_SYNC_OPENCOPY               1430    // opens the chosen conflict copy in the editor
#define IDC_SYNC_FESTIVALS              1412    // the festivals up as a calendar of their own
#define IDC_REMLIST_IMPORT              1411    // "导入日历文件..." of the reminder list

// ---- Calendar subscriptions: the settings dialog's "订阅" page ----------------------------
#define IDD_SUBSCRIPTION_PAGE           302
#define IDC_SUBS_LIST                   1420
#define IDC_SUBS_NAME                   1421
#define IDC_SUBS_URL                    1422
#define IDC_SUBS_COLOUR                 1423
#define IDC_SUBS_ENABLE                 1424
#define IDC_SUBS_ADD                    1425
#define IDC_SUBS_CHANGE                 1426
#define IDC_SUBS_REMOVE                 1427
#define IDC_SUBS_REFRESH                1428
#define IDC_SUBS_RESULT                 1429
