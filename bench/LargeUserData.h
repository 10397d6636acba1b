// The large user database of the benchmarks: 200 festivals and 5,000 reminders, the same on
// every run and in both trees, so native and Windows figures describe one database.
#pragma once

#include "base/Clock.h"

namespace rilo::bench {

// Writes the records into the open main database in one transaction. Reminder alarms are spread
// over the 300 days from `start`, so with the clock at `start` none is due.
void WriteLargeUserData(TimeValue start);

}  // namespace rilo::bench
