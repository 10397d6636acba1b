// The program's calendar subscriptions: each enabled feed fetched a day after its last good
// fetch (sooner, backing off, after failures), and at once when added, when its address changes
// or on "立即更新". One fetch runs at a time, on a worker (BackgroundSync_win.h) with its own
// connection; when it ends, the layer is read again and, when the feed brought something new,
// every window that shows days is told (RecordKind::Subscriptions).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sync/BackgroundSync_win.h"
#include "ui/ServiceWindow_win.h"

namespace rilo {

class CSubscriptionService {
public:
    static CSubscriptionService& Instance();

    // `databasePath` (UTF-8) is the main database's file. Reads the layer. False when the
    // service's window cannot be made.
    bool Start(const std::string& databasePath);
    // The worker that runs is waited for by StopSyncJobs at the program's end.
    void Stop();
    bool Started() const { return window_ != nullptr; }

    // Queues a fetch of `id` before the scheduled ones.
    void FetchNow(std::int32_t id);
    // The feed being fetched, 0 when none.
    std::int32_t Fetching() const { return running_; }
    bool Busy() const { return running_ != 0 || !queued_.empty(); }
    // Reads the layer again after a change of the subscriptions and tells the windows.
    void Changed();

    // `window` is sent `message` when a fetch starts or ends; Unwatch before it goes.
    void Watch(HWND window, UINT message) { watchers_.Watch(window, message); }
    void Unwatch(HWND window) { watchers_.Unwatch(window); }

    static constexpr UINT kJobDone = WM_APP + 0x53;

private:
    CSubscriptionService() = default;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void StartNext();
    void Tell() const { watchers_.Tell(); }

    HWND window_ = nullptr;
    std::string databasePath_;
    std::int32_t running_ = 0;
    std::vector<std::int32_t> queued_;
    // A feed whose worker did not start waits for a later tick, not for the next second.
    TimeValue notBefore_ = 0;
    WindowWatchers watchers_;
};

}  // namespace rilo
