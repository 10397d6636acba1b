#include "lookup/CityTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "store/GbkLike.h"
#include "store/Database.h"
#include "store/RecordsListener.h"

namespace rilo {
namespace {

const char* const kSelectStatement =
    "SELECT c_id, c_cityzone, c_cityname, c_countryname, c_zonekey FROM citytime";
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

// A wall-clock time (seconds since 1970 of the zone's own clock) as "%d/%02d/%02d %02d:%02d".
std::string WallClockText(TimeValue wallClock) {
    const TimeValue days = FloorDiv(wallClock, 86400);
    const TimeValue secondOfDay = wallClock - days * 86400;
    int year, month, day;
    CivilFromDays(days, &year, &month, &day);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d", year, month, day,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay % 3600 / 60));
    return text;
}

// The wall-clock moment of a change in `year`; false for a rule that names no real day.
bool ChangeTime(const ZoneChange& change, int year, TimeValue* at) {
    if (change.month < 1 || change.month > 12) return false;
    int day;
    if (change.year != 0) {
        // A one-off date applies to its own year only; other years have no such change.
        if (change.year != year) return false;
        day = change.week;
        if (day < 1 || day > DaysInMonth(year, change.month)) return false;
    } else {
        if (change.week < 1 || change.week > 5 || change.dayOfWeek < 0 || change.dayOfWeek > 6) return false;
        const int first = DayOfWeek(year, change.month, 1);
        day = 1 + (change.dayOfWeek - first + 7) % 7 + 7 * (change.week - 1);
        // "5" is the last such weekday, which some months have only four of.
        while (day > DaysInMonth(year, change.month)) day -= 7;
    }
    *at = DaysFromCivil(year, change.month, day) * 86400 + change.hour * 3600 + change.minute * 60 +
          change.second;
    return true;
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
        if (!t.IsNull(row, 4)) c.zoneKey = t.Text(row, 4);
        found.push_back(std::move(c));
    }
    cities->swap(found);
    return true;
}

bool ParseCityOffset(const std::string& text, double* offset) {
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    const std::string number = text.substr(begin, end - begin);
    // Digits, one point and a leading sign only: strtod alone would take "0x10", "inf" or "1e3".
    bool digit = false, point = false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.' && !point) point = true;
        else if (!((c == '-' || c == '+') && i == 0)) return false;
    }
    if (!digit) return false;
    *offset = std::strtod(number.c_str(), nullptr);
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

int AddCity(const std::string& city, const std::string& country, double offset, CityRecord* added) {
    if (CheckCity(city, country, offset) != CityCheck::Ok) return 0;
    // Bound as the number entered: a one-decimal text would make Kathmandu's 5.75 into 5.8.
    if (!ExecuteStatement(kInsertStatement, {offset, city, country})) return 0;
    if (added) {
        added->id = static_cast<std::int32_t>(MainDatabase().LastInsertRowId());
        added->offset = offset;
        added->city = KeptName(city);
        added->country = KeptName(country);
    }
    RaiseRecordsChanged(RecordKind::Cities);
    return 1;
}

int DeleteCity(std::int32_t id) {
    if (!ExecuteStatement(kDeleteStatement, {static_cast<int>(id)})) return 0;
    if (MainDatabase().Changes() > 0) RaiseRecordsChanged(RecordKind::Cities);
    return 1;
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
    return WallClockText(Now() - static_cast<TimeValue>(biasMinutes) * 60);
}

TimeValue ZoneLocalTime(TimeValue utc, const ZoneRule& rule) {
    const TimeValue standardBias = static_cast<TimeValue>(rule.bias + rule.standardBias) * 60;
    const TimeValue daylightBias = static_cast<TimeValue>(rule.bias + rule.daylightBias) * 60;
    const TimeValue standard = utc - standardBias;
    if (rule.daylightStart.month == 0 || rule.daylightEnd.month == 0) return standard;
    int year, month, day;
    CivilFromDays(FloorDiv(standard, 86400), &year, &month, &day);
    TimeValue start, end;
    if (!ChangeTime(rule.daylightStart, year, &start) || !ChangeTime(rule.daylightEnd, year, &end)) {
        return standard;
    }
    // Both moments as UTC: the start is written in standard time, the end in daylight time.
    start += standardBias;
    end += daylightBias;
    // Northern zones keep daylight time inside the year, southern ones across its turn.
    const bool daylight = start < end ? (utc >= start && utc < end) : (utc >= start || utc < end);
    return daylight ? utc - daylightBias : standard;
}

std::string ZoneTimeText(const ZoneRule& rule) { return WallClockText(ZoneLocalTime(Now(), rule)); }

}  // namespace rilo
