#include "festivals/Festivals.h"

#include <algorithm>

#include "base/TextCodec.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"
#include "store/Database.h"
#include "store/RecordsListener.h"

namespace rilo {
namespace {

const char* const kLoadStatement =
    "SELECT f_id, f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno, "
    "f_week, f_order FROM festivals";
const char* const kInsertStatement =
    "INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, "
    "f_weekno, f_week, f_order) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kUpdateStatement =
    "UPDATE festivals SET f_enable = ?, f_color = ?, f_name = ?, f_type = ?, f_beginyear = ?, "
    "f_month = ?, f_day = ?, f_weekno = ?, f_week = ?, f_order = ? WHERE f_id = ?";
const char* const kDeleteStatement = "DELETE FROM festivals WHERE f_id = ?";

// Years whose days are answered. The mean-year solar-term model is exact enough and free of
// overflow well inside this window; nobody views a calendar page beyond it.
constexpr int kFirstAnsweredYear = 1;
constexpr int kLastAnsweredYear = 9999;

bool Answered(int year, int month, int day) {
    return year >= kFirstAnsweredYear && year <= kLastAnsweredYear && IsValidDate(year, month, day);
}

// A name field holds at most kFestivalNameBytes and ends at its first zero byte.
std::string FestivalName(const std::string& text) {
    return TruncateGbk(text.substr(0, text.find('\0')), kFestivalNameBytes);
}


// The values of every column but f_id, in statement order; the colour is written as the
// signed 32-bit number earlier releases stored.
SqlParams ColumnValues(const FestivalRecord& r) {
    return {static_cast<int>(r.enabled),
            static_cast<int>(static_cast<std::int32_t>(r.colour)),
            r.name,
            static_cast<int>(r.type),
            static_cast<int>(r.beginYear),
            static_cast<int>(r.month),
            static_cast<int>(r.day),
            static_cast<int>(r.weekNumber),
            static_cast<int>(r.weekday),
            static_cast<int>(r.order)};
}

// What a day's matching needs, computed once per day rather than once per festival.
struct DayFacts {
    int year, month, day;
    int weekday;
    int ordinal;         // 1 ... 5: which occurrence of its weekday from the month's start
    int ordinalFromEnd;  // 1 ... 5: the same from the month's end
    LunarDate lunar;     // month 0 outside the lunar table
    int lunarMonthLength;
};

DayFacts FactsOf(int year, int month, int day) {
    DayFacts f;
    f.year = year;
    f.month = month;
    f.day = day;
    f.weekday = DayOfWeek(year, month, day);
    f.ordinal = WeekdayOrdinal(year, month, day);
    f.ordinalFromEnd = (DaysInMonth(year, month) - day) / 7 + 1;
    f.lunar = SolarToLunar(year, month, day);
    f.lunarMonthLength = f.lunar.month == 0 ? 0
                         : f.lunar.leap    ? LunarLeapDays(f.lunar.year)
                                           : LunarMonthDays(f.lunar.year, f.lunar.month);
    return f;
}

bool Matches(const FestivalRecord& r, const DayFacts& f) {
    if (r.enabled == 0 || f.year < r.beginYear) return false;
    switch (r.type) {
        case kFestivalGregorian:
            return r.month == f.month && r.day == f.day;
        case kFestivalLunar:
            // Never in a leap month. Day 0 is the month's last day, so a festival on the last
            // day of a month that has 29 days in some years and 30 in others is always found.
            if (f.lunar.month == 0 || f.lunar.leap || r.month != f.lunar.month) return false;
            return r.day == 0 ? f.lunar.day == f.lunarMonthLength : r.day == f.lunar.day;
        case kFestivalWeekday:
            if (r.month != f.month || r.weekday != f.weekday) return false;
            if (r.weekNumber >= 1 && r.weekNumber <= 4) return f.ordinal == r.weekNumber;
            if (r.weekNumber == kLastWeekday || r.weekNumber == kSecondToLastWeekday) {
                return f.ordinalFromEnd == r.weekNumber - 4;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace

RecordCollection<FestivalRecord>& Festivals() {
    static RecordCollection<FestivalRecord> festivals;
    return festivals;
}

int LoadFestivals() {
    RecordCollection<FestivalRecord>& festivals = Festivals();
    festivals.Clear();
    SqlTable table;
    if (!QueryTable(kLoadStatement, {}, &table)) return 1;
    for (int row = 0; row < table.rows(); ++row) {
        auto record = std::make_unique<FestivalRecord>();
        record->id = table.As<std::int32_t>(row, 0);
        record->enabled = table.As<std::uint8_t>(row, 1);
        record->colour = table.As<std::uint32_t>(row, 2);
        if (!table.IsNull(row, 3)) record->name = FestivalName(table.Text(row, 3));
        record->type = table.As<std::uint8_t>(row, 4);
        record->beginYear = table.As<std::uint16_t>(row, 5);
        record->month = table.As<std::uint8_t>(row, 6);
        record->day = table.As<std::uint8_t>(row, 7);
        record->weekNumber = table.As<std::uint8_t>(row, 8);
        record->weekday = table.As<std::uint8_t>(row, 9);
        record->order = table.As<std::uint8_t>(row, 10);
        const std::int32_t key = record->id;
        festivals.Insert(key, std::move(record));  // a second row with one id is ignored
    }
    return 1;
}

FestivalRecord* FindFestival(std::int32_t id) { return Festivals().Find(id); }

FestivalRecord* AddFestival(std::unique_ptr<FestivalRecord> record) {
    if (!record) return nullptr;
    record->name = FestivalName(record->name);
    if (!ExecuteStatement(kInsertStatement, ColumnValues(*record))) return nullptr;
    record->id = static_cast<std::int32_t>(MainDatabase().LastInsertRowId());
    // A record still held under the new id stands for a row that is gone (the database reuses
    // the id of a deleted last row): the new row is what the table holds now.
    Festivals().Remove(record->id);
    const std::int32_t key = record->id;
    FestivalRecord* added = Festivals().Insert(key, std::move(record));
    RaiseRecordsChanged(RecordKind::Festivals);
    return added;
}

int UpdateFestival(FestivalRecord& record) {
    record.name = FestivalName(record.name);
    SqlParams params = ColumnValues(record);
    params.emplace_back(static_cast<int>(record.id));
    if (!ExecuteStatement(kUpdateStatement, params)) return 0;
    const bool rowChanged = MainDatabase().Changes() > 0;
    // An edited copy becomes the held record before anyone is told.
    FestivalRecord* held = Festivals().Find(record.id);
    if (held && held != &record) *held = record;
    if (rowChanged || held) RaiseRecordsChanged(RecordKind::Festivals);
    return 1;
}

int DeleteFestival(std::int32_t id) {
    if (!ExecuteStatement(kDeleteStatement, {static_cast<int>(id)})) return 0;
    const bool rowChanged = MainDatabase().Changes() > 0;
    const bool held = Festivals().Remove(id) != nullptr;  // the returned record is freed here
    if (rowChanged || held) RaiseRecordsChanged(RecordKind::Festivals);
    return 1;
}

void FreeFestivals() { Festivals().Clear(); }

std::vector<const FestivalRecord*> FestivalsOnDay(int year, int month, int day) {
    std::vector<const FestivalRecord*> found;
    if (!Answered(year, month, day)) return found;
    const DayFacts facts = FactsOf(year, month, day);
    for (const auto& entry : Festivals()) {
        if (Matches(*entry.second, facts)) found.push_back(entry.second.get());
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const FestivalRecord* a, const FestivalRecord* b) { return a->order < b->order; });
    return found;
}

std::vector<FestivalItem> GetDayFestivals(int year, int month, int day) {
    std::vector<FestivalItem> items;
    if (!Answered(year, month, day)) return items;
    for (const FestivalRecord* r : FestivalsOnDay(year, month, day)) {
        items.push_back({r->order, r->name, r->colour});
    }
    const int term = SolarTermOfDay(year, month, day);
    if (term != 0) {
        // The term goes after every festival of its order or a smaller one.
        const auto at = std::upper_bound(items.begin(), items.end(), kOrderSolarTerm,
                                         [](int order, const FestivalItem& item) { return order < item.order; });
        items.insert(at, {kOrderSolarTerm, SolarTermName(term), kSolarTermColour});
    }
    return items;
}

std::vector<FestivalItem> GetDayFestivals(int year, int month, int day, std::string* lunarLabel) {
    if (lunarLabel) *lunarLabel = LunarDayLabel(year, month, day);
    return GetDayFestivals(year, month, day);
}

std::string FestivalPriorityText(int order) {
    if (order == kOrderHigh) return "高";
    if (order == kOrderLow) return "低";
    return "中";
}

}  // namespace rilo
