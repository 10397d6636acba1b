-- Tables of RiloCalendar.dll, one statement per table. The program also runs these to
-- recreate a table that a damaged or new database lacks, so each must stand alone.
CREATE TABLE IF NOT EXISTS system (
    s_playtime integer DEFAULT 0,
    s_synctime integer DEFAULT 0,
    s_autostart integer DEFAULT 0,
    s_mintray integer DEFAULT 0,
    s_gridline integer DEFAULT 0,
    s_showclock integer DEFAULT 0,
    s_clocktransparency integer DEFAULT 0,
    s_desktransparency integer DEFAULT 0,
    s_play12 integer DEFAULT 0,
    s_hourcolor integer DEFAULT 0,
    s_minutecolor integer DEFAULT 0,
    s_secondcolor integer DEFAULT 0,
    s_selectdatecolor integer DEFAULT 0,
    s_showpicture integer DEFAULT 0,
    s_clockskin integer DEFAULT 0,
    s_deskskin integer DEFAULT 0,
    s_traytimecolor integer DEFAULT 0,
    s_trayweekcolor integer DEFAULT 0,
    s_traydatecolor integer DEFAULT 0,
    s_traydefaultcolor integer DEFAULT 1,
    s_backpicture text DEFAULT '',
    s_traydatetype integer DEFAULT 0,
    s_showdatetray boolean DEFAULT 1,
    s_dateindesktop boolean DEFAULT 0
);
CREATE TABLE IF NOT EXISTS skin (
    k_id integer,
    k_type integer,
    k_name text,
    k_file text
);
CREATE TABLE IF NOT EXISTS festivals (
    f_id integer PRIMARY KEY,
    f_enable integer DEFAULT 1,
    f_color integer DEFAULT 0,
    f_name text,
    f_type integer DEFAULT 0,
    f_beginyear integer DEFAULT 1900,
    f_month integer,
    f_day integer,
    f_weekno integer DEFAULT 0,
    f_week integer DEFAULT 0,
    f_order integer DEFAULT 3
);
CREATE TABLE IF NOT EXISTS reminder (
    r_id integer PRIMARY KEY,
    r_class integer DEFAULT 0,
    r_subject text,
    r_enable integer DEFAULT 1,
    r_popupwindow integer DEFAULT 1,
    r_alarmtime integer DEFAULT 0,
    r_lastalarmtime integer DEFAULT 0,
    r_starttime integer DEFAULT 0,
    r_endtime integer DEFAULT 0,
    r_freq integer DEFAULT 0,
    r_year integer,
    r_month integer,
    r_day integer,
    r_datetime integer DEFAULT 0,
    r_freqminute integer DEFAULT 0,
    r_freqday integer DEFAULT 1,
    r_freqweek integer DEFAULT 1,
    r_freqmonth integer DEFAULT 1,
    r_week text DEFAULT '0000000',
    r_fontname text,
    r_fontsize integer DEFAULT 12,
    r_fgcolor integer DEFAULT 0,
    r_bgcolor integer DEFAULT 16777215,
    r_bold integer DEFAULT 0,
    r_italic integer DEFAULT 0,
    r_underline integer DEFAULT 0,
    r_playvoice integer DEFAULT 0,
    r_voicefile text,
    r_action integer DEFAULT 0,
    r_shutprompt integer DEFAULT 1,
    r_exepath text,
    r_body text,
    r_leapmonth integer,
    r_uid text,
    r_href text,
    r_etag text,
    r_ical text,
    r_syncmark text
);
CREATE TABLE IF NOT EXISTS memo (
    m_id integer PRIMARY KEY,
    m_time integer,
    m_title text,
    m_extend integer DEFAULT 1,
    m_backcolor integer,
    m_titlecolor integer,
    m_rtf text,
    m_left integer,
    m_top integer,
    m_width integer,
    m_height integer
);
CREATE TABLE IF NOT EXISTS citytime (
    c_id integer PRIMARY KEY,
    c_cityzone real,
    c_cityname text,
    c_countryname text,
    c_zonekey text
);
CREATE TABLE IF NOT EXISTS syncgone (
    g_uid text,
    g_href text,
    g_etag text
);
CREATE TABLE IF NOT EXISTS syncaccount (
    a_url text,
    a_user text,
    a_calendar text,
    a_lastsync integer DEFAULT 0,
    a_result text
);
CREATE TABLE IF NOT EXISTS subscription (
    u_id integer PRIMARY KEY,
    u_name text,
    u_url text,
    u_colour integer,
    u_enabled integer DEFAULT 1,
    u_lastfetch integer DEFAULT 0,
    u_lastok integer DEFAULT 0,
    u_result text,
    u_events integer DEFAULT 0,
    u_etag text,
    u_lastmodified text,
    u_failures integer DEFAULT 0
);
CREATE TABLE IF NOT EXISTS subevent (
    e_sub integer,
    e_uid text,
    e_ical text
);
CREATE INDEX IF NOT EXISTS subevent_sub ON subevent(e_sub);
