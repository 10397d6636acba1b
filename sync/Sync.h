// Two-way sync of the reminders with one CalDAV calendar, and the import of calendar files.
//
// Each synced reminder keeps its event's UID, server name (href) and version (ETag), the
// server's copy as last agreed and a mark of our fields then (columns r_uid ... r_syncmark). A
// sync lists the calendar once and then, for each reminder:
// - changed only on the server: taken; changed only here: sent with If-Match; changed on both:
//   the server's wins and ours stays as a new reminder titled "...(本机副本)", which is sent;
// - gone from the server: deleted here (if it was changed here too, the change stays as the copy);
// - deleted here (remembered in syncgone): deleted there with If-Match, unless the server's
//   copy changed since, which then comes back;
// - new here: sent with If-None-Match; new there: taken. Work done offline waits in these
//   columns for the next sync.
// A request that fails ends the sync; what was done before it stays done and agreed.
#pragma once

#include <string>
#include <vector>

#include "base/Clock.h"
#include "sync/CalDav.h"
#include "sync/FestivalCalendar.h"
#include "sync/Http.h"

namespace rilo {

constexpr const char* kSyncCalendarName = "RiloCalendar";
constexpr const char* kConflictCopySuffix = "(本机副本)";

struct SyncCounts {
    int sent = 0;
    int received = 0;
    int deleted = 0;    // both ways
    int conflicts = 0;  // copies kept
};

struct SyncOutcome {
    bool ok = false;
    DavFailure failure = DavFailure::kNone;  // kNone with !ok: this machine's database failed
    HttpFailure transportFailure = HttpFailure::kNone;  // with kTransport
    std::string error;  // UTF-8
    SyncCounts counts;
    bool festivalsUploaded = false;  // the festivals went up too, with these counts
    FestivalUploadCounts festivals;
    std::string calendarUrl;
};

struct SyncAccount {
    std::string url;   // the server, principal, home or calendar address the user gave
    std::string user;  // kept with the account; the transport carries the password
    std::string calendarName = kSyncCalendarName;  // chosen from the home's list, made when missing
};

// Syncs the reminders of the main database (open for writing, schema mended, reminders loaded).
// With `festivals`, these occurrences then go up to the festivals' calendar beside it.
SyncOutcome SyncReminders(HttpTransport& transport, const SyncAccount& account, TimeValue now,
                          const std::vector<ExportEvent>* festivals = nullptr);

// "sent N, received N, deleted N, conflicts N"
std::string SyncSummary(const SyncCounts& counts);
// "festivals: sent N, deleted N"
std::string FestivalSummary(const FestivalUploadCounts& counts);

// The reminders kept as conflict copies: id and GBK subject, in id order.
std::vector<std::pair<std::int32_t, std::string>> ConflictCopies();

// What the last sync of this database left in it: when it ran (0 when never) and its result,
// "ok: " with the summary (and "; " with the festivals' one when they went up) or "failed: "
// with the reason (UTF-8).
bool ReadLastSync(TimeValue* when, std::string* result);

struct ImportOutcome {
    int imported = 0;
    int skipped = 0;                   // a reminder with that UID is here already
    std::vector<std::string> refused;  // UTF-8: "SUMMARY (UID): why"
};

// The events of a calendar file as reminders, all or none: false with `error` (UTF-8) when the
// text is no calendar or the database refused, and then nothing is written.
bool ImportCalendar(const std::string& text, TimeValue now, ImportOutcome* outcome, std::string* error);

}  // namespace rilo
