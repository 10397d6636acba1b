// A sync, or a look at the server's calendars, on a worker thread, so that the windows never
// wait for the network. The worker opens its own connection to the database file (the
// connection and the reminder summaries are per thread) and tells no window itself: its result
// is posted to the window that asked, whose thread then reloads what changed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sync/CalDav.h"
#include "sync/Subscriptions.h"
#include "sync/Sync.h"

namespace rilo {

struct SyncJob {
    enum class Kind { kSync, kListCalendars, kSubscription };
    Kind kind = Kind::kSync;
    std::string databasePath;  // UTF-8; for kSync and kSubscription
    std::int32_t subscription = 0;  // kSubscription: the feed fetched
    SyncAccount account;       // UTF-8 address, user and calendar name
    std::string password;      // UTF-8
    HttpTimeouts timeouts;
    bool withFestivals = false;         // kSync: these go up to the festivals' calendar too
    std::vector<ExportEvent> festivals; // made on the windows' thread, which owns the festivals
};

struct SyncJobResult {
    SyncJob::Kind kind = SyncJob::Kind::kSync;
    SyncOutcome outcome;                // kListCalendars: ok, failure and error only
    std::vector<DavCalendar> calendars; // kListCalendars
    std::int32_t subscription = 0;      // kSubscription
    FeedFetchOutcome feed;              // kSubscription
    TimeValue finished = 0;
};

// Starts `job` on a new thread. When it ends, `message` is posted to `window` with a
// SyncJobResult* in lParam that the receiver deletes (the worker deletes it when the window is
// gone). False when the thread could not start.
bool StartSyncJob(HWND window, UINT message, const SyncJob& job);

// For the program's end: asks every worker to stop (no request sent any more, so that a sync
// ends at its next one) and waits for them up to `waitMs`. True when none runs any more; a
// worker still waiting for an answer then must not see the statics torn down:
// EndProcessWithWorkerRunning.
bool StopSyncJobs(DWORD waitMs);

// The end of a process whose sync worker did not stop: at once, without the statics' destructors.
void EndProcessWithWorkerRunning(UINT exitCode);

// Runs the job on the calling thread (the worker's body; the tests call it directly).
SyncJobResult RunSyncJob(const SyncJob& job);

}  // namespace rilo
