#include "sync/BackgroundSync_win.h"

#include <process.h>

#include <memory>
#include <mutex>
#include <vector>

#include "reminders/Reminders.h"
#include "store/Database.h"
#include "store/RecordsListener.h"
#include "sync/WinHttpTransport_win.h"

namespace rilo {
namespace {

// The workers' threads, for the program's end to wait for. Never destroyed: a worker that
// outlives the wait still finds it.
struct Workers {
    std::mutex mutex;
    std::vector<HANDLE> threads;
};

Workers& RunningWorkers() {
    static Workers* workers = new Workers;
    return *workers;
}

// Closes the handles of the workers that have ended.
void ForgetEnded(Workers& workers) {
    for (auto it = workers.threads.begin(); it != workers.threads.end();) {
        if (WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
            CloseHandle(*it);
            it = workers.threads.erase(it);
        } else {
            ++it;
        }
    }
}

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
    result.subscription = job.subscription;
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
    } else if (job.kind == SyncJob::Kind::kSubscription) {
        // A feed touches only its own tables, through this thread's connection.
        Database db;
        ThreadDatabaseScope useDatabase(db);
        if (!db.Open(job.databasePath)) {
            result.feed.words = "数据文件无法打开";
        } else {
            result.feed = FetchSubscription(*transport, job.subscription, Now());
        }
        db.Close();
    } else {
        // This thread's own connection, summaries and (no) listeners; the windows' stay as they are.
        Database db;
        ThreadDatabaseScope useDatabase(db);
        ThreadRemindersScope useReminders;
        ThreadRecordsListenersScope useListeners;
        if (!db.Open(job.databasePath) || LoadReminders() != 1) {
            result.outcome.error = "the database cannot be opened: " + db.LastError();
        } else {
            result.outcome = SyncReminders(*transport, job.account, Now(), job.withFestivals ? &job.festivals : nullptr);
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
    Workers& workers = RunningWorkers();
    std::lock_guard<std::mutex> lock(workers.mutex);
    ForgetEnded(workers);
    workers.threads.push_back(reinterpret_cast<HANDLE>(thread));
    return true;
}

bool StopSyncJobs(DWORD waitMs) {
    StopWinHttpRequests(true);
    Workers& workers = RunningWorkers();
    std::lock_guard<std::mutex> lock(workers.mutex);
    const DWORD start = GetTickCount();
    for (HANDLE thread : workers.threads) {
        const DWORD spent = GetTickCount() - start;
        WaitForSingleObject(thread, spent < waitMs ? waitMs - spent : 0);
    }
    ForgetEnded(workers);
    if (!workers.threads.empty()) return false;
    // Nothing runs that could be cut off: later syncs (a test's next one) may send again.
    StopWinHttpRequests(false);
    return true;
}

void EndProcessWithWorkerRunning(UINT exitCode) {
    // Neither the statics' destructors nor the libraries' ends run under the worker's feet; the
    // system ends it with the process, and the database takes back a change it left unfinished.
    TerminateProcess(GetCurrentProcess(), exitCode);
}

}  // namespace rilo
