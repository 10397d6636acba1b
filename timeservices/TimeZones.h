// The time zones of the system's zone database, as the time and date dialog lists and applies
// them: one entry per zone with its biases, its own daylight-saving dates and its names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rilo {

// A transition date as the zone database stores it (the system's date-time layout): a month
// of 0 means the zone has no daylight-saving time; year 0 and day 1 ... 5 mean "the day-th
// dayOfWeek of the month, every year" (5: the last).
struct ZoneDate {
    std::uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
    bool operator==(const ZoneDate& o) const;
};

struct TimeZoneEntry {
    std::int32_t bias = 0;           // minutes; UTC = local time + bias
    std::int32_t standardBias = 0;   // added to the bias in standard time
    std::int32_t daylightBias = 0;   // added to the bias in daylight-saving time
    ZoneDate standardDate, daylightDate;
    std::string standardName;        // GBK, at most kZoneNameBytes - 1 bytes
    std::string daylightName;
    std::string displayName;         // at most kZoneDisplayBytes - 1 bytes
    std::string keyName;             // the zone's key in the database, its lasting identity
};

constexpr std::size_t kZoneNameBytes = 100;
constexpr std::size_t kZoneDisplayBytes = 200;
constexpr std::size_t kTziBytes = 44;

// The 44 bytes of a zone's "TZI" value (little-endian: bias, standard bias, daylight bias,
// standard date, daylight date); false for any other size.
bool ReadTzi(const std::uint8_t* data, std::size_t size, TimeZoneEntry* entry);

// Names cut to their fields, never inside a double-byte character.
void SetZoneTexts(TimeZoneEntry* entry, const std::string& display, const std::string& standardName,
                  const std::string& daylightName);

// Furthest west first; zones of equal bias keep the database's order.
void SortTimeZones(std::vector<TimeZoneEntry>* zones);

// The entry of the system's present zone, -1 when none matches. The zone's key name decides
// when the system tells it; otherwise the last entry with the present bias and standard name
// (any name when the system gives none).
int FindCurrentZone(const std::vector<TimeZoneEntry>& zones, std::int32_t bias, const std::string& standardName,
                    const std::string& keyName);

}  // namespace rilo
