// The festivals as a calendar of their own on the server ("RiloCalendar 节日"), beside the
// reminders' one: each occurrence one all-day event as the export makes it, with the export's
// stable UID. Only ever written from here: what the server holds there is never read back
// into the festivals. Each event carries a digest of its text (X-RILO-DIGEST), so that a sync
// replaces only the occurrences that changed and deletes those no longer there.
#pragma once

#include <string>
#include <vector>

#include "base/Clock.h"
#include "festivals/CalendarExport.h"
#include "sync/CalDav.h"

namespace rilo {

constexpr const char* kFestivalCalendarName = u8"RiloCalendar 节日";

struct FestivalUploadCounts {
    int sent = 0;     // new or replaced
    int deleted = 0;  // no longer an occurrence
};

// The occurrences a sync puts up: those of this year and the next. Reads the festival collection.
std::vector<ExportEvent> FestivalUploadEvents(TimeValue now);

// The server object's name and text of one occurrence.
std::string FestivalObjectName(const ExportEvent& event);
std::string FestivalObjectText(const ExportEvent& event);

// Finds the festivals' calendar in `home` (by its name; made when missing) and makes it hold
// `events` and nothing else of ours. False when a request failed (the client says why); what
// was done before stays done and is looked at again next time.
bool UploadFestivals(CalDavClient& client, const std::string& home, const std::vector<ExportEvent>& events,
                     FestivalUploadCounts* counts);

}  // namespace rilo
