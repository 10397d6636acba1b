// SYSTEMTIME from calendar fields, as the clock, time zone and date picker calls take it.
#pragma once

#include <windows.h>

namespace rilo {

// The fields as given, each cut to a WORD: whether they make a real date and time is for the
// system call that takes the value to say. A time zone's change rule reads `day` as the week of
// the month and `dayOfWeek` as the weekday.
SYSTEMTIME MakeSystemTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                          int milliseconds = 0, int dayOfWeek = 0);

}  // namespace rilo
