// The date-time picker (SysDateTimePick32) as a date field or a time-of-day field.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace rilo {

struct PickerDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const PickerDate& o) const { return year == o.year && month == o.month && day == o.day; }
    bool operator!=(const PickerDate& o) const { return !(*this == o); }
};

struct PickerTime {
    int hour = 0, minute = 0, second = 0;
    bool operator==(const PickerTime& o) const { return hour == o.hour && minute == o.minute && second == o.second; }
    bool operator!=(const PickerTime& o) const { return !(*this == o); }
};

enum class PickerKind { Date, Time };

// Every picker holds a date and a time of day; a date field shows the one, a time field the
// other, and setting one part keeps the other. A setter refuses what is not a real date or time
// (30 February, 24:00) and what lies outside the range, and then leaves the value as it was:
// the control itself answers TRUE for a date outside its range without taking it.
class CDateTimePicker {
public:
    CDateTimePicker() = default;
    CDateTimePicker(const CDateTimePicker&) = delete;
    CDateTimePicker& operator=(const CDateTimePicker&) = delete;

    // A visible picker: a short date field, or a time field with spin buttons.
    HWND Create(HWND parent, int id, const RECT& rect, PickerKind kind);
    bool Attach(HWND picker);  // a picker of a dialog template
    HWND Hwnd() const { return picker_; }

    // "yyyy-MM-dd", "HH:mm:ss" and the like; an empty format goes back to the style's own.
    bool SetFormat(const std::wstring& format);

    bool SetDate(const PickerDate& date);
    PickerDate Date() const;
    bool SetTime(const PickerTime& time);
    PickerTime Time() const;
    // Date and time in one; the value read has its day of week filled in, milliseconds 0.
    bool SetValue(const SYSTEMTIME& value);
    SYSTEMTIME Value() const;

    // Dates from `first` to `last`, both whole days. False when either is no real date or
    // `last` comes before `first`.
    bool SetRange(const PickerDate& first, const PickerDate& last);
    void ClearRange();
    bool HasRange() const;

private:
    bool InRange(const SYSTEMTIME& value) const;

    HWND picker_ = nullptr;
};

}  // namespace rilo
