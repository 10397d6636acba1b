#include "timeservices/TimeZones.h"

#include <algorithm>

#include "base/TextCodec.h"

namespace rilo {

bool ZoneDate::operator==(const ZoneDate& o) const {
    return year == o.year && month == o.month && dayOfWeek == o.dayOfWeek && day == o.day && hour == o.hour &&
           minute == o.minute && second == o.second && milliseconds == o.milliseconds;
}

namespace {

std::uint32_t Little32(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

ZoneDate ReadDate(const std::uint8_t* p) {
    ZoneDate d;
    d.year = Little16(p);
    d.month = Little16(p + 2);
    d.dayOfWeek = Little16(p + 4);
    d.day = Little16(p + 6);
    d.hour = Little16(p + 8);
    d.minute = Little16(p + 10);
    d.second = Little16(p + 12);
    d.milliseconds = Little16(p + 14);
    return d;
}

}  // namespace

bool ReadTzi(const std::uint8_t* data, std::size_t size, TimeZoneEntry* entry) {
    if (!data || size != kTziBytes) return false;
    entry->bias = static_cast<std::int32_t>(Little32(data));
    entry->standardBias = static_cast<std::int32_t>(Little32(data + 4));
    entry->daylightBias = static_cast<std::int32_t>(Little32(data + 8));
    entry->standardDate = ReadDate(data + 12);
    entry->daylightDate = ReadDate(data + 28);
    return true;
}

void SetZoneTexts(TimeZoneEntry* entry, const std::string& display, const std::string& standardName,
                  const std::string& daylightName) {
    entry->displayName = TruncateGbk(display, kZoneDisplayBytes - 1);
    entry->standardName = TruncateGbk(standardName, kZoneNameBytes - 1);
    entry->daylightName = TruncateGbk(daylightName, kZoneNameBytes - 1);
}

void SortTimeZones(std::vector<TimeZoneEntry>* zones) {
    std::stable_sort(zones->begin(), zones->end(),
                     [](const TimeZoneEntry& a, const TimeZoneEntry& b) { return a.bias > b.bias; });
}

int FindCurrentZone(const std::vector<TimeZoneEntry>& zones, std::int32_t bias, const std::string& standardName,
                    const std::string& keyName) {
    if (!keyName.empty()) {
        for (std::size_t i = 0; i < zones.size(); ++i) {
            if (zones[i].keyName == keyName) return static_cast<int>(i);
        }
    }
    int found = -1;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (zones[i].bias == bias && (standardName.empty() || zones[i].standardName == standardName)) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

}  // namespace rilo
