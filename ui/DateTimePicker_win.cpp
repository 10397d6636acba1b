#include "ui/DateTimePicker_win.h"

#include "ui/ControlHelpers_win.h"
#include "ui/SystemTime_win.h"

namespace rilo {

namespace {

// A point in time as one number; false when the fields make no real date and time. The system's
// conversion does the calendar checks (month lengths, leap years), so no date maths lives here.
bool Ticks(const SYSTEMTIME& value, ULONGLONG* ticks) {
    FILETIME file;
    if (value.wMilliseconds > 999 || !SystemTimeToFileTime(&value, &file)) {
        return false;
    }
    *ticks = (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    return true;
}

SYSTEMTIME DayAt(const PickerDate& date, int hour, int minute, int second) {
    return MakeSystemTime(date.year, date.month, date.day, hour, minute, second);
}

bool InWordRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

HWND CDateTimePicker::Create(HWND parent, int id, const RECT& rect, PickerKind kind) {
    const DWORD style = kind == PickerKind::Time ? DTS_TIMEFORMAT : DTS_SHORTDATEFORMAT;
    return CreateChildControl(DATETIMEPICK_CLASSW, L"", WS_TABSTOP | style, 0, parent, id, rect,
                              [this](HWND picker) { return Attach(picker); });
}

bool CDateTimePicker::Attach(HWND picker) {
    if (picker == nullptr || picker_ != nullptr) {
        return false;
    }
    picker_ = picker;
    return true;
}

bool CDateTimePicker::SetFormat(const std::wstring& format) {
    if (picker_ == nullptr) {
        return false;
    }
    const LPARAM text = format.empty() ? 0 : reinterpret_cast<LPARAM>(format.c_str());
    return SendMessageW(picker_, DTM_SETFORMATW, 0, text) != 0;
}

bool CDateTimePicker::SetValue(const SYSTEMTIME& value) {
    ULONGLONG ticks = 0;
    if (picker_ == nullptr || !Ticks(value, &ticks) || !InRange(value)) {
        return false;
    }
    SYSTEMTIME exact = value;
    exact.wMilliseconds = 0;
    if (!SendMessageW(picker_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&exact))) {
        return false;
    }
    // The control's TRUE does not promise it took the value.
    const SYSTEMTIME now = Value();
    return now.wYear == exact.wYear && now.wMonth == exact.wMonth && now.wDay == exact.wDay &&
           now.wHour == exact.wHour && now.wMinute == exact.wMinute && now.wSecond == exact.wSecond;
}

SYSTEMTIME CDateTimePicker::Value() const {
    SYSTEMTIME value = {};
    if (picker_ == nullptr ||
        SendMessageW(picker_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value)) != GDT_VALID) {
        return SYSTEMTIME{};
    }
    value.wMilliseconds = 0;
    // Through the system's conversion and back: the day of week follows the date.
    FILETIME file;
    SYSTEMTIME normal;
    if (SystemTimeToFileTime(&value, &file) && FileTimeToSystemTime(&file, &normal)) {
        return normal;
    }
    return value;
}

bool CDateTimePicker::SetDate(const PickerDate& date) {
    if (!InWordRange(date.year, 1601, 30827) || !InWordRange(date.month, 1, 12) || !InWordRange(date.day, 1, 31)) {
        return false;
    }
    const SYSTEMTIME now = Value();
    return SetValue(DayAt(date, now.wHour, now.wMinute, now.wSecond));
}

PickerDate CDateTimePicker::Date() const {
    const SYSTEMTIME value = Value();
    return PickerDate{value.wYear, value.wMonth, value.wDay};
}

bool CDateTimePicker::SetTime(const PickerTime& time) {
    if (!InWordRange(time.hour, 0, 23) || !InWordRange(time.minute, 0, 59) || !InWordRange(time.second, 0, 59)) {
        return false;
    }
    SYSTEMTIME value = Value();
    value.wHour = static_cast<WORD>(time.hour);
    value.wMinute = static_cast<WORD>(time.minute);
    value.wSecond = static_cast<WORD>(time.second);
    return SetValue(value);
}

PickerTime CDateTimePicker::Time() const {
    const SYSTEMTIME value = Value();
    return PickerTime{value.wHour, value.wMinute, value.wSecond};
}

bool CDateTimePicker::SetRange(const PickerDate& first, const PickerDate& last) {
    if (picker_ == nullptr) {
        return false;
    }
    // Whole days: the last day's evening is inside too.
    SYSTEMTIME range[2] = {DayAt(first, 0, 0, 0), DayAt(last, 23, 59, 59)};
    ULONGLONG from = 0, to = 0;
    if (!InWordRange(first.year, 1601, 30827) || !InWordRange(last.year, 1601, 30827) ||
        !Ticks(range[0], &from) || !Ticks(range[1], &to) || to < from) {
        return false;
    }
    return SendMessageW(picker_, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)) != 0;
}

void CDateTimePicker::ClearRange() {
    if (picker_ != nullptr) {
        SYSTEMTIME none[2] = {};
        SendMessageW(picker_, DTM_SETRANGE, 0, reinterpret_cast<LPARAM>(none));
    }
}

bool CDateTimePicker::HasRange() const {
    SYSTEMTIME range[2] = {};
    return picker_ != nullptr && SendMessageW(picker_, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)) != 0;
}

bool CDateTimePicker::InRange(const SYSTEMTIME& value) const {
    SYSTEMTIME range[2] = {};
    const DWORD limits = static_cast<DWORD>(SendMessageW(picker_, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
    // Whole days, whatever time of day the control kept with its limits.
    const PickerDate first{range[0].wYear, range[0].wMonth, range[0].wDay};
    const PickerDate last{range[1].wYear, range[1].wMonth, range[1].wDay};
    ULONGLONG at = 0, bound = 0;
    if (!Ticks(value, &at)) {
        return false;
    }
    if ((limits & GDTR_MIN) != 0 && Ticks(DayAt(first, 0, 0, 0), &bound) && at < bound) {
        return false;
    }
    if ((limits & GDTR_MAX) != 0 && Ticks(DayAt(last, 23, 59, 59), &bound) && at > bound) {
        return false;
    }
    return true;
}

}  // namespace rilo
