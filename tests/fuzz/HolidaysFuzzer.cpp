// Any text as holidays.txt: it is refused or taken whole, a refusal leaves the arrangement in
// use as it was, and a taken file never replaces a newer one.

#include "festivals/Holidays.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// A few days of the built-in arrangement and of whatever file may be in use.
struct Look {
    rilo::HolidayVersion version;
    std::size_t size = 0;
    rilo::HolidayKind newYear{}, nationalDay{};
    bool operator==(const Look& o) const {
        return version.year == o.version.year && version.noticeDate == o.version.noticeDate && size == o.size &&
               newYear == o.newYear && nationalDay == o.nationalDay;
    }
};

Look Now() {
    const rilo::HolidayArrangement& h = rilo::Holidays();
    return {h.version(), h.size(), h.Find(2024, 1, 1).kind, h.Find(2024, 10, 1).kind};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rilo::fuzz::FuzzInput in(data, size);
    rilo::UseDeliveredHolidays();
    // Half the inputs start with a plausible version line, so the parser gets past it.
    std::string text = (in.Byte() & 1) ? "version " + std::to_string(in.Range(1990, 2200)) + " 2025-11-04\n" : "";
    text += in.Rest();
    const Look before = Now();
    const rilo::HolidayLoad load = rilo::ChooseHolidays(text);
    const Look after = Now();
    FUZZ_CHECK(!(load.damaged && load.usedFile));
    FUZZ_CHECK(load.damaged == !load.message.empty());
    if (!load.usedFile) FUZZ_CHECK(after == before);
    if (load.usedFile) {
        FUZZ_CHECK(rilo::IsNewerHolidayVersion(after.version, before.version));
        FUZZ_CHECK(after.size > 0);
    }
    return 0;
}
