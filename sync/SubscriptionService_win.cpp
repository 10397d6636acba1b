#include "sync/SubscriptionService_win.h"

#include <algorithm>

#include "store/RecordsListener.h"
#include "sync/Subscriptions.h"

namespace rilo {
namespace {

const wchar_t kWindowClass[] = L"RiloCalendarSubscriptions";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 60 * 1000;
// The first scheduled fetch waits for the start to be over.
constexpr UINT kFirstTickMs = 20 * 1000;
constexpr UINT_PTR kFirstTimer = 2;

}  // namespace

CSubscriptionService& CSubscriptionService::Instance() {
    static CSubscriptionService service;
    return service;
}

bool CSubscriptionService::Start(const std::string& databasePath) {
    if (window_) return true;
    databasePath_ = databasePath;
    running_ = 0;
    queued_.clear();
    notBefore_ = 0;
    Subscriptions().Reload();
    window_ = MakeServiceWindow(kWindowClass, WindowProc);
    if (!window_) return false;
    SetTimer(window_, kFirstTimer, kFirstTickMs, nullptr);
    SetTimer(window_, kTickTimer, kTickMs, nullptr);
    return true;
}

void CSubscriptionService::Stop() {
    if (window_) {
        // A worker still running posts to a window that is gone and drops its result itself.
        DestroyWindow(window_);
        window_ = nullptr;
    }
    running_ = 0;
    queued_.clear();
    // The windows that outlive the service (a test's next ones) show no layer of a file gone.
    Subscriptions().Clear();
}

void CSubscriptionService::FetchNow(std::int32_t id) {
    if (std::find(queued_.begin(), queued_.end(), id) == queued_.end() && id != running_) queued_.push_back(id);
    notBefore_ = 0;
    StartNext();
    Tell();
}

void CSubscriptionService::Changed() {
    Subscriptions().Reload();
    RaiseRecordsChanged(RecordKind::Subscriptions);
    Tell();
}

void CSubscriptionService::StartNext() {
    if (!window_ || running_ != 0) return;
    const TimeValue now = Now();
    if (now < notBefore_) return;
    std::int32_t next = 0;
    if (!queued_.empty()) {
        next = queued_.front();
        queued_.erase(queued_.begin());
    } else {
        for (const SubscriptionRecord& r : LoadSubscriptions()) {
            if (r.enabled && NextSubscriptionFetch(r) <= now) {
                next = r.id;
                break;
            }
        }
    }
    if (next == 0) return;
    SyncJob job;
    job.kind = SyncJob::Kind::kSubscription;
    job.databasePath = databasePath_;
    job.subscription = next;
    job.timeouts = HttpTimeouts{15, 30, 120};
    if (!StartSyncJob(window_, kJobDone, job)) {
        notBefore_ = now + kTickMs / 1000;
        return;
    }
    running_ = next;
}

LRESULT CALLBACK CSubscriptionService::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CSubscriptionService& service = Instance();
    if (message == WM_TIMER && hwnd == service.window_) {
        if (wParam == kFirstTimer) KillTimer(hwnd, kFirstTimer);
        service.StartNext();
        if (service.running_) service.Tell();
        return 0;
    }
    if (message == kJobDone) {
        std::unique_ptr<SyncJobResult> result(reinterpret_cast<SyncJobResult*>(lParam));
        if (hwnd != service.window_) return 0;
        service.running_ = 0;
        // The record's result changed either way; the days only with new events.
        Subscriptions().Reload();
        if (result->feed.changed) RaiseRecordsChanged(RecordKind::Subscriptions);
        service.StartNext();
        service.Tell();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace rilo
