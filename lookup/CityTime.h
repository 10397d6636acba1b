// The world city list of table `citytime` and the present time of a city's zone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rilo {

// A row as the city list shows it. The offset is hours from UTC, without daylight saving.
struct CityRecord {
    std::int32_t id = 0;
    double offset = 0;
    std::string city;     // at most kCityNameKeptBytes
    std::string country;  // at most kCityNameKeptBytes
};

constexpr std::size_t kCityNameKeptBytes = 49;  // GBK bytes kept when a row is read
// A new city's names are 2 ... 20 GBK bytes; its offset -12 ... +13 hours, with the dialog's
// rounding slack.
constexpr std::size_t kCityNameMinBytes = 2;
constexpr std::size_t kCityNameMaxBytes = 20;
constexpr double kCityOffsetMin = -12.001;
constexpr double kCityOffsetMax = 13.001;

// The rows whose city name contains `cityFilter` and whose country name contains
// `countryFilter`; an empty filter keeps every row. The filters match their text exactly:
// quotes, "%" and "_" are plain characters. Order as the table returns it. False when the query
// fails, with `cities` untouched.
bool QueryCities(const std::string& cityFilter, const std::string& countryFilter,
                 std::vector<CityRecord>* cities);

enum class CityCheck { Ok, BadName, BadOffset };
CityCheck CheckCity(const std::string& city, const std::string& country, double offset);
// The message a refused city gets: "城市名或国家名错误", "时区错误", "" when it is fine.
const char* CityCheckMessage(CityCheck check);

// The offset as the table keeps a new city's: rounded to one decimal place (5.75 gives 5.8).
double StoredCityOffset(double offset);
// Checks and inserts the city. On success fills `added` (when given) with the new row as the
// table now holds it and returns 1; a refused city or a failed insert returns 0.
int AddCity(const std::string& city, const std::string& country, double offset,
            CityRecord* added = nullptr);
int DeleteCity(std::int32_t id);

// Minutes to add to a zone's time to get UTC: -60 x offset, truncated towards zero
// (5.5 gives -330, -3.5 gives 210).
int CityBiasMinutes(double offset);
// The present time (Now()) in the zone of a bias, as "%d/%02d/%02d %02d:%02d".
std::string CityTimeText(int biasMinutes);

}  // namespace rilo
