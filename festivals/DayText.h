// The mark-up texts that describe a day: the month grid's tooltip and the today line.
#pragma once

#include <string>
#include <vector>

#include "festivals/Festivals.h"
#include "festivals/Holidays.h"
#include "reminders/Scheduling.h"

namespace rilo {

// Built from the day's festival items (sorted, the solar term included) and reminder entries
// (in time order), and the day's official holiday. Outside the lunar table the lunar words are
// left out.
std::string DayInfoTextFrom(int year, int month, int day, const std::vector<FestivalItem>& festivals,
                            const std::vector<DayReminderEntry>& reminders,
                            const HolidayDay& holiday = HolidayDay());
std::string TodayTextFrom(int year, int month, int day, const std::vector<FestivalItem>& festivals,
                          const std::vector<DayReminderEntry>& reminders,
                          const HolidayDay& holiday = HolidayDay());
// 「<font color=#FF0000>春节假期</font>」, a year not yet arranged in grey, or "" for an ordinary day.
std::string HolidayMarkup(const HolidayDay& holiday);

// The day's almanac at a glance, three parts joined by `separator`: 「甲子日 冲马 煞南」, then the
// first three 宜 words in green and the first three 忌 words in red (「宜 祭祀 祈福 求嗣」).
// The tooltip and the desktop calendar show it; "" outside the lunar table.
std::string AlmanacGlanceMarkup(int year, int month, int day, const std::string& separator);

// The same for the day's festivals, reminders and holiday as the run holds them now.
std::string DayInfoText(int year, int month, int day);
std::string TodayText(int year, int month, int day);

}  // namespace rilo
