// Texts and layout arithmetic of the taskbar clock, apart from any window so they can be tested.
#pragma once

#include <cstddef>

namespace rilohook {

// Period word of an hour of the day (0..23); out-of-range hours are taken modulo 24.
const wchar_t* PeriodWord(int hour);

// Weekday names, 0 = Sunday; out-of-range days are taken modulo 7.
const wchar_t* WeekdayShort(int weekday);
const wchar_t* WeekdayLong(int weekday);

constexpr std::size_t kClockTextChars = 16;

// "深夜 11:10:00" with the period word (hours 13..23 reduced by 12), or "23:10:00".
void FormatTimeText(int hour, int minute, int second, bool use12Hour, wchar_t (&out)[kClockTextChars]);
// "2026-12-18".
void FormatDateText(int year, int month, int day, wchar_t (&out)[kClockTextChars]);

// Bytes of the longest prefix of a GBK text that fits in maxBytes, stops at the first NUL and
// never ends inside a double-byte character.
std::size_t GbkPrefixLength(const char* text, std::size_t maxBytes);

// One line when the client height is at most 2.8 line heights, otherwise three.
bool UseOneLine(int clientHeight, int lineHeight);

// Where the third part of the one-line layout starts: centred in the room right of the weekday.
int ThirdPartX(int clientWidth, int weekdayX, int weekdayWidth, int thirdWidth);

// Height the clock asks the taskbar for: L / 2 + the whole part of 3.1 L, at least 4.
int ClockHeightForLine(int lineHeight);

}  // namespace rilohook
