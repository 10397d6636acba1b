// The present time and local-time conversion, behind one seam so tests can set the clock.
#pragma once

#include <cstdint>
#include <ctime>

namespace rilo {

// Seconds since 1970-01-01 00:00 UTC, 64-bit in memory everywhere.
using TimeValue = std::int64_t;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeValue Now() const = 0;
};

class SystemClock : public Clock {
public:
    TimeValue Now() const override;
};

// The clock every part reads; the system clock unless a test or the program sets another.
const Clock& CurrentClock();
void SetCurrentClock(const Clock* clock);  // nullptr restores the system clock
inline TimeValue Now() { return CurrentClock().Now(); }

// A clock a test moves by hand.
class ManualClock : public Clock {
public:
    explicit ManualClock(TimeValue now = 0) : now_(now) {}
    TimeValue Now() const override { return now_; }
    void Set(TimeValue now) { now_ = now; }
    void Advance(TimeValue seconds) { now_ += seconds; }

private:
    TimeValue now_;
};

// Local broken-down time of `t`; false when the C library cannot represent it.
bool ToLocalTime(TimeValue t, std::tm* out);
// mktime with the daylight flag -1, so an overflowing field rolls over; -1 on failure.
TimeValue FromLocalTime(std::tm tm);
TimeValue LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace rilo
