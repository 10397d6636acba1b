#include "sync/SyncService_win.h"

#include "reminders/Reminders.h"
#include "store/Database.h"
#include "store/RecordsListener.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

const wchar_t kWindowClass[] = L"RiloCalendarSync";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 30 * 1000;


}  // namespace

SyncJob JobFor(const StoredAccount& account, SyncJob::Kind kind, const std::string& databasePath) {
    SyncJob job;
    job.kind = kind;
    job.databasePath = databasePath;
    job.account.url = Utf8(account.url);
    job.account.user = Utf8(account.user);
    if (!account.calendar.empty()) job.account.calendarName = Utf8(account.calendar);
    job.password = Utf8(account.password);
    if (kind == SyncJob::Kind::kSync && account.festivals) {
        job.withFestivals = true;
        job.festivals = FestivalUploadEvents(Now());
    }
    return job;
}

CSyncService& CSyncService::Instance() {
    static CSyncService service;
    return service;
}

bool CSyncService::Start(const std::wstring& profilePath, const std::string& databasePath) {
    if (window_) return true;
    profilePath_ = profilePath;
    databasePath_ = databasePath;
    schedule_ = CalendarSyncSchedule(Now());
    std::string stored;
    if (ReadLastSync(&status_.lastTime, &stored)) status_.lastLine = StoredSyncResultLine(stored);
    window_ = MakeServiceWindow(kWindowClass, WindowProc);
    if (!window_) return false;
    SetTimer(window_, kTickTimer, kTickMs, nullptr);
    return true;
}

bool CSyncService::Stop(DWORD waitMs) {
    if (window_) {
        // A worker still running posts to a window that is gone and drops its result itself.
        DestroyWindow(window_);
        window_ = nullptr;
    }
    status_.running = status_.listing = false;
    return StopSyncJobs(waitMs);
}

bool CSyncService::SaveAccount(const StoredAccount& account, std::wstring* error) {
    return rilo::SaveAccount(profilePath_, account, error);
}

LRESULT CALLBACK CSyncService::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CSyncService& service = Instance();
    if (message == WM_TIMER && wParam == kTickTimer && hwnd == service.window_) {
        service.OnTick();
        return 0;
    }
    if (message == kJobDone) {
        std::unique_ptr<SyncJobResult> result(reinterpret_cast<SyncJobResult*>(lParam));
        if (hwnd == service.window_) service.OnJobDone(std::move(result));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void CSyncService::OnTick() {
    if (status_.running || !schedule_.Due(Now())) return;
    const StoredAccount account = Account();
    if (!account.enabled) return;
    std::string why;
    if (!StartSync(account, &why)) {
        // An account that cannot sync waits like a failed sync, with its reason shown.
        schedule_.Ended(false, Now());
        status_.lastLine = "同步失败: " + why;
        Tell();
    }
}

bool CSyncService::SyncNow(std::string* why) {
    if (status_.running) {
        *why = "正在同步, 请稍候";
        return false;
    }
    return StartSync(Account(), why);
}

bool CSyncService::StartSync(const StoredAccount& account, std::string* why) {
    if (!window_) {
        *why = "同步没有启动";
        return false;
    }
    if (account.url.empty() || account.user.empty()) {
        *why = "请先填写服务器地址和用户名";
        return false;
    }
    if (!StartSyncJob(window_, kJobDone, JobFor(account, SyncJob::Kind::kSync, databasePath_))) {
        *why = "同步线程无法启动";
        return false;
    }
    status_.running = true;
    Tell();
    return true;
}

bool CSyncService::ListCalendars(const StoredAccount& account, std::string* why) {
    if (!window_ || status_.listing) {
        *why = status_.listing ? "正在读取日历列表, 请稍候" : "同步没有启动";
        return false;
    }
    if (account.url.empty()) {
        *why = "请先填写服务器地址";
        return false;
    }
    if (!StartSyncJob(window_, kJobDone, JobFor(account, SyncJob::Kind::kListCalendars, std::string()))) {
        *why = "同步线程无法启动";
        return false;
    }
    status_.listing = true;
    status_.listLine.clear();
    Tell();
    return true;
}

void CSyncService::OnJobDone(std::unique_ptr<SyncJobResult> result) {
    if (result->kind == SyncJob::Kind::kListCalendars) {
        status_.listing = false;
        status_.calendars = result->calendars;
        status_.listLine = result->outcome.ok ? std::string() : "无法读取日历列表: " + SyncFailureWords(result->outcome);
        Tell();
        return;
    }
    status_.running = false;
    status_.lastTime = result->finished;
    status_.lastLine = SyncResultLine(result->outcome);
    status_.lastError = result->outcome.ok ? std::string() : result->outcome.error;
    schedule_.Ended(result->outcome.ok, Now());
    // What the worker wrote, also before a failure, is in the file: the windows' summaries
    // are read again and every window that shows reminders redraws.
    LoadReminders();
    RaiseRecordsChanged(RecordKind::Reminders);
    Tell();
}

}  // namespace rilo
