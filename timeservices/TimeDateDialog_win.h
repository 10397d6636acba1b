// "时间日期设置": the computer's time zone, time and date, synchronising with a chosen time
// server at once, and the two settings of the time services. "应用" applies and stays open;
// "关闭" applies nothing.
#pragma once

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "timeservices/NetworkTime.h"
#include "timeservices/TimeZones.h"
#include "ui/DateTimePicker_win.h"
#include "ui/Dialog_win.h"

namespace rilo {

constexpr UINT_PTR kTimeDateClockTimer = 1004;

// Every zone of the system's zone database with a display name and a 44-byte "TZI", sorted
// furthest west first; the table takes as many zones as the database holds.
std::vector<TimeZoneEntry> LoadTimeZones();

class CTimeDateDialog : public CDialog {
public:
    explicit CTimeDateDialog(HWND parent = nullptr);
    ~CTimeDateDialog() override;  // waits for a synchronisation still under way

    // Stores the check boxes, then sets the clock when the fields were edited and the zone when
    // another was chosen; false when any of it failed (the user has been told).
    bool ApplyTimeDateSettings();
    const std::vector<TimeZoneEntry>& Zones() const { return zones_; }
    bool Holding() const { return holding_; }
    bool Synchronising() const { return syncing_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(const NMHDR* header, LRESULT* result) override;
    void OnClose() override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FollowClock();
    void StartSync();
    void SyncEnded(bool synced);
    bool SetClockFromFields();
    bool SetChosenZone(int index);
    void OfferLargeOffset();

    CDateTimePicker date_, time_;
    std::vector<TimeZoneEntry> zones_;
    int appliedZone_ = -1;        // the entry the system runs in, as far as the dialog knows
    bool holding_ = false;        // the fields stopped following the clock
    bool edited_ = false;         // the user changed the time or the date
    bool settingFields_ = false;  // our own change of the fields, not the user's
    bool syncing_ = false;        // from the button until its text is back
    std::thread worker_;
    SyncReport report_;
};

// Runs the dialog modally.
INT_PTR ShowTimeDateDialog(HWND owner);

}  // namespace rilo
