#include "sync/BackgroundSync_win.h"

#include <process.h>

#include <memory>

#include "reminders/Reminders.h"
#include "store/Database.h"
#include "store/RecordsListener.h"
#include "sync/WinHttpTransport_win.h"

namespace rilo {
namespace {

struct Work {
    HWND window;
    UINT message;
    SyncJob job;
};

unsigned __stdcall WorkerMain(void* argument) {
    std::unique_ptr<Work> work(static_cast<Work*>(argument));
    std::unique_ptr<SyncJobResult> result(new SyncJobResult(RunSyncJob(work->job)));
    if (PostMessageW(work->window, work->message, 0, reinterpret_cast<LPARAM>(result.get()))) result.release();
    return 0;
}

}  // namespace

SyncJobResult RunSyncJob(const SyncJob& job) {
    SyncJobResult result;
    result.kind = job.kind;
    std::unique_ptr<HttpTransport> transport =
        MakeWinHttpTransport({job.account.user, job.password}, job.timeouts);
    if (job.kind == SyncJob::Kind::kListCalendars) {
        CalDavClient client(*transport);
        std::string home, direct;
        if (client.FindHome(job.account.url, &home, &direct)) {
            if (!direct.empty()) {
                result.calendars.push_back({direct, std::string()});
                result.outcome.ok = true;
            } else {
                result.outcome.ok = client.ListCalendars(home, &result.calendars);
            }
        }
        if (!result.outcome.ok) {
            result.outcome.failure = client.failure();
            result.outcome.transportFailure = client.transportFailure();
            result.outcome.error = client.error();
        }
    } else {
        // This thread's own connection, summaries and (no) listeners; the windows' stay as they are.
        Database db;
        ThreadDatabaseScope useDatabase(db);
        ThreadRemindersScope useReminders;
        ThreadRecordsListenersScope useListeners;
        if (!db.Open(job.databasePath) || LoadReminders() != 1) {
            result.outcome.error = "the database cannot be opened: " + db.LastError();
        } else {
            result.outcome = SyncReminders(*transport, job.account, Now());
        }
        FreeReminders();
        db.Close();
    }
    result.finished = Now();
    return result;
}

bool StartSyncJob(HWND window, UINT message, const SyncJob& job) {
    std::unique_ptr<Work> work(new Work{window, message, job});
    const uintptr_t thread = _beginthreadex(nullptr, 0, WorkerMain, work.get(), 0, nullptr);
    if (thread == 0) return false;
    work.release();
    // Never waited for: a sync still running at the end of the program ends with it, and
    // the database takes back a change it did not finish.
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    return true;
}

}  // namespace rilo
