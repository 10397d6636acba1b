#include "hook/ClockText.h"

namespace rilohook {

namespace {

int Wrap(int value, int modulus) {
    int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

void PutTwoDigits(wchar_t*& p, int value) {
    value = Wrap(value, 100);
    *p++ = static_cast<wchar_t>(L'0' + value / 10);
    *p++ = static_cast<wchar_t>(L'0' + value % 10);
}

const wchar_t* const kShortNames[] = {L"周日", L"周一", L"周二", L"周三", L"周四", L"周五", L"周六"};
const wchar_t* const kLongNames[] = {L"星期日", L"星期一", L"星期二", L"星期三",
                                     L"星期四", L"星期五", L"星期六"};

}  // namespace

const wchar_t* PeriodWord(int hour) {
    hour = Wrap(hour, 24);
    if (hour <= 2 || hour == 23) return L"深夜";
    if (hour <= 5) return L"凌晨";
    if (hour <= 8) return L"早上";
    if (hour <= 11) return L"上午";
    if (hour == 12) return L"中午";
    if (hour <= 18) return L"下午";
    return L"晚上";
}

const wchar_t* WeekdayShort(int weekday) { return kShortNames[Wrap(weekday, 7)]; }
const wchar_t* WeekdayLong(int weekday) { return kLongNames[Wrap(weekday, 7)]; }

void FormatTimeText(int hour, int minute, int second, bool use12Hour, wchar_t (&out)[kClockTextChars]) {
    wchar_t* p = out;
    if (use12Hour) {
        for (const wchar_t* w = PeriodWord(hour); *w; ++w) *p++ = *w;
        *p++ = L' ';
        hour = Wrap(hour, 24);
        if (hour > 12) hour -= 12;
    }
    PutTwoDigits(p, hour);
    *p++ = L':';
    PutTwoDigits(p, minute);
    *p++ = L':';
    PutTwoDigits(p, second);
    *p = 0;
}

void FormatDateText(int year, int month, int day, wchar_t (&out)[kClockTextChars]) {
    wchar_t* p = out;
    year = Wrap(year, 10000);
    PutTwoDigits(p, year / 100);
    PutTwoDigits(p, year % 100);
    *p++ = L'-';
    PutTwoDigits(p, month);
    *p++ = L'-';
    PutTwoDigits(p, day);
    *p = 0;
}

std::size_t GbkPrefixLength(const char* text, std::size_t maxBytes) {
    if (!text) return 0;
    std::size_t n = 0;
    while (n < maxBytes && text[n]) {
        const unsigned char lead = static_cast<unsigned char>(text[n]);
        const bool doubleByte = lead >= 0x81 && lead <= 0xFE && text[n + 1] &&
                                static_cast<unsigned char>(text[n + 1]) >= 0x40;
        const std::size_t step = doubleByte ? 2 : 1;
        if (n + step > maxBytes) break;
        n += step;
    }
    return n;
}

bool UseOneLine(int clientHeight, int lineHeight) {
    return 28L * lineHeight >= 10L * clientHeight;
}

int ThirdPartX(int clientWidth, int weekdayX, int weekdayWidth, int thirdWidth) {
    const int start = weekdayX + weekdayWidth;
    return start + (clientWidth - thirdWidth - start) / 2;
}

int ClockHeightForLine(int lineHeight) {
    const int height = lineHeight / 2 + lineHeight * 31 / 10;
    return height < 4 ? 4 : height;
}

}  // namespace rilohook
