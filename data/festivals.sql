-- The festivals a new installation starts with. f_type 0 Gregorian month and day, 1 lunar month
-- and day (day 0 = the month's last day, so 除夕 is found whether 腊月 has 29 or 30 days),
-- 2 the f_weekno-th weekday f_week (0 = Sunday) of the Gregorian month. f_order 1 high,
-- 3 medium, 5 low. Colours are Windows colour values 0x00BBGGRR. f_beginyear is the first
-- year the day was kept; 1900 where it is older than the calendar.

-- Lunar festivals
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000FF, '春节', 1, 1900, 1, 1, 0, 0, 1);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0050DC, '元宵节', 1, 1900, 1, 15, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x005A96, '龙抬头', 1, 1900, 2, 2, 0, 0, 5);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000FF, '端午节', 1, 1900, 5, 5, 0, 0, 1);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x8C32DC, '七夕', 1, 1900, 7, 7, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x6E6E6E, '中元节', 1, 1900, 7, 15, 0, 0, 5);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000FF, '中秋节', 1, 1900, 8, 15, 0, 0, 1);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0050DC, '重阳节', 1, 1900, 9, 9, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x005A96, '寒衣节', 1, 1900, 10, 1, 0, 0, 5);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0050DC, '腊八节', 1, 1900, 12, 8, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0050DC, '小年', 1, 1900, 12, 23, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000FF, '除夕', 1, 1900, 12, 0, 0, 0, 1);

-- Gregorian festivals
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000FF, '元旦', 0, 1900, 1, 1, 0, 0, 1);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x9314FF, '情人节', 0, 1900, 2, 14, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0xCC6600, '妇女节', 0, 1911, 3, 8, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x008000, '植树节', 0, 1979, 3, 12, 0, 0, 5);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0xCC6600, '消费者权益日', 0, 1983, 3, 15, 0, 0, 5);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x004080, '愚人节', 0, 1900, 4, 1, 0, 0, 5);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x008000, '世界地球日', 0, 1970, 4, 22, 0, 0, 5);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000FF, '劳动节', 0, 1890, 5, 1, 0, 0, 1);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000CC, '青年节', 0, 1939, 5, 4, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0xCC6600, '儿童节', 0, 1950, 6, 1, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000CC, '建党节', 0, 1921, 7, 1, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000CC, '建军节', 0, 1927, 8, 1, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0xCC6600, '教师节', 0, 1985, 9, 10, 0, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x0000FF, '国庆节', 0, 1949, 10, 1, 0, 0, 1);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x008000, '平安夜', 0, 1900, 12, 24, 0, 0, 5);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x008000, '圣诞节', 0, 1900, 12, 25, 0, 0, 3);

-- Weekday festivals (f_day is not used; 1 keeps the editor's day list on its first entry)
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x8C32DC, '母亲节', 2, 1914, 5, 1, 2, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0xCC6600, '父亲节', 2, 1910, 6, 1, 3, 0, 3);
INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, f_week, f_order) VALUES (1, 0x004080, '感恩节', 2, 1942, 11, 1, 4, 4, 5);
