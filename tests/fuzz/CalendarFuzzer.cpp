// Any text as a calendar file or a server's event: read or refused, never a crash; every
// reading within the record's limits; one that is ours to change written back unchanged reads
// back the same.

#include <string>
#include <vector>

#include "reminders/Reminders.h"
#include "sync/EventMapping.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rilo::fuzz::UseChinaTime();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const rilo::TimeValue now = rilo::LocalTime(2027, 1, 4, 10, 0, 0);
    std::vector<rilo::EventReading> events;
    std::string error;
    if (!rilo::ReadCalendar(text, now, &events, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const rilo::EventReading& e : events) {
        if (!e.refusal.empty()) continue;
        FUZZ_CHECK(!e.uid.empty());
        FUZZ_CHECK(e.record.subject.size() <= rilo::kReminderSubjectBytes);
        FUZZ_CHECK(e.record.body.size() <= rilo::kReminderBodyBytes);
        FUZZ_CHECK(e.record.frequency <= rilo::kReminderLunarYearly);
        FUZZ_CHECK(!e.readOnly || e.record.frequency == rilo::kReminderOnce);
        FUZZ_CHECK(e.record.action == rilo::kActionNone);
        if (e.readOnly) continue;
        const std::string again = rilo::WriteEvent(e.record, e.uid, e.source, &e, rilo::kActionNone, now);
        std::vector<rilo::EventReading> back;
        FUZZ_CHECK(rilo::ReadCalendar(again, now, &back, &error));
        FUZZ_CHECK(back.size() == 1 && back[0].refusal.empty() && !back[0].readOnly);
        FUZZ_CHECK(rilo::SyncMark(back[0].record) == rilo::SyncMark(e.record));
    }
    return 0;
}
