// The program's calendar sync: every 15 minutes while it runs (an hour apart after repeated
// failures), and at once when asked. Lives on the windows' thread; the network and the
// sync's database work run on a worker (BackgroundSync_win.h). When a sync ends, the
// reminder summaries are loaded again and every window that shows reminders is told.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sync/BackgroundSync_win.h"
#include "ui/ServiceWindow_win.h"
#include "sync/SyncAccount_win.h"
#include "sync/SyncSchedule.h"

namespace rilo {

struct SyncStatus {
    bool running = false;
    TimeValue lastTime = 0;              // when the last sync ended; 0 when none is known
    std::string lastLine;                // GBK: 「同步成功: ...」 or 「同步失败: ...」
    std::string lastError;               // UTF-8: the details of a failure
    bool listing = false;
    std::vector<DavCalendar> calendars;  // the server's, from the last look
    std::string listLine;                // GBK: why the look failed; "" when it did not
};

class CSyncService {
public:
    static CSyncService& Instance();

    // `profilePath` keeps the account; `databasePath` (UTF-8) is the reminders' file. The last
    // result is read from it. False when the service's window cannot be made.
    bool Start(const std::wstring& profilePath, const std::string& databasePath);
    // Ends the service and, at the program's end, its worker: the sync running is asked to stop
    // and waited for up to `waitMs`. False when it still runs then (the caller must not tear
    // down what it may use: EndProcessWithWorkerRunning).
    bool Stop(DWORD waitMs = kEndWaitMs);
    static constexpr DWORD kEndWaitMs = 3000;
    bool Started() const { return window_ != nullptr; }

    StoredAccount Account() const { return LoadAccount(profilePath_); }
    bool SaveAccount(const StoredAccount& account, std::wstring* error);

    // False with the reason (GBK) when no sync starts: one runs, or the account is incomplete.
    bool SyncNow(std::string* why);
    // Looks at the calendars `account` reaches (it need not be saved yet).
    bool ListCalendars(const StoredAccount& account, std::string* why);

    const SyncStatus& Status() const { return status_; }
    const CalendarSyncSchedule& Schedule() const { return schedule_; }
    // `window` is sent `message` whenever the status changes; Unwatch before it goes.
    void Watch(HWND window, UINT message) { watchers_.Watch(window, message); }
    void Unwatch(HWND window) { watchers_.Unwatch(window); }

    // The worker's message to the service's window.
    static constexpr UINT kJobDone = WM_APP + 0x51;

private:
    CSyncService() : schedule_(Now()) {}
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnTick();
    void OnJobDone(std::unique_ptr<SyncJobResult> result);
    bool StartSync(const StoredAccount& account, std::string* why);
    void Tell() const { watchers_.Tell(); }

    HWND window_ = nullptr;
    std::wstring profilePath_;
    std::string databasePath_;
    CalendarSyncSchedule schedule_;
    SyncStatus status_;
    WindowWatchers watchers_;
};

// The account as the sync core takes it (UTF-8).
SyncJob JobFor(const StoredAccount& account, SyncJob::Kind kind, const std::string& databasePath);

}  // namespace rilo
