#include "lookup/CityTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "store/GbkLike.h"
#include "store/Database.h"

namespace rilo {
namespace {

const char* const kSelectStatement =
    "SELECT c_id, c_cityzone, c_cityname, c_countryname FROM citytime";
// LIKE with "%" on both sides; the search text is escaped so that it matches only itself. The
// escape character is below 0x40, where no GBK trail byte lies (see GbkLikeLiteral).
const char* const kCityCondition = "c_cityname LIKE ? ESCAPE '!'";
const char* const kCountryCondition = "c_countryname LIKE ? ESCAPE '!'";
const char* const kInsertStatement =
    "INSERT INTO citytime(c_cityzone, c_cityname, c_countryname) VALUES(?, ?, ?)";
const char* const kDeleteStatement = "DELETE FROM citytime WHERE c_id = ?";

std::string ContainsPattern(const std::string& text) {
    return "%" + GbkLikeLiteral(text, '!') + "%";
}

std::string KeptName(const std::string& text) {
    return TruncateGbk(text.substr(0, text.find('\0')), kCityNameKeptBytes);
}

bool NameFits(const std::string& name) {
    return name.size() >= kCityNameMinBytes && name.size() <= kCityNameMaxBytes;
}

// Beyond a day's worth of minutes either way no zone exists; the bound only keeps a damaged
// row's value inside what the time arithmetic can take.
constexpr double kBiasLimitMinutes = 100000;

TimeValue FloorDiv(TimeValue a, TimeValue b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

bool QueryCities(const std::string& cityFilter, const std::string& countryFilter,
                 std::vector<CityRecord>* cities) {
    std::string sql = kSelectStatement;
    SqlParams params;
    if (!cityFilter.empty()) {
        sql += std::string(" WHERE ") + kCityCondition;
        params.emplace_back(ContainsPattern(cityFilter));
    }
    if (!countryFilter.empty()) {
        sql += std::string(params.empty() ? " WHERE " : " AND ") + kCountryCondition;
        params.emplace_back(ContainsPattern(countryFilter));
    }
    // LIKE compares GBK characters: every connection is opened with the GBK-aware LIKE.
    SqlTable t;
    if (!QueryTable(sql, params, &t)) return false;
    std::vector<CityRecord> found;
    found.reserve(static_cast<std::size_t>(t.rows()));
    for (int row = 0; row < t.rows(); ++row) {
        CityRecord c;
        c.id = t.Int(row, 0);
        c.offset = t.Real(row, 1);
        if (!t.IsNull(row, 2)) c.city = KeptName(t.Text(row, 2));
        if (!t.IsNull(row, 3)) c.country = KeptName(t.Text(row, 3));
        found.push_back(std::move(c));
    }
    cities->swap(found);
    return true;
}

CityCheck CheckCity(const std::string& city, const std::string& country, double offset) {
    if (!NameFits(city) || !NameFits(country)) return CityCheck::BadName;
    // Written so that a value that is not a number is refused too.
    if (!(offset >= kCityOffsetMin && offset <= kCityOffsetMax)) return CityCheck::BadOffset;
    return CityCheck::Ok;
}

const char* CityCheckMessage(CityCheck check) {
    switch (check) {
        case CityCheck::BadName: return "城市名或国家名错误";
        case CityCheck::BadOffset: return "时区错误";
        case CityCheck::Ok: break;
    }
    return "";
}

double StoredCityOffset(double offset) {
    // The one-decimal text the table has always been given, read back as its number.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", offset);
    return std::strtod(text, nullptr);
}

int AddCity(const std::string& city, const std::string& country, double offset, CityRecord* added) {
    if (CheckCity(city, country, offset) != CityCheck::Ok) return 0;
    const double stored = StoredCityOffset(offset);
    if (!ExecuteStatement(kInsertStatement, {stored, city, country})) return 0;
    if (added) {
        added->id = static_cast<std::int32_t>(MainDatabase().LastInsertRowId());
        added->offset = stored;
        added->city = KeptName(city);
        added->country = KeptName(country);
    }
    return 1;
}

int DeleteCity(std::int32_t id) {
    return ExecuteStatement(kDeleteStatement, {static_cast<int>(id)});
}

int CityBiasMinutes(double offset) {
    double minutes = -60.0 * offset;
    if (!std::isfinite(minutes)) return 0;
    if (minutes > kBiasLimitMinutes) minutes = kBiasLimitMinutes;
    if (minutes < -kBiasLimitMinutes) minutes = -kBiasLimitMinutes;
    // An offset such as 4.1 (or a float 5.7) is a little below itself in binary; its whole
    // minutes must not be truncated to one less.
    const double whole = std::round(minutes);
    if (std::fabs(minutes - whole) < 1e-3) minutes = whole;
    return static_cast<int>(std::trunc(minutes));
}

std::string CityTimeText(int biasMinutes) {
    // UTC = zone time + bias.
    const TimeValue zoneTime = Now() - static_cast<TimeValue>(biasMinutes) * 60;
    const TimeValue days = FloorDiv(zoneTime, 86400);
    const TimeValue secondOfDay = zoneTime - days * 86400;
    int year, month, day;
    CivilFromDays(days, &year, &month, &day);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d", year, month, day,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay % 3600 / 60));
    return text;
}

}  // namespace rilo
