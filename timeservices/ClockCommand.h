// Setting the clock through a second, elevated copy of the program: the one argument it is
// started with, read back with every check before the copy does its single task; and when the
// background run's measurement is worth telling the user.
#pragma once

#include <cstdint>
#include <string>

#include "base/Clock.h"
#include "timeservices/NetworkTime.h"

namespace rilo {

// The switch that starts the elevated copy.
constexpr char kSetTimeSwitch[] = "/settime";
// The copy moves the clock by an offset from its own clock, so that however long the user takes
// over the elevation prompt the time set is the one asked for. Offsets beyond a century are no
// clock's error.
constexpr std::int64_t kLargestClockShiftMs = 100LL * 366 * 86400 * 1000;

// "/settime <offset in milliseconds>".
std::string SetTimeCommandLine(std::int64_t offsetMs);
// True when the command line asks for the elevated copy at all (its first word is the switch),
// whether or not the rest is sound: such a copy does nothing else.
bool IsSetTimeCommandLine(const std::string& commandLine);
// The offset of a command line SetTimeCommandLine made: the switch, one offset of decimal digits
// with an optional sign, within kLargestClockShiftMs, and nothing else but spaces around.
bool ParseSetTimeCommandLine(const std::string& commandLine, std::int64_t* offsetMs);

// Offsets up to this are a clock's ordinary drift and not told.
constexpr std::int64_t kToldClockOffsetMs = 5000;
// At most one balloon a day.
constexpr TimeValue kClockOffsetTellInterval = 86400;

// A background run's report is told when it measured an offset it left alone (beyond the
// background limit, or any while the clock may not be set by us) larger than
// kToldClockOffsetMs, and no balloon was shown in the last day (`lastTold` 0: never).
bool ShouldTellClockOffset(const SyncReport& report, TimeValue now, TimeValue lastTold);
// The balloon's text, GBK: the offset in seconds and what to do.
std::string ClockOffsetBalloonText(const SyncReport& report);

}  // namespace rilo
