// Any calendar database through the export: a damaged copy of the delivered file (as the stored
// rows target makes it) loaded as the start loads it, then exported over a range of the lunar
// table's days. The text is an RFC 5545 calendar whatever the rows held: CRLF lines of at most
// 75 octets, valid UTF-8, one event per occurrence with its own UID.
#include <set>
#include <string>

#include "base/Clock.h"
#include "calendar/LunarCalendar.h"
#include "festivals/CalendarExport.h"
#include "festivals/Festivals.h"
#include "reminders/Reminders.h"
#include "shell/Collections.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "tests/fuzz/DamagedDatabase.h"

namespace {

using namespace rilo;

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        }
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseChinaTime();
    fuzz::FuzzInput in(data, size);
    fuzz::OpenDamagedMainDatabase(RILO_DELIVERED_DB, in);
    UpgradeSchema();
    fuzz::FillTables(MainDatabase(), fuzz::MainTables(), in, "system");
    LoadSettings();
    LoadFestivals();
    LoadReminders();

    // A range inside the lunar table: a few weeks mostly, sometimes the ten years the dialog
    // exports, sometimes reversed.
    const std::int64_t firstDay = DaysFromCivil(1900, 1, 31), lastDay = DaysFromCivil(2101, 1, 28);
    const std::int64_t first = in.Range(firstDay - 2, lastDay + 2);
    const std::int64_t last = in.Byte() % 8 == 0 ? TenYearsFrom(first) : first + in.Range(-5, 60);
    const std::vector<ExportEvent> events = CalendarEvents(first, last);
    const std::string text = CalendarText(events);

    FUZZ_CHECK(ValidUtf8(text));
    FUZZ_CHECK(text.rfind("BEGIN:VCALENDAR\r\n", 0) == 0);
    FUZZ_CHECK(text.size() >= 15 && text.compare(text.size() - 15, 15, "END:VCALENDAR\r\n") == 0);
    std::size_t begins = 0;
    std::set<std::string> uids;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        FUZZ_CHECK(end != std::string::npos);
        const std::string line = text.substr(at, end - at);
        FUZZ_CHECK(line.size() <= 75);
        FUZZ_CHECK(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
        if (line == "BEGIN:VEVENT") ++begins;
        if (line.rfind("UID:", 0) == 0) FUZZ_CHECK(uids.insert(line).second);
        at = end + 2;
    }
    FUZZ_CHECK(begins == events.size());
    for (const ExportEvent& e : events) {
        const std::int64_t day = DaysFromCivil(e.year, e.month, e.day);
        FUZZ_CHECK(day >= first && day <= last);
    }

    FreeCollections();
    CloseDatabase();
    return 0;
}
