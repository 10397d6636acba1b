// The world city list of table `citytime` and the present time of a city's zone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Clock.h"

namespace rilo {

// A row as the city list shows it. The offset is hours from UTC, without daylight saving; a
// delivered city also names its Windows time zone (a key of the registry's zone list), whose
// daylight-saving rules then give its time. Cities the user adds have none.
struct CityRecord {
    std::int32_t id = 0;
    double offset = 0;
    std::string city;     // at most kCityNameKeptBytes
    std::string country;  // at most kCityNameKeptBytes
    std::string zoneKey;  // "" for none
};

constexpr std::size_t kCityNameKeptBytes = 49;  // GBK bytes kept when a row is read
// A new city's names are 2 ... 20 GBK bytes; its offset -12 ... +14 hours (Kiribati's line
// islands are +14), with the dialog's rounding slack.
constexpr std::size_t kCityNameMinBytes = 2;
constexpr std::size_t kCityNameMaxBytes = 20;
constexpr double kCityOffsetMin = -12.001;
constexpr double kCityOffsetMax = 14.001;

// The rows whose city name contains `cityFilter` and whose country name contains
// `countryFilter`; an empty filter keeps every row. The filters match their text exactly:
// quotes, "%" and "_" are plain characters. Order as the table returns it. False when the query
// fails, with `cities` untouched.
bool QueryCities(const std::string& cityFilter, const std::string& countryFilter,
                 std::vector<CityRecord>* cities);

// The offset field of the add dialog as a number: a decimal with an optional sign, spaces
// around it allowed. False for an empty text or anything else.
bool ParseCityOffset(const std::string& text, double* offset);

enum class CityCheck { Ok, BadName, BadOffset };
CityCheck CheckCity(const std::string& city, const std::string& country, double offset);
// The message a refused city gets: "城市名或国家名错误", "时区错误", "" when it is fine.
const char* CityCheckMessage(CityCheck check);

// Checks and inserts the city with its offset as entered (5.75 stays 5.75). On success fills `added` (when given) with the new row as the
// table now holds it and returns 1; a refused city or a failed insert returns 0.
int AddCity(const std::string& city, const std::string& country, double offset,
            CityRecord* added = nullptr);
int DeleteCity(std::int32_t id);

// Minutes to add to a zone's time to get UTC: -60 x offset, truncated towards zero
// (5.5 gives -330, -3.5 gives 210).
int CityBiasMinutes(double offset);
// The present time (Now()) in the zone of a bias, as "%d/%02d/%02d %02d:%02d".
std::string CityTimeText(int biasMinutes);

// A moment of a zone's change between standard and daylight time, as the registry's TZI value
// keeps it: with year 0 it recurs every year on the `week`-th (1 ... 4, 5 = last) `dayOfWeek`
// (0 = Sunday) of `month`; with a year it is that one date (`week` is then the day). Month 0:
// the zone has no daylight saving.
struct ZoneChange {
    int year = 0;
    int month = 0;
    int dayOfWeek = 0;
    int week = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A zone's rules in the registry's terms: UTC = local time + bias, where the bias is `bias`
// plus `standardBias` in standard time and plus `daylightBias` in daylight time (minutes).
// Daylight time begins at `daylightStart` in local standard time and ends at `daylightEnd` in
// local daylight time.
struct ZoneRule {
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
    ZoneChange daylightEnd;
    ZoneChange daylightStart;
};

// The zone's local time at a UTC time, in seconds since 1970 of its wall clock.
TimeValue ZoneLocalTime(TimeValue utc, const ZoneRule& rule);
// The present time (Now()) in a zone of rules, as CityTimeText writes it.
std::string ZoneTimeText(const ZoneRule& rule);

}  // namespace rilo
